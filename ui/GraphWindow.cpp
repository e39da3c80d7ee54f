#include "ui/GraphWindow.h"

#include "platform/dialog/AppIcon.h"
#include "platform/dialog/DialogFont.h"
#include "plot/PlotFile.h"
#include "plot/PlotHit.h"
#include "plot/PlotLayout.h"
#include "plot/PlotLoader.h"
#include "plot/PlotPainter.h"
#include "plot/PlotText.h"
#include "plot/PlotWords.h"
#include "plot/RangeFigures.h"
#include "plot/StreamLabel.h"
#include "res/MainDialogTemplate.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "ui/BufferForm.h"
#include "ui/OpenFailureText.h"
#include "ui/WindowPlacement.h"
#include "video/OpenVideo.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {

constexpr int kInitialWidth = 1000;
// The buffer form's row above the graph and its strip under the bars take
// some 60 pixels of it.
constexpr int kInitialHeight = 580;
// A wheel notch shows this share of the span; the other way back again.
constexpr double kZoomStep = 0.8;

constexpr PlotKind kKinds[] = {PlotKind::Frames, PlotKind::Seconds, PlotKind::Gops, PlotKind::Streams};
constexpr StreamKind kChoiceOrder[] = {StreamKind::Video, StreamKind::Audio, StreamKind::Subtitle, StreamKind::Data};

// The sliding bitrate's windows on offer, one second first chosen.
constexpr WindowSeconds kWindows[] = {{1, 2}, {1, 1}, {2, 1}, {5, 1}, {10, 1}};
constexpr int kFirstWindow = 1;
constexpr int kWindowDecimals = 3;

// A drag that starts on the time and frame labels under the bars picks.
constexpr double kTimeAxisHeight = kTimeBaseline + kFrameBaseline + kLabelDescent;

// The "比較を解除" menu: a compared file's entry, then all of them.
constexpr int kRemoveComparedId = wxID_HIGHEST + 1;
constexpr int kClearComparedId = kRemoveComparedId + static_cast<int>(CGraphWindow::kMostFiles);

// The picked range: a blue wash that leaves the bars under it readable.
constexpr double kSelectionRed = 0.0, kSelectionGreen = 0.447, kSelectionBlue = 0.698, kSelectionAlpha = 0.18;

} // namespace

