#include "plot/PlotText.h"
#include "plot/StreamStack.h"
#include "tests/plot/PlotFixtures.h"
#include "tests/support/FfmpegFixtures.h"
#include "video/OpenVideo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// `count` frames of growing sizes, one every `every` ticks.
std::vector<TimedFrame> Steady(uint32_t count, uint64_t every, uint32_t bytes)
{
    std::vector<TimedFrame> frames;
    for (uint32_t f = 0; f < count; ++f)
        frames.push_back({bytes + f, f * every});
    return frames;
}

__extension__ typedef __int128 Wide;

// A time in seconds as the fraction num / den, compared and floored exactly.
struct Seconds {
    Wide num, den;
    bool operator<(const Seconds& other) const { return num * other.den < other.num * den; }
};

// The whole second that `at` lies in, counted from `origin`.
int64_t SecondAfter(const Seconds& at, const Seconds& origin)
{
    const Wide num = at.num * origin.den - origin.num * at.den;
    const Wide den = at.den * origin.den;
    return static_cast<int64_t>(num >= 0 ? num / den : -((-num + den - 1) / den));
}

// The whole seconds it takes from `origin` until `at`, the last of them in part.
int64_t SecondsUntil(const Seconds& at, const Seconds& origin)
{
    const Wide num = at.num * origin.den - origin.num * at.den;
    const Wide den = at.den * origin.den;
    return static_cast<int64_t>((num + den - 1) / den);
}

// What the stack must hold, second by second, part by part, worked out from
// each frame's time in seconds; parts in the order the stack stacks them.
std::vector<std::vector<uint64_t>> ExpectedParts(const std::vector<const TimedStream*>& stacked)
{
    Seconds origin{0, 1};
    bool any = false;
    for (const TimedStream* stream : stacked) {
        const Seconds first{Wide{stream->First()} * stream->Base().scale, stream->Base().rate};
        origin = !any || first < origin ? first : origin;
        any = true;
    }
    // As many seconds as it takes until the last stream ends.
    size_t seconds = 0;
    for (const TimedStream* stream : stacked) {
        const Seconds end{(Wide{stream->First()} + stream->Info().endTicks) * stream->Base().scale,
                          stream->Base().rate};
        seconds = std::max(seconds, static_cast<size_t>(SecondsUntil(end, origin)));
    }
    std::vector<std::vector<uint64_t>> parts(stacked.size(), std::vector<uint64_t>(seconds, 0));
    for (size_t p = 0; p < stacked.size(); ++p) {
        for (const TimedFrame& frame : stacked[p]->Frames()) {
            const Seconds at{(Wide{stacked[p]->First()} + frame.start) * stacked[p]->Base().scale,
                             stacked[p]->Base().rate};
            parts[p].at(static_cast<size_t>(SecondAfter(at, origin))) += frame.bytes;
        }
    }
    return parts;
}

struct ClockCase {
    const char* name;
    std::vector<TimedStream> streams; // in the container's order
    std::vector<size_t> stacked; // the streams in stacking order
};

void PrintTo(const ClockCase& row, std::ostream* out)
{
    *out << row.name;
}

const TimeBase kVideo25{25, 1};
const TimeBase kMp3{44100, 1152}; // a packet a tick
const TimeBase kMilliseconds{1000, 1};

const ClockCase kClocks[] = {
    {"AudioDeclaredFirst",
     {TimedStream(StreamKind::Audio, kMp3, 0, Steady(120, 1, 200), 120),
      TimedStream(StreamKind::Video, kVideo25, 0, Steady(75, 1, 900), 75)},
     {1, 0}},
    {"AudioStartsLater",
     {TimedStream(StreamKind::Video, kVideo25, 0, Steady(75, 1, 900), 75),
      TimedStream(StreamKind::Audio, kMp3, 17, Steady(100, 1, 200), 100)},
     {0, 1}},
    // Decode times before zero, as B frames give an MP4's video.
    {"VideoStartsBeforeZero",
     {TimedStream(StreamKind::Video, kMilliseconds, -80, Steady(90, 40, 900), 3600),
      TimedStream(StreamKind::Audio, kMp3, 0, Steady(100, 1, 200), 100)},
     {0, 1}},
    {"DataAfterSubtitlesAfterAudio",
     {TimedStream(StreamKind::Data, kMilliseconds, 0, Steady(4, 700, 30), 2800),
      TimedStream(StreamKind::Subtitle, kMilliseconds, 500, Steady(3, 900, 40), 2700),
      TimedStream(StreamKind::Audio, kMp3, 0, Steady(100, 1, 200), 100),
      TimedStream(StreamKind::Video, kVideo25, 0, Steady(60, 1, 900), 60)},
     {3, 2, 1, 0}},
    // Ticks no 32-bit clock counts whole: the clock counts microseconds.
    {"PrimeTickRates",
     {TimedStream(StreamKind::Video, {1000003, 1}, 0, Steady(50, 77777, 900), 50 * 77777),
      TimedStream(StreamKind::Audio, {999983, 1}, 0, Steady(70, 55555, 200), 70 * 55555)},
     {0, 1}},
};

