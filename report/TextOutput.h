#pragma once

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
