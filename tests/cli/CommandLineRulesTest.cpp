// The command line as scripts rely on it, one row per rule: the arguments, the
// exit status, what standard output and standard error say, and which files
// are left. Each row runs the real program through bash (with pipefail, so a
// pipe's status is the program's) in a folder of its own.
#include "tests/cli/CliRun.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSixFrames = 6;
// An idx1 of six entries with its chunk header, and half a frame of the six: a
// cut that long ends inside the last frame.
constexpr uint64_t kIntoLastFrame = 8 + 16 * kSixFrames + 500;
constexpr uint32_t kManyFrames = 5000; // a report far larger than a pipe's buffer

// The inputs rows may name, made once per test process.
struct Inputs {
    fs::path folder;
    fs::path six; // 6 frames, 25 fps, a key frame every 3
    fs::path four; // 4 frames at 30000/1001
    fs::path many; // kManyFrames frames
    fs::path noRate; // a stream header without a rate
    fs::path audio; // a file whose only stream is not video
    fs::path damaged;
    fs::path text;
    fs::path cut; // six, cut short inside its last frame: no idx1, five whole frames
    fs::path untyped; // six without an index, of a codec whose frames cannot be typed
    fs::path streamed; // six as a writer to a pipe leaves it: RIFF size unknown, no index
};

const Inputs& MadeInputs()
{
    static const Inputs inputs = [] {
        Inputs in;
        in.folder = TestTempPath("inputs");
        fs::create_directories(in.folder);
        AviRecipe six;
        six.frames = MakeFrames(kSixFrames, 3);
        WriteAviFile(six, in.six = in.folder / "six.avi");
        AviRecipe four;
        four.frames = MakeFrames(4, 2, 500);
        four.rate = 30000;
        four.scale = 1001;
        WriteAviFile(four, in.four = in.folder / "four.avi");
        AviRecipe many;
        many.frames = MakeFrames(kManyFrames, 25);
        many.holes = true;
        WriteAviFile(many, in.many = in.folder / "many.avi");
        AviRecipe cut = six;
        cut.cutTail = kIntoLastFrame;
        WriteAviFile(cut, in.cut = in.folder / "cut.avi");
        AviRecipe untyped = six;
        untyped.index = AviIndexKind::None;
        untyped.handler = "ZZZZ";
        WriteAviFile(untyped, in.untyped = in.folder / "untyped.avi");
        AviRecipe streamed = six;
        streamed.index = AviIndexKind::None;
        streamed.damage = {{4, {0xFF, 0xFF, 0xFF, 0xFF}}};
        WriteAviFile(streamed, in.streamed = in.folder / "streamed.avi");
        AviRecipe noRate = six;
        noRate.rate = 0;
        WriteAviFile(noRate, in.noRate = in.folder / "norate.avi");
        AviLayout layout;
        AviRecipe audio = six;
        BuildAvi(audio, &layout);
        audio.damage = {{layout.videoStrh + 8, LeBytes().FourCC("auds").Bytes()}};
        WriteAviFile(audio, in.audio = in.folder / "audio.avi");
        // A RIFF AVI whose first chunk is not the header list.
        WriteFileBytes(in.damaged = in.folder / "damaged.avi",
                       LeBytes().FourCC("RIFF").U32(16).FourCC("AVI ").FourCC("JUNK").U32(4).U32(0).Bytes());
        std::ofstream(in.text = in.folder / "notes.avi") << "not a video\n";
        fs::permissions(in.folder, fs::perms::all); // the unprivileged rows read from here too
        return in;
    }();
    return inputs;
}

