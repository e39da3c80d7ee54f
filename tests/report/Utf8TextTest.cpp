/*
 * Checks the text helpers. AppendValidUtf8 copies valid UTF-8 and replaces each byte of an
 * ill-formed sequence with kBad. AppendJsonString writes a quoted, escaped JSON string.
 * AppendCsvField quotes a field only when it holds a comma, quote or line break. The JSON and CSV
 * helpers replace invalid bytes the same way.
 */
#include "report/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What each rejected byte becomes in the output.
const std::string kBad = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* name;
    std::string in;
    std::string valid;
};

class ValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8Test, ReplacesEachBadByte)
{
    std::string out;
    AppendValidUtf8(out, GetParam().in);
    EXPECT_EQ(out, GetParam().valid);
}

// After a lone or unfinished lead, the next byte is checked on its own, so 0x4A still passes as J
// and z survives a cut sequence. Overlong forms, surrogates, code points past U+10FFFF and leads
// above 0xF4 are replaced byte by byte.
INSTANTIATE_TEST_SUITE_P(Sequences, ValidUtf8Test,
                         ::testing::Values(Utf8Case{"AsciiPasses", "a,b\"c", "a,b\"c"},
                                           Utf8Case{"JapanesePasses", "開始フレーム", "開始フレーム"},
                                           Utf8Case{"FourBytesPass", "\xF0\x9F\x8E\xA5", "\xF0\x9F\x8E\xA5"},
                                           Utf8Case{"ShiftJisIsReplaced", "\x8a\x4a", kBad + "J"},
                                           Utf8Case{"OverlongTwoBytes", "\xC0\x80", kBad + kBad},
                                           Utf8Case{"OverlongThreeBytes", "\xE0\x80\x80", kBad + kBad + kBad},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
                                           Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80",
                                                    kBad + kBad + kBad + kBad},
                                           Utf8Case{"NoSuchLead", "\xF5\x80", kBad + kBad},
                                           Utf8Case{"CutShortAtTheEnd", "a\xE3\x81", "a" + kBad + kBad},
                                           Utf8Case{"CutShortBeforeAscii", "\xE3\x81z", kBad + kBad + "z"}),
                         [](const auto& test) { return test.param.name; });

TEST(JsonStringTest, EscapesQuotesBackslashesAndControls)
{
    std::string out;
    // Ten bytes, including a quote, a backslash, a line feed, 0x01, 0x7F and the invalid 0xFF.
    AppendJsonString(out, std::string("a\"b\\c\nd\x01\x7F\xFF", 10));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000ad\\u0001\\u007f" + kBad + "\"");
}

TEST(CsvFieldTest, QuotesOnlyWhenNeeded)
{
    const auto field = [](std::string_view text) {
        std::string out;
        AppendCsvField(out, text);
        return out;
    };
    EXPECT_EQ(field("/videos/clip.avi"), "/videos/clip.avi");
    EXPECT_EQ(field("a,b.avi"), "\"a,b.avi\"");
    EXPECT_EQ(field("say \"hi\".avi"), "\"say \"\"hi\"\".avi\"");
    EXPECT_EQ(field("two\nlines"), "\"two\nlines\"");
    // An invalid byte is replaced, but that alone needs no quotes.
    EXPECT_EQ(field("\xFF.avi"), kBad + ".avi");
}

} // namespace
