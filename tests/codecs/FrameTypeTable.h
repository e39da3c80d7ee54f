#pragma once

#include "codecs/FrameTypeReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// One hand-made case: the frames a fresh reader is given first (to learn
// in-band headers), then the frame whose type is asserted.
struct FrameTypeRow {
    std::string name;
    CodecId codec = CodecId::Unknown;
    std::vector<uint8_t> config;
    NalFraming framing = NalFraming::AnnexB;
    std::vector<std::vector<uint8_t>> earlierFrames;
    std::vector<uint8_t> frame;
    FrameTypeInfo expected;
    std::vector<uint8_t> tail; // VP9 only: the frame's last bytes
};

inline void PrintTo(const FrameTypeRow& row, std::ostream* os)
{
    *os << row.name;
}

std::ostream& operator<<(std::ostream& os, const FrameTypeInfo& info);

// Each codec's rows are instantiated in its own file against this fixture.
class FrameTypeTable : public testing::TestWithParam<FrameTypeRow> {};

std::string RowName(const testing::TestParamInfo<FrameTypeRow>& info);