// Root reads and writes whatever it likes: permission rows run as nobody.
std::string Unprivileged()
{
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

struct CaseRun {
    fs::path dir; // the row's own folder, writable by everyone
    int status = -1;
    std::string out;
    std::string err;
};

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// {six} {four} {many} {norate} {audio} {damaged} {text} {cut} {untyped} {streamed}
// {inputs}: the inputs;
// {dir}: the row's folder; {prog}: the program.
std::string Expand(std::string text, const fs::path& dir)
{
    const Inputs& in = MadeInputs();
    Replace(text, "{six}", in.six);
    Replace(text, "{four}", in.four);
    Replace(text, "{many}", in.many);
    Replace(text, "{norate}", in.noRate);
    Replace(text, "{audio}", in.audio);
    Replace(text, "{damaged}", in.damaged);
    Replace(text, "{text}", in.text);
    Replace(text, "{cut}", in.cut);
    Replace(text, "{untyped}", in.untyped);
    Replace(text, "{streamed}", in.streamed);
    Replace(text, "{inputs}", in.folder);
    Replace(text, "{dir}", dir);
    Replace(text, "{prog}", QUORVEL_REPORT);
    return text;
}

struct RuleCase {
    const char* name;
    std::string args; // after the program's name
    int status;
    std::string out; // a pattern standard output must hold (empty: it is empty)
    std::string err; // a pattern standard error must match whole (empty: it is empty)
    std::string shell = "{cmd} >{out}"; // how the command runs ({cmd}: the program and its arguments)
    std::function<void(const fs::path& dir)> before = [](const fs::path&) {};
    std::function<void(const fs::path& dir)> after = [](const fs::path&) {};
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

CaseRun RunCase(const RuleCase& c)
{
    CaseRun run;
    run.dir = TestTempPath("rules") / c.name;
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    fs::permissions(run.dir, fs::perms::all);
    c.before(run.dir);
    const fs::path out = TestTempPath("rules.out");
    const fs::path err = TestTempPath("rules.err");
    std::string script = c.shell;
    Replace(script, "{cmd}", "{prog} " + c.args);
    Replace(script, "{out}", out);
    script = "exec 2>" + err.string() + "\n" + Expand(script, run.dir) + "\n";
    const fs::path scriptPath = TestTempPath("rules.sh");
    std::ofstream(scriptPath) << script;
    fs::remove(out);
    const int status = std::system(("bash -o pipefail " + scriptPath.string()).c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fs::exists(out) ? ReadAll(out) : "";
    run.err = ReadAll(err);
    return run;
}

std::vector<std::string> Listing(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Checks for `after`.
std::function<void(const fs::path&)> Holds(std::vector<std::string> names)
{
    return [names](const fs::path& dir) { EXPECT_EQ(Listing(dir), names) << "files left in " << dir; };
}

std::function<void(const fs::path&)> Keeps(const std::string& name, const std::string& text,
                                           std::vector<std::string> names)
{
    return [=](const fs::path& dir) {
        EXPECT_EQ(ReadAll(dir / name), text) << name << " changed";
        EXPECT_EQ(Listing(dir), names) << "files left in " << dir;
    };
}

std::function<void(const fs::path&)> Puts(const std::string& name, const std::string& text)
{
    return [=](const fs::path& dir) { Write(dir / name, text); };
}

std::function<void(const fs::path&)> Copies(const std::string& name)
{
    return [=](const fs::path& dir) { fs::copy_file(MadeInputs().six, dir / name); };
}

// The input copied in as in.avi, and given another name by `link`.
std::function<void(const fs::path&)> InputNamedAgain(const std::string& name,
                                                     void (*link)(const fs::path& in, const fs::path& name))
{
    return [=](const fs::path& dir) {
        fs::copy_file(MadeInputs().six, dir / "in.avi");
        link(dir / "in.avi", dir / name);
    };
}

void InputUnchanged(const fs::path& dir)
{
    EXPECT_EQ(ReadAll(dir / "in.avi"), ReadAll(MadeInputs().six));
}

const std::string kUsage = "usage: quorvel-report \\[OPTION\\]\\.\\.\\. FILE\\.\\.\\.\n"
                           "Try 'quorvel-report --help' for more information\\.\n";
std::string BadArguments(const std::string& pattern)
{
    return "quorvel-report: " + pattern + "\n" + kUsage;
}

// The tab-separated report's header line (its one ASCII title).
const std::string kTsvHeader = "^[^\n]*\t[^\n]*\\(kbps\\)\t[^\n]*\r\n";
const std::string kOld = "the old contents\n";

const RuleCase kRules[] = {
    // Arguments that are refused: exit 2, the reason and the usage, nothing written.
    {"NoInputFile", "", 2, "", BadArguments("no input file")},
    {"UnknownOption", "--bogus {six}", 2, "", BadArguments("unrecognized option '--bogus'")},
    {"ValueMissingAtTheEnd", "{six} --every", 2, "", BadArguments("option '--every' needs a value .*")},
    {"ValueGivenToAFlag", "--stats=yes {six}", 2, "", BadArguments("option '--stats' takes no value")},
    {"EveryZeroFrames", "--every 0 {six}", 2, "", BadArguments("--every takes .*'0'")},
    {"EveryBeyondTheFrameCounter", "--every 4294967296 {six}", 2, "", BadArguments("--every takes .*")},
    {"EveryNegative", "--every -3 {six}", 2, "", BadArguments("--every takes .*")},
    {"EveryWord", "--every often {six}", 2, "", BadArguments("--every takes .*")},
    {"EveryZeroSeconds", "--every 0.000s {six}", 2, "", BadArguments("--every takes .*")},
    {"EverySecondsWithoutDecimals", "--every 1.s {six}", 2, "", BadArguments("--every takes .*")},
    {"EverySecondsFinerThanNanoseconds", "--every 0.0000000001s {six}", 2, "", BadArguments("--every takes .*")},
    {"RangeBackwards", "--range 5-3 {six}", 2, "", BadArguments("--range takes .*'5-3'")},
    {"RangeOfOneNumber", "--range 3 {six}", 2, "", BadArguments("--range takes .*")},
    {"RangeMixingFramesAndSeconds", "--range 1s-4 {six}", 2, "", BadArguments("--range takes .*")},
    {"RangeOfSecondsBackwards", "--range 0.2s-0.1s {six}", 2, "", BadArguments("--range takes .*")},
    {"RangeOfNoSeconds", "--range 0.1s-0.1s {six}", 2, "", BadArguments("--range takes .*")},
    {"RangeNegative", "--range -1-3 {six}", 2, "", BadArguments("--range takes .*")},
    {"WindowWithoutSeconds", "--stats --window 2 {six}", 2, "", BadArguments("--window takes .*'2'")},
    {"WindowOfNoTime", "--stats --window 0s {six}", 2, "", BadArguments("--window takes .*")},
    {"WindowWithoutStatsOrGraph", "--window 2s {six}", 2, "", BadArguments("--window shapes .*")},
    {"VbvWithoutBuffer", "--stats --vbv 500 {six}", 2, "", BadArguments("--vbv takes .*'500'")},
    {"VbvOfNoRate", "--stats --vbv 0:1000 {six}", 2, "", BadArguments("--vbv takes .*")},
    {"VbvOfNoBuffer", "--stats --vbv 500:0 {six}", 2, "", BadArguments("--vbv takes .*")},
    {"VbvFullerThanFull", "--stats --vbv 500:1000:101 {six}", 2, "", BadArguments("--vbv takes .*")},
    {"VbvWithoutStatsOrGraph", "--vbv 500:1000 {six}", 2, "", BadArguments("--vbv adds to .*")},
    {"TypesOfTheTsvReport", "--types {six}", 2, "", BadArguments("--types adds to .*")},
    {"TypesWithInfo", "--info --types {six}", 2, "", BadArguments("--types adds to .*")},
    {"CompareWithoutGraph", "--compare {six} {four}", 2, "", BadArguments("--compare needs --plot")},
    {"CompareOfOneFile", "--plot {dir}/c.png --compare {six}", 2, "",
     BadArguments("--compare draws 2 to 8 files, not 1"), "{cmd} >{out}", [](const fs::path&) {}, Holds({})},
    {"CompareOfNineFiles", "--plot {dir}/c.png --compare {six} {six} {six} {six} {six} {six} {six} {six} {four}", 2, "",
     BadArguments("--compare draws 2 to 8 files, not 9"), "{cmd} >{out}", [](const fs::path&) {}, Holds({})},
    {"CompareIntoAFolder", "--plot {dir} --compare {six} {four}", 2, "", BadArguments("--compare draws one graph.*")},
    {"CompareWithVbv", "--plot {dir}/c.png --vbv 500:1000 --compare {six} {four}", 2, "",
     BadArguments("--compare draws the bitrate lines only.*")},
    {"UnknownUnit", "--unit gb {six}", 2, "", BadArguments("--unit takes byte, kb or mb, not 'gb'")},
    {"UnknownFormat", "--format=xml {six}", 2, "", BadArguments("--format takes tsv, csv or json, not 'xml'")},
    {"AverageWithoutGrouping", "--average {six}", 2, "", BadArguments("--average needs a grouping \\(--every\\)")},
    {"AverageWithCsv", "--every 2 --average --format csv {six}", 2, "", BadArguments("--average and --unit .*")},
    {"UnitWithJson", "--unit kb --format json {six}", 2, "", BadArguments("--average and --unit .*")},
    {"InfoWithStats", "--info --stats {six}", 2, "", BadArguments("--info and --stats cannot be used together")},
    {"StatsWithGrouping", "--stats --every 2 {six}", 2, "", BadArguments("--every, --average and --unit .*")},
    {"StatsAsCsv", "--stats --format csv {six}", 2, "", BadArguments("--info and --stats print .*")},
    {"TsvOfSeveralFilesToStandardOutput", "{six} {four}", 2, "",
     BadArguments("a tsv report of several files needs -o naming a folder")},
    {"TsvOfSeveralFilesToOneFile", "-o {dir}/both.txt {six} {four}", 2, "",
     BadArguments("a tsv report of several files needs -o naming a folder"), "{cmd} >{out}",
     [](const fs::path&) {}, Holds({})},

    // Spellings that are accepted.
    {"NameEqualsValueAndUnitInAnyCase", "--every=2 --unit=KB --average {six}", 0,
     kTsvHeader + "0\t1\t00:00:00\\.00\t00:00:00\\.08\t +[0-9]+\\.[0-9]{3}\t1\r\n", ""},
    {"DoubleDashEndsOptions", "--every 3 -- -six.avi", 0, "\n3\t5\t00:00:00\\.12\t00:00:00\\.24\t", "",
     "cd {dir} && {cmd} >{out}", Copies("-six.avi")},
    {"DashIsStandardOutput", "-o - {six}", 0, "\n5\t5\t00:00:00\\.20\t00:00:00\\.24\t", ""},
    {"EverySeconds", "--every 0.1s {six}", 0, "\n0\t2\t[^\n]*\n3\t4\t[^\n]*\n5\t5\t[^\n]*\n$", ""},
    {"EveryGop", "--every GOP {six}", 0, "\n0\t2\t[^\n]*\n3\t5\t[^\n]*\n$", ""},
    {"Version", "--version", 0, "^Quorvel 0\\.01\n$", ""},
    {"HelpWinsOverTheRest", "--stats --every 2 --help {six}", 0, "^usage: quorvel-report ", ""},

    // Inputs that cannot be read: exit 1, one line saying why.
    {"NoSuchFile", "{inputs}/absent.avi", 1, "", "quorvel-report: .*/absent\\.avi: No such file or directory\n"},
    {"Folder", "{dir}", 1, "", "quorvel-report: .*: not a regular file\n"},
    {"NotAnAviFile", "{text}", 1, "", "quorvel-report: .*/notes\\.avi: not a video file that can be read \\(AVI, MP4/MOV, Matroska/WebM, FLV and MPEG-TS are\\)\n"},
    {"NoVideoStream", "{audio}", 1, "", "quorvel-report: .*/audio\\.avi: no video stream\n"},
    // --info of a file without video still tells what it holds.
    {"AudioOnlyInfoListsItsStreams", "--info {audio}", 0, "^container: avi\nstreams\\.0\\.index: 0\nstreams\\.0\\.kind: audio\n", ""},
    // A cut file says so, beside the frames its header promised.
    {"CutFileSaysSoInInfo", "--info {cut}", 0,
     "[\\s\\S]*\nframes: 5\n[\\s\\S]*\nheader_frames: 6\ncut: true\nstreams\\.0\\.index: 0\n[\\s\\S]*$", ""},
    // Without an index and with frames that cannot be typed, nothing tells the
    // key frames: the figures that need them stay empty, GOPs cannot group.
    {"UnknownKeyFramesLeaveTheirFiguresEmpty", "--stats {untyped}", 0,
     "^frames: 6\nkey_frames:\n[\\s\\S]*\ngop_count:\ngop_min:\ngop_max:\ngop_average:\nindex: scan\n", ""},
    {"UnknownKeyFramesLeaveTheRowsEmpty", "--format csv --every 4 {untyped}", 0,
     "^first_frame,[^\n]*\n0,3,([^,]*,){5},0\n4,5,([^,]*,){5},0\n$", ""},
    {"UnknownKeyFramesCannotGroupByGop", "--every gop --format csv {untyped}", 1, "^first_frame,",
     "quorvel-report: .*/untyped\\.avi: key frames are unknown: the file has no index and its codec's frames cannot "
     "be typed\n"},
    // A file written to a pipe never got its sizes: it is unfinished, not cut.
    {"StreamedFileIsNotCut", "--info {streamed}", 0, "\nframes: 6\n[\\s\\S]*\nindex: scan\nstreams\\.0\\.index: 0\n", ""},
    {"CutFileSaysSoInStats", "--stats {cut}", 0, "^frames: 5\n[\\s\\S]*\nheader_frames: 6\ncut: true\n$", ""},
    {"DamagedHeaders", "{damaged}", 1, "", "quorvel-report: .*/damaged\\.avi: damaged: .*\n"},
    {"NoPermissionToRead", "{dir}/secret.avi", 1, "", "quorvel-report: .*/secret\\.avi: Permission denied\n",
     Unprivileged() + "{cmd} >{out}",
     [](const fs::path& dir) {
         fs::copy_file(MadeInputs().six, dir / "secret.avi");
         fs::permissions(dir / "secret.avi", fs::perms::owner_write);
     }},
    {"InputLockedByAWriter", "{dir}/held.avi", 1, "", "quorvel-report: .*/held\\.avi: in use: .*\n",
     "flock --exclusive {dir}/held.avi {cmd} >{out}", Copies("held.avi")},
    {"RangeInSecondsWithoutAFrameRate", "--range 0s-1s {norate}", 1, "",
     "quorvel-report: .*/norate\\.avi: a range in seconds needs a frame rate, and the stream has none\n"},
    {"RangeHoldingNoFrame", "--stats --range 6-9 {six}", 1, "", "quorvel-report: .*/six\\.avi: the range holds no frame\n"},
    {"TimeGroupingWithoutAFrameRate", "--every 1s {norate}", 1, "",
     "quorvel-report: .*/norate\\.avi: grouping by time needs a frame rate, and the stream has none\n"},

    // Outputs that fail: exit 1, the reason from the system, nothing partial left
    // (a full disk found during the pass or at the end: BadFileCliTest).
    {"FullStandardOutputForHelp", "--help", 1, "", "quorvel-report: standard output: No space left on device\n",
     "{cmd} >/dev/full"},
    {"FullStandardOutputForVersion", "--version", 1, "",
     "quorvel-report: standard output: No space left on device\n", "{cmd} >/dev/full"},
    {"FullStandardOutputForInfo", "--info {six}", 1, "", "quorvel-report: standard output: No space left on device\n",
     "{cmd} >/dev/full"},
    // A reader that goes away ends the program by SIGPIPE, quietly, as it ends
    // other tools in a pipeline (bash's status 128 + 13).
    {"ReaderGoneAway", "{many}", 141, "", "", "{cmd} | true"},
    // The graph of many frames is far more than a pipe holds, so the reader of
    // its first byte is gone before the end; the report's temporary goes too.
    {"ReaderGoneAwayLeavesNoTemporary", "-o {dir}/report.txt --stats --plot {dir}/pipe.svg {many}", 141, "", "",
     "mkfifo {dir}/pipe.svg && { head -c 1 {dir}/pipe.svg >/dev/null & } && {cmd}; status=$?; wait; exit $status",
     [](const fs::path&) {}, Holds({"pipe.svg"})},
    {"FileSizeLimit", "-o {dir}/report.txt {many}", 1, "", "quorvel-report: .*/report\\.txt: File too large\n",
     "ulimit -f 16 && {cmd} >{out}", [](const fs::path&) {}, Holds({})},
    {"ExistingReportReplaced", "-o {dir}/report.txt {six}", 0, "", "", "{cmd} >{out}", Puts("report.txt", kOld),
     [](const fs::path& dir) {
         EXPECT_TRUE(std::regex_search(ReadAll(dir / "report.txt"), std::regex(kTsvHeader)));
         EXPECT_EQ(Listing(dir), std::vector<std::string>{"report.txt"});
     }},
    {"FailedRunLeavesTheOldReport", "--format csv -o {dir}/report.csv {six} {inputs}/absent.avi", 1,
     "", "quorvel-report: .*/absent\\.avi: No such file or directory\n", "{cmd} >{out}", Puts("report.csv", kOld),
     Keeps("report.csv", kOld, {"report.csv"})},
    {"FolderWithoutWritePermission", "-o {dir}/shut/report.txt {six}", 1, "",
     "quorvel-report: .*/shut/report\\.txt: Permission denied\n", Unprivileged() + "{cmd} >{out}",
     [](const fs::path& dir) {
         fs::create_directory(dir / "shut");
         fs::permissions(dir / "shut", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
     },
     [](const fs::path& dir) { EXPECT_TRUE(fs::is_empty(dir / "shut")); }},
    {"ReadOnlyReport", "-o {dir}/report.txt {six}", 1, "", "quorvel-report: .*/report\\.txt: Permission denied\n",
     Unprivileged() + "{cmd} >{out}",
     [](const fs::path& dir) {
         Write(dir / "report.txt", kOld);
         fs::permissions(dir / "report.txt", fs::perms::owner_read | fs::perms::others_read);
     },
     Keeps("report.txt", kOld, {"report.txt"})},
    {"ReportLockedByAnotherProgram", "-o {dir}/report.txt {six}", 1, "",
     "quorvel-report: .*/report\\.txt: in use: another program holds it open\n",
     "flock --shared {dir}/report.txt {cmd} >{out}", Puts("report.txt", kOld),
     Keeps("report.txt", kOld, {"report.txt"})},
    {"DevStdoutKeepsTheShellsAppending", "--stats -o /dev/stdout {six}", 0, "^before\nframes: 6\n", "",
     "echo before >{out} && {cmd} >>{out}"},
    // The reader and the program are each given a time limit, so that a
    // program that never opens the pipe (or never closes it) fails the row
    // instead of hanging it; the pipe is still a pipe afterwards.
    {"FifoIsWrittenDirectly", "--stats -o {dir}/pipe {six}", 0,
     "^frames: 6\nkey_frames: 2\nempty_frames: 0\nduration_s: 0\\.240\n[\\s\\S]*\nheader_frames: 6\n$", "",
     "mkfifo {dir}/pipe && { timeout 60 cat {dir}/pipe >{out} & } && timeout 60 {cmd}; status=$?; wait; "
     "exit $status",
     [](const fs::path&) {},
     [](const fs::path& dir) {
         EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
         EXPECT_EQ(Listing(dir), std::vector<std::string>{"pipe"});
     }},
    {"OutputIsTheInput", "-o {dir}/in.avi {dir}/in.avi", 1, "",
     "quorvel-report: .*/in\\.avi: is an input file; it is left as it was\n", "{cmd} >{out}", Copies("in.avi"),
     InputUnchanged},
    {"OutputIsTheInputThroughALink", "-o {dir}/link.avi {dir}/in.avi", 1, "",
     "quorvel-report: .*/link\\.avi: is an input file; it is left as it was\n", "{cmd} >{out}",
     InputNamedAgain("link.avi", [](const fs::path& in, const fs::path& name) { fs::create_symlink(in, name); }),
     InputUnchanged},
    {"GraphIsTheTextsFile", "--plot {dir}/both.png -o {dir}/both.png {six}", 2, "",
     BadArguments("--plot and -o name the same file, '.*/both\\.png'"), "{cmd} >{out}", [](const fs::path&) {},
     Holds({})},
    {"GraphIsTheTextsFileThroughALink", "--plot {dir}/graph.png -o {dir}/link.png {six}", 2, "",
     BadArguments("--plot and -o name the same file, '.*/graph\\.png'"), "{cmd} >{out}",
     [](const fs::path& dir) {
         Write(dir / "graph.png", kOld);
         fs::create_symlink(dir / "graph.png", dir / "link.png");
     },
     Keeps("graph.png", kOld, {"graph.png", "link.png"})},
    {"GraphIsTheTextsFileThroughAHardLink", "--format csv --plot {dir}/graph.png -o {dir}/second.csv {six}", 2, "",
     BadArguments("--plot and -o name the same file, '.*/graph\\.png'"), "{cmd} >{out}",
     [](const fs::path& dir) {
         Write(dir / "graph.png", kOld);
         fs::create_hard_link(dir / "graph.png", dir / "second.csv");
     },
     Keeps("graph.png", kOld, {"graph.png", "second.csv"})},
    {"GraphIsTheFileStandardOutputGoesTo", "--stats --plot {dir}/graph.png {six}", 2, "",
     BadArguments("--plot names the file that standard output goes to, '.*/graph\\.png'"),
     "{cmd} >>{dir}/graph.png", Puts("graph.png", kOld), Keeps("graph.png", kOld, {"graph.png"})},
    {"StandardOutputAppendedToTheInput", "{dir}/in.avi", 1, "",
     "quorvel-report: standard output: is an input file; it is left as it was\n", "{cmd} >>{dir}/in.avi",
     Copies("in.avi"), InputUnchanged},
    {"OutputIsTheInputThroughAHardLink", "--format json -o {dir}/second.avi {dir}/in.avi", 1, "",
     "quorvel-report: .*/second\\.avi: is an input file; it is left as it was\n", "{cmd} >{out}",
     InputNamedAgain("second.avi", [](const fs::path& in, const fs::path& name) { fs::create_hard_link(in, name); }),
     InputUnchanged},

    // Several files: each gets its block, rows or element; one that fails stops no other.
    {"StatsOfSeveralFiles", "--stats {six} {four}", 0,
     "^file: .*/six\\.avi\nframes: 6\n[\\s\\S]*\n\nfile: .*/four\\.avi\nframes: 4\n", ""},
    {"InfoOfSeveralFilesOneMissing", "--info {six} {inputs}/absent.avi {four}", 1,
     "^file: .*/six\\.avi\n[\\s\\S]*\n\nfile: .*/four\\.avi\n", "quorvel-report: .*/absent\\.avi: No such file .*\n"},
    {"CsvOfSeveralFilesOneMissing", "--format csv {six} {inputs}/absent.avi {four}", 1,
     "^file,first_frame,last_frame,[^\n]*\n.*/six\\.avi,0,0,[\\s\\S]*\n.*/four\\.avi,3,3,[^\n]*\n$",
     "quorvel-report: .*/absent\\.avi: No such file or directory\n"},
    {"JsonOfSeveralFiles", "--format json {six} {four}", 0, "^\\[[\\s\\S]*\"file\"[\\s\\S]*\"file\"[\\s\\S]*\\]\n$", ""},
    {"TsvOfSeveralFilesIntoAFolder", "-o {dir} {six} {four}", 0, "", "", "{cmd} >{out}", [](const fs::path&) {},
     Holds({"four.txt", "six.txt"})},
    {"TsvIntoAFolderOneFailing", "-o {dir} {six} {text} {four}", 1, "",
     "quorvel-report: .*/notes\\.avi: not a video file that can be read \\(AVI, MP4/MOV, Matroska/WebM, FLV and MPEG-TS are\\)\n", "{cmd} >{out}", [](const fs::path&) {},
     Holds({"four.txt", "six.txt"})},
    {"GraphsIntoAFolderTwoOfTheSameName", "--plot {dir} {six} {dir}/other/six.avi", 1, "",
     "quorvel-report: .*/other/six\\.avi: its graph .*/six\\.png would replace the graph of .*/inputs/six\\.avi\n",
     "{cmd} >{out}",
     [](const fs::path& dir) {
         fs::create_directory(dir / "other");
         fs::copy_file(MadeInputs().six, dir / "other" / "six.avi");
     },
     Holds({"other", "six.png"})},
    {"GraphsIntoAFolderAsSvg", "--plot {dir} --plot-format SVG {six} {four}", 0, "", "", "{cmd} >{out}",
     [](const fs::path&) {}, Holds({"four.svg", "six.svg"})},
    {"GraphsIntoAFolderAsPdf", "--plot {dir} --plot-format pdf {six}", 0, "", "", "{cmd} >{out}",
     [](const fs::path&) {}, Holds({"six.pdf"})},
    {"PlotFormatForAFile", "--plot {dir}/graph.png --plot-format svg {six}", 2, "",
     BadArguments("--plot-format is for a --plot folder; the extension of '.*/graph\\.png' names its format"),
     "{cmd} >{out}", [](const fs::path&) {}, Holds({})},
    {"PlotFormatUnknown", "--plot {dir} --plot-format gif {six}", 2, "",
     BadArguments("--plot-format takes png, svg or pdf, not 'gif'"), "{cmd} >{out}", [](const fs::path&) {},
     Holds({})},
    {"PlotFormatWithoutPlot", "--plot-format svg {six}", 2, "", BadArguments("--plot-format needs --plot")},
    {"TsvIntoAFolderTwoOfTheSameName", "-o {dir} {six} {dir}/other/six.avi", 1, "",
     "quorvel-report: .*/other/six\\.avi: its report .*/six\\.txt would replace the report of .*/inputs/six\\.avi\n",
     "{cmd} >{out}",
     [](const fs::path& dir) {
         fs::create_directory(dir / "other");
         fs::copy_file(MadeInputs().six, dir / "other" / "six.avi");
     },
     Holds({"other", "six.txt"})},
};

class CommandLineRules : public testing::TestWithParam<RuleCase> {};

TEST_P(CommandLineRules, ExitStatusOutputsAndFilesLeft)
{
    const RuleCase& c = GetParam();
    const CaseRun run = RunCase(c);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.out.empty())
        EXPECT_EQ(run.out, "");
    else
        EXPECT_TRUE(std::regex_search(run.out, std::regex(Expand(c.out, run.dir)))) << run.out;
    if (c.err.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_TRUE(std::regex_match(run.err, std::regex(Expand(c.err, run.dir)))) << run.err;
    c.after(run.dir);
}

INSTANTIATE_TEST_SUITE_P(Rules, CommandLineRules, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

} // namespace
