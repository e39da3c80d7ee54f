#pragma once

#include <string_view>

// Where text goes: a file, the report's code page in front of one, or a
// test's string. A failed write raises the output's own error (FileError
// for a file).
class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void Write(std::string_view text) = 0;
};
