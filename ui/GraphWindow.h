#pragma once

#include "platform/dialog/ModalServices.h"
#include "plot/PlotGeometry.h"
#include "plot/PlotModel.h"
#include "plot/PlotView.h"
#include "report/BitrateWindow.h"
#include "ui/FrameTypeTyping.h"
#include "video/VideoStream.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/frame.h>

class CBufferForm;
class wxButton;
class wxChoice;
class wxMenu;
class wxStaticText;

// The bitrate graph of the open file, titled with the file's name, the
// stream's where the file has others, and the view's, in an ordinary window of its own that opens beside the dialog:
// wheel zoom around the pointer, drag to pan, Home or a double click for the whole stream, a readout of what the
// pointer is on (under the graph and as a tip by the pointer, the bar outlined), keys 1 to 4 and a choice for the
// views, Ctrl+S to save the view, Escape to close; the view keys act while the graph has the keyboard. A choice shows
// another of the file's streams: its video streams, then its audio streams, then those of its other streams that carry
// packets. The streams view stacks every stream's bytes second by second with
// the container's own. Shift and drag, or a drag along the time axis, picks a
// range of frames, whose figures show under the readout; a plain click or
// Escape lets it go. A choice sets the sliding bitrate's window; other files'
// bitrate lines can be drawn over the graph, chosen or dropped on it, and
// taken off one by one or all. A form draws a buffer model's fullness under
// the bars. A video stream's frames are typed in the background, and the bars
// then coloured by type.
class CGraphWindow : public wxFrame {
public:
    // Placed beside `owner`, which does not own it: a window owned by another
    // is kept above it and cannot go behind it.
    CGraphWindow(const wxWindow& owner, IModalServices& modal);

    // Draws the stream's graph, whole, in the view last chosen, as a file
    // shown anew. False when a frame cannot be read; the window then keeps
    // what it showed.
    // path: the file the stream was read from; where a video stream's frames
    // are not typed, the file's are then typed in the background and the graph
    // coloured by type when they are. Every stream of the file is read from
    // it for the stream choice and the streams view.
    // declared: what the file declares of its streams (OpenedVideo::streams),
    // for the choice where the file's streams cannot be read; shown: which of
    // them the stream is.
    bool ShowStream(const IVideoStream& stream, const std::string& name, const std::string& path = {},
                    const std::vector<VideoStreamInfo>& declared = {}, const StreamPick& shown = {});
    // Opens the stream `pick` of the file at `path` and shows it as
    // ShowStream does; false when it cannot be opened or a frame read.
    bool ShowFileStream(const std::string& path, const std::vector<VideoStreamInfo>& declared, const StreamPick& pick);
    // The choice of the file's streams, and the stream each entry shows.
    wxChoice* StreamChoice() const { return m_streamChoice; }
    const std::vector<StreamPick>& StreamPicks() const { return m_streamPicks; }
    // Shows the stream of the choice's entry, as choosing it does; one that
    // cannot be read is said in a box, and the choice goes back.
    void ChooseStream(int index);
    // How far that typing is, or what came of it; empty when none runs.
    std::string TypingStatus() const;
    bool Destroy() override;