CGraphWindow::CGraphWindow(const wxWindow& owner, IModalServices& modal)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString), m_modal(modal)
{
    SetIcons(AppIcons());
    // The dialog's font for the choice and the readout.
    SetFont(DialogFont(kMainDialogTemplate.fontFace, kMainDialogTemplate.fontPointSize));
    auto* panel = new wxPanel(this);
    m_streamChoice = new wxChoice(panel, wxID_ANY);
    m_choice = new wxChoice(panel, wxID_ANY);
    const PlotWords& words = PlotWordsFor(PlotLanguage::Japanese);
    for (const char* name : {words.framesView, words.secondsView, words.gopsView, words.streamsView})
        m_choice->Append(wxString::FromUTF8(name));
    m_choice->SetSelection(0);
    m_windowChoice = new wxChoice(panel, wxID_ANY);
    for (const WindowSeconds& window : kWindows)
        m_windowChoice->Append(wxString::FromUTF8(words.slidingRate.With(
            TrimmedDecimal(static_cast<double>(window.num) / static_cast<double>(window.den), kWindowDecimals))));
    m_windowChoice->SetSelection(kFirstWindow);
    m_addCompared = new wxButton(panel, wxID_ANY, wxString::FromUTF8("比較ファイルを追加…"));
    m_clearCompared = new wxButton(panel, wxID_ANY, wxString::FromUTF8("比較を解除"));
    m_bufferForm = new CBufferForm(panel, [this] { ApplyBufferForm(); });
    m_canvas =
        new wxWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_readout = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_rangeText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_typingStatus = new wxStaticText(panel, wxID_ANY, wxEmptyString);

    // The controls wrap into a second row where the window is narrow.
    auto* controls = new wxWrapSizer(wxHORIZONTAL);
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_streamChoice, m_choice, m_windowChoice, m_addCompared, m_clearCompared})
        controls->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    controls->Add(m_typingStatus, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(controls, 0, wxEXPAND);
    sizer->Add(m_bufferForm, 0, wxEXPAND);
    sizer->Add(m_canvas, 1, wxEXPAND);
    sizer->Add(m_readout, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    sizer->Add(m_rangeText, 0, wxEXPAND | wxALL, 4);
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
    m_streamChoice->Bind(wxEVT_CHOICE, &CGraphWindow::OnStreamChoice, this);
    m_windowChoice->Bind(wxEVT_CHOICE, &CGraphWindow::OnWindowChoice, this);
    m_addCompared->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddComparedFile(); });
    m_clearCompared->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const std::unique_ptr<wxMenu> menu = ComparedMenu();
        m_clearCompared->PopupMenu(menu.get(), 0, m_clearCompared->GetSize().y);
    });
    Bind(wxEVT_MENU, &CGraphWindow::OnComparedMenu, this, kRemoveComparedId, kClearComparedId);
    UpdateCompared();
    Bind(wxEVT_CHAR_HOOK, &CGraphWindow::OnCharHook, this);
    // A file dropped anywhere on the window is compared; a field would
    // otherwise take its path as text.
    const std::function<void(wxWindow&)> acceptDrops = [&](wxWindow& window) {
        window.DragAcceptFiles(true);
        window.Bind(wxEVT_DROP_FILES, &CGraphWindow::OnDropFiles, this);
        for (wxWindow* child : window.GetChildren())
            acceptDrops(*child);
    };
    acceptDrops(*this);
    // The graph has the keyboard first: its keys work as soon as it opens.
    m_canvas->SetFocus();
}

bool CGraphWindow::ShowStream(const IVideoStream& stream, const std::string& name, const std::string& path,
                              const std::vector<VideoStreamInfo>& declared, const StreamPick& shown)
{
    std::unique_ptr<PlotModel> model = LoadPlotModel(stream, name, nullptr, kOneSecondBars, Window());
    if (!model)
        return false;
    m_strPath = path;
    m_declared = declared;
    ReadFileStreams();
    FillStreamChoice(stream.Info(), shown);
    Present(std::move(model), stream, name, shown);
    return true;
}

bool CGraphWindow::ShowFileStream(const std::string& path, const std::vector<VideoStreamInfo>& declared,
                                  const StreamPick& pick)
{
    const OpenedVideo opened = OpenVideo(path.c_str(), pick);
    return opened.stream &&
           ShowStream(*opened.stream, std::filesystem::path(path).filename().string(), path, declared, pick);
}

void CGraphWindow::ReadFileStreams()
{
    m_fileStreams.clear();
    m_stack.reset();
    if (m_strPath.empty())
        return;
    // A file that cannot be read again has no streams to stack: the view
    // says so.
    const OpenedFile file = OpenEveryStream(m_strPath.c_str());
    std::vector<const IVideoStream*> streams;
    for (const std::unique_ptr<IVideoStream>& stream : file.streams) {
        streams.push_back(stream.get());
        m_fileStreams.push_back(stream->Info());
    }
    m_stack = std::make_shared<StreamStack>(streams, file.bytes);
}

void CGraphWindow::Present(std::unique_ptr<PlotModel> model, const IVideoStream& stream, const std::string& name,
                           const StreamPick& shown)
{
    const VideoStreamInfo info = stream.Info();
    m_model = std::move(model);
    m_model->stack = m_stack;
    m_shown = shown;
    TypeInBackground(stream, shown);
    m_strName = name;
    SelectShownStream();
    m_bufferForm->ShowDefaults(info.limits);
    SetBufferLimits(*m_model, m_bufferForm->Limits());
    // The compared files stay; a range of the old stream means nothing in the new.
    UpdateCompared();
    m_selection.reset();
    UpdateRangeText();
    m_asideView.reset();
    SetView(WholeView(*m_model, kKinds[m_choice->GetSelection()]));
}

