/*
 * Tests the writing of a plot image to a byte sink and to a file, and the choice of image format
 * from a file name. WritePlotImage passes the encoded bytes in chunks to a callback, and the write
 * fails once the callback returns false. WritePlotFile writes to a path and returns 0 on success
 * or an errno value. The SVG test needs xmllint on the PATH.
 */
#include "plot/PlotFile.h"
#include "tests/plot/PlotFixtures.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string Image(const PlotModel& model, PlotFileFormat format)
{
    std::string bytes;
    const bool written = WritePlotImage(model, WholeView(model, PlotKind::Frames), 640, 360, format,
                                        [&bytes](const unsigned char* data, unsigned int length) {
                                            // Each chunk is appended in order, and returning true
                                            // lets the writer go on.
                                            bytes.append(reinterpret_cast<const char*>(data), length);
                                            return true;
                                        });
    EXPECT_TRUE(written);
    return bytes;
}

std::unique_ptr<PlotModel> TitledModel()
{
    auto model = MakeModel({{900, true}, {300, false}, {0, false}, {400, false}});
    // The name holds &, < and >, so the SVG title must escape them as &amp;, &lt; and &gt; while
    // the Japanese text is kept as it is.
    model->source.name = "a&b <試験>.avi";
    return model;
}

TEST(PlotFileTest, SvgIsWellFormedAndHoldsTheTitle)
{
    const std::string svg = Image(*TitledModel(), PlotFileFormat::Svg);
    EXPECT_NE(svg.find("<title>a&amp;b &lt;試験&gt;.avi</title>"), std::string::npos);
    const auto path = TestTempPath("plot.svg");
    std::ofstream(path, std::ios::binary) << svg;
    // A nonzero status fails the test, whether xmllint rejects the file or cannot be run.
    const std::string command = "xmllint --noout '" + path.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint rejects the SVG";
}

TEST(PlotFileTest, PngAndPdfStartWithTheirSignatures)
{
    const auto model = TitledModel();
    EXPECT_EQ(Image(*model, PlotFileFormat::Png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Image(*model, PlotFileFormat::Pdf).substr(0, 5), "%PDF-");
}

TEST(PlotFileTest, AFailedWriteIsReported)
{
    const auto model = TitledModel();
    for (PlotFileFormat format : {PlotFileFormat::Png, PlotFileFormat::Svg, PlotFileFormat::Pdf}) {
        int calls = 0;
        // The first call returns true (1 < 2) and the second false (2 < 2), so each format must
        // report failure once a later chunk is refused.
        const bool written = WritePlotImage(*model, WholeView(*model, PlotKind::Frames), 320, 200, format,
                                            [&calls](const unsigned char*, unsigned int) { return ++calls < 2; });
        EXPECT_FALSE(written) << static_cast<int>(format);
    }
}

TEST(PlotFileTest, FileTakesTheImageOrTheReason)
{
    const auto model = TitledModel();
    const PlotView view = WholeView(*model, PlotKind::Frames);
    const auto path = TestTempPath("written.png");
    // The file already holds other text, so finding the PNG signature afterwards shows that the
    // old content was replaced.
    std::ofstream(path) << "an older picture";
    ASSERT_EQ(WritePlotFile(*model, view, 400, 300, PlotFileFormat::Png, path.string()), 0);
    EXPECT_EQ(ReadFileText(path).substr(0, 4), "\x89PNG");
    // The directory "none" is never created, so opening the path fails and its ENOENT is returned.
    EXPECT_EQ(WritePlotFile(*model, view, 400, 300, PlotFileFormat::Png, TestTempPath("none/x.png").string()), ENOENT);
}

struct FormatCase {
    const char* name;
    std::optional<PlotFileFormat> format;
};
class PlotFileFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PlotFileFormatTest, ComesFromTheExtension)
{
    EXPECT_EQ(PlotFileFormatFor(GetParam().name), GetParam().format);
}

// Matching ignores case and reads only the last extension, so "c.png.txt" has no format. A dot in
// a directory name does not count, and a bare "png" has no extension.
INSTANTIATE_TEST_SUITE_P(Names, PlotFileFormatTest,
                         testing::Values(FormatCase{"a.png", PlotFileFormat::Png},
                                         FormatCase{"A.PNG", PlotFileFormat::Png},
                                         FormatCase{"dir.x/b.Svg", PlotFileFormat::Svg},
                                         FormatCase{"c.pdf", PlotFileFormat::Pdf}, FormatCase{"c.jpg", std::nullopt},
                                         FormatCase{"png", std::nullopt}, FormatCase{"c.png.txt", std::nullopt}));

} // namespace
