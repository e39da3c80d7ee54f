#include "ui/GraphWindow.h"

#include "platform/dialog/AppIcon.h"
#include "platform/dialog/DialogFont.h"
#include "plot/PlotFile.h"
#include "plot/PlotHit.h"
#include "plot/PlotLayout.h"
#include "plot/PlotLoader.h"
#include "plot/PlotPainter.h"
#include "plot/PlotWords.h"
#include "res/MainDialogTemplate.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "ui/WindowPlacement.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>

namespace {

constexpr int kInitialWidth = 1000;
constexpr int kInitialHeight = 520;
// A wheel notch shows this share of the span; the other way back again.
constexpr double kZoomStep = 0.8;

constexpr PlotKind kKinds[] = {PlotKind::Frames, PlotKind::Seconds, PlotKind::Gops};

} // namespace

CGraphWindow::CGraphWindow(const wxWindow& owner, IModalServices& modal)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString), m_modal(modal)
{
    SetIcons(AppIcons());
    // The dialog's font for the choice and the readout.
    SetFont(DialogFont(kMainDialogTemplate.fontFace, kMainDialogTemplate.fontPointSize));
    auto* panel = new wxPanel(this);
    m_choice = new wxChoice(panel, wxID_ANY);
    const PlotWords& words = PlotWordsFor(PlotLanguage::Japanese);
    for (const char* name : {words.framesView, words.secondsView, words.gopsView})
        m_choice->Append(wxString::FromUTF8(name));
    m_choice->SetSelection(0);
    m_canvas =
        new wxWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_readout = new wxStaticText(panel, wxID_ANY, wxEmptyString);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_choice, 0, wxALL, 4);
    sizer->Add(m_canvas, 1, wxEXPAND);
    sizer->Add(m_readout, 0, wxEXPAND | wxALL, 4);
    panel->SetSizer(sizer);
    // The graph's layout holds from its smallest size up.
    m_canvas->SetMinSize(wxSize(kPlotMinWidth, kPlotMinHeight));
    SetMinClientSize(sizer->GetMinSize());
    // Beside the dialog, made smaller where the screen leaves less room, but
    // never below the size the graph's layout holds at; only then over it.
    const wxDisplay display(&owner);
    SetSize(PlaceBeside(owner.GetRect(), {kInitialWidth, kInitialHeight}, GetMinSize(), display.GetClientArea()));

    m_canvas->Bind(wxEVT_PAINT, &CGraphWindow::OnPaint, this);
    m_canvas->Bind(wxEVT_MOUSEWHEEL, &CGraphWindow::OnWheel, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, &CGraphWindow::OnLeftDown, this);
    m_canvas->Bind(wxEVT_LEFT_UP, &CGraphWindow::OnLeftUp, this);
    m_canvas->Bind(wxEVT_MOTION, &CGraphWindow::OnMotion, this);
    m_canvas->Bind(wxEVT_LEAVE_WINDOW, &CGraphWindow::OnLeave, this);
    m_canvas->Bind(wxEVT_LEFT_DCLICK, &CGraphWindow::OnDoubleClick, this);
    m_choice->Bind(wxEVT_CHOICE, &CGraphWindow::OnChoice, this);
    Bind(wxEVT_CHAR_HOOK, &CGraphWindow::OnCharHook, this);
}

bool CGraphWindow::ShowStream(const IVideoStream& stream, const std::string& name)
{
    std::unique_ptr<PlotModel> model = LoadPlotModel(stream, name);
    if (!model)
        return false;
    m_model = std::move(model);
    m_strName = name;
    SetView(WholeView(*m_model, kKinds[m_choice->GetSelection()]));
    return true;
}

void CGraphWindow::ShowKind(PlotKind kind)
{
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
        if (kKinds[i] == kind)
            m_choice->SetSelection(i);
    PlotView view = m_view;
    view.kind = kind;
    SetView(view);
}

void CGraphWindow::SetView(const PlotView& view)
{
    m_view = view;
    SetTitle(wxString::FromUTF8(m_strName) + " - " + m_choice->GetStringSelection());
    m_canvas->Refresh();
    // The pointer has not moved, but what lies under it may have.
    UpdateReadout();
}

std::string CGraphWindow::Readout() const
{
    return m_readout->GetLabel().utf8_string();
}

double CGraphWindow::FrameAt(int x) const
{
    const PlotArea area = PlotAreaFor(m_canvas->GetClientSize().x, m_canvas->GetClientSize().y);
    return m_view.first + (x - area.left) / area.width * m_view.Frames();
}

void CGraphWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(m_canvas);
    if (!m_model)
        return;
    // The same painter as the image files, straight onto the window's Cairo
    // context.
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsRenderer::GetCairoRenderer()->CreateContext(dc));
    if (!context)
        return;
    auto* cr = static_cast<cairo_t*>(context->GetNativeContext());
    const wxSize size = m_canvas->GetClientSize();
    PaintPlot(cr, *m_model, m_view, size.x, size.y);
}

void CGraphWindow::OnWheel(wxMouseEvent& event)
{
    if (!m_model || event.GetWheelRotation() == 0)
        return;
    const double factor = event.GetWheelRotation() > 0 ? kZoomStep : 1 / kZoomStep;
    m_hover = event.GetPosition();
    SetView(Zoomed(m_view, *m_model, FrameAt(event.GetX()), factor));
}

void CGraphWindow::OnLeftDown(wxMouseEvent& event)
{
    m_dragFrom = event.GetPosition();
    m_dragView = m_view;
    m_canvas->SetFocus();
    event.Skip();
}

void CGraphWindow::OnLeftUp(wxMouseEvent& event)
{
    m_dragFrom.reset();
    event.Skip();
}

void CGraphWindow::OnMotion(wxMouseEvent& event)
{
    m_hover = event.GetPosition();
    if (m_model && m_dragFrom && event.LeftIsDown()) {
        const PlotArea area = PlotAreaFor(m_canvas->GetClientSize().x, m_canvas->GetClientSize().y);
        const double frames = (m_dragFrom->x - event.GetX()) / area.width * m_dragView.Frames();
        SetView(Panned(m_dragView, *m_model, frames));
    } else {
        UpdateReadout();
    }
}

void CGraphWindow::OnLeave(wxMouseEvent&)
{
    m_hover.reset();
    UpdateReadout();
}

void CGraphWindow::OnDoubleClick(wxMouseEvent&)
{
    if (m_model)
        SetView(WholeView(*m_model, m_view.kind));
}

void CGraphWindow::UpdateReadout()
{
    std::optional<PlotHit> hit;
    if (m_model && m_hover) {
        const wxSize size = m_canvas->GetClientSize();
        hit = ::HitTest(*m_model, m_view, size.x, size.y, m_hover->x, m_hover->y);
    }
    const wxString text = hit ? wxString::FromUTF8(DescribeHit(*m_model, *hit)) : wxString();
    if (text != m_readout->GetLabel()) {
        m_readout->SetLabel(text);
        if (text.empty())
            m_canvas->UnsetToolTip();
        else
            m_canvas->SetToolTip(text);
    }
    const std::optional<uint32_t> highlighted = hit ? std::optional(hit->index) : std::nullopt;
    if (highlighted != m_view.highlighted) {
        m_view.highlighted = highlighted;
        m_canvas->Refresh();
    }
}

void CGraphWindow::OnChoice(wxCommandEvent&)
{
    ShowKind(kKinds[m_choice->GetSelection()]);
}

void CGraphWindow::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
        Close();
    } else if (key == 'S' && event.GetModifiers() == wxMOD_CONTROL) {
        SaveView();
    } else if (key == WXK_HOME && m_model) {
        SetView(WholeView(*m_model, m_view.kind));
    } else if (key >= '1' && key <= '3' && event.GetModifiers() == wxMOD_NONE) {
        ShowKind(kKinds[key - '1']);
    } else {
        event.Skip();
    }
}

void CGraphWindow::SaveView()
{
    if (!m_model)
        return;
    const std::string suggested = std::filesystem::path(m_model->source.name).stem().string() + ".png";
    const auto path =
        m_modal.ChooseFile(this, {FileChooserRequest::Mode::Save, "png", LoadResString(IDS_FILTER_IMAGE), suggested});
    if (!path)
        return;
    // The extension says the format; one we cannot write is refused rather
    // than given bytes of another format.
    const auto format = PlotFileFormatFor(*path);
    if (!format) {
        m_modal.ShowMessage(this, LoadResString(IDS_IMAGE_EXTENSION_UNKNOWN), MessageIcon::Error);
        return;
    }
    const wxSize size = m_canvas->GetClientSize();
    const bool written = WritePlotFile(*m_model, m_view, size.x, size.y, *format, *path) == 0;
    if (!written)
        m_modal.ShowMessage(this, LoadResString(IDS_CREATE_FAILED), MessageIcon::Error);
}
