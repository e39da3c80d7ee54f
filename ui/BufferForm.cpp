/*
 * Builds the graph window's buffer row and keeps its parts consistent. Every edit of a field and
 * every click of the check box runs Update. Update enables the fields only while the box is
 * checked, shows ReadBufferEntries' fault, and then calls the owner's callback. ShowDefaults
 * refills the fields from a stream's declared limits and unchecks the box. Limits parses the
 * entries only while the box is checked.
 */
#include "ui/BufferForm.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kFieldWidth = 72;
constexpr int kGap = 4;
const wxColour kFaultColour(0xB0, 0x20, 0x20);

const char* SourceWords(BufferDefaultSource source)
{
    switch (source) {
    case BufferDefaultSource::Hrd: return "ストリームのHRD値";
    case BufferDefaultSource::MaxBitRate: return "btrtの最大ビットレート";
    case BufferDefaultSource::None: break;
    }
    // Reached only for None, which ShowDefaults returns before using.
    return "";
}

} // namespace

CBufferForm::CBufferForm(wxWindow* parent, std::function<void()> changed)
    : wxPanel(parent, wxID_ANY), m_changed(std::move(changed))
{
    m_switch = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8("バッファモデル"));
    const auto field = [this](const char* text) {
        return new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxSize(kFieldWidth, -1));
    };
    m_rate = field("");
    m_buffer = field("");
    // Starts at "100", the same text BufferDefaultsOf gives for the initial fullness.
    m_initial = field("100");
    m_fault = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_fault->SetForegroundColour(kFaultColour);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_switch, 0, wxALL | wxALIGN_CENTER_VERTICAL, kGap);
    const std::pair<const char*, wxTextCtrl*> labelled[] = {
        {"レート (kbit/s)", m_rate}, {"バッファ (kbit)", m_buffer}, {"初期 (%)", m_initial}};
    for (const auto& [label, control] : labelled) {
        sizer->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label)), 0,
                   wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kGap * 2);
        sizer->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, kGap);
        control->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Update(); });
    }
    sizer->Add(m_fault, 1, wxALL | wxALIGN_CENTER_VERTICAL, kGap);
    SetSizer(sizer);
    m_switch->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Update(); });
    // The box starts unchecked, so the fields start disabled, and the owner's callback runs once
    // before the constructor returns.
    Update();
}

wxTextCtrl* CBufferForm::Field(BufferField field) const
{
    switch (field) {
    case BufferField::Rate: return m_rate;
    case BufferField::Buffer: return m_buffer;
    // Initial, and any value outside the enum, falls through to m_initial.
    case BufferField::Initial: break;
    }
    return m_initial;
}

void CBufferForm::ShowDefaults(const DeclaredLimits& limits)
{
    const BufferDefaults defaults = BufferDefaultsOf(limits);
    // A stream that declares nothing leaves the switch and all three fields untouched.
    if (defaults.source == BufferDefaultSource::None)
        return;
    // SetValue sends no checkbox event, so Update runs only once, at the end.
    m_switch->SetValue(false);
    // ChangeValue: one update for the three, below.
    m_rate->ChangeValue(wxString::FromUTF8(defaults.entries.rate));
    // With only a maximum bit rate, the buffer entry is empty and the field is cleared; turning
    // the form on then reports the buffer as wrong.
    m_buffer->ChangeValue(wxString::FromUTF8(defaults.entries.buffer));
    m_initial->ChangeValue(wxString::FromUTF8(defaults.entries.initial));
    const wxString source = wxString::FromUTF8(SourceWords(defaults.source));
    m_rate->SetToolTip(source);
    // Only the HRD supplies a buffer, so only then does the buffer field name where its value came
    // from.
    if (defaults.source == BufferDefaultSource::Hrd)
        m_buffer->SetToolTip(source);
    else
        m_buffer->UnsetToolTip();
    Update();
}

BufferEntries CBufferForm::Entries() const
{
    return {m_rate->GetValue().utf8_string(), m_buffer->GetValue().utf8_string(), m_initial->GetValue().utf8_string()};
}

std::optional<BufferLimits> CBufferForm::Limits() const
{
    return m_switch->GetValue() ? ReadBufferEntries(Entries()).limits : std::nullopt;
}

std::string CBufferForm::Fault() const
{
    return m_fault->GetLabel().utf8_string();
}

void CBufferForm::Update()
{
    const bool on = m_switch->GetValue();
    for (wxTextCtrl* control : {m_rate, m_buffer, m_initial})
        control->Enable(on);
    // While off, the fault line stays empty even when the entries are wrong.
    const wxString fault = on ? wxString::FromUTF8(ReadBufferEntries(Entries()).fault) : wxString();
    m_fault->SetLabel(fault);
    if (fault.empty())
        m_fault->UnsetToolTip();
    else
        m_fault->SetToolTip(fault);
    if (m_changed)
        m_changed();
}
