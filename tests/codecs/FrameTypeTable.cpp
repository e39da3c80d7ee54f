#include "tests/codecs/FrameTypeTable.h"

std::ostream& operator<<(std::ostream& os, const FrameTypeInfo& info)
{
    constexpr const char* kNames[] = {"Unknown", "I", "P", "B"};
    return os << kNames[static_cast<int>(info.type)] << (info.startsGop ? " (starts GOP)" : "");
}

std::string RowName(const testing::TestParamInfo<FrameTypeRow>& info)
{
    return info.param.name;
}

TEST_P(FrameTypeTable, ReadsTheFramesType)
{
    const FrameTypeRow& row = GetParam();
    FrameTypeReader reader(row.codec, row.config, row.framing);
    for (const std::vector<uint8_t>& earlier : row.earlierFrames)
        (void)reader.Read(earlier);
    EXPECT_EQ(reader.Read(row.frame, row.tail), row.expected);
}

// Every prefix of the frame is read without reading past it (the sanitizers
// watch), and a prefix never yields a type other than the whole frame's.
TEST_P(FrameTypeTable, PrefixesGiveTheSameTypeOrNone)
{
    const FrameTypeRow& row = GetParam();
    for (size_t cut = 0; cut < row.frame.size(); ++cut) {
        FrameTypeReader reader(row.codec, row.config, row.framing);
        for (const std::vector<uint8_t>& earlier : row.earlierFrames)
            (void)reader.Read(earlier);
        // A heap copy of exactly `cut` bytes, so that a read past it trips
        // AddressSanitizer.
        const std::vector<uint8_t> prefix(row.frame.begin(), row.frame.begin() + static_cast<ptrdiff_t>(cut));
        const FrameTypeInfo info = reader.Read(prefix, row.tail);
        if (info.type != FrameType::Unknown) {
            EXPECT_EQ(info, row.expected) << "first " << cut << " bytes";
        }
    }
}
