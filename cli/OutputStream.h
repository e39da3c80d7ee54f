#pragma once

#include "report/TextOutput.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Raised by OutputStream when the system refuses a write; `error` is its errno.
struct OutputFailed {
    int error;
};

// Buffered writing to a file descriptor that keeps the system's reason for a
// failure (a full disk, a closed pipe, a file grown past its limit), so that
// the command line can say it.
class OutputStream : public TextOutput {
public:
    explicit OutputStream(int fd);
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // Throws OutputFailed.
    void Write(std::string_view text) override;
    // Writes out what is held; throws OutputFailed.
    void Flush();

private:
    void WriteOut(std::string_view bytes);

    int m_fd;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

// The tab-separated report's bytes as the window writes them: each "\n" as
// CR LF, and text beyond ASCII in code page 932.
class TextModeOutput final : public TextOutput {
public:
    explicit TextModeOutput(TextOutput& out) : m_out(out) {}
    void Write(std::string_view text) override;

private:
    TextOutput& m_out;
};
