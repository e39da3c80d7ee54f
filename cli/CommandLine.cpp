/*
 * Turns the program's argument list into a CommandLine. Each argument is either an input file or
 * an option, and options are looked up in the kOptions table. Each option's apply function parses
 * its value into a ParseState, which holds the CommandLine being built and flags for which options
 * were seen. After every argument is read, CheckCombination enforces the rules between options.
 * Plot settings gathered on the side are then copied into the plot request. The value parsers
 * return nullopt on any malformed text, so each option can state its own error. HelpText builds
 * the --help output from the same table, followed by fixed sections.
 */
#include "cli/CommandLine.h"

#include "plot/PlotLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

// The short usage text, distinct from the full --help text that HelpText builds.
const char* const kUsage = "usage: quorvel-report [OPTION]... FILE...\n"
                           "Try 'quorvel-report --help' for more information.\n";

namespace {

// What the options say, and which of them were given, until the rules
// between them are checked.
struct ParseState {
    // Filled in option by option and handed back as the result; options given twice simply
    // overwrite earlier values here.
    CommandLine line;
    // Needed because sizeUnit defaults to Byte, so an explicit "--unit byte" could not otherwise
    // be told apart from no --unit at all when checking combinations.
    bool unitGiven = false;
    // This and statsGiven are checked together: both set the action, the later one wins it, and
    // CheckCombination refuses the pair.
    bool infoGiven = false;
    bool statsGiven = false;
    bool formatGiven = false;
    // Feeds writeText: with --plot, text is written only if -o or another text-shaping option was
    // given.
    bool outputGiven = false;
    bool plotSizeGiven = false;
    bool windowGiven = false;
    // Empty means --plot-format was not given; it is passed to the plot request as an optional so
    // that the plot can fall back on the file's extension.
    std::optional<PlotFileFormat> plotFormat;
    bool plotLanguageGiven = false;
    // Kept here rather than in line.plot because --plot-size may come before --plot, which creates
    // the plot request; they are copied across only after the loop.
    int32_t plotWidth = PlotRequest::kDefaultWidth, plotHeight = PlotRequest::kDefaultHeight;
    PlotLanguage plotLanguage = PlotLanguage::Japanese;
};

// Sides of a graph: the smallest its layout is made for, and a picture that
// still fits in memory.
constexpr int32_t kPlotSideMax = 10000;
// One colour each that stays told apart.
constexpr size_t kMaxComparedFiles = 8;

using Apply = std::string (*)(ParseState&, std::string_view value); // an error, or empty

// One row of the option table. Lookup uses name and alias, valueName decides whether a value is
// consumed, and help is laid out by HelpText. apply records the value in the ParseState and
// returns an error message, or an empty string on success.
struct Option {
    std::string_view name;
    std::string_view alias; // another spelling, or empty
    std::string_view valueName; // empty: the option takes no value
    std::string_view help; // --help's text; a line feed starts a new line of it
    Apply apply;
};

// Lowercases byte by byte; casting to unsigned char keeps std::tolower away from negative char
// values, and non-ASCII bytes pass through unchanged under the default C locale.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Case-insensitive lookup in a word table: "KB" lowers to "kb" and yields SizeUnit::Kilo; any text
// not in the table yields nullopt.
template <typename T, size_t N>
std::optional<T> Word(std::string_view text, const std::array<std::pair<std::string_view, T>, N>& words)
{
    const std::string lower = Lower(text);
    for (const auto& [word, value] : words)
        if (lower == word)
            return value;
    return std::nullopt;
}

// The words --unit accepts, matched after lowering.
constexpr std::array<std::pair<std::string_view, SizeUnit>, 3> kUnits{{
    {"byte", SizeUnit::Byte},
    {"kb", SizeUnit::Kilo},
    {"mb", SizeUnit::Mega},
}};

// The words --plot-format accepts; the result stays unset unless one matches.
constexpr std::array<std::pair<std::string_view, PlotFileFormat>, 3> kPlotFormats{{
    {"png", PlotFileFormat::Png},
    {"svg", PlotFileFormat::Svg},
    {"pdf", PlotFileFormat::Pdf},
}};

// The words --plot-lang accepts.
constexpr std::array<std::pair<std::string_view, PlotLanguage>, 2> kPlotLanguages{{
    {"ja", PlotLanguage::Japanese},
    {"en", PlotLanguage::English},
}};

// The words --format accepts.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> kFormats{{
    {"tsv", OutputFormat::Tsv},
    {"csv", OutputFormat::Csv},
    {"json", OutputFormat::Json},
}};

