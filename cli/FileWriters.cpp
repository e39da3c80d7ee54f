#include "cli/FileWriters.h"

#include "platform/file/ReportText.h"
#include "report/BitrateWindow.h"
#include "report/BufferModel.h"
#include "report/CsvFormat.h"
#include "report/JsonFormat.h"
#include "report/MergedStreams.h"
#include "report/NameValueFormat.h"
#include "report/ReportRows.h"
#include "report/StreamStatistics.h"
#include "report/TsvFormat.h"

#include <cstdint>
#include <optional>

namespace {

// Passes each frame on and remembers where the walk got to, so that a walk
// that stops can name the frame it could not read.
class FrameCounter final : public IFrameObserver {
public:
    explicit FrameCounter(IFrameObserver* next) : m_next(next) {}

    void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) override
    {
        m_following = frame + 1;
        if (m_next)
            m_next->OnFrame(frame, start, data);
    }

    uint32_t Following() const { return m_following; }

private:
    IFrameObserver* m_next;
    uint32_t m_following = 0;
};

FileOutcome Walk(const IVideoStream& video, const VideoStreamInfo& info, const Grouping& grouping, IRowSink& sink,
                 IFrameObserver* observer = nullptr)
{
    FrameCounter counter(observer);
    if (WalkRows(video, info, grouping, sink, &counter) == WalkResult::ReadFailed)
        return {FileResult::ReadFailed, counter.Following()};
    return {};
}

// The report: each file's rows in the grouping asked, framed by the format.
class RowsWriter : public FileWriter {
public:
    explicit RowsWriter(const CommandLine& line)
        : m_grouping(line.grouping.value_or(Grouping{})), m_vbv(BufferColumn(line) ? line.vbv : std::nullopt)
    {
    }

    // --vbv gives rows of single frames a buffer column in csv and json.
    static bool BufferColumn(const CommandLine& line)
    {
        return line.vbv && !line.grouping && line.format != OutputFormat::Tsv;
    }

    static TypeColumns TypeColumnsOf(const CommandLine& line)
    {
        if (!line.frameTypes)
            return TypeColumns::None;
        return line.grouping ? TypeColumns::Counts : TypeColumns::FrameType;
    }

    FileOutcome File(const std::string& path, const IVideoStream& video, const std::vector<VideoStreamInfo>&) final
    {
        const VideoStreamInfo info = video.Info();
        if (m_grouping.kind == Grouping::Kind::Seconds && !info.timeBase.HasRate())
            return {FileResult::NoFrameRate};
        if (m_grouping.kind == Grouping::Kind::Gop && !info.keyFramesKnown)
            return {FileResult::NoKeyFrames};
        // The buffer needs times: without a time base the column stays empty.
        std::optional<BufferModel> buffer;
        if (m_vbv && info.timeBase.HasRate())
            buffer.emplace(*m_vbv, info.timeBase);
        IRowSink& rows = BeginFile(path, info, buffer ? &*buffer : nullptr);
        const FileOutcome outcome = Walk(video, info, m_grouping, rows, buffer ? &*buffer : nullptr);
        EndFile(); // well-formed even when a frame stopped the walk
        return outcome;
    }

private:
    virtual IRowSink& BeginFile(const std::string& path, const VideoStreamInfo& info, const BufferModel* buffer) = 0;
    virtual void EndFile() {}

    Grouping m_grouping;
    std::optional<BufferLimits> m_vbv;
};

class TsvWriter final : public RowsWriter {
public:
    TsvWriter(const CommandLine& line, TextOutput& out)
        : RowsWriter(line), m_unit(line.sizeUnit), m_mode(line.sizeMode), m_textMode(out)
    {
    }

private:
    IRowSink& BeginFile(const std::string&, const VideoStreamInfo& info, const BufferModel*) override
    {
        WriteTsvHeader(m_textMode);
        return m_tsv.emplace(m_textMode, info.timeBase, m_unit, m_mode);
    }

