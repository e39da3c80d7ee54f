#pragma once

#include "platform/file/TextOutput.h"

// The tab-separated report's bytes as the window has always written them, in
// front of another output: text beyond ASCII in code page 932 (Shift-JIS
// with the Windows extensions), each "\n" as CR LF. The window's report file
// and the command line's tsv both write through it.
class ReportTextOutput final : public TextOutput {
public:
    explicit ReportTextOutput(TextOutput& out) : m_out(out) {}
    void Write(std::string_view utf8) override;

private:
    TextOutput& m_out;
};
