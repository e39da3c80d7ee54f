// Damaged, unreadable and unwritable files through quorvel-report. An input
// either cannot be opened (exit 1, the reason, no report) or gives the report
// of the frames its sound parts hold, never invented ones. An output that
// fails is reported with the system's reason and exit 1, however late it fails.
#include "tests/cli/CliRun.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/RiffBuilder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Byte sizes and offsets inside the RIFF and AVI structures that the damage below is aimed at,
// counted from the start of a chunk or an entry.
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kRiffFormType = 8;
constexpr uint64_t kIndexHeaderBytes = 24;
constexpr uint64_t kSuperEntryBytes = 16;
constexpr uint64_t kIdx1EntryBytes = 16;
// An idx1 entry's offset field follows its id and its flags.
constexpr uint64_t kIdx1OffsetField = 8;
constexpr uint32_t kFrames = 6;
// Every input that is not a readable video gets this same reason.
constexpr const char* kNotAvi = "not a video file that can be read (AVI, MP4/MOV, Matroska/WebM, FLV and MPEG-TS are)";

// Root reads and writes whatever it likes: permission cases run as the
// unprivileged user then.
std::string UnprivilegedPrefix()
{
    // Any other user is already refused by permissions, so the command runs unchanged.
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

// Damage that overwrites the four bytes at offset with value, laid out by LeBytes; for example,
// U32At(4, 0xFFFFFFFF) overwrites the RIFF size.
ByteDamage U32At(uint64_t offset, uint32_t value)
{
    return {offset, LeBytes().U32(value).Bytes()};
}

ByteDamage U64At(uint64_t offset, uint64_t value)
{
    return {offset, LeBytes().U64(value).Bytes()};
}

// With an OpenDml index the six frames are split three per part, which gives the two standard
// indexes videoIx[0] and videoIx[1]; other index kinds get 0.
AviRecipe SixFrames(AviIndexKind index)
{
    AviRecipe recipe;
    recipe.frames = MakeFrames(kFrames, 3);
    recipe.index = index;
    recipe.framesPerPart = index == AviIndexKind::OpenDml ? 3 : 0;
    return recipe;
}

// The recipe's file with damage aimed by the layout of the sound file.
fs::path Damaged(const fs::path& path, AviRecipe recipe,
                 const std::function<std::vector<ByteDamage>(const AviLayout&)>& aim)
{
    // The undamaged file is built only to learn where its parts lie, so aim can compute offsets;
    // the file on disk is then written from the recipe with that damage.
    AviLayout layout;
    BuildAvi(recipe, &layout);
    recipe.damage = aim(layout);
    WriteAviFile(recipe, path);
    return path;
}

fs::path Bytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    WriteFileBytes(path, bytes);
    return path;
}

// With openFailure null the input must open, and the report must list framesReported frames.
struct BadInputCase {
    const char* name;
    std::function<fs::path(const fs::path&)> make; // makes the input at (or from) the path given
    const char* openFailure; // the reason it cannot be opened, or nullptr
    uint32_t framesReported = 0;
    bool unprivileged = false;
};

