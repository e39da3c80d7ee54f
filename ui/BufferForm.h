#pragma once

#include "base/DeclaredLimits.h"
#include "report/BufferModel.h"
#include "ui/BufferEntries.h"

#include <functional>
#include <optional>
#include <string>

#include <wx/panel.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

enum class BufferField { Rate, Buffer, Initial };

// A row of the graph window: a check box that turns the buffer model on, its
// rate, buffer and initial fullness, and a line that says what is wrong with
// them. Every change is told to `changed`; the form never shows a box.
class CBufferForm : public wxPanel {
public:
    CBufferForm(wxWindow* parent, std::function<void()> changed);

    // The stream's declared limits as the entries, the form turned off; a
    // stream that declares none leaves the entries as they are.
    void ShowDefaults(const DeclaredLimits& limits);
    // The buffer to draw: none while off or while an entry is wrong.
    std::optional<BufferLimits> Limits() const;
    std::string Fault() const;

    wxCheckBox* Switch() const { return m_switch; }
    wxTextCtrl* Field(BufferField field) const;

private:
    BufferEntries Entries() const;
    // The fields follow the switch, the fault line the entries.
    void Update();

    std::function<void()> m_changed;
    wxCheckBox* m_switch = nullptr;
    wxTextCtrl* m_rate = nullptr;
    wxTextCtrl* m_buffer = nullptr;
    wxTextCtrl* m_initial = nullptr;
    wxStaticText* m_fault = nullptr;
};
