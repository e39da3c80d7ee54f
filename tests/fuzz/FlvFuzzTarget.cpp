// libFuzzer entry: any bytes are read as an FLV file and, when a video stream
// comes back, every frame's size, key flag and times are asked for, as the
// layer above asks. The bytes go to a memory file, so no disk is touched.
#include "containers/flv/FlvReader.h"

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
    MemoryFile() : m_fd(::memfd_create("quorvel-fuzz-flv", MFD_CLOEXEC))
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
        std::abort(); // a memory file is always a regular, readable file
    const ReadResult result = ReadFlv(file, 0);
    if (!result.video)
        return 0;
    const FrameIndex& frames = result.video->frames;
    uint64_t sum = 0;
    for (size_t i = 0; i < frames.Count(); ++i) {
        sum += frames.Bytes(i) + (frames.Key(i) ? 1 : 0) + frames.DecodeTicks(i);
        sum += static_cast<uint64_t>(frames.PresentationTicks(i).value_or(0));
    }
    // Every frame is complete, so together they fit in the file.
    if (frames.Count() > size)
        std::abort();
    static volatile uint64_t answers;
    answers = sum; // kept, so that no question above is optimised away
    return 0;
}
