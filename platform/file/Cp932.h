#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// UTF-8 text in code page 932 (Shift-JIS with the Windows extensions). A
// character the code page lacks becomes '?'.
std::string Utf8ToCp932(std::string_view utf8);

// Hands `utf8` to `write` as the report file holds it: in code page 932, each
// line feed as CR LF, in pieces. Stops at the first piece `write` refuses.
// A template, since every report line passes through it.
template <typename Write>
bool WriteAsReportText(std::string_view utf8, Write write)
{
    // Report lines are ASCII; only the header needs converting.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    const std::string converted = ascii ? std::string() : Utf8ToCp932(utf8);
    std::string_view rest = ascii ? utf8 : converted;
    for (size_t lineEnd = rest.find('\n'); lineEnd != std::string_view::npos; lineEnd = rest.find('\n')) {
        if (!write(rest.substr(0, lineEnd)) || !write(std::string_view("\r\n")))
            return false;
        rest.remove_prefix(lineEnd + 1);
    }
    return rest.empty() || write(rest);
}
