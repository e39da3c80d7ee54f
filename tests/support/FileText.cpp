/*
 * Reads every byte of a file in binary mode, so no newline translation applies.
 */
#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}