class StreamStackClocks : public testing::TestWithParam<ClockCase> {};

TEST_P(StreamStackClocks, EachPartHoldsItsFramesInTheSecondTheyStartIn)
{
    const ClockCase& row = GetParam();
    std::vector<const IVideoStream*> streams;
    for (const TimedStream& stream : row.streams)
        streams.push_back(&stream);
    uint64_t payload = 0;
    for (const TimedStream& stream : row.streams)
        for (const TimedFrame& frame : stream.Frames())
            payload += frame.bytes;
    const uint64_t fileBytes = payload + 5000;
    const StreamStack stack(streams, fileBytes);

    std::vector<const TimedStream*> stacked;
    for (size_t s : row.stacked)
        stacked.push_back(&row.streams[s]);
    ASSERT_EQ(stack.Streams().size(), stacked.size());
    for (size_t part = 0; part < stacked.size(); ++part)
        EXPECT_EQ(stack.Streams()[part].kind, stacked[part]->Kind()) << "part " << part;
    const auto expected = ExpectedParts(stacked);
    ASSERT_EQ(stack.Seconds(), expected.front().size());
    uint64_t all = 0;
    for (uint32_t second = 0; second < stack.Seconds(); ++second) {
        uint64_t sum = 0;
        for (size_t part = 0; part < stacked.size(); ++part) {
            EXPECT_EQ(stack.Bytes(second, part), expected[part][second]) << "second " << second << " part " << part;
            sum += stack.Bytes(second, part);
        }
        EXPECT_EQ(stack.TotalBytes(second), sum + stack.Bytes(second, stack.ContainerPart()));
        all += stack.TotalBytes(second);
    }
    EXPECT_EQ(stack.ContainerBytes(), 5000u);
    EXPECT_EQ(all, fileBytes) << "every byte of the file stands in some second";
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamStackClocks, testing::ValuesIn(kClocks),
                         [](const testing::TestParamInfo<ClockCase>& row) { return std::string(row.param.name); });

// One stream with a second of its own for each size.
StreamStack OneStreamStack(const std::vector<uint32_t>& secondBytes, uint64_t fileBytes)
{
    std::vector<TimedFrame> frames;
    for (size_t s = 0; s < secondBytes.size(); ++s)
        frames.push_back({secondBytes[s], s});
    const TimedStream stream(StreamKind::Video, {1, 1}, 0, frames, secondBytes.size());
    const IVideoStream* streams[] = {&stream};
    return StreamStack(streams, fileBytes);
}

struct ShareCase {
    const char* name;
    std::vector<uint32_t> payload; // each second's
    uint64_t containerBytes;
    std::vector<uint64_t> shares; // the container's bytes in each second
};

void PrintTo(const ShareCase& row, std::ostream* out)
{
    *out << row.name;
}

const ShareCase kShares[] = {
    {"InProportion", {100, 300, 0, 600}, 50, {5, 15, 0, 30}},
    {"RoundedToAddUp", {1, 1, 1}, 10, {3, 3, 4}},
    {"NoPayloadSharesEvenly", {0, 0}, 7, {3, 4}},
    {"NoContainerBytes", {10, 20}, 0, {0, 0}},
};

class StreamStackShares : public testing::TestWithParam<ShareCase> {};

