// quorvel-report --plot: the graph written as the extension says, alone or
// beside the report or the statistics, one image per file into a folder, and
// the command line's rules for bad arguments and failed writes.
#include "plot/PlotStyle.h"
#include "tests/cli/CliRun.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/FfmpegFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two small AVI files, made once.
const fs::path& Input(int which)
{
    // Function-local statics are set up once, in the order they are declared, so both paths exist
    // before the lambda writes the two files; later calls only index the array.
    static const fs::path paths[2] = {TempPath("plot-one.avi"), TempPath("plot-two.avi")};
    static const bool made = [] {
        AviRecipe recipe;
        // Input 0 is the file most tests draw: CombinesWithTheStatisticsAndTheReport expects
        // "frames: 100" from it, and EveryAndLanguageChangeThePicture treats it as four seconds
        // long.
        recipe.frames = MakeFrames(100, 25);
        WriteAviFile(recipe, paths[0]);
        // Input 1 serves the two-file cases and is copied under a .png name in
        // NeverDrawsOverAnInput.
        recipe.frames = MakeFrames(40, 10, 3000);
        WriteAviFile(recipe, paths[1]);
        return true;
    }();
    (void)made;
    // Only 0 and 1 are valid indexes into the two paths.
    return paths[which];
}

// Wraps the path in single quotes, the quoting these command strings use; the EmptyName case shows
// '' arriving as an empty argument.
std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Reads four bytes with the most significant first, so 00 00 03 20 gives 800; the caller must make
// sure offset + 4 is within the string.
uint32_t BigEndianAt(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The signature is the expected start of the image file, compared only over its own length.
struct FormatCase {
    const char* name;
    const char* extension;
    const char* signature;
};

class PlotFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PlotFormat, OnlyTheGraphIsWrittenInTheExtensionsFormat)
{
    // Each extension gets its own file, so one case cannot pass on another's output.
    const fs::path image = TempPath(std::string("graph.") + GetParam().extension);
    const RunResult run = RunReport("--plot " + Quote(image) + " " + Quote(Input(0)));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "no report without -o";
    // Nothing on standard error either: a successful graph run is silent.
    EXPECT_EQ(run.err, "");
    const std::string bytes = ReadAll(image);
    // Only the signature's length is compared: eight bytes for the png case, four for the
    // upper-case one.
    EXPECT_EQ(bytes.substr(0, std::string(GetParam().signature).size()), GetParam().signature);
}

