#pragma once

#include "platform/dialog/ModalServices.h"
#include "res/DialogTemplate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/dialog.h>

class wxGUIEventLoop;

// A dialog built from a template: controls by their numeric identifiers, laid
// out in dialog units of the template's font, tab order as in the template.
// "IDOK" (1) and Enter end the run with 1; Escape and the close box with
// IDCANCEL (2). F1 without modifiers sends kIdHelp with the help context.
class CDialog : public wxDialog {
public:
    CDialog(const DialogTemplate& dialogTemplate, IModalServices& modal);

    // Makes the window, still hidden, and runs OnInitDialog. False when the
    // window cannot be made.
    bool Create(wxWindow* parent = nullptr);
    // Creates the window when needed, centres it and runs it until it ends;
    // the result is the identifier it ended with, or -1 when it could not be
    // made. The run is not the toolkit's modal one: a window manager keeps a
    // modal window above the program's others and gives it their focus, and
    // windows opened beside this one must stay usable. The choosers and boxes
    // it opens are modal to it as usual.
    int DoModal();
    bool IsModal() const override;
    void EndModal(int result) override;

    wxWindow* GetDlgItem(int id) const;
    void EnableDlgItem(int id, bool enable);
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    void SetDlgItemText(int id, std::string_view utf8);
    std::string GetDlgItemText(int id) const;
    // Signed decimal text.
    void SetDlgItemInt(int id, int value);
    // The selected index of a list, or -1 when none is selected.
    int GetCurSel(int id) const;
    void SetCurSel(int id, int index);
    // The item data of a list's selected entry, or none when none is selected.
    std::optional<int> GetCurSelData(int id) const;
    // Selects the first entry carrying `data`; false, selection unchanged, when none does.
    bool SetCurSelData(int id, int data);

    // A box with the string-table text, the icon and OK only.
    void MessageBox(unsigned stringId, MessageIcon icon);
    IModalServices& Modal() const { return m_modal; }
    int GetHelpContext() const;

protected:
    // Runs once the controls exist and the lists are filled, before the window
    // is shown. True gives the focus to the first tab-stop control.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

private:
    void CreateControls();
    void PlaceControls();
    std::optional<size_t> LabelledControl(size_t label) const;
    void AddListData();
    void FocusFirstTabStop();
    void EndDialog(int result);
    void OnCharHook(wxKeyEvent& event);
    void OnRadioMouse(wxMouseEvent& event);

    const DialogTemplate& m_template;
    IModalServices& m_modal;
    std::vector<wxWindow*> m_controls; // in template order
    bool m_bCreated = false;
    bool m_bRadioWasChecked = false;
    wxGUIEventLoop* m_pRunLoop = nullptr; // while DoModal runs
};
