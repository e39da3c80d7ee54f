#pragma once

#include "platform/file/TextOutput.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Buffered writing to a file descriptor (not closed here) that keeps the
// system's reason for a failure (a full disk, a closed pipe, a file grown
// past its limit). Failures raise FileError naming `name`.
class FileOutput final : public TextOutput {
public:
    FileOutput(int fd, std::string name);
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    void Write(std::string_view text) override;
    // Writes out what is held.
    void Flush();

private:
    void WriteOut(std::string_view bytes);

    int m_fd;
    std::string m_name;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};
