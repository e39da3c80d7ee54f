#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

class CStdioFile;

// Where a format's text goes. A failed write raises the output's own error.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void Write(std::string_view text) = 0;
};

// Through a text file: each "\n" reaches the file as CR LF and non-ASCII
// UTF-8 text is stored in code page 932; failures raise CFileException.
class StdioFileOutput final : public TextOutput {
public:
    explicit StdioFileOutput(CStdioFile& file) : m_file(file) {}
    void Write(std::string_view text) override;

private:
    CStdioFile& m_file;
};

// The bytes unchanged into a C stream (UTF-8 text with LF line ends), gathered
// into large blocks first so that small rows cost no system call each. A
// failed write raises std::system_error with the C library's error number.
// Flush before closing the stream: the destructor hands over what is left,
// but can only leave a failure to the stream's error flag.
class RawFileOutput final : public TextOutput {
public:
    explicit RawFileOutput(std::FILE* stream);
    RawFileOutput(const RawFileOutput&) = delete;
    RawFileOutput& operator=(const RawFileOutput&) = delete;
    ~RawFileOutput() override;

    void Write(std::string_view text) override;
    // Hands what is held to the stream (not flushing the stream itself).
    void Flush();

private:
    void Put(std::string_view bytes);

    std::FILE* m_stream;
    std::unique_ptr<char[]> m_block;
    size_t m_held = 0;
};