// Accepts only digits that fill the whole text. from_chars takes no leading '+' or spaces, so
// "+5", "12a" and "" all fail; a value too big for T fails with result_out_of_range, e.g.
// "4294967296" as uint32_t.
template <typename T>
std::optional<T> WholeNumber(std::string_view text)
{
    // Zero-initialized so that value is defined even on the paths that fail.
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// 19 for uint64_t, so a denominator of 10^19 still fits below the type's maximum of about
// 1.8×10^19.
constexpr size_t kMaxFractionDigits = std::numeric_limits<uint64_t>::digits10;

// "1s", "0.5s", "2.25s", "0s": kept exactly, as whole / 10^decimals seconds
// with both terms within the limits of a grouping's.
std::optional<WindowSeconds> DecimalSeconds(std::string_view text)
{
    // The unit is required: "2" is not seconds, while "2s" and "2S" both are.
    if (!text.ends_with('s') && !text.ends_with('S'))
        return std::nullopt;
    text.remove_suffix(1);
    // Splits at the first dot; with no dot, substr(0, npos) keeps the whole text and the fraction
    // stays empty.
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Rejects a dot with no digits after it, such as "1.s".
    if (point != std::string_view::npos && fraction.empty())
        return std::nullopt;
    // Trailing zeros add nothing, so "0.50s" becomes 50/100 → 5/10, which keeps the denominator
    // small and within its limit.
    while (fraction.ends_with('0'))
        fraction.remove_suffix(1);
    // The whole part must be digits itself, so ".5s" (empty whole part) and "-1s" are refused; the
    // digit cap keeps the 10^digits denominator within uint64_t.
    if (fraction.size() > kMaxFractionDigits || !WholeNumber<uint64_t>(whole))
        return std::nullopt;
    // Joining the two parts gives the exact numerator: "2.25s" → "225". An overflowing result,
    // such as twenty digits, fails here.
    const auto number = WholeNumber<uint64_t>(std::string(whole) + std::string(fraction));
    // The fraction must also be plain digits by itself, not only once it is joined to the whole
    // part.
    if (!number || (!fraction.empty() && !WholeNumber<uint64_t>(fraction)))
        return std::nullopt;
    // The numerator from the joined digits over 10^(fraction digits): "2.25s" → 225/100, "0s" →
    // 0/1, "3s" → 3/1.
    WindowSeconds seconds{*number, 1};
    for (size_t i = 0; i < fraction.size(); ++i)
        seconds.den *= 10;
    // Both terms must lie within the limits that a seconds grouping allows, so the same value is
    // also usable as a range bound or a window.
    if (seconds.num > kMaxSecondsNumerator || seconds.den > kMaxSecondsDenominator)
        return std::nullopt;
    return seconds;
}

// "--every Ts": turns the exact seconds into a Seconds grouping, and IsUsable has the final say,
// so a value that parses may still be refused.
std::optional<Grouping> SecondsGrouping(std::string_view text)
{
    const auto seconds = DecimalSeconds(text);
    if (!seconds)
        return std::nullopt;
    const Grouping grouping{Grouping::Kind::Seconds, 1, seconds->num, seconds->den};
    return IsUsable(grouping) ? std::optional(grouping) : std::nullopt;
}

// "A-B" frames, both included, or "As-Bs", the frames that start from A s
// until before B s; the start never after the end.
std::optional<FrameRange> ParseRange(std::string_view text)
{
    // Splits at the first dash only, so "10-20-30" leaves "20-30" as the end, which then fails as
    // a number.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view from = text.substr(0, dash), to = text.substr(dash + 1);
    FrameRange range;
    const auto first = WholeNumber<uint32_t>(from), last = WholeNumber<uint32_t>(to);
    // Frame numbers are tried first, and equal bounds are allowed ("5-5" is one frame); "7-3"
    // fails here and again as seconds, since it has no 's'.
    if (first && last && *first <= *last) {
        range.first = *first;
        range.last = *last;
        return range;
    }
    // Seconds are tried only after the frame form fails; a mixed form such as "10-20s" fails both.
    const auto start = DecimalSeconds(from), end = DecimalSeconds(to);
    // start < end, compared crosswise; both sides fit 128 bits.
    if (!start || !end || WideUint{start->num} * end->den >= WideUint{end->num} * start->den)
        return std::nullopt;
    // Both bounds are kept as exact fractions, e.g. "10s-20.5s" → 10/1 to 205/10, since 10×10 =
    // 100 < 205×1.
    range.kind = FrameRange::Kind::Seconds;
    range.fromNum = start->num;
    range.fromDen = start->den;
    range.toNum = end->num;
    range.toDen = end->den;
    return range;
}

// "RATE:BUFFER" or "RATE:BUFFER:INITIAL": kbit/s and kbit from 1, a percent
// from 0 to 100.
std::optional<BufferLimits> ParseBuffer(std::string_view text)
{
    // The first colon separates RATE from BUFFER; a text without one is refused.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    // With no second colon, second is npos, and the count for BUFFER (npos - colon - 1) is still
    // huge, so substr runs to the end: "8000:12000" gives buffer "12000".
    const size_t second = text.find(':', colon + 1);
    const auto rate = WholeNumber<uint32_t>(text.substr(0, colon));
    const auto buffer = WholeNumber<uint32_t>(text.substr(colon + 1, second - colon - 1));
    constexpr uint32_t kFull = 100;
    // INITIAL defaults to a full buffer when omitted; when given, it may be 0.
    const auto initial = second == std::string_view::npos ? std::optional<uint32_t>(kFull)
                                                          : WholeNumber<uint32_t>(text.substr(second + 1));
    // A zero rate or buffer is refused, as is a fill above 100: "8000:12000:50" is accepted, while
    // "8000:0" and "8000:12000:101" are not.
    if (!rate || *rate == 0 || !buffer || *buffer == 0 || !initial || *initial > kFull)
        return std::nullopt;
    return BufferLimits{*rate, *buffer, *initial};
}

// Tries "gop" in any case, then a whole number of frames, then seconds; so "10" means frames and
// "10s" means seconds.
std::optional<Grouping> ParseGrouping(std::string_view text)
{
    Grouping grouping;
    if (Lower(text) == "gop") {
        grouping.kind = Grouping::Kind::Gop;
        return grouping;
    }
    if (const auto frames = WholeNumber<uint32_t>(text)) {
        grouping.frames = *frames;
        // The frame count is checked by IsUsable; the error text tells the user a whole number
        // from 1.
        return IsUsable(grouping) ? std::optional(grouping) : std::nullopt;
    }
    return SecondsGrouping(text);
}

// Wraps a value in single quotes for error messages; quotes inside the value are not escaped.
std::string Quoted(std::string_view value)
{
    return "'" + std::string(value) + "'";
}

// The order of this table is the order of --help. The lambdas capture nothing, so each converts to
// the Apply function pointer.
const std::array kOptions{
    Option{"--every", "", "N|Ts|gop",
           "a line per N frames, per T seconds (a decimal such as\n"
           "1s or 0.5s; a span holding no frame gives no line), or\n"
           "per GOP (a line from each key frame; frames before the\n"
           "first key frame form their own line); by default a\n"
           "line per frame",
           [](ParseState& s, std::string_view v) -> std::string {
               // A later --every replaces an earlier one; on failure the grouping is left empty,
               // but the returned error ends parsing anyway.
               s.line.grouping = ParseGrouping(v);
               return s.line.grouping ? "" : "--every takes N (a whole number from 1), Ts or gop, not " + Quoted(v);
           }},
    Option{"--range", "", "A-B|As-Bs",
           "only frames A to B (both included; frames count from\n"
           "0), or only the frames that start from A until before\n"
           "B seconds (decimals such as 10s-20.5s); for the\n"
           "report, the statistics and the graph, with the\n"
           "stream's own frame numbers and times. A range that\n"
           "holds no frame fails the file",
           [](ParseState& s, std::string_view v) -> std::string {
               s.line.range = ParseRange(v);
               return s.line.range
                          ? ""
                          : "--range takes A-B (frames, A not above B) or As-Bs (seconds, A below B), not " + Quoted(v);
           }},
    Option{"--window", "", "Ts",
           "the span of the sliding bitrate line and of peak_kbps:\n"
           "T seconds (a decimal such as 2s or 0.5s; 1s by\n"
           "default), or with a nominal frame rate the whole\n"
           "frames nearest to T seconds (needs --stats or --plot)",
           [](ParseState& s, std::string_view v) -> std::string {
               // DecimalSeconds accepts "0s", so a zero window has to be refused here.
               const auto window = DecimalSeconds(v);
               if (!window || window->num == 0)
                   return "--window takes Ts, a decimal number of seconds above 0, not " + Quoted(v);
               s.line.window = *window;
               s.windowGiven = true;
               return "";
           }},
    Option{"--vbv", "", "RATE:BUFFER[:INITIAL]",
           "check the frames against a buffer of BUFFER kbit filled\n"
           "at RATE kbit/s, INITIAL percent full (100 by default)\n"
           "when frame 0 leaves it; frames leave whole at their\n"
           "decode times. Adds the vbv_ figures to --stats (see\n"
           "Statistics), the buffer's fullness under the bars\n"
           "of --plot, its underflows marked, and to csv and json\n"
           "rows of single frames a vbv_fullness_pct column",
           [](ParseState& s, std::string_view v) -> std::string {
               // The whole value is checked by ParseBuffer; a bad value leaves vbv empty and
               // returns the error.
               s.line.vbv = ParseBuffer(v);
               return s.line.vbv ? ""
                                 : "--vbv takes RATE:BUFFER[:INITIAL], kbit/s and kbit from 1 and a percent up to "
                                   "100, not " +
                                       Quoted(v);
           }},
    Option{"--average", "", "",
           "the size column gives the average size of the line's\n"
           "frames, not their total (needs --every; tsv only)",
           [](ParseState& s, std::string_view) -> std::string {
               // Takes no value; whether it is allowed is decided later in CheckCombination, which
               // needs --every and tsv.
               s.line.sizeMode = SizeMode::Average;
               return "";
           }},
    Option{"--unit", "", "byte|kb|mb",
           "sizes in bytes, KB (1000 bytes) or MB (1000000 bytes),\n"
           "truncated; any case (tsv only)",
           [](ParseState& s, std::string_view v) -> std::string {
               // On an unknown word the unit falls back to Byte, but the error stops parsing, so
               // that fallback is never used.
               const auto unit = Word(v, kUnits);
               s.line.sizeUnit = unit.value_or(SizeUnit::Byte);
               s.unitGiven = true;
               return unit ? "" : "--unit takes byte, kb or mb, not " + Quoted(v);
           }},
    Option{"--format", "", "tsv|csv|json", "the form of the output (see Formats); tsv by default",
           [](ParseState& s, std::string_view v) -> std::string {
               const auto format = Word(v, kFormats);
               s.line.format = format.value_or(OutputFormat::Tsv);
               s.formatGiven = true;
               return format ? "" : "--format takes tsv, csv or json, not " + Quoted(v);
           }},
    Option{"--stats", "", "", "print the stream's statistics (see Statistics)\ninstead of the report",
           [](ParseState& s, std::string_view) -> std::string {
               // Sets both the flag and the action; the flag is what later rules test, because
               // --info could have overwritten the action.
               s.statsGiven = true;
               s.line.action = CommandLine::Action::Statistics;
               return "";
           }},
    Option{"--types", "", "",
           "read each frame's first bytes for its type (I, P,\n"
           "B): csv and json rows and --stats gain the types\n"
           "(see Formats, Statistics); a read a frame",
           [](ParseState& s, std::string_view) -> std::string {
               // Only recorded here; CheckCombination refuses it where no output would show the
               // types.
               s.line.frameTypes = true;
               return "";
           }},
    Option{"--info", "", "", "print what the stream is (see Information) instead\nof the report",
           [](ParseState& s, std::string_view) -> std::string {
               s.infoGiven = true;
               s.line.action = CommandLine::Action::Info;
               return "";
           }},
    Option{"--stream", "", "S",
           "read stream S of each file: v:N, a:N, s:N or d:N,\n"
           "the N-th video, audio, subtitle or data stream;\n"
           "index:N, the N-th of all the file's streams as\n"
           "ffprobe numbers them; a bare N, the N-th video\n"
           "stream, as before (v:0, the first, by default);\n"
           "with --stats, all: each stream and the whole file",
           [](ParseState& s, std::string_view v) -> std::string {
               // "all" is tested first because ParseStreamPick accepts numbers and prefixed
               // numbers only.
               if (v == "all") {
                   s.line.everyStream = true;
                   return "";
               }
               const std::optional<StreamPick> pick = ParseStreamPick(v);
               // On failure the stream is reset to the default pick, but the error ends parsing.
               s.line.stream = pick.value_or(StreamPick{});
               return pick ? ""
                           : "--stream takes v:N, a:N, s:N, d:N, index:N, a number N or all (N from 0), not " +
                                 Quoted(v);
           }},
    Option{"-o", "", "FILE",
           "write to FILE, not standard output ('-': standard\n"
           "output); with tsv, FILE may be an existing folder,\n"
           "which receives a NAME.txt per input NAME.avi",
           [](ParseState& s, std::string_view v) -> std::string {
               // -o is a short option, so it never takes "=value" and its value is always the next
               // argument; an empty name such as '' is refused.
               s.line.output = v;
               s.outputGiven = true;
               return v.empty() ? "-o takes a file name, not ''" : "";
           }},
    Option{"--plot", "", "FILE",
           "draw the bitrate graph of the whole stream into FILE,\n"
           "a .png, .svg or .pdf (by its extension); with several\n"
           "files FILE is an existing folder, which receives a\n"
           "NAME.png (or as --plot-format says) per input NAME.avi;\n"
           "a second input of the same NAME is refused. --every Ts\n"
           "draws a bar per T seconds, --every N (from 2) a bar per\n"
           "N frames, --every gop a bar a GOP, otherwise a bar a\n"
           "frame. Only the graph is written unless -o, --format,\n"
           "--stats or --info ask for text as well; FILE is never\n"
           "the text's own file",
           [](ParseState& s, std::string_view v) -> std::string {
               // emplace replaces any earlier plot request, so with --plot given twice only the
               // last path counts; size, format and language are filled in after the loop.
               s.line.plot.emplace();
               s.line.plot->path = v;
               return v.empty() ? "--plot takes a file or folder name, not ''" : "";
           }},
    Option{"--compare", "", "",
           "with --plot FILE, draw the inputs (2 to 8) into one\n"
           "graph: each file's sliding bitrate in its own colour on\n"
           "one time axis, the bars of the first file only, and a\n"
           "legend row per file with its average and peak",
           [](ParseState& s, std::string_view) -> std::string {
               s.line.compare = true;
               return "";
           }},
    Option{"--plot-format", "", "png|svg|pdf",
           "the format of the graphs that --plot writes into a\n"
           "folder; png by default",
           [](ParseState& s, std::string_view v) -> std::string {
               // Kept in ParseState because line.plot may not exist yet when this option is read.
               s.plotFormat = Word(v, kPlotFormats);
               return s.plotFormat ? "" : "--plot-format takes png, svg or pdf, not " + Quoted(v);
           }},
    Option{"--plot-size", "", "WxH",
           "the graph's width and height in pixels (points in a\n"
           "pdf), from 640x360 to 10000x10000; 1600x600 by default",
           [](ParseState& s, std::string_view v) -> std::string {
               s.plotSizeGiven = true;
               // Finds the 'x' in a lowered copy so "1600X600" also works; lowering keeps the
               // length, so the position is valid in v.
               const size_t x = Lower(v).find('x');
               const auto width = WholeNumber<int32_t>(v.substr(0, x));
               // Without an 'x', the width is read from the whole text and the height is empty, so
               // "1600" fails the size check.
               const auto height = x == std::string_view::npos ? std::nullopt : WholeNumber<int32_t>(v.substr(x + 1));
               // A side is accepted from its layout minimum up to kPlotSideMax, ends included.
               const auto fits = [](std::optional<int32_t> n, int32_t least) {
                   return n && *n >= least && *n <= kPlotSideMax;
               };
               // Both sides must pass, and the fields are left unchanged on failure: "639x600" is
               // refused because the width is below kPlotMinWidth.
               if (!fits(width, kPlotMinWidth) || !fits(height, kPlotMinHeight))
                   return "--plot-size takes WxH, a width from " + std::to_string(kPlotMinWidth) +
                          " and a height from " + std::to_string(kPlotMinHeight) + ", each up to " +
                          std::to_string(kPlotSideMax) + ", not " + Quoted(v);
               s.plotWidth = *width;
               s.plotHeight = *height;
               return "";
           }},
    Option{"--plot-lang", "", "ja|en",
           "the language of the graph's words: ja (Japanese, as\n"
           "the window) by default, en for English",
           [](ParseState& s, std::string_view v) -> std::string {
               const auto language = Word(v, kPlotLanguages);
               s.plotLanguage = language.value_or(PlotLanguage::Japanese);
               s.plotLanguageGiven = true;
               return language ? "" : "--plot-lang takes ja or en, not " + Quoted(v);
           }},
    Option{"--help", "-h", "", "print this help and exit",
           [](ParseState& s, std::string_view) -> std::string {
               // Takes effect at once: the parsing loop returns as soon as Help or Version is set.
               s.line.action = CommandLine::Action::Help;
               return "";
           }},
    Option{"--version", "", "", "print the program's name and version and exit",
           [](ParseState& s, std::string_view) -> std::string {
               s.line.action = CommandLine::Action::Version;
               return "";
           }},
};

// Exact, case-sensitive match on the name or its alias; an option with an empty alias can match
// only by name.
const Option* FindOption(std::string_view name)
{
    for (const Option& option : kOptions)
        if (option.name == name || (!option.alias.empty() && option.alias == name))
            return &option;
    return nullptr;
}

// The rules between options, once all are read; an error, or empty.
std::string CheckCombination(const ParseState& s)
{
    // The rules are checked in this order, and only the first one broken is reported.
    const CommandLine& line = s.line;
    const bool average = line.sizeMode == SizeMode::Average;
    // The two are checked first because both set the action, and only the later one would
    // otherwise be kept.
    if (s.infoGiven && s.statsGiven)
        return "--info and --stats cannot be used together";
    // With --plot, --every picks the graph's view, which the statistics leave alone.
    if ((s.infoGiven || s.statsGiven) && ((line.grouping && !line.plot) || average || s.unitGiven))
        return "--every, --average and --unit shape the report, which --info and --stats do not print";
    // csv has no form for 'name: value' output.
    if ((s.infoGiven || s.statsGiven) && line.format == OutputFormat::Csv)
        return "--info and --stats print 'name: value' lines, or JSON with --format json, not csv";
    // An average needs groups of frames; with one frame per line it would equal the total.
    if (average && !line.grouping)
        return "--average needs a grouping (--every)";
    // Only tsv has a size column that can be averaged or scaled.
    if (line.format != OutputFormat::Tsv && (average || s.unitGiven))
        return "--average and --unit shape the tsv report only; csv and json give totals and averages in bytes";
    if (s.plotSizeGiven && !line.plot)
        return "--plot-size needs --plot";
    if (s.plotFormat && !line.plot)
        return "--plot-format needs --plot";
    if (s.plotLanguageGiven && !line.plot)
        return "--plot-lang needs --plot";
    // The window only shapes the sliding bitrate of --stats and --plot.
    if (s.windowGiven && !s.statsGiven && !line.plot)
        return "--window shapes the sliding bitrate of --stats and --plot, and neither is asked";
    // True when the output is one csv or json row per frame, the only report form that carries the
    // vbv_fullness_pct column.
    const bool frameRows =
        line.action == CommandLine::Action::Report && line.format != OutputFormat::Tsv && !line.grouping;
    if (line.vbv && !s.statsGiven && !line.plot && !frameRows)
        return "--vbv adds to --stats, --plot and the csv or json rows of single frames, and none is asked";
    // The tsv report's columns are fixed, and --info reads no frame.
    if (line.frameTypes && !line.plot &&
        (s.infoGiven || (line.action == CommandLine::Action::Report && line.format == OutputFormat::Tsv)))
        return "--types adds to the csv and json report, --stats and --plot, and none is asked";
    // --stream all produces the per-stream statistics and nothing else, so it needs --stats and
    // refuses the per-stream options.
    if (line.everyStream && (!s.statsGiven || line.plot || line.vbv || line.range || line.frameTypes))
        return "--stream all gives each stream's statistics and the whole file's: it takes --stats, without "
               "--plot, --vbv, --range or --types";
    if (line.compare && !line.plot)
        return "--compare needs --plot";
    if (line.compare && line.vbv)
        return "--compare draws the bitrate lines only; --vbv is for one file's graph";
    // The input count is checked only for --compare: 2 to 8 files, one colour each.
    if (line.compare && (line.inputs.size() < 2 || line.inputs.size() > kMaxComparedFiles))
        return "--compare draws 2 to " + std::to_string(kMaxComparedFiles) + " files, not " +
               std::to_string(line.inputs.size());
    // Checked last, so a conflict between options is reported before a missing input file.
    if (line.inputs.empty())
        return "no input file";
    return "";
}

} // namespace

