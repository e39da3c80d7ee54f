// libFuzzer entry: any bytes are read as an MP4 file through a FileReader over
// a memory file, and every frame the reader gives is asked for its size, key
// flag and times, as the layer above asks. No disk is touched.
#include "containers/mp4/Mp4Reader.h"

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
    MemoryFile() : m_fd(::memfd_create("quorvel-fuzz-mp4", MFD_CLOEXEC))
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
    FileReader file;
    if (file.Open(memoryFile.Fill(data, size).c_str()) != OpenError::None)
        std::abort(); // a memory file always opens
    // The last byte picks the video track, so later tracks are reached too.
    const uint32_t videoStream = size > 0 ? data[size - 1] % 2 : 0;
    const ReadResult read = ReadMp4(file, videoStream);
    if (!read.video)
        return 0;
    const FrameIndex& frames = read.video->frames;
    if (frames.Count() > size)
        std::abort(); // every frame holds at least a byte of the file
    // Only complete frames are given, so each lies inside the file, and decode
    // times never go back.
    for (size_t i = 0; i < frames.Count(); ++i) {
        if (frames.Bytes(i) > size || (i > 0 && frames.DecodeTicks(i) < frames.DecodeTicks(i - 1)))
            std::abort();
        (void)frames.Key(i);
        (void)frames.PresentationTicks(i);
    }
    return 0;
}
