#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// NAL units framed as a file stores them: after start codes (four-byte ones
// unless asked otherwise) or after big-endian sizes of 1, 2 or 4 bytes.
std::vector<uint8_t> AnnexB(std::initializer_list<std::vector<uint8_t>> nals, bool fourByteStartCodes = true);
std::vector<uint8_t> LengthPrefixed(std::initializer_list<std::vector<uint8_t>> nals, unsigned lengthBytes);
