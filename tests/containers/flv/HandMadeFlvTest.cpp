// FLV files made with the builder, one row per rule of the reader and per lie
// it must survive. The frames expected are the fixture's own: the picture
// bytes it wrote behind each video header, and the timestamps it gave.
#include "tests/containers/flv/FlvReadBack.h"
#include "tests/support/FlvBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace flvfix;

// AMF0 type markers, the byte before each value in a script tag; only these kinds are written
// below.
constexpr uint8_t kAmfNumber = 0, kAmfBoolean = 1, kAmfString = 2, kAmfObject = 3, kAmfNull = 5, kAmfEcmaArray = 8,
                  kAmfObjectEnd = 9, kAmfStrictArray = 10, kAmfDate = 11;

// What a row expects. An `error` other than None means the read must fail and nothing else is
// checked; otherwise frames, codec, size, nominal rate and cut flag are compared, with zero sizes
// and a default rate meaning unknown.
struct Expected {
    OpenError error = OpenError::None;
    std::vector<SeenFrame> frames;
    Codec codec;
    int32_t width = 0, height = 0;
    FrameRate rate;
    bool cut = false;

    // Each builder returns a changed copy, so rows can chain them on Reads(...) without altering
    // shared values such as kThreeH263.
    Expected Sized(int32_t w, int32_t h) const
    {
        Expected e = *this;
        e.width = w;
        e.height = h;
        return e;
    }
    Expected At(FrameRate r) const
    {
        Expected e = *this;
        e.rate = r;
        return e;
    }
    Expected Cut() const
    {
        Expected e = *this;
        e.cut = true;
        return e;
    }
};

Expected Reads(std::vector<SeenFrame> frames, Codec codec)
{
    Expected e;
    e.frames = std::move(frames);
    e.codec = codec;
    return e;
}

Expected Fails(OpenError error)
{
    Expected e;
    e.error = error;
    return e;
}

// `make` builds the file's bytes when the test runs. `videoStream` is the number passed as the
// pick, 0 for the first video stream.
struct HandMadeCase {
    const char* name;
    std::function<Bytes()> make;
    Expected expected;
    uint32_t videoStream = 0;
};

