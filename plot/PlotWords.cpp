#include "plot/PlotWords.h"

namespace {

constexpr PlotWords kJapanese{
    .frame = "フレーム",
    .frames = "フレーム",
    .frameCount = {"", " フレーム"},
    .keyFrame = "キーフレーム",
    .otherFrame = "その他のフレーム",
    .emptyFrame = "空フレーム",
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
    .peakFrom = {"（フレーム ", "〜）"},
    .frameNumber = "フレーム番号",
    .time = "時間",
    .key = "キー",
    .notKey = "キーでない",
    .length = "長さ",
    .min = "最小",
    .max = "最大",
    .gop = "GOP",
    .range = "〜",
    .noRate = "フレームレートがないため、横軸はフレーム番号で、ビットレートは描けません。",
    .noFrames = "フレームがありません。",
    .cutFile = "ファイルが途中で切れています。完全なフレームだけを表示します。",
    .fewerFrames = {"ヘッダーのフレーム数は ", "、見つかったフレームは ", " です。"},
    .keyFramesUnknown = "キーフレームは不明です（インデックスがなく、フレームの種類も読めません）。",
    .kbps = "kbit/s",
    .fps = "fps",
    .framesView = "フレーム",
    .secondsView = "1秒ごと",
    .gopsView = "GOPごと",
    .bufferFullness = "バッファ残量",
    .underflows = {"アンダーフロー ", " フレーム"},
};

constexpr PlotWords kEnglish{
    .frame = "Frame",
    .frames = "Frames",
    .frameCount = {"", " frames"},
    .keyFrame = "Key frames",
    .otherFrame = "Other frames",
    .emptyFrame = "Empty frames",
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
    .peakFrom = {" (from frame ", ")"},
    .frameNumber = "Frame number",
    .time = "Time",
    .key = "key",
    .notKey = "not key",
    .length = "length",
    .min = "min",
    .max = "max",
    .gop = "GOP",
    .range = "–",
    .noRate = "No frame rate: the axis counts frames and no bitrate is drawn.",
    .noFrames = "No frames.",
    .cutFile = "The file is cut short: only its complete frames are shown.",
    .fewerFrames = {"The headers promise ", " frames; ", " were found."},
    .keyFramesUnknown = "Key frames are unknown: the file has no index and its frames cannot be typed.",
    .kbps = "kbit/s",
    .fps = "fps",
    .framesView = "Frames",
    .secondsView = "Per second",
    .gopsView = "Per GOP",
    .bufferFullness = "Buffer fullness",
    .underflows = {"Underflow: ", " frames"},
};

} // namespace

const PlotWords& PlotWordsFor(PlotLanguage language)
{
    return language == PlotLanguage::English ? kEnglish : kJapanese;
}

const FrameTypeWords& TypeWords(const PlotWords& words, FrameType type)
{
    switch (type) {
    case FrameType::I: return words.iFrames;
    case FrameType::P: return words.pFrames;
    case FrameType::B: return words.bFrames;
    case FrameType::Unknown: break;
    }
    return words.untypedFrames;
}
