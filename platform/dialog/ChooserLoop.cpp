/*
 * Runs the desktop chooser again and again until a path is accepted or the user cancels. It asks
 * IChooserPrompts to refuse or confirm where needed, and remembers the folder of the accepted path
 * for the next run.
 */
#include "platform/dialog/ChooserLoop.h"

#include "platform/dialog/ChooserRules.h"

#include <filesystem>
#include <utility>

namespace {

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

// The same file under any name: another spelling, a link.
bool SameFile(const std::string& path, const std::string& other)
{
    std::error_code error;
    // An empty kept file matches nothing. With an error_code, a failed comparison yields false
    // instead of throwing.
    return !other.empty() && std::filesystem::equivalent(path, other, error);
}

} // namespace

ChooserLoop::ChooserLoop(std::string startFolder) : m_strFolder(std::move(startFolder))
{
}

std::optional<std::string> ChooserLoop::Run(IChooserPrompts& prompts, const FileChooserRequest& request)
{
    const bool save = request.mode == FileChooserRequest::Mode::Save;
    std::string folder = m_strFolder;
    std::string name = save ? request.suggestedName : std::string();
    for (;;) {
        const auto chosen = prompts.ShowChooser(request, folder, name);
        if (!chosen)
            return std::nullopt;
        const std::filesystem::path typed(*chosen);
        // An open chooser takes an existing file as it is named.
        const std::string path =
            !save && Exists(*chosen) ? *chosen : AddDefaultExtension(*chosen, request.defaultExtension);
        if (save && SameFile(path, request.keptFile)) {
            prompts.RefuseKeptFile(path);
        } else if (!save || !Exists(path) || prompts.ConfirmOverwrite(path)) {
            m_strFolder = typed.parent_path().string();
            return path;
        }
        // After a refusal or a "no", the chooser comes back in the typed path's folder with the
        // name as typed, before any extension was added.
        folder = typed.parent_path().string();
        name = typed.filename().string();
    }
}
