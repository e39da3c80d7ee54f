#pragma once

#include <filesystem>
#include <map>
#include <string>

// ffprobe's fields of one stream of `file`, by the names it prints (e.g.
// "sample_rate", "duration_ts", "TAG:language"), the stream named as
// -select_streams takes it ("a:0"). `extraArgs` go before the input. Throws
// std::runtime_error when ffprobe fails.
std::map<std::string, std::string> ProbeStreamFields(const std::filesystem::path& file, const std::string& stream,
                                                     const std::string& extraArgs = "");