void CGraphWindow::FillStreamChoice(const VideoStreamInfo& shownInfo, const StreamPick& shown)
{
    // Every stream as read where the file could be read again, else what it
    // declares, else the stream shown alone.
    std::vector<StreamDescription> streams;
    if (!m_fileStreams.empty())
        streams = DescribeStreams(m_fileStreams);
    else if (!m_declared.empty())
        streams = DescribeStreams(m_declared);
    else
        streams = DescribeStreams(std::span(&shownInfo, 1));
    if (m_fileStreams.empty() && m_declared.empty() && shown.by == StreamPick::By::Kind)
        streams.front().number = shown.number;
    const PlotWords& words = PlotWordsFor(PlotLanguage::Japanese);
    m_streamChoice->Clear();
    m_streamPicks.clear();
    for (const StreamKind kind : kChoiceOrder) {
        for (size_t s = 0; s < streams.size(); ++s) {
            if (streams[s].kind != kind)
                continue;
            // Only video and audio streams are offered whether or not they
            // hold anything: a file's other streams are often declared and
            // left empty.
            const bool other = kind == StreamKind::Subtitle || kind == StreamKind::Data;
            if (other && !m_fileStreams.empty() && m_fileStreams[s].frameCount == 0)
                continue;
            m_streamPicks.push_back(StreamPick::OfKind(kind, streams[s].number));
            m_streamChoice->Append(wxString::FromUTF8(StreamLabel(words, streams[s])));
        }
    }
    m_streamChoice->GetParent()->Layout();
}

void CGraphWindow::SelectShownStream()
{
    const auto shown = std::find(m_streamPicks.begin(), m_streamPicks.end(), m_shown);
    m_streamChoice->SetSelection(shown == m_streamPicks.end() ? wxNOT_FOUND
                                                              : static_cast<int>(shown - m_streamPicks.begin()));
}

void CGraphWindow::ChooseStream(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_streamPicks.size() || m_strPath.empty())
        return;
    const StreamPick pick = m_streamPicks[static_cast<size_t>(index)];
    if (pick == m_shown)
        return;
    const OpenedVideo opened = OpenVideo(m_strPath.c_str(), pick);
    if (!opened.stream) {
        SelectShownStream();
        m_modal.ShowMessage(this, OpenFailureText(m_strPath, opened.failure), MessageIcon::Error);
        return;
    }
    std::unique_ptr<PlotModel> model = LoadPlotModel(*opened.stream, m_strName, nullptr, kOneSecondBars, Window());
    if (!model) {
        SelectShownStream();
        m_modal.ShowMessage(this, LoadResString(IDS_READ_FAILED), MessageIcon::Error);
        return;
    }
    Present(std::move(model), *opened.stream, m_strName, pick);
}

void CGraphWindow::OnStreamChoice(wxCommandEvent&)
{
    ChooseStream(m_streamChoice->GetSelection());
}

void CGraphWindow::TypeInBackground(const IVideoStream& stream, const StreamPick& shown)
{
    // The typing of the stream shown before stops first. Only a video
    // stream's frames have types.
    m_typing.reset();
    SetTypingStatus({});
    const VideoStreamInfo info = stream.Info();
    if (m_strPath.empty() || info.typed || info.kind != StreamKind::Video || shown.by != StreamPick::By::Kind)
        return;
    const auto reading = [this](int percent) {
        SetTypingStatus(LoadResString(IDS_TYPES_READING) + std::to_string(percent) + "%");
    };
    reading(0);
    m_typing = std::make_unique<CFrameTypeTyping>(
        *this, m_strPath, shown.number, reading,
        [this](std::optional<std::vector<FrameType>> types) { ShowFrameTypes(std::move(types)); });
}