// "v:2" picks the third video stream and "index:4" the fifth stream of all; a bare "1" goes
// through StreamPick's own constructor.
std::optional<StreamPick> ParseStreamPick(std::string_view text)
{
    static constexpr std::pair<std::string_view, StreamKind> kKinds[] = {
        {"v:", StreamKind::Video}, {"a:", StreamKind::Audio}, {"s:", StreamKind::Subtitle}, {"d:", StreamKind::Data}};
    constexpr std::string_view kIndex = "index:";
    for (const auto& [prefix, kind] : kKinds) {
        // Once a prefix matches, its number must follow: "v:x" and "v:" fail rather than being
        // tried as other forms.
        if (text.starts_with(prefix)) {
            const auto number = WholeNumber<uint32_t>(text.substr(prefix.size()));
            return number ? std::optional(StreamPick::OfKind(kind, *number)) : std::nullopt;
        }
    }
    if (text.starts_with(kIndex)) {
        const auto number = WholeNumber<uint32_t>(text.substr(kIndex.size()));
        return number ? std::optional(StreamPick::AtIndex(*number)) : std::nullopt;
    }
    const auto number = WholeNumber<uint32_t>(text);
    return number ? std::optional(StreamPick(*number)) : std::nullopt;
}

// Walks the arguments once, applying each option as it comes. On the first error it fills error
// and returns nullopt; otherwise it checks the combination rules and completes the plot request.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    ParseState state;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // After "--", and for "-" alone or any text not starting with '-', the argument is an
        // input file name, taken verbatim.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            state.line.inputs.emplace_back(arg);
            continue;
        }
        // The "--" itself is consumed and is not kept as an input.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options split at '=': "--every=25" has the name "--every" and the value "25",
        // while "-o=x" is looked up whole and rejected as unrecognized.
        const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const Option* option = FindOption(name);
        if (!option) {
            error = "unrecognized option " + Quoted(name);
            return std::nullopt;
        }
        std::string_view value;
        // An option that takes no value refuses "=value", e.g. "--stats=1".
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                error = "option " + Quoted(name) + " takes no value";
                return std::nullopt;
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = "option " + Quoted(name) + " needs a value (" + std::string(option->valueName) + ")";
            return std::nullopt;
        }
        // Overwrites error on every option; an empty result means success and clears it.
        error = option->apply(state, value);
        if (!error.empty())
            return std::nullopt;
        // Help and version are answered whatever else the line holds.
        if (state.line.action == CommandLine::Action::Help || state.line.action == CommandLine::Action::Version)
            return state.line;
    }
    // The combination rules are checked only after the last argument, since an option may depend
    // on one that comes later.
    error = CheckCombination(state);
    if (!error.empty())
        return std::nullopt;
    // Only with --plot: the plot settings gathered in ParseState are copied in now that the plot
    // request exists.
    if (state.line.plot) {
        state.line.plot->width = state.plotWidth;
        state.line.plot->height = state.plotHeight;
        state.line.plot->format = state.plotFormat;
        state.line.plot->language = state.plotLanguage;
        // Any of these options asks for text as well as the graph; without any of them, only the
        // graph is written.
        state.line.writeText = state.outputGiven || state.formatGiven || state.statsGiven || state.infoGiven;
    }
    return state.line;
}

