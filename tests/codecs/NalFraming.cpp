/*
 * Joins NAL units into one buffer, each after a start code or after its big-endian size, copying
 * the units unchanged, so any escaping must already be done.
 */
#include "tests/codecs/NalFraming.h"

std::vector<uint8_t> AnnexB(std::initializer_list<std::vector<uint8_t>> nals, bool fourByteStartCodes)
{
    std::vector<uint8_t> out;
    for (const auto& nal : nals) {
        if (fourByteStartCodes)
            out.push_back(0);
        out.insert(out.end(), {0, 0, 1});
        out.insert(out.end(), nal.begin(), nal.end());
    }
    return out;
}

std::vector<uint8_t> LengthPrefixed(std::initializer_list<std::vector<uint8_t>> nals, unsigned lengthBytes)
{
    std::vector<uint8_t> out;
    for (const auto& nal : nals) {
        // i counts down from lengthBytes - 1 to 0, so the most significant byte comes first: size
        // 300 in two bytes is 01 2C.
        for (unsigned i = lengthBytes; i-- > 0;)
            out.push_back(static_cast<uint8_t>(nal.size() >> (8 * i)));
        out.insert(out.end(), nal.begin(), nal.end());
    }
    return out;
}
