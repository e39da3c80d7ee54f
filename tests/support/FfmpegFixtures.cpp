/*
 * Builds ffmpeg-made fixture files in the test temp directory and reads facts about media files
 * back from ffprobe and ffmpeg. Every command runs through the shell, with paths wrapped by Quote,
 * and fails with an exception on a nonzero exit status. Make caches fixtures per process, so each
 * name is encoded once. The probe functions parse ffprobe's CSV output line by line into packet,
 * stream, picture-type, extradata or header-field maps.
 */
#include "tests/support/FfmpegFixtures.h"

#include "tests/support/TempDir.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Shell single quoting. An embedded quote closes the string, adds an escaped quote and reopens it,
// so it's becomes 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

void Run(const std::string& command)
{
    int rc = std::system(command.c_str());
    if (rc != 0)
        throw std::runtime_error("command failed (" + std::to_string(rc) + "): " + command);
}

std::string Capture(const std::string& command)
{
    // Only standard output is read. Standard error still reaches the terminal unless the command
    // redirects it.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run: " + command);
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int rc = ::pclose(pipe);
    if (rc != 0)
        throw std::runtime_error("command failed (" + std::to_string(rc) + "): " + command);
    return out;
}

std::filesystem::path Make(const std::string& name, const std::string& args, bool pipe,
                           const std::string& muxer = "avi", const std::string& extension = "avi")
{
    // The key covers the mode, name and extension but not the arguments, so a second call with the
    // same name reuses the first file.
    static std::map<std::string, std::filesystem::path> cache;
    std::string key = (pipe ? "pipe:" : "file:") + name + "." + extension;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::filesystem::path out = TestTempPath(name + "." + extension);
    std::string command = "ffmpeg -hide_banner -v error -y -nostdin " + args + " -f " + muxer + " ";
    // In pipe mode ffmpeg writes to standard output, which the shell redirects to the file, so the
    // muxer cannot seek back in its output.
    command += pipe ? "pipe:1 > " + Quote(out.string()) : Quote(out.string());
    Run(command);
    cache[key] = out;
    return out;
}

} // namespace

bool FfmpegAvailable()
{
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0 && std::system("ffprobe -version >/dev/null 2>&1") == 0;
}

std::filesystem::path MakeFfmpegAvi(const std::string& name, const std::string& ffmpegArgs)
{
    return Make(name, ffmpegArgs, false);
}

std::filesystem::path MakeFfmpegAviThroughPipe(const std::string& name, const std::string& ffmpegArgs)
{
    return Make(name, ffmpegArgs, true);
}

std::filesystem::path MakeFfmpegFile(const std::string& name, const std::string& ffmpegArgs, const std::string& muxer,
                                     const std::string& extension)
{
    return Make(name, ffmpegArgs, false, muxer, extension);
}

namespace {

std::optional<int64_t> TimeField(const std::string& field)
{
    // ffprobe prints N/A for a missing timestamp or position; any other non-number makes stoll
    // throw.
    if (field.empty() || field == "N/A")
        return std::nullopt;
    return std::stoll(field);
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

} // namespace

ProbedStream ProbeTimedPackets(const std::filesystem::path& file, int videoIndex, const std::string& extraArgs)
{
    return ProbeStreamPackets(file, "v:" + std::to_string(videoIndex), extraArgs);
}

ProbedStream ProbeStreamPackets(const std::filesystem::path& file, const std::string& streamName,
                                const std::string& extraArgs)
{
    const std::string input = extraArgs + " " + Quote(file.string());
    const std::string select = " -select_streams " + streamName;
    ProbedStream stream;
    const std::string timeBase =
        Capture("ffprobe -v error" + select + " -show_entries stream=time_base -of csv=p=0 " + input);
    // The time base prints as "num/den", for example 1/25.
    if (std::sscanf(timeBase.c_str(), "%u/%u", &stream.timeBaseNum, &stream.timeBaseDen) != 2)
        throw std::runtime_error("unexpected ffprobe time base: " + timeBase);
    // Fields come in ffprobe's own order: pts, dts, size, pos, flags.
    const std::string out =
        Capture("ffprobe -v error" + select + " -show_entries packet=pts,dts,size,pos,flags -of csv=p=0 " + input);
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 5)
            throw std::runtime_error("unexpected ffprobe line: " + line);
        TimedPacket p;
        p.pts = TimeField(f[0]);
        p.dts = TimeField(f[1]);
        p.size = static_cast<uint32_t>(std::stoul(f[2]));
        // A packet without a byte position gets -1.
        p.pos = TimeField(f[3]).value_or(-1);
        // ffprobe writes a K in the flags for a key packet.
        p.key = f[4].find('K') != std::string::npos;
        stream.packets.push_back(p);
    }
    return stream;
}