void CGraphWindow::ShowFrameTypes(std::optional<std::vector<FrameType>> types)
{
    m_typing.reset();
    // A file that could not be read again keeps its graph and says nothing.
    if (!types || !m_model) {
        SetTypingStatus({});
        return;
    }
    const bool anyKnown =
        std::any_of(types->begin(), types->end(), [](FrameType t) { return t != FrameType::Unknown; });
    if (!anyKnown || !m_model->frames.SetTypes(*types)) {
        SetTypingStatus(anyKnown ? std::string() : LoadResString(IDS_TYPES_UNKNOWN));
        return;
    }
    SetTypingStatus(LoadResString(IDS_TYPES_DONE));
    UpdateRangeText();
    // The readout names the frame's type now: say it anew.
    m_readout->SetLabel(wxEmptyString);
    UpdateReadout();
    m_canvas->Refresh();
}

void CGraphWindow::SetTypingStatus(const std::string& text)
{
    m_typingStatus->SetLabel(wxString::FromUTF8(text));
    m_typingStatus->GetParent()->Layout();
}

std::string CGraphWindow::TypingStatus() const
{
    return m_typingStatus->GetLabel().utf8_string();
}

bool CGraphWindow::Destroy()
{
    // The typing stops now, not when the window is deleted at idle time.
    m_typing.reset();
    return wxFrame::Destroy();
}

void CGraphWindow::ShowKind(PlotKind kind)
{
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
        if (kKinds[i] == kind)
            m_choice->SetSelection(i);
    PlotView view = m_view;
    if (m_model && !SameUnits(view.kind, kind)) {
        // Frames and seconds of the file are no measure of each other: each
        // kind of view keeps its own span, and a range of frames goes.
        view = m_asideView.value_or(WholeView(*m_model, kind));
        m_asideView = m_view;
        Select(std::nullopt);
    }
    view.kind = kind;
    view.highlighted.reset();
    SetView(view);
}

void CGraphWindow::SetView(const PlotView& view)
{
    m_view = view;
    // The stream shown, where the file offers others; the streams view is
    // of them all.
    std::string title = m_strName;
    if (m_streamPicks.size() > 1 && view.kind != PlotKind::Streams) {
        StreamDescription shown;
        shown.kind = m_shown.kind;
        shown.number = m_shown.number;
        title += " - " + StreamName(PlotWordsFor(PlotLanguage::Japanese), shown);
    }
    SetTitle(wxString::FromUTF8(title) + " - " + m_choice->GetStringSelection());
    m_canvas->Refresh();
    // The pointer has not moved, but what lies under it may have.
    UpdateReadout();
}

std::string CGraphWindow::Readout() const
{
    return m_readout->GetLabel().utf8_string();
}

PlotArea CGraphWindow::Area() const
{
    const wxSize size = m_canvas->GetClientSize();
    return PlotAreaFor(size.x, m_model ? GraphHeight(*m_model, m_view.kind, size.y) : size.y);
}

bool CGraphWindow::OnTimeAxis(const wxPoint& point) const
{
    const PlotArea area = Area();
    return point.x >= area.left && point.x < area.Right() && point.y >= area.Bottom() &&
           point.y < area.Bottom() + kTimeAxisHeight;
}

double CGraphWindow::FrameAt(int x) const
{
    const PlotArea area = Area();
    return m_view.first + (x - area.left) / area.width * m_view.Frames();
}

