#pragma once

// The graph's words, the same in the window and in the command line's images.
namespace plot_words {
inline constexpr const char* kFrames = "フレーム";
inline constexpr const char* kKeyFrame = "キーフレーム";
inline constexpr const char* kOtherFrame = "その他のフレーム";
inline constexpr const char* kEmptyFrame = "空フレーム";
inline constexpr const char* kSecondBars = "1秒ごとのビットレート";
inline constexpr const char* kGopBars = "GOPごとのビットレート";
inline constexpr const char* kSlidingRate = "1秒間のビットレート";
inline constexpr const char* kAverage = "平均";
inline constexpr const char* kPeak = "ピーク";
inline constexpr const char* kSize = "サイズ";
inline constexpr const char* kFrameNumber = "フレーム番号";
inline constexpr const char* kTime = "時間";
inline constexpr const char* kKey = "キー";
inline constexpr const char* kNotKey = "キーでない";
inline constexpr const char* kLength = "長さ";
inline constexpr const char* kMin = "最小";
inline constexpr const char* kMax = "最大";
inline constexpr const char* kNoRate = "フレームレートがないため、横軸はフレーム番号で、ビットレートは描けません。";
inline constexpr const char* kNoFrames = "フレームがありません。";
inline constexpr const char* kKbps = "kbit/s";
inline constexpr const char* kFps = "fps";
// The views, as the graph window offers them.
inline constexpr const char* kFramesView = "フレーム";
inline constexpr const char* kSecondsView = "1秒ごと";
inline constexpr const char* kGopsView = "GOPごと";
}  // namespace plot_words
