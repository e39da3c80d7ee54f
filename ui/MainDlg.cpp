#include "ui/MainDlg.h"

#include "platform/dialog/EscapedException.h"
#include "platform/file/ReportFile.h"
#include "report/ExactNumber.h"
#include "report/FrameReport.h"
#include "report/ReportSettings.h"
#include "res/MainDialogTemplate.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "ui/DialogInt.h"
#include "ui/FrameRateText.h"
#include "ui/OpenFailureText.h"
#include "ui/ReportChoices.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

// What there is nothing to do with while no file is open, in the order they
// are disabled.
constexpr int kNoFileDisabled[] = {IDC_N_FRAMES,   IDC_SIZE_MODE, IDC_SAVE_FRAME_INFO, IDC_EVERY_N_FRAMES,
                                   IDC_EACH_FRAME, IDC_SIZE_UNIT, IDC_SHOW_GRAPH};
// What a shown file enables; the count field and the size-mode list follow
// the radio buttons.
constexpr int kFileEnabled[] = {IDC_SAVE_FRAME_INFO, IDC_EVERY_N_FRAMES, IDC_EACH_FRAME, IDC_SIZE_UNIT, IDC_SHOW_GRAPH};
constexpr int kPropertyFields[] = {IDC_WIDTH, IDC_HEIGHT, IDC_FRAME_COUNT, IDC_FRAME_RATE};

// The stream a file without video is graphed by: its first audio stream, else
// the first of the streams it declares, of which it has some.
StreamPick StreamWithoutVideo(const std::vector<VideoStreamInfo>& streams)
{
    const auto audio = std::find_if(streams.begin(), streams.end(),
                                    [](const VideoStreamInfo& info) { return info.kind == StreamKind::Audio; });
    return StreamPick::OfKind(audio != streams.end() ? StreamKind::Audio : streams.front().kind, 0);
}

// The stream's frames per second, as the statistics give them: for AVI the
// header's dwRate / dwScale, divided in double precision.
double ShownFrameRate(const VideoStreamInfo& info)
{
    const std::optional<Fraction> rate = FrameRateOf(info);
    return rate ? static_cast<double>(rate->num) / static_cast<double>(rate->den) : 0.0;
}

} // namespace

wxBEGIN_EVENT_TABLE(CMainDlg, CDialog) EVT_BUTTON(IDC_OPEN, CMainDlg::OnOpen)
    EVT_BUTTON(IDC_SAVE_FRAME_INFO, CMainDlg::OnSaveFrameInfo) EVT_RADIOBUTTON(IDC_EACH_FRAME, CMainDlg::OnEachFrame)
        EVT_RADIOBUTTON(IDC_EVERY_N_FRAMES, CMainDlg::OnEveryNFrames) EVT_BUTTON(IDC_SHOW_GRAPH, CMainDlg::OnShowGraph)
            wxEND_EVENT_TABLE()

                CMainDlg::CMainDlg(IModalServices& modal, VideoOpener opener)
    : CDialog(kMainDialogTemplate, modal), m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const std::string& path) { return OpenVideo(path.c_str()); };
}

CMainDlg::~CMainDlg()
{
    if (m_pGraph)
        m_pGraph->Destroy();
}

bool CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_EACH_FRAME, true);
    CheckDlgButton(IDC_EVERY_N_FRAMES, false);
    SetCurSelData(IDC_SIZE_MODE, ListItem(SizeMode::Total));
    SetCurSelData(IDC_SIZE_UNIT, ListItem(SizeUnit::Byte));
    ShowNoFile();
    AcceptDroppedFiles(*this);
    return true;
}

// A file dropped from a file manager opens as if chosen with "開く", wherever
// it lands: a field would otherwise take the path as text.
void CMainDlg::AcceptDroppedFiles(wxWindow& window)
{
    window.DragAcceptFiles(true);
    window.Bind(wxEVT_DROP_FILES, &CMainDlg::OnDropFiles, this);
    for (wxWindow* child : window.GetChildren())
        AcceptDroppedFiles(*child);
}

void CMainDlg::ShowNoFile()
{
    for (const int id : kPropertyFields)
        SetDlgItemText(id, "");
    for (const int id : kNoFileDisabled)
        EnableDlgItem(id, false);
    m_strPath.clear();
    m_pStream.reset();
    m_streams.clear();
    // The graph follows the file: no file, no graph.
    if (m_pGraph)
        m_pGraph->Destroy();
}

void CMainDlg::OnOpen(wxCommandEvent&)
{
    if (const auto path =
            Modal().ChooseFile(this, {FileChooserRequest::Mode::Open, "avi", LoadResString(IDS_FILTER_VIDEO)}))
        OpenFile(*path);
}

// The drop is answered first and the file opened after: a box shown inside
// the drop would leave the dragging program waiting, holding the keyboard.
void CMainDlg::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() > 0)
        CallAfter([this, path = event.GetFiles()[0].utf8_string()] { OpenFile(path); });
}