    void ShowKind(PlotKind kind);
    const PlotView& View() const { return m_view; }
    const PlotModel* Model() const { return m_model.get(); }
    // What the pointer is on, as the line under the graph and the tip say it.
    std::string Readout() const;
    // The drawing area, where the mouse works.
    wxWindow* Canvas() const { return m_canvas; }
    // Asks for a file name and writes the view there as PNG or SVG.
    void SaveView();
    // The picked frames [first, end), if any, and the line that says their figures.
    std::optional<std::pair<uint32_t, uint32_t>> Selection() const { return m_selection; }
    std::string RangeText() const;
    // The sliding bitrate's window, as one of the choice's lengths.
    void ChooseWindow(int index);
    // Asks for a file and draws its bitrate line over the graph.
    void AddComparedFile();
    // Draws these files' lines in order while there is room; one box says
    // why those that could not be read were left out.
    void AddComparedFiles(const std::vector<std::string>& paths);
    void RemoveComparedFile(size_t index);
    void ClearComparedFiles();
    // What the "比較を解除" button offers: each compared file, then all.
    std::unique_ptr<wxMenu> ComparedMenu() const;
    wxButton* ClearComparedButton() const { return m_clearCompared; }
    CBufferForm& BufferForm() const { return *m_bufferForm; }
    // The files the graph can draw at once, its own included: one a colour.
    static constexpr size_t kMostFiles = 8;

private:
    void OnPaint(wxPaintEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnStreamChoice(wxCommandEvent& event);
    void OnWindowChoice(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnComparedMenu(wxCommandEvent& event);

    // The model of a stream of the file shown, whole, in the view last
    // chosen; `stream` is what it was loaded from.
    void Present(std::unique_ptr<PlotModel> model, const IVideoStream& stream, const std::string& name,
                 const StreamPick& shown);
    // Every stream of the file, read once a file is shown.
    void ReadFileStreams();
    // The choice's entries for the file's streams; `shownInfo` is the
    // stream `shown`, the only entry where nothing else is known.
    void FillStreamChoice(const VideoStreamInfo& shownInfo, const StreamPick& shown);
    // The entry of the stream shown, chosen.
    void SelectShownStream();
    void SetView(const PlotView& view);
    // The bars' rectangle on the canvas, above the buffer's strip when drawn.
    PlotArea Area() const;
    // Whether a canvas point is on the time and frame labels under the bars.
    bool OnTimeAxis(const wxPoint& point) const;
    // The file's line over the graph, or why it cannot be drawn.
    std::optional<std::string> AddComparedPath(const std::string& path);
    // The form's buffer, or none, drawn under the bars.
    void ApplyBufferForm();
    // Reads out and outlines what stands at the pointer's last place on the
    // canvas, or nothing when it is not there.
    void UpdateReadout();
    // The frame position under an x of the canvas.
    double FrameAt(int x) const;
    // The canvas x where a frame position stands.
    double XOf(double frame) const;
    // Picks the frames between two frame positions, or none.
    void Select(std::optional<std::pair<uint32_t, uint32_t>> selection);
    void SelectBetween(double from, double to);
    void UpdateRangeText();
    // The compared files go with the model, and the buttons follow their number.
    void UpdateCompared();
    WindowSeconds Window() const;
    void TypeInBackground(const IVideoStream& stream, const StreamPick& shown);
    void ShowFrameTypes(std::optional<std::vector<FrameType>> types);
    void SetTypingStatus(const std::string& text);

    IModalServices& m_modal;
    wxChoice* m_streamChoice = nullptr;
    wxChoice* m_choice = nullptr;
    wxWindow* m_canvas = nullptr;
    wxStaticText* m_readout = nullptr;
    wxStaticText* m_rangeText = nullptr;
    wxStaticText* m_typingStatus = nullptr;
    wxChoice* m_windowChoice = nullptr;
    wxButton* m_addCompared = nullptr;
    wxButton* m_clearCompared = nullptr;
    CBufferForm* m_bufferForm = nullptr;
    std::unique_ptr<PlotModel> m_model;
    std::string m_strName; // the file's, for the title beside the view's
    std::string m_strPath; // the file shown; empty for a stream of no file
    std::vector<VideoStreamInfo> m_declared; // what the file declares of its streams
    std::vector<VideoStreamInfo> m_fileStreams; // every stream of the file as read, with its frames counted
    std::shared_ptr<const StreamStack> m_stack; // the file's streams by second; none without a file
    std::vector<StreamPick> m_streamPicks; // the stream each entry of the stream choice shows
    StreamPick m_shown; // which of the file's streams the model is of
    PlotView m_view;
    // The last view of the other units (the stream's frames or the file's
    // seconds), taken up again when a view of them is chosen.
    std::optional<PlotView> m_asideView;
    std::optional<wxPoint> m_hover; // the pointer on the canvas
    std::optional<wxPoint> m_dragFrom;
    PlotView m_dragView;
    bool m_dragMoved = false;
    std::optional<double> m_selectFrom; // the frame position a pick started at
    bool m_pickOnAxis = false; // begun on the time axis: picks once it moves
    std::optional<std::pair<uint32_t, uint32_t>> m_selection;
    std::vector<std::shared_ptr<PlotModel>> m_compared;
    std::unique_ptr<CFrameTypeTyping> m_typing; // of the file shown, while it runs
};