// UpperCasePng shows the extension is recognised whatever its case.
INSTANTIATE_TEST_SUITE_P(Extensions, PlotFormat,
                         testing::Values(FormatCase{"Png", "png", "\x89PNG\r\n\x1a\n"},
                                         FormatCase{"UpperCasePng", "PNG", "\x89PNG"},
                                         FormatCase{"Svg", "svg", "<?xml"}, FormatCase{"Pdf", "pdf", "%PDF-"}),
                         [](const testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

TEST(PlotCliTest, SvgIsWellFormedAndNamesTheFile)
{
    const fs::path image = TempPath("named.svg");
    // The title must hold the input's file name alone, without its folder.
    ASSERT_EQ(RunReport("--every gop --plot " + Quote(image) + " " + Quote(Input(0))).status, 0);
    EXPECT_NE(ReadAll(image).find("<title>" + Input(0).filename().string() + "</title>"), std::string::npos);
    // xmllint exits with 0 only for well-formed XML; if it is not installed, std::system returns
    // non-zero too, so this check needs it.
    EXPECT_EQ(std::system(("xmllint --noout " + Quote(image)).c_str()), 0);
}

TEST(PlotCliTest, SizeIsThePngsSize)
{
    const fs::path image = TempPath("sized.png");
    ASSERT_EQ(RunReport("--plot=" + Quote(image) + " --plot-size 800x400 " + Quote(Input(0))).status, 0);
    const std::string bytes = ReadAll(image);
    // A PNG starts with an 8-byte signature, a 4-byte chunk length and the 4-byte type "IHDR", so
    // the width sits at 16 and the height at 20.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(BigEndianAt(bytes, 16), 800u); // IHDR width
    EXPECT_EQ(BigEndianAt(bytes, 20), 400u); // IHDR height
}

// Each --every and each language draws its own picture: bars of other
// lengths, another view, other words. The 4-second input gives 4 bars a
// second, 2 of two seconds, 8 of half a second, 20 of five frames.
TEST(PlotCliTest, EveryAndLanguageChangeThePicture)
{
    // The empty ask is the default picture; since --plot-lang en must differ from it, the default
    // language is not en.
    const std::string kAsks[] = {"",          "--every 1s",  "--every 2s",    "--every 0.5s",
                                 "--every 5", "--every gop", "--plot-lang en"};
    std::vector<std::string> pictures;
    for (const std::string& ask : kAsks) {
        // Every run overwrites the same file; its bytes are read before the next run starts.
        const fs::path image = TempPath("asked.png");
        const RunResult run = RunReport(ask + " --plot " + Quote(image) + " " + Quote(Input(0)));
        ASSERT_EQ(run.status, 0) << ask << ": " << run.err;
        pictures.push_back(ReadAll(image));
    }
    // Every pair is compared: seven asks give 21 pairs, so no two options may draw the same
    // picture.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "'" << kAsks[a] << "' and '" << kAsks[b] << "'";
    // Run after the loop so asked.png holds only this run's picture, which is then set against the
    // default one in pictures[0].
    const RunResult same = RunReport("--every 1 --plot " + Quote(TempPath("asked.png")) + " " + Quote(Input(0)));
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(ReadAll(TempPath("asked.png")), pictures[0]) << "a line per frame is the frames view";
}

// A colour as the SVG writes a fill: each channel in percent.
std::string SvgFill(const PlotColor& color)
{
    // 64 bytes hold three %g numbers with room to spare; %g drops trailing zeros, so the text must
    // match the writer's formatting exactly.
    char text[64];
    // A channel of 0.25 prints as 25%, which is how the fill appears in the SVG text searched
    // below.
    std::snprintf(text, sizeof text, "rgb(%g%%,%g%%,%g%%)", color.r * 100, color.g * 100, color.b * 100);
    return text;
}

// --types draws a bar a frame in its type's colour: an H.264 stream with B
// frames has bars in the B colour, which the graph of the same file without
// types does not use.
TEST(PlotCliTest, TypesColourTheBFrames)
{
    // Without ffmpeg the stream cannot be made, so the test is skipped rather than failed.
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg not found";
    // -bf 3 lets libx264 put up to three B frames between references and -g 12 bounds the GOP, so
    // a one-second stream is sure to contain B frames.
    const fs::path input = MakeFfmpegFile(
        "plot_types", "-f lavfi -i testsrc2=size=64x48:rate=25 -t 1 -c:v libx264 -bf 3 -g 12", "mpegts", "ts");
    const fs::path typed = TempPath("typed.svg"), untyped = TempPath("untyped.svg");
    const RunResult withTypes = RunReport("--types --plot " + Quote(typed) + " " + Quote(input));
    ASSERT_EQ(withTypes.status, 0) << withTypes.err;
    const RunResult without = RunReport("--plot " + Quote(untyped) + " " + Quote(input));
    ASSERT_EQ(without.status, 0) << without.err;
    const std::string bFill = SvgFill(kBFrameColor);
    // The typed graph must use the B colour and the untyped one must not, which shows the colour
    // comes from --types alone.
    EXPECT_NE(ReadAll(typed).find(bFill), std::string::npos) << bFill;
    EXPECT_EQ(ReadAll(untyped).find(bFill), std::string::npos) << bFill;
}

// Pixels, as the PNG: a root sized in points would show a third larger.
TEST(PlotCliTest, SvgIsSizedInPixels)
{
    const fs::path image = TempPath("sized.svg");
    ASSERT_EQ(RunReport("--plot=" + Quote(image) + " --plot-size 800x400 " + Quote(Input(0))).status, 0);
    const std::string bytes = ReadAll(image);
    // Takes the text from the start up to the '>' closing the <svg tag; if either is missing, find
    // returns npos and the whole file is searched.
    const std::string root = bytes.substr(0, bytes.find('>', bytes.find("<svg")));
    // The leading space keeps a match inside an attribute such as stroke-width from counting.
    EXPECT_NE(root.find(" width=\"800\" height=\"400\""), std::string::npos) << root;
}

TEST(PlotCliTest, CombinesWithTheStatisticsAndTheReport)
{
    const fs::path image = TempPath("with-stats.png");
    // The statistics still go to standard output when a graph is drawn.
    const RunResult stats = RunReport("--stats --every 1s --plot " + Quote(image) + " " + Quote(Input(0)));
    EXPECT_EQ(stats.status, 0) << stats.err;
    EXPECT_NE(stats.out.find("frames: 100\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(image));

    const fs::path report = TempPath("with-report.csv");
    const RunResult csv = RunReport("--format csv -o " + Quote(report) + " --plot " + Quote(TempPath("with-csv.pdf")) +
                                    " " + Quote(Input(0)));
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The report written with -o and --plot must equal the plain csv run's standard output, so
    // drawing changes nothing in it.
    EXPECT_EQ(ReadAll(report), RunReport("--format csv " + Quote(Input(0))).out);
    EXPECT_TRUE(fs::exists(TempPath("with-csv.pdf")));
}

TEST(PlotCliTest, SeveralFilesGoIntoAFolderOneImageEach)
{
    const fs::path folder = TempPath("graphs");
    // The folder must exist before the run, since --plot naming a folder is what allows several
    // inputs.
    fs::create_directories(folder);
    const RunResult run = RunReport("--plot " + Quote(folder) + " " + Quote(Input(0)) + " " + Quote(Input(1)));
    EXPECT_EQ(run.status, 0) << run.err;
    for (int which : {0, 1})
        EXPECT_EQ(ReadAll(folder / Input(which).stem().concat(".png")).substr(0, 4), "\x89PNG") << which;
}

struct RefusedCase {
    const char* name;
    const char* args; // before the inputs
    int inputs;
    int status;
    const char* message; // the first line on standard error, after "quorvel-report: "
};

// Argument mistakes exit with 2; MissingFolder passes the checks and fails on the write, exiting
// with 1 and the system's error text. The 639x360 and 640x359 cases sit one below each limit.
const RefusedCase kRefused[] = {
    {"UnknownExtension", "--plot graph.jpg", 1, 2,
     "--plot takes a name ending in .png, .svg or .pdf, or a folder, not 'graph.jpg'"},
    {"SeveralFilesWithoutAFolder", "--plot graph.png", 2, 2, "a graph of several files needs --plot naming a folder"},
    {"SizeTooSmall", "--plot graph.png --plot-size 100x600", 1, 2,
     "--plot-size takes WxH, a width from 640 and a height from 360, each up to 10000, not '100x600'"},
    {"WidthBelowTheLayout", "--plot graph.png --plot-size 639x360", 1, 2,
     "--plot-size takes WxH, a width from 640 and a height from 360, each up to 10000, not '639x360'"},
    {"HeightBelowTheLayout", "--plot graph.png --plot-size 640x359", 1, 2,
     "--plot-size takes WxH, a width from 640 and a height from 360, each up to 10000, not '640x359'"},
    {"SizeWithoutHeight", "--plot graph.png --plot-size 800", 1, 2,
     "--plot-size takes WxH, a width from 640 and a height from 360, each up to 10000, not '800'"},
    {"UnknownLanguage", "--plot graph.png --plot-lang fr", 1, 2, "--plot-lang takes ja or en, not 'fr'"},
    {"LanguageWithoutPlot", "--plot-lang en", 1, 2, "--plot-lang needs --plot"},
    {"SizeWithoutPlot", "--plot-size 800x600", 1, 2, "--plot-size needs --plot"},
    {"EmptyName", "--plot ''", 1, 2, "--plot takes a file or folder name, not ''"},
    {"MissingFolder", "--plot /nonexistent-folder/graph.png", 1, 1,
     "/nonexistent-folder/graph.png: No such file or directory"},
};

class PlotRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PlotRefused, SaysWhyWithTheExitStatus)
{
    const RefusedCase& c = GetParam();
    // The case's input count is 1 or 2; only the second file is ever added.
    std::string inputs = Quote(Input(0));
    if (c.inputs == 2)
        inputs += " " + Quote(Input(1));
    const RunResult run = RunReport(std::string(c.args) + " " + inputs);
    EXPECT_EQ(run.status, c.status);
    // Only the first line of standard error is compared, so any text after it is free.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("quorvel-report: ") + c.message);
    // The relative name resolves against the test's working directory; no refused run may leave a
    // graph there.
    EXPECT_FALSE(fs::exists("graph.png"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, PlotRefused, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

TEST(PlotCliTest, NeverDrawsOverAnInput)
{
    const fs::path input = TempPath("looks-like.png");
    // The AVI copied under a .png name serves as both input and --plot target.
    fs::copy_file(Input(1), input, fs::copy_options::overwrite_existing);
    const std::string before = ReadAll(input);
    const RunResult run = RunReport("--plot " + Quote(input) + " " + Quote(input));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvel-report: " + input.string() + ": is an input file; it is left as it was\n");
    // The input's bytes must be exactly as before the run.
    EXPECT_EQ(ReadAll(input), before);
}

} // namespace
