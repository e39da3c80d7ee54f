#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A file whatever it is called: another path, a symbolic or a hard link.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

// The file at `path`, when it exists.
std::optional<FileId> IdOf(const std::string& path);
// The file that standard output is redirected to, when it is a regular file.
std::optional<FileId> StandardOutputId();

// Whether two names are one file: the same file when both exist, otherwise
// the same place once the links of their folders are followed.
bool SameFile(const std::string& one, const std::string& other);

// The inputs as files, so that no output is written over one of them.
class InputFiles {
public:
    explicit InputFiles(const std::vector<std::string>& paths);
    bool Holds(const std::optional<FileId>& id) const;

private:
    std::vector<FileId> m_ids;
};