namespace {

// Starts with the same usage line as kUsage, then the description and the heading under which
// HelpText lists the options.
constexpr std::string_view kHelpIntro = "usage: quorvel-report [OPTION]... FILE...\n"
                                        "\n"
                                        "Reports how the first video stream of each file, or the stream --stream\n"
                                        "names, spends its bits: a line per frame or per group of frames, with\n"
                                        "times, bitrate and sizes, taken from the file's own index and headers (no\n"
                                        "picture is decoded). It reads AVI, MP4/MOV/3GP, Matroska/WebM, FLV and\n"
                                        "MPEG-TS/M2TS, every stream of each, each file known by its first bytes\n"
                                        "whatever its name.\n"
                                        "\n"
                                        "Options:\n";

// Appended after the generated option rows. Its first row documents "--", which is not in
// kOptions, and is laid out by hand to match the generated rows.
constexpr std::string_view kHelpSections =
    "  --                  every later argument is a file, even one that\n"
    "                      starts with '-'\n"
    "\n"
    "Formats:\n"
    "  tsv   the window's report, in code page 932 (Shift-JIS) with CR LF line\n"
    "        ends: a header line, then a line per group, tab-separated:\n"
    "          開始フレーム    first frame of the group (frames count from 0)\n"
    "          終了フレーム    last frame of the group\n"
    "          開始時間        start, hh:mm:ss.hh (hundredths truncated)\n"
    "          終了時間        end: the start of the frame after the group\n"
    "          瞬間ビットレート(kbps)\n"
    "                          bytes x 8 / duration / 1000, three decimals,\n"
    "                          right-aligned in 14 characters\n"
    "          フレームサイズ  the group's total size, or with --average its\n"
    "                          average per frame, in the unit, truncated\n"
    "        Without a frame rate the times read 00:00:00.00 and the bitrate\n"
    "        '-'. A report of several files needs -o naming a folder.\n"
    "  csv   UTF-8, LF line ends: the header row\n"
    "          first_frame,last_frame,start_s,end_s,kbps,bytes,average_bytes,\n"
    "          key_frames,empty_frames\n"
    "        (one line), then a row per group. start_s and end_s are seconds\n"
    "        with six decimals; kbps and average_bytes (bytes / frames) have\n"
    "        three; kbps is empty without a frame rate. key_frames and\n"
    "        empty_frames count the group's key and zero-length frames;\n"
    "        key_frames is empty where key frames are unknown (see\n"
    "        Statistics). With several files a first column 'file' names\n"
    "        each row's file.\n"
    "        With --types then a column frame_type (I, P, B, or empty where\n"
    "        the frame's type cannot be read) on rows of one frame, or\n"
    "        i_frames,p_frames,b_frames on rows of groups. With --vbv and a\n"
    "        row per frame, a last column vbv_fullness_pct gives the buffer's\n"
    "        fullness after the frame (three decimals).\n"
    "  json  UTF-8, LF line ends: one object per file,\n"
    "          {\"file\": ..., \"info\": {...}, \"groups\": [...]}\n"
    "        info as --info gives it, each group with the csv's names; numbers\n"
    "        as numbers, kbps null without a frame rate, key_frames null where\n"
    "        key frames are unknown. With several files,\n"
    "        an array of such objects.\n"
    "  Decimals are rounded from the exact values, halves away from zero.\n"
    "  Bytes of a path that are not UTF-8 become U+FFFD outside tsv.\n"
    "\n"
    "Statistics (--stats), a 'name: value' line each, or with --format json an\n"
    "object with the same names:\n"
    "  frames, key_frames, empty_frames   frame counts (empty: zero bytes)\n"
    "  duration_s                 from the first frame's start to the last\n"
    "                             frame's end\n"
    "  total_bytes, average_kbps  all frames' bytes, and total_bytes x 8 /\n"
    "                             duration_s / 1000\n"
    "  peak_kbps, peak_first_frame  the highest bitrate of the frames that\n"
    "                             start within one window W of a frame's start,\n"
    "                             and that frame; W is --window (one second by\n"
    "                             default), or with a nominal frame rate the\n"
    "                             whole frames nearest to it\n"
    "  min_frame_bytes, max_frame_bytes, max_frame  the smallest and largest\n"
    "                             frame, and the number of the largest\n"
    "  gop_count, gop_min, gop_max, gop_average  GOPs (from a key frame to the\n"
    "                             frame before the next) and their lengths in frames\n"
    "  vbv_rate_kbps, vbv_buffer_kbit  with --vbv: its rate and buffer\n"
    "  vbv_underflow_frames, vbv_first_underflow_frame  the frames that\n"
    "                             underflowed and the first of them (empty when\n"
    "                             none)\n"
    "  vbv_min_fullness_pct       the least fullness right after a frame left\n"
    "                             the buffer, in percent of it\n"
    "  index                      where the sizes came from: opendml, idx1,\n"
    "                             table (MP4), fragments (fragmented MP4) or\n"
    "                             scan (a walk over the file's frames)\n"
    "  header_frames              the frames the headers promise\n"
    "  cut                        true when the file ends before its tables do;\n"
    "                             only its complete frames are counted\n"
    "  i_frames, p_frames, b_frames, i_average_bytes, p_average_bytes,\n"
    "  b_average_bytes            with --types: the frames of each type and\n"
    "                             their average size (empty without such frames)\n"
    "  gop_pattern                with --types: the first GOP's types in decode\n"
    "                             order, at most 64, '?' for a frame of no type\n"
    "  Key frames: where the index flags none (an AVI without an index, or a\n"
    "  cut one, is scanned), a key frame is one whose own header starts a GOP;\n"
    "  where the codec's frames cannot be typed, key_frames and the GOP figures\n"
    "  are empty and --every gop is refused.\n"
    "  discontinuities            where the stream's time jumped (restarted or\n"
    "                             went back) and was carried on, when it did\n"
    "  An audio or other stream: every packet a key packet, and no GOP\n"
    "  figures (empty).\n"
    "  Decimals have three places; values that need a frame rate are empty\n"
    "  (null in json) without one.\n"
    "\n"
    "With --stream all, the whole file first, then a list 'streams' of each\n"
    "stream's figures above (streams.K.stream, .kind, .codec, .frames, ...):\n"
    "  file_bytes                 the file's size\n"
    "  payload_bytes              what its streams carry\n"
    "  container_bytes            the rest: headers, indexes, packet headers\n"
    "  duration_s                 from the first frame of any stream to the end\n"
    "                             of the last\n"
    "  average_kbps               the file's bytes over that time\n"
    "  peak_kbps                  the busiest window of every stream's frames\n"
    "                             together (the container's bytes, not placed\n"
    "                             in time, count in the average only)\n"
    "\n"
    "Information (--info), a 'name: value' line each, or a json object:\n"
    "  container                  avi, mp4, mov, matroska, webm, flv or mpegts\n"
    "  kind                       audio, subtitle or data: a stream other than\n"
    "                             video (--stream)\n"
    "  codec                      h264, hevc, mpeg4, vp9, av1, aac, opus, ...\n"
    "                             (or the code of a codec without a name)\n"
    "  language                   where the container states one\n"
    "  width, height              video: the picture size\n"
    "  sample_rate, channels      audio, where stated\n"
    "  frames                     the complete frames the file holds\n"
    "  frame_rate, rate           the nominal frames per second, and as num/den\n"
    "                             (without a nominal rate: the average, and rate\n"
    "                             empty)\n"
    "  time_base                  the seconds of one tick of the frames' times\n"
    "  duration_s                 from the first frame's start to the last\n"
    "                             frame's end\n"
    "  handler, compression       AVI only: the stream header's handler and\n"
    "                             the format's compression, four characters\n"
    "  index                      opendml, idx1, table, fragments or scan\n"
    "  header_frames              the frames the headers promise, only where it\n"
    "                             differs from frames\n"
    "  cut                        true when the file ends before its tables do\n"
    "  presentation_start_s       where an MP4 edit list starts presentation\n"
    "  discontinuities            where the stream's time jumped and was\n"
    "                             carried on, when it did\n"
    "  streams                    every stream the file declares, in its order:\n"
    "                             streams.K.index, .kind, .codec, .language,\n"
    "                             .width, .height (video), .sample_rate,\n"
    "                             .channels (audio); a json array\n"
    "  hrd_bit_rate_kbps,         where an H.264/HEVC stream declares them: its\n"
    "  hrd_buffer_kbit            HRD's first schedule (bit rate, buffer size)\n"
    "  max_bit_rate_kbps          where an MP4 btrt box declares a maximum\n"
    "                             (kilo = 1000, exact decimals)\n"
    "\n"
    "Times: frames are listed in stored (decode) order; a frame's start is its\n"
    "decode time from the first frame's, exact in the container's own ticks.\n"
    "A frame lasts until the next one starts; the last lasts the nominal frame\n"
    "duration, or without one the average. Matroska stores presentation times\n"
    "only: its frames' decode times are its presentation times in order (the\n"
    "i-th frame gets the i-th smallest), so a stream without reordering keeps\n"
    "its own times.\n"
    "\n"
    "Several files: --info and --stats give a block per file that starts with\n"
    "'file: PATH', blocks parted by a blank line (with json, an array of\n"
    "objects that start with \"file\"); csv and json as above; a tsv report\n"
    "of several files needs -o naming a folder, which receives NAME.txt for\n"
    "each NAME.avi. A file that fails does not stop the others.\n"
    "With -o, a regular FILE is written beside itself and takes its place\n"
    "only when the run succeeds; a FILE that another program holds locked,\n"
    "or that is one of the inputs, is refused and left as it was.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  a file could not be opened, read or written (the reasons on standard\n"
    "     error, one line each: 'quorvel-report: PATH: reason')\n"
    "  2  bad arguments\n"
    "A pipe closed by its reader ends the program quietly by SIGPIPE (a shell\n"
    "says 141); SIGINT, SIGTERM and SIGHUP end it by their signal. Neither\n"
    "leaves the temporary file of -o behind.\n";

// The column where each option's help text starts, both after its head and on its continuation
// lines.
constexpr size_t kHelpColumn = 22;

} // namespace

// Builds --help as the intro text, then one block per kOptions entry in table order, then the
// fixed sections.
std::string HelpText()
{
    const std::string indent(kHelpColumn, ' ');
    std::string text(kHelpIntro);
    for (const Option& option : kOptions) {
        std::string head = "  " + std::string(option.name);
        if (!option.alias.empty())
            head += ", " + std::string(option.alias);
        if (!option.valueName.empty())
            head += " " + std::string(option.valueName);
        // A head shorter than the column is padded to it: "  --every N|Ts|gop" has 18 characters
        // and gets 4 spaces. A longer head, such as "  --plot-format png|svg|pdf" (27 characters),
        // gets a line of its own, with the text starting indented on the next line.
        text += head.size() < kHelpColumn ? head + std::string(kHelpColumn - head.size(), ' ') : head + "\n" + indent;
        // Each line feed of the option's text starts a new line under the first.
        for (const char c : option.help)
            text += c == '\n' ? "\n" + indent : std::string(1, c);
        // Ends the option's last help line, since help strings carry no final line feed.
        text += "\n";
    }
    return text + std::string(kHelpSections);
}
