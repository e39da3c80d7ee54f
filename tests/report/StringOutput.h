/*
 * TextOutput that appends every written part to one string and counts the Write calls.
 */
#pragma once

#include "platform/file/TextOutput.h"

#include <string>

// Collects what a format writes.
struct StringOutput : TextOutput {
    std::string text;
    size_t writes = 0;
    void Write(std::string_view part) override
    {
        text += part;
        ++writes;
    }
};
