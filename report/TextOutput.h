#pragma once

#include <string_view>

// Where a format's text goes. A failed write raises the output's own error.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    virtual void Write(std::string_view text) = 0;
};
