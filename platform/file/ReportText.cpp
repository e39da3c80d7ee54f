/*
 * Passes text on to the wrapped output, recoding all of it to code page 932 when any byte is
 * non-ASCII, and writing each line feed as CR LF.
 */
#include "platform/file/ReportText.h"

#include "platform/file/Cp932.h"

#include <algorithm>
#include <string>

void ReportTextOutput::Write(std::string_view utf8)
{
    // Report lines are ASCII; only the header needs converting.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    const std::string converted = ascii ? std::string() : Utf8ToCp932(utf8);
    std::string_view rest = ascii ? utf8 : converted;
    for (size_t lineEnd = rest.find('\n'); lineEnd != std::string_view::npos; lineEnd = rest.find('\n')) {
        m_out.Write(rest.substr(0, lineEnd));
        m_out.Write("\r\n");
        rest.remove_prefix(lineEnd + 1);
    }
    // A last piece with no line feed goes out as it is: "a\nb" writes "a", CR LF, "b".
    if (!rest.empty())
        m_out.Write(rest);
}
