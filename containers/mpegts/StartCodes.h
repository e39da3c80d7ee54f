#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The position just after the next 00 00 01 prefix at or after `from`, where
// the start code's own byte lies; bytes.size() when there is none.
size_t NextStartCode(std::span<const uint8_t> bytes, size_t from);