std::vector<ProbedStreamInfo> ProbeStreams(const std::filesystem::path& file)
{
    // Streams come once in their program's section and once on their own,
    // the second time with their tags: the last line of an index is kept.
    const std::string out =
        Capture("ffprobe -v error -show_entries stream=index,codec_type,codec_name:stream_tags=language -of csv=p=0 " +
                Quote(file.string()));
    std::map<int, ProbedStreamInfo> byIndex;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 3)
            throw std::runtime_error("unexpected ffprobe line: " + line);
        ProbedStreamInfo info;
        // A codec ffprobe does not recognize is returned as an empty name.
        info.codec = f[1] == "unknown" ? "" : f[1];
        info.kind = f[2];
        info.language = f.size() > 3 ? f[3] : "";
        // A later line for the same index replaces the earlier one, and the map returns the
        // streams ordered by index.
        byIndex[std::stoi(f[0])] = info;
    }
    std::vector<ProbedStreamInfo> streams;
    for (const auto& [index, info] : byIndex)
        streams.push_back(info);
    return streams;
}

std::vector<ProbedPacket> ProbeVideoPackets(const std::filesystem::path& file, int videoIndex)
{
    std::string out = Capture("ffprobe -v error -select_streams v:" + std::to_string(videoIndex) +
                              " -show_entries packet=size,flags -of csv=p=0 " + Quote(file.string()));
    std::vector<ProbedPacket> packets;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        size_t comma = line.find(',');
        if (comma == std::string::npos)
            throw std::runtime_error("unexpected ffprobe line: " + line);
        ProbedPacket p;
        p.size = static_cast<uint32_t>(std::stoul(line.substr(0, comma)));
        // The K is looked for only after the comma, so the size digits cannot match.
        p.key = line.find('K', comma) != std::string::npos;
        packets.push_back(p);
    }
    return packets;
}

std::map<int64_t, char> ProbeFramePictureTypes(const std::filesystem::path& file)
{
    // Fields come in ffprobe's own order: pkt_pos, pict_type (then, for some
    // codecs, empty side-data columns).
    const std::string out = Capture("ffprobe -v error -select_streams v:0 -show_entries frame=pkt_pos,pict_type "
                                    "-of csv=p=0 " +
                                    Quote(file.string()));
    std::map<int64_t, char> types;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 2 || f[0].empty() || f[0] == "N/A" || f[1].empty())
            continue;
        types[std::stoll(f[0])] = f[1][0];
    }
    return types;
}

std::vector<uint8_t> ProbeExtradata(const std::filesystem::path& file)
{
    // -show_data prints the bytes as a hex dump: "offset: hhhh hhhh ...  text".
    const std::string out = Capture("ffprobe -v error -select_streams v:0 -show_entries stream=extradata "
                                    "-show_data -of default=nw=1 " +
                                    Quote(file.string()));
    std::vector<uint8_t> bytes;
    std::istringstream lines(out);
    std::string line;
    constexpr size_t kHexColumns = 39; // eight groups of four digits and their spaces
    while (std::getline(lines, line)) {
        const size_t colon = line.find(": ");
        // Only hex dump lines, whose eight-digit offset puts the colon at column 8, are used.
        if (colon != 8)
            continue;
        const std::string hex = line.substr(colon + 2, kHexColumns);
        std::string digits;
        for (char c : hex)
            if (c != ' ')
                digits += c;
        // Digits are read in pairs, so an odd trailing digit is dropped.
        for (size_t i = 0; i + 1 < digits.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::filesystem::path TruncatedCopy(const std::filesystem::path& source, const std::string& name, uint64_t size)
{
    std::filesystem::path out = TestTempPath(name + ".avi");
    std::filesystem::copy_file(source, out, std::filesystem::copy_options::overwrite_existing);
    // resize_file also extends the copy with zero bytes if size is larger than the source.
    std::filesystem::resize_file(out, size);
    return out;
}

std::map<std::string, uint64_t> TraceSequenceHeaderFields(const std::filesystem::path& file)
{
    const std::string trace = Capture("ffmpeg -hide_banner -nostats -nostdin -i " + Quote(file.string()) +
                                      " -map 0:v:0 -c copy -bsf:v trace_headers -f null - 2>&1");
    // Lines read "[trace_headers @ 0x…] POSITION NAME BITS = VALUE", each
    // section opened by a line naming it.
    std::map<std::string, uint64_t> fields;
    std::istringstream lines(trace);
    std::string line;
    bool inSps = false;
    while (std::getline(lines, line)) {
        const size_t tag = line.find("[trace_headers @ ");
        const size_t close = tag == std::string::npos ? tag : line.find("] ", tag);
        if (close == std::string::npos)
            continue;
        const std::string content = line.substr(close + 2);
        // A line that does not start with a bit position opens a new section. Collection starts at
        // the first Sequence Parameter Set and stops at the next section header after it.
        if (content.empty() || !std::isdigit(static_cast<unsigned char>(content[0]))) {
            if (inSps)
                break;
            inSps = content.find("Sequence Parameter Set") != std::string::npos;
            continue;
        }
        std::istringstream words(content);
        std::string position, name, bits, equals;
        uint64_t value = 0;
        // emplace keeps the first value of a field name that appears more than once.
        if (inSps && words >> position >> name >> bits >> equals >> value && equals == "=")
            fields.emplace(name, value);
    }
    return fields;
}