    SizeUnit m_unit;
    SizeMode m_mode;
    ReportTextOutput m_textMode;
    std::optional<TsvFormat> m_tsv;
};

class CsvWriter final : public RowsWriter {
public:
    CsvWriter(const CommandLine& line, TextOutput& out)
        : RowsWriter(line), m_csv(out, line.inputs.size() > 1, TypeColumnsOf(line), BufferColumn(line))
    {
        m_csv.WriteHeader();
    }

private:
    IRowSink& BeginFile(const std::string& path, const VideoStreamInfo& info, const BufferModel* buffer) override
    {
        m_csv.BeginFile(path, info, buffer);
        return m_csv;
    }

    CsvFormat m_csv;
};

class JsonWriter final : public RowsWriter {
public:
    JsonWriter(const CommandLine& line, TextOutput& out)
        : RowsWriter(line), m_json(out, line.inputs.size() > 1, TypeColumnsOf(line), BufferColumn(line))
    {
    }

    void End() override { m_json.Finish(); }

private:
    IRowSink& BeginFile(const std::string& path, const VideoStreamInfo& info, const BufferModel* buffer) override
    {
        m_json.BeginFile(path, info, buffer);
        return m_json;
    }

    void EndFile() override { m_json.EndFile(); }

    JsonFormat m_json;
};

// Hands each frame to the statistics and, when there is one, the buffer.
class ObserverPair final : public IFrameObserver {
public:
    ObserverPair(IFrameObserver& first, IFrameObserver* second) : m_first(first), m_second(second) {}

    void OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data) override
    {
        m_first.OnFrame(frame, start, data);
        if (m_second)
            m_second->OnFrame(frame, start, data);
    }

private:
    IFrameObserver& m_first;
    IFrameObserver* m_second;
};

// Rows that only the walk needs.
class NoRows final : public IRowSink {
public:
    void OnRow(const ReportRow&) override {}
};

// --stats and --info: named values, a block of lines or a JSON object per
// file; with several files each begins with the file's name, and the blocks
// are parted by a blank line or gathered in a JSON array.
class NameValueWriter final : public FileWriter {
public:
    NameValueWriter(const CommandLine& line, TextOutput& out)
        : m_out(out),
          m_statistics(line.action == CommandLine::Action::Statistics),
          m_window(line.window),
          m_vbv(line.vbv),
          m_json(line.format == OutputFormat::Json),
          m_severalFiles(line.inputs.size() > 1)
    {
    }

    FileOutcome File(const std::string& path, const IVideoStream& video,
                     const std::vector<VideoStreamInfo>& streams) override
    {
        const VideoStreamInfo info = video.Info();
        std::optional<StreamStatistics> statistics;
        std::optional<BufferFigures> buffer;
        if (m_statistics) {
            const FileOutcome outcome = Gather(video, info, statistics, &buffer);
            if (outcome.result != FileResult::Written)
                return outcome;
        }
        NameValueFormat& format = BeginBlock(path);
        if (statistics)
            WriteStatistics(format, *statistics);
        if (statistics && m_vbv)
            WriteBufferFigures(format, *m_vbv, buffer);
        if (!statistics) {
            WriteInfo(format, info);
            WriteStreamList(format, streams);
        }
        format.End();
        return {};
    }

