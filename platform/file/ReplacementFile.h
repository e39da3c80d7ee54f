#pragma once

#include <string>

// The file a report goes to. A regular file, or a name not taken yet, is
// written under a temporary name in the same folder and takes the name only on
// Commit: a run that fails leaves the old file as it was and nothing partial
// beside it. The old file is locked (flock, exclusive) for the whole run, so a
// file that another holder has locked, such as a video open in the window, is
// never replaced. Anything else (a terminal, a pipe, a device, /dev/stdout) is
// written directly, since it cannot be replaced.
//
// While open, the temporary name is remembered (Temporaries.h), so that a
// program that removes temporaries on signals removes this one too.
//
// Failures are errno values. EWOULDBLOCK from Open means the old file is
// locked by another holder.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Not committed: the temporary file is removed and the old one left alone.
    ~ReplacementFile();

    // 0, or the errno of the failure.
    int Open(const std::string& path);
    // Where to write while open.
    int Descriptor() const { return m_fd; }
    // Closes what was written and, for a replacement, renames it over the old
    // file. 0, or the errno of the failure (then nothing was replaced).
    int Commit();

private:
    void Discard();

    int m_fd = -1;
    bool m_ownsFd = false; // false for the process's own descriptors
    int m_lockFd = -1; // the old file, locked until the end
    std::string m_target; // the name the written file takes; empty: written directly
    std::string m_tempPath;
    int m_tempSlot = -1; // where Temporaries.h remembers m_tempPath
};
