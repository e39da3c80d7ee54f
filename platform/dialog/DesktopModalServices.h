#pragma once

#include "platform/dialog/ChooserLoop.h"
#include "platform/dialog/ModalServices.h"

// The desktop's own choosers and message boxes. Boxes are captioned with the
// application's display name. Each chooser starts in the folder of the last
// file confirmed in either one, at first the working folder.
class DesktopModalServices : public IModalServices {
public:
    DesktopModalServices();

    std::optional<std::string> ChooseFile(wxWindow* owner, const FileChooserRequest& request) override;
    void ShowMessage(wxWindow* owner, const std::string& text, MessageIcon icon) override;

private:
    ChooserLoop m_chooserLoop;
};