TEST_P(StreamStackShares, ContainerBytesGoWhereThePayloadIs)
{
    const ShareCase& row = GetParam();
    const uint64_t payload = std::accumulate(row.payload.begin(), row.payload.end(), uint64_t{0});
    const StreamStack stack = OneStreamStack(row.payload, payload + row.containerBytes);
    ASSERT_EQ(stack.Seconds(), row.shares.size());
    EXPECT_EQ(stack.ContainerBytes(), row.containerBytes);
    for (uint32_t second = 0; second < stack.Seconds(); ++second)
        EXPECT_EQ(stack.Bytes(second, stack.ContainerPart()), row.shares[second]) << "second " << second;
}

INSTANTIATE_TEST_SUITE_P(Shares, StreamStackShares, testing::ValuesIn(kShares),
                         [](const testing::TestParamInfo<ShareCase>& row) { return std::string(row.param.name); });

TEST(StreamStackTest, FileSmallerThanThePayloadLeavesTheContainerNothing)
{
    const StreamStack stack = OneStreamStack({100, 100}, 150);
    EXPECT_EQ(stack.ContainerBytes(), 0u);
    EXPECT_EQ(stack.TotalBytes(0) + stack.TotalBytes(1), 200u);
}

// A stream without a time base has no place on the clock: it is no part, but
// its bytes are no container's either.
TEST(StreamStackTest, StreamWithoutTimeIsPayloadThatStandsNowhere)
{
    const TimedStream video(StreamKind::Video, kVideo25, 0, Steady(50, 1, 1000), 50);
    const TimedStream untimed(StreamKind::Audio, {}, 0, Steady(10, 0, 300), 0);
    const IVideoStream* streams[] = {&video, &untimed};
    uint64_t untimedBytes = 0;
    for (const TimedFrame& frame : untimed.Frames())
        untimedBytes += frame.bytes;
    uint64_t videoBytes = 0;
    for (const TimedFrame& frame : video.Frames())
        videoBytes += frame.bytes;
    const StreamStack stack(streams, videoBytes + untimedBytes + 400);
    ASSERT_EQ(stack.Streams().size(), 1u);
    EXPECT_EQ(stack.Streams()[0].kind, StreamKind::Video);
    EXPECT_EQ(stack.ContainerBytes(), 400u);
}

// Streams that lie days apart by a damaged start time, or at a time no file
// has: no seconds to count, and nothing allocated for them.
TEST(StreamStackTest, StreamsTooFarApartGiveNoSeconds)
{
    const TimedStream video(StreamKind::Video, kVideo25, 0, Steady(50, 1, 1000), 50);
    for (const int64_t first : {int64_t{1} << 40, INT64_MAX, INT64_MIN}) {
        const TimedStream far(StreamKind::Audio, {1, 1}, first, Steady(3, 1, 100), 3);
        const IVideoStream* streams[] = {&video, &far};
        const StreamStack stack(streams, 1 << 20);
        if (first == int64_t{1} << 40) {
            EXPECT_EQ(stack.Seconds(), 0u);
            EXPECT_TRUE(stack.Streams().empty());
        } else {
            // A time past any clock: the stream stands nowhere, the others do.
            EXPECT_EQ(stack.Streams().size(), 1u) << first;
            EXPECT_EQ(stack.Seconds(), 2u) << first;
        }
    }
}

// A damaged file's thousands of streams over an hour would take gigabytes of
// counts: none are made; a few hundred are counted.
TEST(StreamStackTest, ThousandsOfStreamsGiveNoSeconds)
{
    for (const size_t count : {size_t{300}, size_t{5000}}) {
        std::vector<TimedStream> many;
        many.reserve(count);
        for (size_t s = 0; s < count; ++s)
            many.emplace_back(StreamKind::Data, TimeBase{1, 1}, 0, std::vector<TimedFrame>{{10, 0}, {10, 3599}}, 3600);
        std::vector<const IVideoStream*> streams;
        for (const TimedStream& stream : many)
            streams.push_back(&stream);
        const StreamStack stack(streams, count * 20);
        EXPECT_EQ(stack.Seconds(), count == 300 ? 3600u : 0u) << count;
        EXPECT_EQ(stack.Streams().size(), count == 300 ? count : 0u) << count;
    }
}

