#pragma once

#include <filesystem>
#include <string>

// Every byte of a file, as it is on disk; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