    // Each stream's statistics, and the file's: its bytes, what the streams
    // carry of them, and its rate.
    FileOutcome WholeFile(const std::string& path, const OpenedFile& file) override
    {
        std::vector<StreamStatistics> statistics;
        std::vector<const IVideoStream*> streams;
        uint64_t payload = 0;
        for (const std::unique_ptr<IVideoStream>& stream : file.streams) {
            std::optional<StreamStatistics> figures;
            const FileOutcome outcome = Gather(*stream, stream->Info(), figures, nullptr);
            if (outcome.result != FileResult::Written)
                return outcome;
            payload += figures->totalBytes;
            statistics.push_back(std::move(*figures));
            streams.push_back(stream.get());
        }
        const MergedStreams merged(streams);
        std::optional<StreamStatistics> whole;
        if (const FileOutcome outcome = Gather(merged, merged.Info(), whole, nullptr);
            outcome.result != FileResult::Written)
            return outcome;
        NameValueFormat& format = BeginBlock(path);
        WriteFileStatistics(format, *whole, file.bytes, payload);
        format.BeginList("streams");
        for (size_t index = 0; index < statistics.size(); ++index) {
            const VideoStreamInfo info = file.streams[index]->Info();
            format.BeginItem();
            // "stream", as the statistics' own "index" is where the frames were learned.
            format.Integer("stream", static_cast<int64_t>(index));
            format.Text("kind", StreamKindName(info.kind));
            format.Text("codec", info.codec.Name());
            WriteStatistics(format, statistics[index]);
            format.EndItem();
        }
        format.EndList();
        format.End();
        return {};
    }

    // --info of a file without video: its container and streams.
    bool StreamsOnly(const std::string& path, const std::vector<VideoStreamInfo>& streams) override
    {
        if (m_statistics || streams.empty())
            return false;
        NameValueFormat& format = BeginBlock(path);
        format.Text("container", ContainerName(streams.front().container));
        WriteStreamList(format, streams);
        format.End();
        return true;
    }

    void End() override
    {
        if (m_severalFiles && m_json)
            m_out.Write(m_files == 0 ? "[]\n" : "]\n");
        else if (m_json && m_files != 0)
            m_out.Write("\n");
    }

private:
    // The statistics of one stream, with the buffer's figures where --vbv
    // asks and `buffer` takes them.
    FileOutcome Gather(const IVideoStream& video, const VideoStreamInfo& info,
                       std::optional<StreamStatistics>& statistics, std::optional<BufferFigures>* buffer) const
    {
        StatisticsGatherer gatherer(BitrateWindowTicks(info.timeBase, info.nominalRate, m_window));
        // The buffer needs times: without a time base it has no figures.
        std::optional<BufferModel> model;
        if (buffer && m_vbv && info.timeBase.HasRate())
            model.emplace(*m_vbv, info.timeBase);
        ObserverPair both(gatherer, model ? &*model : nullptr);
        NoRows rows;
        Grouping whole; // one row, the fewest to make
        whole.frames = UINT32_MAX;
        const FileOutcome outcome = Walk(video, info, whole, rows, &both);
        if (outcome.result != FileResult::Written)
            return outcome;
        statistics = gatherer.Result(info);
        if (model)
            *buffer = model->Result();
        return outcome;
    }

    // One file's block: parted from the one before, and named where there are several.
    NameValueFormat& BeginBlock(const std::string& path)
    {
        if (m_severalFiles)
            m_out.Write(m_files == 0 ? (m_json ? "[\n" : "") : (m_json ? ",\n" : "\n"));
        ++m_files;
        NameValueFormat& format =
            m_format.emplace(m_out, m_json ? NameValueFormat::Style::Json : NameValueFormat::Style::Lines);
        format.Begin();
        if (m_severalFiles)
            format.Text("file", path);
        return format;
    }

    TextOutput& m_out;
    std::optional<NameValueFormat> m_format;
    bool m_statistics;
    WindowSeconds m_window;
    std::optional<BufferLimits> m_vbv;
    bool m_json;
    bool m_severalFiles;
    size_t m_files = 0;
};

} // namespace

std::unique_ptr<FileWriter> MakeFileWriter(const CommandLine& line, TextOutput& out)
{
    if (line.action != CommandLine::Action::Report)
        return std::make_unique<NameValueWriter>(line, out);
    switch (line.format) {
    case OutputFormat::Csv: return std::make_unique<CsvWriter>(line, out);
    case OutputFormat::Json: return std::make_unique<JsonWriter>(line, out);
    case OutputFormat::Tsv: break;
    }
    return std::make_unique<TsvWriter>(line, out);
}