double CGraphWindow::XOf(double frame) const
{
    const PlotArea area = Area();
    return area.left + (frame - m_view.first) / m_view.Frames() * area.width;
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
    if (!m_selection || m_view.kind == PlotKind::Streams)
        return;
    const PlotArea area = Area();
    cairo_rectangle(cr, area.left, area.top, area.width, area.height);
    cairo_clip(cr);
    const double left = XOf(m_selection->first);
    cairo_rectangle(cr, left, area.top, XOf(m_selection->second) - left, area.height);
    cairo_set_source_rgba(cr, kSelectionRed, kSelectionGreen, kSelectionBlue, kSelectionAlpha);
    cairo_fill(cr);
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
    m_dragMoved = false;
    // Frames are picked; the streams view's seconds are not.
    const bool picks = m_model && m_view.kind != PlotKind::Streams;
    m_pickOnAxis = picks && !event.ShiftDown() && OnTimeAxis(event.GetPosition());
    if (picks && (event.ShiftDown() || m_pickOnAxis))
        m_selectFrom = FrameAt(event.GetX());
    if (picks && event.ShiftDown())
        SelectBetween(*m_selectFrom, *m_selectFrom);
    m_canvas->SetFocus();
    event.Skip();
}

void CGraphWindow::OnLeftUp(wxMouseEvent& event)
{
    // A click that neither picked nor panned lets the range go; on the time
    // axis too.
    if (m_dragFrom && (!m_selectFrom || m_pickOnAxis) && !m_dragMoved)
        Select(std::nullopt);
    m_dragFrom.reset();
    m_selectFrom.reset();
    event.Skip();
}

