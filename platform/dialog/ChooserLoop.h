#pragma once

#include "platform/dialog/ModalServices.h"

#include <optional>
#include <string>

// What one run of a file chooser needs from the desktop.
class IChooserPrompts {
public:
    virtual ~IChooserPrompts() = default;

    // Shows the chooser in `folder` with `name` in its name field (save mode);
    // the confirmed path, or nothing when cancelled.
    virtual std::optional<std::string> ShowChooser(const FileChooserRequest& request, const std::string& folder,
                                                   const std::string& name) = 0;
    // "<name> は既に存在します。\n上書きしますか?"; true for はい.
    virtual bool ConfirmOverwrite(const std::string& path) = 0;
    // Says that `path` is the file the request keeps and cannot be replaced.
    virtual void RefuseKeptFile(const std::string& path) = 0;
};

// The rules around the desktop's chooser: the default extension is added to a
// name typed without one, an existing file is replaced only after our one
// question, "いいえ" brings the chooser back where the user was with the name
// as typed, the request's kept file is refused before any question and the
// chooser brought back the same way, and every chooser starts in the folder of the last file confirmed
// (at first, the working folder).
class ChooserLoop {
public:
    explicit ChooserLoop(std::string startFolder);

    std::optional<std::string> Run(IChooserPrompts& prompts, const FileChooserRequest& request);
    const std::string& Folder() const { return m_strFolder; }

private:
    std::string m_strFolder;
};
