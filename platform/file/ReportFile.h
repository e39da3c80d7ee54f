#pragma once

#include "platform/file/FileOutput.h"
#include "platform/file/ReportText.h"

#include <optional>
#include <string>

// The window's report file: written in place, held exclusively until closed,
// its text in the report's form (ReportTextOutput). Failed writes and a
// failed close raise FileError naming the full path.
class ReportFile {
public:
    ReportFile() = default;
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    // Closes what is still open, without a word about a failure.
    ~ReportFile();

    // Creates or empties `path` for writing, holding it exclusively until
    // closed; false (nothing raised) on failure, also when another holder
    // (a reader's shared lock, a writer's exclusive one) has it, and then the
    // file is left as it was.
    bool Open(const std::string& path);
    // Where the report's text goes while open.
    TextOutput& Text() { return *m_text; }
    // Writes out what is held and closes; does nothing when already closed.
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
    std::optional<FileOutput> m_output;
    std::optional<ReportTextOutput> m_text;
};
