#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class wxEvtHandler;

// Reads the frame types of one of a file's video streams on a thread of its own
// (ReadStreamFrameTypes), and tells its owner on the owner's thread, through
// the owner's event queue: now and then the share done, at the end the types,
// or none where they could not be read. The owner never waits for it, except
// for the moment a stop takes when it goes: it is then stopped and joined, and
// what it had queued is dropped unheard.
class CFrameTypeTyping {
public:
    using ProgressHandler = std::function<void(int percent)>;
    using DoneHandler = std::function<void(std::optional<std::vector<FrameType>> types)>;

    // videoStream: which of the file's video streams, from 0.
    CFrameTypeTyping(wxEvtHandler& owner, const std::string& path, uint32_t videoStream, ProgressHandler onProgress,
                     DoneHandler onDone);
    CFrameTypeTyping(const CFrameTypeTyping&) = delete;
    CFrameTypeTyping& operator=(const CFrameTypeTyping&) = delete;
    ~CFrameTypeTyping();

private:
    // False once this is gone: the calls still queued then do nothing. Read
    // and written on the owner's thread only.
    std::shared_ptr<bool> m_live = std::make_shared<bool>(true);
    std::jthread m_thread;
};