void CMainDlg::OpenFile(const std::string& path)
{
    // The file open before is let go first, as a new open always has.
    m_pStream.reset();
    OpenedVideo opened = m_opener(path);
    if (!opened.stream && opened.failure.error == OpenError::NoVideoStream && !opened.streams.empty()) {
        m_streams = std::move(opened.streams);
        ShowNoVideo(path);
        return;
    }
    if (!opened.stream) {
        // The window shows no file while the box says why.
        ShowNoFile();
        Modal().ShowMessage(this, OpenFailureText(path, opened.failure), MessageIcon::Error);
        return;
    }
    m_pStream = std::move(opened.stream);
    m_streams = std::move(opened.streams);

    const bool fromNoFile = !GetDlgItem(IDC_SAVE_FRAME_INFO)->IsEnabled();
    const VideoStreamInfo info = m_pStream->Info();
    SetDlgItemInt(IDC_WIDTH, info.width);
    SetDlgItemInt(IDC_HEIGHT, info.height);
    SetDlgItemInt(IDC_FRAME_COUNT, static_cast<int>(std::min<uint32_t>(info.frameCount, INT32_MAX)));
    SetDlgItemText(IDC_FRAME_RATE, FrameRateText(ShownFrameRate(info)));
    for (const int id : kFileEnabled)
        EnableDlgItem(id, true);
    m_strPath = path;
    if (m_pGraph)
        ShowGraph();
    // Coming back from no file, the count field and the size-mode list take
    // up the radio buttons' state again; otherwise they keep theirs.
    if (fromNoFile)
        EnableCountControls(IsDlgButtonChecked(IDC_EVERY_N_FRAMES));
}

void CMainDlg::ShowNoVideo(const std::string& path)
{
    for (const int id : kPropertyFields)
        SetDlgItemText(id, "");
    SetDlgItemText(IDC_FRAME_COUNT, LoadResString(IDS_NO_VIDEO_SHOWN));
    for (const int id : kNoFileDisabled)
        EnableDlgItem(id, false);
    EnableDlgItem(IDC_SHOW_GRAPH, true);
    m_strPath = path;
    if (m_pGraph)
        ShowGraph();
}

void CMainDlg::EnableCountControls(bool enable)
{
    EnableDlgItem(IDC_N_FRAMES, enable);
    EnableDlgItem(IDC_SIZE_MODE, enable);
}

void CMainDlg::OnEachFrame(wxCommandEvent&)
{
    EnableCountControls(false);
}

void CMainDlg::OnEveryNFrames(wxCommandEvent&)
{
    EnableCountControls(true);
}

void CMainDlg::OnShowGraph(wxCommandEvent&)
{
    if (!m_pGraph)
        m_pGraph = new CGraphWindow(*this, Modal());
    ShowGraph();
}

void CMainDlg::ShowGraph()
{
    const bool shown = m_pStream
                           ? m_pGraph->ShowStream(*m_pStream, std::filesystem::path(m_strPath).filename().string(),
                                                  m_strPath, m_streams)
                           : m_pGraph->ShowFileStream(m_strPath, m_streams, StreamWithoutVideo(m_streams));
    if (!shown) {
        m_pGraph->Destroy();
        MessageBox(IDS_READ_FAILED, MessageIcon::Error);
        return;
    }
    m_pGraph->Show();
    m_pGraph->Raise();
}

SizeUnit CMainDlg::GetSizeUnit()
{
    return SizeUnitOfItem(GetCurSelData(IDC_SIZE_UNIT));
}

int32_t CMainDlg::GetGroupFrameCount()
{
    const bool everyNFrames = IsDlgButtonChecked(IDC_EVERY_N_FRAMES);
    if (const auto count = GroupFrameCountFor(everyNFrames, ReadDialogInt(GetDlgItemText(IDC_N_FRAMES).c_str())))
        return *count;
    CheckDlgButton(IDC_EACH_FRAME, true);
    CheckDlgButton(IDC_EVERY_N_FRAMES, false);
    return 1;
}

SizeMode CMainDlg::GetSizeMode()
{
    return SizeModeFor(IsDlgButtonChecked(IDC_EVERY_N_FRAMES), SizeModeOfItem(GetCurSelData(IDC_SIZE_MODE)));
}

// A FileError from the header or the final close leaves this handler;
// the application's exception hook reports it and the dialog runs on.
void CMainDlg::OnSaveFrameInfo(wxCommandEvent&)
{
    if (!m_pStream) {
        MessageBox(IDS_NOT_OPENED, MessageIcon::Error);
        return;
    }
    const auto path = Modal().ChooseFile(
        this, {FileChooserRequest::Mode::Save, "txt", LoadResString(IDS_FILTER_REPORT), {}, m_strPath});
    if (!path)
        return;
    ReportFile file;
    if (!file.Open(*path)) {
        MessageBox(IDS_CREATE_FAILED, MessageIcon::Error);
        return;
    }

    // The header and the count, then the settings from the controls, as the
    // window has always read them. The file is closed whenever the report
    // returns, so every box below comes after the close.
    FrameReport report(file, *m_pStream);
    const SizeUnit unit = GetSizeUnit();
    const auto frames = static_cast<uint32_t>(GetGroupFrameCount());
    const ExportOutcome outcome = report.Write({unit, {Grouping::Kind::Frames, frames}, GetSizeMode()});
    switch (outcome.result) {
    case ExportResult::Completed: MessageBox(IDS_EXPORT_DONE, MessageIcon::Information); break;
    case ExportResult::ReadFailed: MessageBox(IDS_READ_FAILED, MessageIcon::Error); break;
    case ExportResult::PassFailed:
        Modal().ShowMessage(this, FileErrorText(*outcome.failure), MessageIcon::Error);
        break;
    }
}
