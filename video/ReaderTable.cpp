#include "video/ReaderTable.h"

#include "base/FileReader.h"
#include "containers/avi/AviReader.h"
#include "containers/flv/FlvReader.h"
#include "containers/matroska/MatroskaReader.h"
#include "containers/mp4/Mp4Reader.h"
#include "containers/mpegts/MpegTsReader.h"
#include "containers/mpegts/TsPacketSource.h"
#include "video/AviStream.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

constexpr size_t kBoxTypeOffset = 4;

bool StartsWith(std::span<const uint8_t> head, std::string_view magic, size_t at = 0)
{
    return head.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

bool IsAvi(std::span<const uint8_t> head)
{
    return StartsWith(head, "RIFF") && StartsWith(head, "AVI ", 8);
}

bool IsMatroska(std::span<const uint8_t> head)
{
    return StartsWith(head, "\x1A\x45\xDF\xA3");
}

bool IsFlv(std::span<const uint8_t> head)
{
    return StartsWith(head, "FLV\x01");
}

// The reader's own search for the packets' rhythm, so that a stream cut at
// any byte, or with stray bytes in front, opens wherever the reader can read it.
bool IsMpegTs(std::span<const uint8_t> head)
{
    return FindTsLayout(head).has_value();
}

bool IsMp4(std::span<const uint8_t> head)
{
    // Top-level boxes an ISO or QuickTime file may start with.
    static constexpr std::array<std::string_view, 11> kFirstBoxes = {"ftyp", "moov", "mdat", "free", "skip", "wide",
                                                                     "pnot", "uuid", "styp", "sidx", "moof"};
    return std::any_of(kFirstBoxes.begin(), kFirstBoxes.end(),
                       [&](std::string_view box) { return StartsWith(head, box, kBoxTypeOffset); });
}

// The video streams of AVI files are served by CAviStream, over the AVI
// service stand-in; every other stream by the neutral model.
OpenedVideo OpenAviAt(const char* path, const StreamPick& pick, bool frameTypes, const ReadProgress& progress)
{
    FileReader file;
    if (const OpenError error = file.Open(path); error != OpenError::None)
        return {nullptr, {error, {}}, {}};
    if (pick.by != StreamPick::By::Kind || pick.kind != StreamKind::Video || pick.number > INT32_MAX)
        return OpenVideo(file, pick, frameTypes, progress);
    // What the file declares of all its streams, from its headers alone.
    OpenedVideo opened = OpenVideo(file, StreamPick::AtIndex(UINT32_MAX));
    auto avi = frameTypes ? std::make_unique<CAviStream>(FrameReadingAviFileService(), true, progress)
                          : std::make_unique<CAviStream>();
    if (!avi->Open(path, static_cast<long>(pick.number))) {
        opened.failure = avi->GetOpenError();
        return opened;
    }
    opened.stream = std::move(avi);
    opened.failure = {};
    return opened;
}

// A signature as a template argument, so that each refused format's probe
// is a function of its own.
template <size_t N>
struct Magic {
    char bytes[N];
    constexpr Magic(const char (&text)[N]) { std::copy_n(text, N, bytes); }
};

template <Magic M>
bool StartsWithMagic(std::span<const uint8_t> head)
{
    return StartsWith(head, std::string_view(M.bytes, sizeof M.bytes - 1));
}

// MPEG-TS comes before the signatures that raw streams start with: a
// recording cut inside a packet may start with a PES header's 00 00 01.
const ReaderRow kReaders[] = {
    {"AVI", IsAvi, ReadAvi, false, OpenAviAt},
    {"Matroska", IsMatroska, ReadMatroska},
    {"FLV", IsFlv, ReadFlv},
    {"MP4", IsMp4, ReadMp4},
    {"MPEG-TS", IsMpegTs, ReadMpegTs, true},
    {"MXF", StartsWithMagic<"\x06\x0E\x2B\x34\x02">, nullptr},
    {"ASF/WMV", StartsWithMagic<"\x30\x26\xB2\x75\x8E\x66\xCF\x11">, nullptr},
    {"IVF", StartsWithMagic<"DKIF">, nullptr},
    {"Ogg", StartsWithMagic<"OggS">, nullptr},
    {"RealMedia", StartsWithMagic<".RMF">, nullptr},
    {"YUV4MPEG2", StartsWithMagic<"YUV4MPEG2">, nullptr},
    {"NUT", StartsWithMagic<"nut/multimedia container">, nullptr},
    {"Bink", StartsWithMagic<"BIK">, nullptr},
    {"MPEG program stream", StartsWithMagic<"\x00\x00\x01\xBA">, nullptr},
    {"MPEG video elementary stream", StartsWithMagic<"\x00\x00\x01\xB3">, nullptr},
    {"raw video elementary stream", StartsWithMagic<"\x00\x00\x00\x01">, nullptr},
    {"raw video elementary stream", StartsWithMagic<"\x00\x00\x01">, nullptr},
};

} // namespace

const ReaderRow* FindReader(std::span<const uint8_t> head)
{
    for (const ReaderRow& row : kReaders)
        if (row.probe(head))
            return &row;
    return nullptr;
}