const BadInputCase kBadInputs[] = {
    {"EmptyFile", [](const fs::path& p) { return Bytes(p, {}); }, kNotAvi},
    {"NotRiff", [](const fs::path& p) { return Bytes(p, LeBytes().FourCC("RIFX").U32(4).FourCC("AVI ").Bytes()); },
     kNotAvi},
    {"RiffButNotAvi",
     [](const fs::path& p) {
         // The form type at byte 8 becomes WAVE, so the file is still RIFF but not AVI.
         return Damaged(p, SixFrames(AviIndexKind::Idx1Relative),
                        [](const AviLayout&) { return std::vector{U32At(kRiffFormType, Fcc("WAVE"))}; });
     },
     kNotAvi},
    {"Directory",
     [](const fs::path& p) {
         // A directory at the path fails to open as "not a regular file".
         fs::create_directories(p);
         return p;
     },
     "not a regular file"},
    {"WithoutReadPermission",
     [](const fs::path& p) {
         WriteAviFile(SixFrames(AviIndexKind::Idx1Relative), p);
         // Only the owner may write, and nobody may read; root would read it anyway, so the case
         // is marked unprivileged.
         fs::permissions(p, fs::perms::owner_write);
         return p;
     },
     "Permission denied", 0, true},
    {"RiffSizeBeyondTheFile",
     [](const fs::path& p) {
         // The RIFF size at byte 4 claims far more than the file holds, yet all six frames are
         // still expected.
         return Damaged(p, SixFrames(AviIndexKind::Idx1Relative),
                        [](const AviLayout&) { return std::vector{U32At(4, 0xFFFFFFFF)}; });
     },
     nullptr, kFrames},
    {"HeaderChunkClaimingGigabytes",
     [](const fs::path& p) {
         // The strf size field follows its four-character code; 0xC0000000 is 3 × 2^30 bytes.
         return Damaged(p, SixFrames(AviIndexKind::Idx1Relative),
                        [](const AviLayout& l) { return std::vector{U32At(l.videoStrf + 4, 0xC0000000)}; });
     },
     nullptr, kFrames},
    {"FrameChunkSizeAllOnesEndsTheScan",
     [](const fs::path& p) {
         // Without an index the frames come from scanning the chunks; the fifth frame's size is
         // all ones, so only the four frames before it are expected.
         return Damaged(p, SixFrames(AviIndexKind::None),
                        [](const AviLayout& l) { return std::vector{U32At(l.frameChunks[4] + 4, 0xFFFFFFFF)}; });
     },
     nullptr, 4},
    {"MoviOfSizeZero",
     [](const fs::path& p) {
         // The size field sits just before the movi type of its list.
         return Damaged(p, SixFrames(AviIndexKind::None),
                        [](const AviLayout& l) { return std::vector{U32At(l.moviFourcc - 4, 0)}; });
     },
     nullptr, kFrames},
    {"Idx1EntryOutsideTheFile",
     [](const fs::path& p) {
         return Damaged(p, SixFrames(AviIndexKind::Idx1Relative), [](const AviLayout& l) {
             // Skipping the chunk header and two entries reaches the third entry's offset field,
             // which is set outside the file.
             return std::vector{U32At(l.idx1 + kChunkHeaderBytes + 2 * kIdx1EntryBytes + kIdx1OffsetField, 0xFFFFFF00)};
         });
     },
     nullptr, kFrames},
    {"StandardIndexEntryOutsideTheFile",
     [](const fs::path& p) {
         return Damaged(p, SixFrames(AviIndexKind::OpenDml), [](const AviLayout& l) {
             // The first entry after the header of the second standard index gets an offset
             // outside the file.
             return std::vector{U32At(l.videoIx[1] + kChunkHeaderBytes + kIndexHeaderBytes, 0xFFFFFF00)};
         });
     },
     nullptr, kFrames},
    {"SuperIndexPointingAtItself",
     [](const fs::path& p) {
         return Damaged(p, SixFrames(AviIndexKind::OpenDml), [](const AviLayout& l) {
             // The super index's second entry is made to point back at the super index itself.
             return std::vector{
                 U64At(l.videoIndx + kChunkHeaderBytes + kIndexHeaderBytes + kSuperEntryBytes, l.videoIndx)};
         });
     },
     nullptr, kFrames},
    {"SuperIndexLoopingBack",
     [](const fs::path& p) {
         return Damaged(p, SixFrames(AviIndexKind::OpenDml), [](const AviLayout& l) {
             // The second entry is made to point back at the first standard index instead.
             return std::vector{
                 U64At(l.videoIndx + kChunkHeaderBytes + kIndexHeaderBytes + kSuperEntryBytes, l.videoIx[0])};
         });
     },
     nullptr, kFrames},
};

void PrintTo(const BadInputCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, CannotOpenOrReportsOnlyTheSoundFrames)
{
    const BadInputCase& c = GetParam();
    const fs::path input = c.make(TempPath(std::string(c.name) + ".avi"));
    const RunResult run =
        RunReportWith(c.unprivileged ? UnprivilegedPrefix() : "", input.string(), TempPath("cli.out"));
    // The input is removed before any check, and remove_all also takes away the Directory case.
    fs::remove_all(input);
    if (c.openFailure) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quorvel-report: " + input.string() + ": " + c.openFailure + "\n");
        EXPECT_TRUE(run.out.empty());
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    // This is the same frame list that SixFrames builds, so the reported sizes can be compared in
    // order.
    const std::vector<FrameRecipe> frames = MakeFrames(kFrames, 3);
    const std::vector<std::string> lines = DataLines(run.out);
    ASSERT_EQ(lines.size(), c.framesReported);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(lines[i].rfind('\t') + 1), std::to_string(frames[i].size) + "\r") << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInputCase>& i) { return std::string(i.param.name); });

// Reports small enough to sit in the stream's buffer until the close, and
// large enough to overflow it during the pass.
constexpr uint32_t kFewFrames = 10;
constexpr uint32_t kManyFrames = 5000;

struct BadOutputCase {
    const char* name;
    uint32_t frames;
    const char* outputArgs; // what goes before the input path
    // Standard output of the run goes to this path.
    fs::path stdoutPath;
    const char* message; // the text after "quorvel-report: "
};

// Writes to /dev/full fail with "No space left on device", either through -o or as standard output
// itself.
const BadOutputCase kBadOutputs[] = {
    {"FullDiskFoundAtClose", kFewFrames, "-o /dev/full", "/dev/null", "/dev/full: No space left on device"},
    {"FullDiskFoundDuringThePass", kManyFrames, "-o /dev/full", "/dev/null", "/dev/full: No space left on device"},
    {"FullStandardOutputFoundAtClose", kFewFrames, "", "/dev/full", "standard output: No space left on device"},
    {"FullStandardOutputFoundDuringThePass", kManyFrames, "", "/dev/full", "standard output: No space left on device"},
};

void PrintTo(const BadOutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadOutput : public testing::TestWithParam<BadOutputCase> {};

TEST_P(BadOutput, FailsWithItsText)
{
    const BadOutputCase& c = GetParam();
    AviRecipe recipe;
    recipe.frames = MakeFrames(c.frames, 25);
    const fs::path input = TempPath(std::string(c.name) + ".avi");
    WriteAviFile(recipe, input);
    // The output arguments come before the input path.
    const RunResult run = RunReportWith("", std::string(c.outputArgs) + " " + input.string(), c.stdoutPath);
    fs::remove(input);
    // Even when the failure is found only at close, the exit status must be 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("quorvel-report: ") + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Outputs, BadOutput, testing::ValuesIn(kBadOutputs),
                         [](const testing::TestParamInfo<BadOutputCase>& i) { return std::string(i.param.name); });

} // namespace