void PrintTo(const HandMadeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A file with the usual header, then what `body` writes.
Bytes Flv(const std::function<void(FlvWriter&)>& body)
{
    MemorySink sink;
    FlvWriter w(sink);
    w.FileHeader();
    body(w);
    return sink.Take();
}

// Same, then cut to `keep` bytes fewer than written.
Bytes FlvCutBy(uint64_t cut, const std::function<void(FlvWriter&)>& body)
{
    // `cut` must not exceed the bytes written.
    Bytes b = Flv(body);
    b.resize(b.size() - cut);
    return b;
}

// A frame with no composition time, so presentation equals decode.
SeenFrame F(uint32_t bytes, bool key, int64_t dts)
{
    return {bytes, key, dts, dts};
}

SeenFrame F(uint32_t bytes, bool key, int64_t dts, int64_t pts)
{
    return {bytes, key, dts, pts};
}

// Three Sorenson H.263 frames 40 ms apart: the frames most rows start from.
void ThreeH263(FlvWriter& w)
{
    w.Video(0, ClassicHeader(kKey, kH263), 20);
    w.Video(40, ClassicHeader(kInter, kH263), 21);
    w.Video(80, ClassicHeader(kInter, kH263), 22);
}

// The frames ThreeH263 must read back; only the first picture's header makes a frame key.
const std::vector<SeenFrame> kThreeH263 = {F(20, true, 0), F(21, false, 40), F(22, false, 80)};
// Classic codec ids come with 0 as the second member, while extended headers put their FourCc
// there, as the rows below show.
const Codec kH263Codec{CodecId::SorensonH263, 0};

// The script tag comes before the three frames; metadata changes only the stream's description,
// never its frames.
Bytes MetadataAndFrames(std::span<const uint8_t> script)
{
    return Flv([&](FlvWriter& w) {
        w.Script(script);
        ThreeH263(w);
    });
}

// onMetaData whose properties are `properties` (names and values as written),
// as an ECMA array with its end marker.
Bytes MetaWith(const FlvBytes& properties)
{
    // The ECMA array's count is written as 0 though properties follow. The reader must therefore
    // stop at the end marker (an empty name, then kAmfObjectEnd), not at the count.
    return FlvBytes()
        .U8(kAmfString)
        .Text("onMetaData")
        .U8(kAmfEcmaArray)
        .U32(0)
        .Append(properties)
        .U16(0)
        .U8(kAmfObjectEnd)
        .Bytes();
}

// One property: its name, the number marker, then the value as a double.
FlvBytes Number(std::string_view name, double value)
{
    FlvBytes b;
    b.Text(name).U8(kAmfNumber).Double(value);
    return b;
}

// `depth` objects, each the only property of the one around it: well formed,
// but deeper than any real metadata.
FlvBytes DeepNest(int depth)
{
    // Opens every object first, then closes them all. DeepNest(2), for example, writes inner,
    // object, inner, object, end, end.
    FlvBytes b;
    for (int i = 0; i < depth; ++i)
        b.Text("inner").U8(kAmfObject);
    for (int i = 0; i < depth; ++i)
        b.U16(0).U8(kAmfObjectEnd);
    return b;
}

// Each row is one file and what reading its first video stream, or the one `videoStream` names,
// must give. The comments inside group the rows.
const HandMadeCase kCases[] = {
    // The frames and what each video header says of them.
    {"SorensonH263KeyInterAndDisposable",
     [] {
         return Flv([](FlvWriter& w) {
             w.Video(0, ClassicHeader(kKey, kH263), 20);
             w.Video(40, ClassicHeader(kInter, kH263), 21);
             // A disposable frame reads as an ordinary inter frame.
             w.Video(80, ClassicHeader(kDisposable, kH263), 22);
         });
     },
     Reads(kThreeH263, kH263Codec)},
    {"GeneratedKeyFrameIsKey",
     [] {
         return Flv([](FlvWriter& w) {
             w.Video(0, ClassicHeader(kKey, kH263), 20);
             // A generated key frame counts as key, like a real one.
             w.Video(40, ClassicHeader(kGeneratedKey, kH263), 21);
         });
     },
     Reads({F(20, true, 0), F(21, true, 40)}, kH263Codec)},
    {"Vp6LeavesOutItsAdjustmentByte",
     [] {
         return Flv([](FlvWriter& w) {
             // The sizes expected, 10 and 11, are the picture alone, without the byte after the
             // VP6 video header.
             w.Video(0, Vp6Header(kKey, kVp6), 10);
             w.Video(33, Vp6Header(kInter, kVp6), 11);
         });
     },
     Reads({F(10, true, 0), F(11, false, 33)}, {CodecId::Vp6, 0})},
    {"Vp6AlphaLeavesOutItsAdjustmentByte",
     [] { return Flv([](FlvWriter& w) { w.Video(0, Vp6Header(kKey, kVp6Alpha), 12); }); },
     Reads({F(12, true, 0)}, {CodecId::Vp6Alpha, 0})},
    {"ScreenVideoHasNoCodecName",
     [] {
         return Flv([](FlvWriter& w) {
             // Screen video of either version is read frame by frame, but declared as
             // CodecId::Unknown.
             w.Video(0, ClassicHeader(kKey, kScreen), 30);
             w.Video(100, ClassicHeader(kInter, kScreen2), 31);
         });
     },
     Reads({F(30, true, 0), F(31, false, 100)}, {CodecId::Unknown, 0})},
    {"AvcSequenceHeaderAndEndAreNotFrames",
     [] {
         return Flv([](FlvWriter& w) {
             // Composition offsets give pts = dts + offset: 0 + 80 = 80, 40 + 120 = 160 and 80 -
             // 40 = 40. The sequence header and the end of sequence are left out.
             w.Video(0, AvcHeader(kKey, kAvc, kSequenceHeader, 0), 30);
             w.Video(0, AvcHeader(kKey, kAvc, kNalu, 80), 100);
             w.Video(40, AvcHeader(kInter, kAvc, kNalu, 120), 50);
             w.Video(80, AvcHeader(kInter, kAvc, kNalu, -40), 40);
             w.Video(80, AvcHeader(kKey, kAvc, kEndOfSequence, 0), 0);
         });
     },
     Reads({F(100, true, 0, 80), F(50, false, 40, 160), F(40, false, 80, 40)}, {CodecId::H264, 0})},
    {"AvcUnknownPacketTypeIsPassedOn",
     [] { return Flv([](FlvWriter& w) { w.Video(0, AvcHeader(kKey, kAvc, 3, 0), 33); }); },
     Reads({F(33, true, 0)}, {CodecId::H264, 0})},
    {"ClassicHevcIsReadAsAvc",
     [] {
         return Flv([](FlvWriter& w) {
             // HEVC in the classic header is laid out as AVC, with a sequence header and
             // composition offsets, but declared as Hevc.
             w.Video(0, AvcHeader(kKey, kHevc, kSequenceHeader, 0), 30);
             w.Video(0, AvcHeader(kKey, kHevc, kNalu, 40), 70);
         });
     },
     Reads({F(70, true, 0, 40)}, {CodecId::Hevc, 0})},
    {"ExtendedAvc1HasCompositionTimeOnlyInCodedFrames",
     [] {
         return Flv([](FlvWriter& w) {
             // Of the extended packet types, only CodedFrames carries an offset. The CodedFramesX
             // frame at 40 keeps pts equal to dts, while the others add 80 and -40.
             w.Video(0, ExHeader(kKey, kExSequenceStart, "avc1"), 30);
             w.Video(0, ExHeader(kKey, kExCodedFrames, "avc1", 80), 90);
             w.Video(40, ExHeader(kInter, kExCodedFramesX, "avc1"), 60);
             w.Video(80, ExHeader(kInter, kExCodedFrames, "avc1", -40), 50);
             w.Video(80, ExHeader(kKey, kExSequenceEnd, "avc1"), 0);
         });
     },
     Reads({F(90, true, 0, 80), F(60, false, 40), F(50, false, 80, 40)}, {CodecId::H264, FourCc("avc1")})},
    {"ExtendedHvc1",
     [] {
         return Flv([](FlvWriter& w) {
             w.Video(0, ExHeader(kKey, kExSequenceStart, "hvc1"), 30);
             w.Video(0, ExHeader(kKey, kExCodedFrames, "hvc1", 40), 70);
         });
     },
     Reads({F(70, true, 0, 40)}, {CodecId::Hevc, FourCc("hvc1")})},
    {"ExtendedAv1HasNoCompositionTime",
     [] {
         return Flv([](FlvWriter& w) {
             // For av01 even CodedFrames carries no offset, so pts equals dts and every byte after
             // the header is picture.
             w.Video(0, ExHeader(kKey, kExSequenceStart, "av01"), 20);
             w.Video(0, ExHeader(kKey, kExCodedFrames, "av01"), 70);
             w.Video(40, ExHeader(kInter, kExCodedFrames, "av01"), 30);
         });
     },
     Reads({F(70, true, 0), F(30, false, 40)}, {CodecId::Av1, FourCc("av01")})},
    {"ExtendedVp9", [] { return Flv([](FlvWriter& w) { w.Video(0, ExHeader(kKey, kExCodedFramesX, "vp09"), 44); }); },
     Reads({F(44, true, 0)}, {CodecId::Vp9, FourCc("vp09")})},
    {"ExtendedMetadataAndTsSequenceStartAreNotFrames",
     [] {
         return Flv([](FlvWriter& w) {
             // Neither the MPEG-2 TS sequence start nor the metadata packet is a frame; only the
             // coded frame is.
             w.Video(0, ExHeader(kKey, kExMpeg2TsSequenceStart, "av01"), 20);
             w.Video(0, ExHeader(kKey, kExMetadata, "av01"), 25);
             w.Video(0, ExHeader(kKey, kExCodedFrames, "av01"), 70);
         });
     },
     Reads({F(70, true, 0)}, {CodecId::Av1, FourCc("av01")})},
    {"CommandFramesAreNotFrames",
     [] {
         return Flv([](FlvWriter& w) {
             // Command frames, classic or extended, are skipped even though each carries a byte.
             w.Video(0, ClassicHeader(kCommand, kH263), 1);
             ThreeH263(w);
             w.Video(90, ExHeader(kCommand, kExCodedFramesX, "av01"), 1);
         });
     },
     Reads(kThreeH263, kH263Codec)},
    {"EmptyPicturesAreNotFrames",
     [] {
         return Flv([](FlvWriter& w) {
             // A zero-byte picture, or a tag with no body at all, is no frame; only the 10- and
             // 11-byte pictures count.
             w.Video(0, AvcHeader(kKey, kAvc, kNalu, 0), 10);
             w.Video(40, AvcHeader(kInter, kAvc, kNalu, 0), 0);
             w.Video(80, ClassicHeader(kInter, kH263), 0);
             w.Tag(kVideo, 100, {});
             w.Video(120, AvcHeader(kInter, kAvc, kNalu, 0), 11);
         });
     },
     Reads({F(10, true, 0), F(11, false, 120)}, {CodecId::H264, 0})},
    {"HeadersCutShortAreNotFrames",
     [] {
         // Each tag in between ends before its video header is whole. It is skipped without
         // failing the read, which goes on to the frame at 40.
         return Flv([](FlvWriter& w) {
             w.Video(0, ClassicHeader(kKey, kH263), 20);
             w.Tag(kVideo, 10, FlvBytes().U8(0x27).U8(kNalu).U8(0)); // AVC without its offset
             w.Tag(kVideo, 20, FlvBytes().U8(0x14)); // VP6 without its adjustment
             w.Tag(kVideo, 30, FlvBytes().Append(ExHeader(kKey, kExCodedFrames, "av"))); // a code of two characters
             w.Tag(kVideo, 35, ExHeader(kKey, kExCodedFrames, "avc1")); // avc1 without its offset
             w.Video(40, ClassicHeader(kInter, kH263), 21);
         });
     },
     Reads({F(20, true, 0), F(21, false, 40)}, kH263Codec)},
    {"FilteredTagIsStillVideo",
     [] {
         return Flv([](FlvWriter& w) {
             w.Video(0, ClassicHeader(kKey, kH263), 20);
             // The filter bit sits beside the video type, yet the tag still reads as a plain inter
             // frame of 23 bytes.
             w.Tag(kVideo | kFilterBit, 40, FlvBytes().Append(ClassicHeader(kInter, kH263)).Zeros(23));
         });
     },
     Reads({F(20, true, 0), F(23, false, 40)}, kH263Codec)},
    {"AudioAndScriptTagsBetweenFramesAreSkipped",
     [] {
         return Flv([](FlvWriter& w) {
             // Audio and script tags neither add frames nor disturb the video's order.
             w.Audio(0, 100);
             w.Video(0, ClassicHeader(kKey, kH263), 20);
             w.Audio(20, 100);
             w.Script(FlvBytes().U8(kAmfString).Text("onCuePoint"));
             w.Video(40, ClassicHeader(kInter, kH263), 21);
             w.Audio(40, 100);
             w.Video(80, ClassicHeader(kInter, kH263), 22);
         });
     },
     Reads(kThreeH263, kH263Codec)},
    {"TimestampUpperByteMakes32Bits",
     [] {
         return Flv([](FlvWriter& w) {
             // With the upper byte, 0xFF000000 reads back whole rather than wrapping at 24 bits.
             w.Video(0xFFFFF0, ClassicHeader(kKey, kH263), 20);
             w.Video(0x1000010, ClassicHeader(kInter, kH263), 21);
             w.Video(0xFF000000, ClassicHeader(kInter, kH263), 22);
         });
     },
     Reads({F(20, true, 0xFFFFF0), F(21, false, 0x1000010), F(22, false, 0xFF000000)}, kH263Codec)},
    {"TimestampsGoingBackAreHeldAtTheLast",
     [] {
         return Flv([](FlvWriter& w) {
             // The 40 that follows 80 is held at 80, so decode times never fall.
             w.Video(0, ClassicHeader(kKey, kH263), 20);
             w.Video(80, ClassicHeader(kInter, kH263), 21);
             w.Video(40, ClassicHeader(kInter, kH263), 22);
         });
     },
     Reads({F(20, true, 0), F(21, false, 80), F(22, false, 80)}, kH263Codec)},
    {"DataOffsetIsHonoured",
     [] {
         MemorySink sink;
         FlvWriter w(sink);
         // A data offset of 26 puts the first tag 17 bytes after the nine-byte header; the frames
         // are found only because the reader starts there.
         w.FileHeader(kHasVideo, 9 + 17);
         ThreeH263(w);
         return sink.Take();
     },
     Reads(kThreeH263, kH263Codec)},
    {"HeaderSayingNoVideoIsOverruledByVideoTags",
     [] {
         MemorySink sink;
         FlvWriter w(sink);
         // The header's flags say audio only, yet the video tags are read regardless.
         w.FileHeader(kHasAudio);
         ThreeH263(w);
         return sink.Take();
     },
     Reads(kThreeH263, kH263Codec)},

    // The stream's description from onMetaData.
    {"MetadataGivesSizeAndRate",
     [] {
         // Properties are found by name, so duration is passed over, and a framerate of 25 becomes
         // 25/1.
         return MetadataAndFrames(OnMetaData({{"duration", 1}, {"width", 64}, {"height", 48}, {"framerate", 25}}));
     },
     Reads(kThreeH263, kH263Codec).Sized(64, 48).At({25, 1})},
    {"MetadataNtscRateIsExact",
     [] {
         // 30000/1001 as a double maps back to the exact fraction.
         return MetadataAndFrames(OnMetaData({{"framerate", 30000.0 / 1001}}));
     },
     Reads(kThreeH263, kH263Codec).At({30000, 1001})},
    {"MetadataNtscRateRoundedBySomeWriters",
     [] {
         // The rounded form 23.976 is also taken as 24000/1001.
         return MetadataAndFrames(OnMetaData({{"framerate", 23.976}}));
     },
     Reads(kThreeH263, kH263Codec).At({24000, 1001})},
    {"MetadataOtherRateIsUnknown",
     [] {
         // 12.3 maps to no fraction, so the rate keeps its default, unknown.
         return MetadataAndFrames(OnMetaData({{"framerate", 12.3}}));
     },
     Reads(kThreeH263, kH263Codec)},
    {"MetadataAsAnObject",
     [] {
         // Here onMetaData is a plain object rather than an ECMA array, ending with the empty name
         // and end marker.
         return MetadataAndFrames(FlvBytes()
                                      .U8(kAmfString)
                                      .Text("onMetaData")
                                      .U8(kAmfObject)
                                      .Append(Number("width", 128))
                                      .Append(Number("height", 96))
                                      .U16(0)
                                      .U8(kAmfObjectEnd));
     },
     Reads(kThreeH263, kH263Codec).Sized(128, 96)},
    {"MetadataValuesOfEveryKindAreSkipped",
     [] {
         // Every value kind before width and height must be skipped whole to reach 64 and 48.
         // These are a string, a boolean, a null, a date with its time zone field, a strict array
         // of two, and a nested object.
         return MetadataAndFrames(MetaWith(FlvBytes()
                                               .Text("encoder")
                                               .U8(kAmfString)
                                               .Text("x")
                                               .Text("stereo")
                                               .U8(kAmfBoolean)
                                               .U8(1)
                                               .Text("nothing")
                                               .U8(kAmfNull)
                                               .Text("created")
                                               .U8(kAmfDate)
                                               .Double(0)
                                               .U16(0)
                                               .Text("list")
                                               .U8(kAmfStrictArray)
                                               .U32(2)
                                               .U8(kAmfNumber)
                                               .Double(1)
                                               .U8(kAmfString)
                                               .Text("y")
                                               .Text("keyframes")
                                               .U8(kAmfObject)
                                               .Append(Number("times", 0))
                                               .U16(0)
                                               .U8(kAmfObjectEnd)
                                               .Append(Number("width", 64))
                                               .Append(Number("height", 48))));
     },
     Reads(kThreeH263, kH263Codec).Sized(64, 48)},
    {"OnlyOnMetaDataIsRead",
     [] {
         return Flv([](FlvWriter& w) {
             // The width of 9 in onCuePoint is ignored and onMetaData's 64 counts; height is never
             // given, so it stays 0.
             w.Script(FlvBytes().U8(kAmfString).Text("onCuePoint").U8(kAmfEcmaArray).U32(0).Append(Number("width", 9)));
             w.Script(OnMetaData({{"width", 64}}));
             ThreeH263(w);
         });
     },
     Reads(kThreeH263, kH263Codec).Sized(64, 0)},

    // Files that are not FLV, or hold no video stream.
    {"EmptyFile", [] { return Bytes{}; }, Fails(OpenError::NotVideo)},
    {"NotFlv", [] { return FlvBytes().Chars("FLX").U8(1).U8(5).U32(9).U32(0).Bytes(); }, Fails(OpenError::NotVideo)},
    {"HeaderCutShort", [] { return FlvBytes().Chars("FLV").U8(1).U8(5).Bytes(); }, Fails(OpenError::NotVideo)},
    {"HeaderOnlyHasNoVideo", [] { return Flv([](FlvWriter&) {}); }, Fails(OpenError::NoVideoStream)},
    {"AudioOnlyHasNoVideo",
     [] {
         // Metadata and audio with no video tag give no video stream.
         return Flv([](FlvWriter& w) {
             w.Script(OnMetaData({{"duration", 1}}));
             w.Audio(0, 100);
             w.Audio(26, 100);
         });
     },
     Fails(OpenError::NoVideoStream)},
    {"SecondVideoStreamDoesNotExist", [] { return Flv(ThreeH263); }, Fails(OpenError::NoVideoStream), 1},
    {"SecondStreamOfAFileThatIsNotFlv", [] { return Bytes(20, 0); }, Fails(OpenError::NotVideo), 1},

    // Lies and damage.
    {"DataOffsetPastTheFile",
     [] {
         // Byte 8 is the low byte of the header's big-endian 32-bit data offset, and 255 points
         // past the end of this file.
         Bytes b = Flv(ThreeH263);
         b[8] = 0xFF;
         return b;
     },
     Fails(OpenError::Damaged)},
    {"DataOffsetInsideTheHeader",
     [] {
         Bytes b = Flv(ThreeH263);
         // An offset of 5 would put the first tag inside the nine-byte header.
         b[8] = 5;
         return b;
     },
     Fails(OpenError::Damaged)},
    {"LyingBackPointersAreNotFollowed",
     [] {
         // Each back pointer is overwritten with 0, 0xFFFFFFFF or 7, yet all three frames read, so
         // the walk goes forward by tag sizes alone.
         MemorySink sink;
         FlvWriter w(sink);
         w.FileHeader();
         w.PatchBackPointer(w.Video(0, ClassicHeader(kKey, kH263), 20), 0);
         w.PatchBackPointer(w.Video(40, ClassicHeader(kInter, kH263), 21), 0xFFFFFFFF);
         w.PatchBackPointer(w.Video(80, ClassicHeader(kInter, kH263), 22), 7);
         return sink.Take();
     },
     Reads(kThreeH263, kH263Codec)},
    {"TagSizePastTheFileEndsTheWalk",
     [] {
         // The third tag's size is set to 0xFFFFFF, past the end of the file. The walk stops
         // there, losing the third and fourth frames, and the stream is marked cut.
         MemorySink sink;
         FlvWriter w(sink);
         w.FileHeader();
         w.Video(0, ClassicHeader(kKey, kH263), 20);
         w.Video(40, ClassicHeader(kInter, kH263), 21);
         const uint64_t third = w.Video(80, ClassicHeader(kInter, kH263), 22);
         w.Video(120, ClassicHeader(kInter, kH263), 23);
         w.PatchSize(third, 0xFFFFFF);
         return sink.Take();
     },
     Reads({F(20, true, 0), F(21, false, 40)}, kH263Codec).Cut()},
    {"HugeFirstTagInATinyFileIsDamaged",
     [] {
         // When the very first tag claims 0xFFFFFF bytes, no frame can be read, so the read fails
         // as Damaged instead of giving an empty cut stream.
         MemorySink sink;
         FlvWriter w(sink);
         w.FileHeader();
         w.PatchSize(w.Video(0, ClassicHeader(kKey, kH263), 20), 0xFFFFFF);
         return sink.Take();
     },
     Fails(OpenError::Damaged)},
    {"CutInsideAPictureKeepsTheFramesBefore", [] { return FlvCutBy(4 + 5, ThreeH263); },
     Reads({F(20, true, 0), F(21, false, 40)}, kH263Codec).Cut()},
    {"CutInsideATagHeader",
     [] {
         // The cut reaches back into the fourth tag's own header. The three whole frames before it
         // stay, and the stream is marked cut.
         return FlvCutBy(4 + 1 + 21 + 4, [](FlvWriter& w) {
             ThreeH263(w);
             w.Video(120, ClassicHeader(kInter, kH263), 23);
         });
     },
     Reads(kThreeH263, kH263Codec).Cut()},
    {"CutInsideTheLastBackPointerKeepsTheLastFrame", [] { return FlvCutBy(2, ThreeH263); },
     Reads(kThreeH263, kH263Codec).Cut()},
    {"MetadataNestedPastTheBoundKeepsWhatCameBefore",
     [] {
         // Five thousand nested objects go past the depth the reader allows. Width, read before
         // them, stays; height, after them, is lost.
         return MetadataAndFrames(
             MetaWith(FlvBytes().Append(Number("width", 64)).Append(DeepNest(5000)).Append(Number("height", 48))));
     },
     Reads(kThreeH263, kH263Codec).Sized(64, 0)},
    {"MetadataCutShortKeepsWhatCameBefore",
     [] {
         // Eight bytes off the end leave height unreadable, so only width is kept.
         Bytes meta = OnMetaData({{"width", 64}, {"height", 48}});
         meta.resize(meta.size() - 8);
         return MetadataAndFrames(meta);
     },
     Reads(kThreeH263, kH263Codec).Sized(64, 0)},
    {"MetadataArrayCountPastItsBytes",
     [] {
         // A strict array claiming 0xFFFFFFFF entries, with one null behind it, runs out of bytes.
         // Width before it stays; height after it is lost.
         return MetadataAndFrames(MetaWith(FlvBytes()
                                               .Append(Number("width", 64))
                                               .Text("list")
                                               .U8(kAmfStrictArray)
                                               .U32(0xFFFFFFFF)
                                               .U8(kAmfNull)
                                               .Append(Number("height", 48))));
     },
     Reads(kThreeH263, kH263Codec).Sized(64, 0)},
    {"MetadataUnbelievableNumbersAreUnknown",
     [] {
         // NaN, a negative height and an infinite rate are each taken as unknown.
         return MetadataAndFrames(OnMetaData({{"width", std::numeric_limits<double>::quiet_NaN()},
                                              {"height", -48},
                                              {"framerate", std::numeric_limits<double>::infinity()}}));
     },
     Reads(kThreeH263, kH263Codec)},
    {"MetadataHugeSizeIsUnknown",
     [] {
         // A width of 1e12, a height of 0.2 and a rate of -25 are likewise unknown.
         return MetadataAndFrames(OnMetaData({{"width", 1e12}, {"height", 0.2}, {"framerate", -25}}));
     },
     Reads(kThreeH263, kH263Codec)},
};

class HandMadeFlv : public testing::TestWithParam<HandMadeCase> {};

TEST_P(HandMadeFlv, ReadsAsTheFixtureWasWritten)
{
    const HandMadeCase& c = GetParam();
    // c.make() builds the bytes afresh for each run, and the row's number picks the video stream.
    const ReadResult r = ReadFlvBytes(c.make(), c.name, c.videoStream);
    const Expected& e = c.expected;
    // A failing row checks only that no stream came back and that the error matches, then stops.
    if (e.error != OpenError::None) {
        EXPECT_FALSE(r.stream);
        EXPECT_EQ(r.failure.error, e.error);
        return;
    }
    ASSERT_TRUE(r.stream) << "failed with " << static_cast<int>(r.failure.error);
    const ParsedStream& v = *r.stream;
    EXPECT_EQ(FramesOf(v), e.frames);
    EXPECT_EQ(v.codec, e.codec);
    EXPECT_EQ(v.width, e.width);
    EXPECT_EQ(v.height, e.height);
    EXPECT_EQ(v.nominalRate, e.rate);
    EXPECT_EQ(v.cut, e.cut);
    EXPECT_EQ(v.container, Container::Flv);
    // Every FLV stream counts in milliseconds, has no header frames, and builds its frame index by
    // scanning the tags.
    EXPECT_EQ(v.timeBase, (TimeBase{1000, 1}));
    EXPECT_EQ(v.headerFrames, 0u);
    EXPECT_EQ(v.index, FrameIndexKind::Scan);
}

// Each test is named after its row, so row names must stay unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rules, HandMadeFlv, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandMadeCase>& i) { return std::string(i.param.name); });

} // namespace
