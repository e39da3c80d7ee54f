#include "platform/dialog/DesktopModalServices.h"

#include "platform/dialog/ChooserRules.h"
#include "res/Resource.h"
#include "res/StringTable.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <filesystem>

namespace {

// The titles the choosers carry on a Japanese desktop when none is given.
constexpr const char* kOpenTitle = "開く";
constexpr const char* kSaveTitle = "名前を付けて保存";
constexpr const char* kOverwriteQuestion = "%s は既に存在します。\n上書きしますか?";

std::string WorkingFolder()
{
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// GTK's own message boxes draw no icon, so success and failure would look
// alike: our boxes are wxWidgets' generic ones, which draw the icon theme's.

// The desktop's chooser and our overwrite question, owned by `owner`.
class DesktopPrompts : public IChooserPrompts {
public:
    explicit DesktopPrompts(wxWindow* owner) : m_owner(owner) {}

    std::optional<std::string> ShowChooser(const FileChooserRequest& request, const std::string& folder,
                                           const std::string& name) override
    {
        const bool save = request.mode == FileChooserRequest::Mode::Save;
        // No overwrite prompt of the toolkit's own: the loop asks its one
        // question whether or not the extension was typed.
        wxFileDialog chooser(m_owner, wxString::FromUTF8(save ? kSaveTitle : kOpenTitle), wxString::FromUTF8(folder),
                             wxString(), wxString::FromUTF8(ToChooserWildcard(request.filter)),
                             save ? wxFD_SAVE : wxFD_OPEN);
        // Given after construction, the name stays as typed: the toolkit
        // would otherwise append the filter's pattern as an extension.
        if (save && !name.empty())
            chooser.SetFilename(wxString::FromUTF8(name));
        if (chooser.ShowModal() != wxID_OK)
            return std::nullopt;
        return chooser.GetPath().utf8_string();
    }

    bool ConfirmOverwrite(const std::string& path) override
    {
        const wxString name = wxString::FromUTF8(std::filesystem::path(path).filename().string());
        wxGenericMessageDialog question(m_owner, wxString::Format(wxString::FromUTF8(kOverwriteQuestion), name),
                                        wxString::FromUTF8(kSaveTitle), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        question.SetYesNoLabels(wxString::FromUTF8("はい(&Y)"), wxString::FromUTF8("いいえ(&N)"));
        return question.ShowModal() == wxID_YES;
    }

    void RefuseKeptFile(const std::string& path) override
    {
        const wxString name = wxString::FromUTF8(std::filesystem::path(path).filename().string());
        wxGenericMessageDialog box(m_owner,
                                   wxString::Format(wxString::FromUTF8(LoadResString(IDS_SAVE_OVER_OPEN_VIDEO)), name),
                                   wxString::FromUTF8(kSaveTitle), wxOK | wxICON_ERROR);
        box.ShowModal();
    }

private:
    wxWindow* m_owner;
};

} // namespace

DesktopModalServices::DesktopModalServices() : m_chooserLoop(WorkingFolder())
{
}

std::optional<std::string> DesktopModalServices::ChooseFile(wxWindow* owner, const FileChooserRequest& request)
{
    DesktopPrompts prompts(owner);
    return m_chooserLoop.Run(prompts, request);
}

void DesktopModalServices::ShowMessage(wxWindow* owner, const std::string& text, MessageIcon icon)
{
    const long iconStyle = icon == MessageIcon::Error     ? wxICON_ERROR
                           : icon == MessageIcon::Warning ? wxICON_WARNING
                                                          : wxICON_INFORMATION;
    wxGenericMessageDialog box(owner, wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | iconStyle);
    box.ShowModal();
}
