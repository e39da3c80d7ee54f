#pragma once

#include <string>
#include <string_view>

// `text` with every byte that does not belong to a well-formed UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF included) replaced by
// U+FFFD, so that no output passes raw bytes on.
void AppendValidUtf8(std::string& out, std::string_view text);

// A JSON string literal, quotes included: quote, backslash and control
// characters escaped, invalid UTF-8 replaced.
void AppendJsonString(std::string& out, std::string_view text);

// A CSV field: quoted, with quotes doubled, when it holds a comma, a quote or
// a line break; invalid UTF-8 replaced.
void AppendCsvField(std::string& out, std::string_view text);
