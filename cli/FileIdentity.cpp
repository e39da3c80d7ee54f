/*
 * Identifies files by the device and inode from stat, so different names for one file compare
 * equal. InputFiles keeps the inputs' ids, so a planned output can be checked against them.
 */
#include "cli/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

std::optional<FileId> IdOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

std::optional<FileId> StandardOutputId()
{
    struct stat st {};
    // A pipe or terminal gets no id, so it never matches an input.
    if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

bool SameFile(const std::string& one, const std::string& other)
{
    const auto oneId = IdOf(one), otherId = IdOf(other);
    // If either name exists, the ids decide, so one existing and one missing is false. If neither
    // exists, normalized paths are compared, so two names for an output not yet created still
    // match.
    if (oneId || otherId)
        return oneId == otherId;
    std::error_code error;
    const auto oneWhere = std::filesystem::weakly_canonical(one, error);
    if (error)
        return false;
    const auto otherWhere = std::filesystem::weakly_canonical(other, error);
    return !error && oneWhere == otherWhere;
}

InputFiles::InputFiles(const std::vector<std::string>& paths)
{
    // Paths that cannot be stat'ed are left out.
    for (const std::string& path : paths)
        if (const auto id = IdOf(path))
            m_ids.push_back(*id);
}

bool InputFiles::Holds(const std::optional<FileId>& id) const
{
    return id && std::find(m_ids.begin(), m_ids.end(), *id) != m_ids.end();
}