void CGraphWindow::OnMotion(wxMouseEvent& event)
{
    m_hover = event.GetPosition();
    if (m_model && m_dragFrom && event.LeftIsDown())
        m_dragMoved = m_dragMoved || event.GetPosition() != *m_dragFrom;
    if (m_model && m_selectFrom && event.LeftIsDown()) {
        SelectBetween(*m_selectFrom, FrameAt(event.GetX()));
        UpdateReadout();
    } else if (m_model && m_dragFrom && event.LeftIsDown()) {
        const PlotArea area = Area();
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

void CGraphWindow::SelectBetween(double from, double to)
{
    const uint32_t count = m_model->frames.Count();
    if (count == 0)
        return;
    // The frames the band touches, at least the one under the pointer.
    const double low = std::clamp(std::min(from, to), 0.0, static_cast<double>(count - 1));
    const double high = std::clamp(std::max(from, to), 0.0, static_cast<double>(count));
    const auto first = static_cast<uint32_t>(std::floor(low));
    const auto end = std::max(first + 1, static_cast<uint32_t>(std::ceil(high)));
    Select(std::pair(first, end));
}

void CGraphWindow::Select(std::optional<std::pair<uint32_t, uint32_t>> selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    UpdateRangeText();
    m_canvas->Refresh();
}

std::string CGraphWindow::RangeText() const
{
    return m_rangeText->GetLabel().utf8_string();
}

void CGraphWindow::UpdateRangeText()
{
    std::string text;
    if (m_model && m_selection)
        text = DescribeRange(*m_model, FiguresOf(*m_model, m_selection->first, m_selection->second));
    m_rangeText->SetLabel(wxString::FromUTF8(text));
}

void CGraphWindow::OnChoice(wxCommandEvent&)
{
    ShowKind(kKinds[m_choice->GetSelection()]);
}

WindowSeconds CGraphWindow::Window() const
{
    return kWindows[m_windowChoice->GetSelection()];
}

void CGraphWindow::OnWindowChoice(wxCommandEvent&)
{
    ChooseWindow(m_windowChoice->GetSelection());
}

void CGraphWindow::ChooseWindow(int index)
{
    m_windowChoice->SetSelection(index);
    if (!m_model)
        return;
    SetBitrateWindow(*m_model, Window());
    for (const auto& compared : m_compared)
        SetBitrateWindow(*compared, Window());
    UpdateRangeText();
    // The hover readout names the window and its bitrate: say it anew.
    m_readout->SetLabel(wxEmptyString);
    UpdateReadout();
    m_canvas->Refresh();
}

void CGraphWindow::AddComparedFile()
{
    if (!m_model || m_compared.size() + 1 >= kMostFiles)
        return;
    const auto path =
        m_modal.ChooseFile(this, {FileChooserRequest::Mode::Open, "avi", LoadResString(IDS_FILTER_VIDEO)});
    if (!path)
        return;
    if (const auto failure = AddComparedPath(*path))
        m_modal.ShowMessage(this, *failure, MessageIcon::Error);
}

void CGraphWindow::AddComparedFiles(const std::vector<std::string>& paths)
{
    std::string failures;
    for (const std::string& path : paths) {
        if (!m_model || m_compared.size() + 1 >= kMostFiles)
            break;
        if (const auto failure = AddComparedPath(path))
            failures += (failures.empty() ? "" : "\n\n") + *failure;
    }
    if (!failures.empty())
        m_modal.ShowMessage(this, failures, MessageIcon::Error);
}

std::optional<std::string> CGraphWindow::AddComparedPath(const std::string& path)
{
    const OpenedVideo opened = OpenVideo(path.c_str());
    if (!opened.stream)
        return OpenFailureText(path, opened.failure);
    std::unique_ptr<PlotModel> model = LoadPlotModel(*opened.stream, std::filesystem::path(path).filename().string(),
                                                     nullptr, kOneSecondBars, Window());
    if (!model)
        return LoadResString(IDS_READ_FAILED);
    m_compared.push_back(std::move(model));
    UpdateCompared();
    return std::nullopt;
}

// The drop is answered first and the files read after: a box shown inside
// the drop would leave the dragging program waiting, holding the keyboard.
void CGraphWindow::OnDropFiles(wxDropFilesEvent& event)
{
    std::vector<std::string> paths;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        paths.push_back(event.GetFiles()[i].utf8_string());
    CallAfter([this, paths] { AddComparedFiles(paths); });
}

void CGraphWindow::RemoveComparedFile(size_t index)
{
    if (index >= m_compared.size())
        return;
    m_compared.erase(m_compared.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateCompared();
}

void CGraphWindow::ClearComparedFiles()
{
    m_compared.clear();
    UpdateCompared();
}

std::unique_ptr<wxMenu> CGraphWindow::ComparedMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    for (size_t i = 0; i < m_compared.size(); ++i) {
        // A file's "&" would mark a mnemonic.
        wxString name = wxString::FromUTF8(m_compared[i]->source.name);
        name.Replace("&", "&&");
        menu->Append(kRemoveComparedId + static_cast<int>(i), name);
    }
    menu->AppendSeparator();
    menu->Append(kClearComparedId, wxString::FromUTF8("すべて解除"));
    return menu;
}

void CGraphWindow::OnComparedMenu(wxCommandEvent& event)
{
    if (event.GetId() == kClearComparedId)
        ClearComparedFiles();
    else
        RemoveComparedFile(static_cast<size_t>(event.GetId() - kRemoveComparedId));
}

void CGraphWindow::ApplyBufferForm()
{
    if (!m_model)
        return;
    SetBufferLimits(*m_model, m_bufferForm->Limits());
    UpdateRangeText();
    // The bars moved up or down with the strip: read out what is under the
    // pointer now.
    UpdateReadout();
    m_canvas->Refresh();
}

void CGraphWindow::UpdateCompared()
{
    if (m_model)
        m_model->compared.assign(m_compared.begin(), m_compared.end());
    m_addCompared->Enable(m_model && m_compared.size() + 1 < kMostFiles);
    m_clearCompared->Enable(!m_compared.empty());
    m_canvas->Refresh();
}

void CGraphWindow::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The view's keys are the graph's: a list or a field keeps its own.
    const bool onGraph = event.GetEventObject() == m_canvas;
    const int lastKind = '0' + static_cast<int>(std::size(kKinds));
    if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
        // Escape lets a range go first, then closes.
        if (m_selection)
            Select(std::nullopt);
        else
            Close();
    } else if (key == 'S' && event.GetModifiers() == wxMOD_CONTROL) {
        SaveView();
    } else if (onGraph && key == WXK_HOME && m_model) {
        SetView(WholeView(*m_model, m_view.kind));
    } else if (onGraph && key >= '1' && key <= lastKind && event.GetModifiers() == wxMOD_NONE) {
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
