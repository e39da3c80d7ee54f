/*
 * Holds the graph's two word tables as constexpr PlotWords, plus the lookups that pick among and
 * within them. Designated initializers must follow the struct's declaration order, so a field
 * moved in PlotWords must be moved in both tables too. A field left out is value-initialized,
 * which makes its const char* null rather than empty. Each PlotPhrase places its number where the
 * language wants it, and an empty `before` puts the number first.
 */
#include "plot/PlotWords.h"

namespace {

// The unnamed UnitWords fields follow its member order: one, many, count, number, plain, empty,
// peakFrom, none. With an empty `before`, secondBars.With("2") writes "2秒ごとのビットレート".
constexpr PlotWords kJapanese{
    .frameUnits = {"フレーム",
                   "フレーム",
                   {"", " フレーム"},
                   "フレーム番号",
                   "その他のフレーム",
                   "空フレーム",
                   {"（フレーム ", "〜）"},
                   "フレームがありません。"},
    .packetUnits = {"パケット",
                    "パケット",
                    {"", " パケット"},
                    "パケット番号",
                    "パケット",
                    "空パケット",
                    {"（パケット ", "〜）"},
                    "パケットがありません。"},
    .keyFrame = "キーフレーム",
    .iFrames = {"Iフレーム", "Iフレーム"},
    .pFrames = {"Pフレーム", "Pフレーム"},
    .bFrames = {"Bフレーム", "Bフレーム"},
    .untypedFrames = {"種類不明のフレーム", "種類不明"},
    .secondBars = {"", "秒ごとのビットレート"},
    .frameBars = {"", "フレームごとのビットレート"},
    .gopBars = "GOPごとのビットレート",
    .slidingRate = {"", "秒間のビットレート"},
    .average = "平均",
    .peak = "ピーク",
    .time = "時間",
    .key = "キー",
    .notKey = "キーでない",
    .length = "長さ",
    .min = "最小",
    .max = "最大",
    .gop = "GOP",
    .range = "〜",
    .aside = {"（", "）"},
    .noRate = "フレームレートがないため、横軸はフレーム番号で、ビットレートは描けません。",
    .noGops = "GOP はありません。",
    .noGopsFigure = "GOP なし",
    .cutFile = "ファイルが途中で切れています。完全なフレームだけを表示します。",
    .fewerFrames = {"ヘッダーのフレーム数は ", "、見つかったフレームは ", " です。"},
    .keyFramesUnknown = "キーフレームは不明です（インデックスがなく、フレームの種類も読めません）。",
    .kbps = "kbit/s",
    .fps = "fps",
    .framesView = "フレーム",
    .secondsView = "1秒ごと",
    .gopsView = "GOPごと",
    .streamsView = "ストリーム別",
    .kinds = {"映像", "音声", "字幕", "データ"},
    .container = "コンテナ",
    .total = "合計",
    .kHz = "kHz",
    .channels = "ch",
    .streamCount = {"", " ストリーム"},
    .noStreams = "ファイルのストリームを読み込めません。",
    .bufferFullness = "バッファ残量",
    .underflows = {"アンダーフロー ", " フレーム"},
};

// Here the words lead instead: secondBars.With("2") gives "Bitrate per 2 s", and
// frameUnits.peakFrom.With("1,200") gives " (from frame 1,200)".
constexpr PlotWords kEnglish{
    .frameUnits = {"Frame",
                   "Frames",
                   {"", " frames"},
                   "Frame number",
                   "Other frames",
                   "Empty frames",
                   {" (from frame ", ")"},
                   "No frames."},
    .packetUnits = {"Packet",
                    "Packets",
                    {"", " packets"},
                    "Packet number",
                    "Packets",
                    "Empty packets",
                    {" (from packet ", ")"},
                    "No packets."},
    .keyFrame = "Key frames",
    .iFrames = {"I frames", "I frame"},
    .pFrames = {"P frames", "P frame"},
    .bFrames = {"B frames", "B frame"},
    .untypedFrames = {"Untyped frames", "type unknown"},
    .secondBars = {"Bitrate per ", " s"},
    .frameBars = {"Bitrate per ", " frames"},
    .gopBars = "Bitrate per GOP",
    .slidingRate = {"Bitrate over ", " s"},
    .average = "Average",
    .peak = "Peak",
    .time = "Time",
    .key = "key",
    .notKey = "not key",
    .length = "length",
    .min = "min",
    .max = "max",
    .gop = "GOP",
    .range = "–",
    .aside = {" (", ")"},
    .noRate = "No frame rate: the axis counts frames and no bitrate is drawn.",
    .noGops = "No GOPs.",
    .noGopsFigure = "GOP none",
    .cutFile = "The file is cut short: only its complete frames are shown.",
    .fewerFrames = {"The headers promise ", " frames; ", " were found."},
    .keyFramesUnknown = "Key frames are unknown: the file has no index and its frames cannot be typed.",
    .kbps = "kbit/s",
    .fps = "fps",
    .framesView = "Frames",
    .secondsView = "Per second",
    .gopsView = "Per GOP",
    .streamsView = "By stream",
    .kinds = {"Video", "Audio", "Subtitles", "Data"},
    .container = "Container",
    .total = "Total",
    .kHz = "kHz",
    .channels = "ch",
    .streamCount = {"", " streams"},
    .noStreams = "The file's streams cannot be read.",
    .bufferFullness = "Buffer fullness",
    .underflows = {"Underflow: ", " frames"},
};

} // namespace

// Any language other than English gets the Japanese table. Both tables are static, so the returned
// reference stays valid for the whole program.
const PlotWords& PlotWordsFor(PlotLanguage language)
{
    return language == PlotLanguage::English ? kEnglish : kJapanese;
}

const FrameTypeWords& TypeWords(const PlotWords& words, FrameType type)
{
    // FrameType::Unknown falls out of the switch to the untyped words, as would any value outside
    // the listed enumerators.
    switch (type) {
    case FrameType::I: return words.iFrames;
    case FrameType::P: return words.pFrames;
    case FrameType::B: return words.bFrames;
    case FrameType::Unknown: break;
    }
    return words.untypedFrames;
}

const UnitWords& UnitsOf(const PlotWords& words, bool video)
{
    // A non-video stream, such as an audio stream, has its packets counted instead of frames.
    return video ? words.frameUnits : words.packetUnits;
}