TEST(StreamStackTest, RatesAreTheSecondsBytesOverItsLength)
{
    // Two and a half seconds: the last second lasts half a second.
    const TimedStream video(StreamKind::Video, {2, 1}, 0, {{1000, 0}, {1000, 1}, {500, 2}, {0, 3}, {250, 4}}, 5);
    const IVideoStream* streams[] = {&video};
    const StreamStack stack(streams, 2750);
    ASSERT_EQ(stack.Seconds(), 3u);
    EXPECT_EQ(stack.SecondTicks(2), stack.Clock().rate / 2);
    ASSERT_TRUE(stack.Kbps(0, 0));
    EXPECT_DOUBLE_EQ(ValueOf(*stack.Kbps(0, 0)), 16.0);
    EXPECT_DOUBLE_EQ(ValueOf(*stack.Kbps(2, 0)), 4.0) << "250 bytes in half a second";
    EXPECT_DOUBLE_EQ(ValueOf(*stack.TotalAverageKbps()), 2750 * 8 / 2.5 / 1000);
    EXPECT_EQ(stack.HighestSecond(0, 3), 0u);
    EXPECT_EQ(stack.HighestSecond(1, 3), 1u) << "4 kbit/s in each: the earlier";
    EXPECT_EQ(stack.HighestSecond(2, 3), 2u);
    EXPECT_EQ(stack.HighestSecond(3, 9), std::nullopt);
}

// A real file's stack against ffprobe's packets: each stream's bytes in each
// second of the file's time, the container's share of the file's other
// bytes in proportion to each second's payload, all of it the file's size.
TEST(StreamStackTest, RealFileAddsUpToItsBytesSecondBySecond)
{
    if (!FfmpegAvailable())
        GTEST_SKIP() << "ffmpeg or ffprobe is missing";
    const auto file = MakeFfmpegAvi("stack-av", "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
                                                "sine=f=440:sample_rate=44100 -t 3.5 -c:v mpeg4 -c:a libmp3lame");
    const OpenedFile opened = OpenEveryStream(file.c_str());
    ASSERT_EQ(opened.streams.size(), 2u);
    std::vector<const IVideoStream*> streams;
    for (const auto& stream : opened.streams)
        streams.push_back(stream.get());
    const StreamStack stack(streams, opened.bytes);

    // Each packet's second from its decode time in seconds, from the
    // earliest packet of either stream.
    std::vector<ProbedStream> probed{ProbeStreamPackets(file, "v:0"), ProbeStreamPackets(file, "a:0")};
    std::optional<Seconds> origin;
    for (const ProbedStream& stream : probed) {
        const Seconds first{Wide{*stream.packets.front().dts} * stream.timeBaseNum, stream.timeBaseDen};
        origin = !origin || first < *origin ? first : *origin;
    }
    std::map<size_t, std::map<int64_t, uint64_t>> parts; // part, then second
    uint64_t payload = 0;
    for (size_t part = 0; part < probed.size(); ++part) {
        for (const TimedPacket& packet : probed[part].packets) {
            const Seconds at{Wide{*packet.dts} * probed[part].timeBaseNum, probed[part].timeBaseDen};
            parts[part][SecondAfter(at, *origin)] += packet.size;
            payload += packet.size;
        }
    }
    const uint64_t fileBytes = std::filesystem::file_size(file);
    ASSERT_EQ(stack.FileBytes(), fileBytes);
    EXPECT_EQ(stack.ContainerBytes(), fileBytes - payload);
    ASSERT_EQ(stack.Seconds(), 4u);
    uint64_t all = 0;
    for (uint32_t second = 0; second < stack.Seconds(); ++second) {
        uint64_t secondPayload = 0;
        for (size_t part = 0; part < probed.size(); ++part) {
            EXPECT_EQ(stack.Bytes(second, part), parts[part][second]) << "second " << second << " part " << part;
            secondPayload += parts[part][second];
        }
        // The container's share, to within the byte its rounding moves.
        const double share = static_cast<double>(fileBytes - payload) * static_cast<double>(secondPayload) /
                             static_cast<double>(payload);
        EXPECT_NEAR(static_cast<double>(stack.Bytes(second, stack.ContainerPart())), share, 1.0) << second;
        EXPECT_EQ(stack.TotalBytes(second), secondPayload + stack.Bytes(second, stack.ContainerPart()));
        all += stack.TotalBytes(second);
    }
    EXPECT_EQ(all, fileBytes);
}

} // namespace
