#pragma once

#include "platform/dialog/Dialog.h"
#include "report/ReportSettings.h"
#include "ui/GraphWindow.h"
#include "video/OpenVideo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/weakref.h>

// How the dialog opens the file the user picks: OpenVideo, or what a test
// puts in its place.
using VideoOpener = std::function<OpenedVideo(const std::string& path)>;

// The program's one window: opens a video file, shows its first video
// stream's picture size, frame count and frame rate, and exports the frame
// report with the options chosen in its controls. A file without video says
// so in its fields and exports nothing, but its graph shows its first audio
// stream. Everything the user sees lives in the controls; the dialog keeps
// only the stream and what the file declares.
class CMainDlg : public CDialog {
public:
    explicit CMainDlg(IModalServices& modal, VideoOpener opener = {});
    // The graph window goes with the dialog.
    ~CMainDlg() override;

    // Opens and shows `path`, or says why it cannot and shows no file: what
    // "開く" does with the chosen file.
    void OpenFile(const std::string& path);

    // The report settings, read from the option controls when an export asks.
    SizeUnit GetSizeUnit();
    // Falls back to one frame per line, checking "１フレームずつ", when the
    // count is unusable; enable states stay as they are.
    int32_t GetGroupFrameCount();
    SizeMode GetSizeMode();

    // The graph window, while it is open.
    CGraphWindow* GetGraphWindow() const { return m_pGraph.get(); }

protected:
    bool OnInitDialog() override;

private:
    void OnOpen(wxCommandEvent& event);
    // Files dropped on `window` or any window in it open as if chosen.
    void AcceptDroppedFiles(wxWindow& window);
    void OnDropFiles(wxDropFilesEvent& event);
    // Empty property fields, the option controls and the export disabled;
    // check marks and list selections stay as the user left them.
    void ShowNoFile();
    // A file that holds no video: the fields say so, the export and its
    // options are disabled, the graph button is not.
    void ShowNoVideo(const std::string& path);
    // The count field and the size-mode list, as the radio buttons want them.
    void EnableCountControls(bool enable);
    void OnSaveFrameInfo(wxCommandEvent& event);
    void OnEachFrame(wxCommandEvent& event);
    void OnEveryNFrames(wxCommandEvent& event);
    void OnShowGraph(wxCommandEvent& event);
    // Draws the open file in the graph window; says so when a frame cannot be read.
    void ShowGraph();

    VideoOpener m_opener;
    std::unique_ptr<IVideoStream> m_pStream; // the open file's first video stream, or none
    std::string m_strPath; // the open file as opened; a report never replaces it
    std::vector<VideoStreamInfo> m_streams; // what the open file declares of its streams
    wxWeakRef<CGraphWindow> m_pGraph; // empty once the user closes it

    wxDECLARE_EVENT_TABLE();
};
