// libFuzzer entry: any bytes are read as a transport stream through a memory
// file, for each of the first two video streams, and every frame read is
// checked for what the reader promises.
#include "containers/mpegts/MpegTsReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One memory file for the whole run, rewritten for every input.
class MemoryFile {
public:
    MemoryFile() : m_fd(::memfd_create("quorvel-fuzz-ts", MFD_CLOEXEC))
    {
        if (m_fd < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }

    const std::string& Fill(const uint8_t* data, size_t size)
    {
        if (::ftruncate(m_fd, 0) != 0)
            std::abort();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile memoryFile;
    const std::string& path = memoryFile.Fill(data, size);
    FileReader file;
    if (file.Open(path.c_str()) != OpenError::None)
        std::abort();
    for (uint32_t stream = 0; stream < 2; ++stream) {
        const ReadResult result = ReadMpegTs(file, stream);
        if (result.failure)
            continue;
        // What the reader promises of every frame: some bytes, and decode
        // times that never go back.
        const FrameIndex& frames = result.video->frames;
        for (size_t i = 0; i < frames.Count(); ++i) {
            if (frames.Bytes(i) == 0 || (i > 0 && frames.DecodeTicks(i) < frames.DecodeTicks(i - 1)))
                std::abort();
            (void)frames.Key(i);
            (void)frames.PresentationTicks(i);
        }
        if (result.video->width < 0 || result.video->height < 0)
            std::abort();
    }
    return 0;
}
