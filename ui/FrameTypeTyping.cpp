/*
 * Runs ReadStreamFrameTypes on a jthread and sends progress and the result back through
 * owner.CallAfter, so both handlers run on the owner's thread. Each queued call holds its own copy
 * of the m_live pointer. This lets the destructor silence calls already queued: it clears the
 * flag, requests a stop and joins the thread.
 */
#include "ui/FrameTypeTyping.h"

#include "video/StreamFrameTypes.h"

#include <wx/event.h>

#include <algorithm>
#include <utility>

namespace {

constexpr int kWholePercent = 100;

} // namespace

CFrameTypeTyping::CFrameTypeTyping(wxEvtHandler& owner, const std::string& path, uint32_t videoStream,
                                   ProgressHandler onProgress, DoneHandler onDone)
{
    // Path and handlers are copied into the thread, so they do not depend on the caller's objects.
    m_thread = std::jthread([&owner, path, videoStream, live = m_live, onProgress = std::move(onProgress),
                             onDone = std::move(onDone)](std::stop_token stop) {
        // A call a whole percent, not a frame: the window's queue stays short.
        int told = -1;
        const auto progress = [&](uint64_t done, uint64_t total) {
            // Done is capped at total, and a total of 0 gives 0: for example, 1 of 3 frames gives
            // 33.
            const int percent =
                total == 0 ? 0 : static_cast<int>(std::min<uint64_t>(done, total) * kWholePercent / total);
            if (percent != told) {
                told = percent;
                owner.CallAfter([live, onProgress, percent] {
                    if (*live)
                        onProgress(percent);
                });
            }
            // The return value passes a pending stop request into the reader.
            return !stop.stop_requested();
        };
        std::optional<std::vector<FrameType>> types = ReadStreamFrameTypes(path, videoStream, progress);
        // After a stop, no final result is queued.
        if (stop.stop_requested())
            return;
        owner.CallAfter([live, onDone, types = std::move(types)]() mutable {
            if (*live)
                onDone(std::move(types));
        });
    });
}

CFrameTypeTyping::~CFrameTypeTyping()
{
    *m_live = false;
    m_thread.request_stop();
    m_thread.join();
}
