/*
 * Turns a painted plot into PNG, SVG or PDF bytes and writes them to a file. WritePlotImage paints
 * the model onto a Cairo surface for the format, and WriteChunk streams the surface's bytes to a
 * PlotByteWriter. For SVG, that writer is wrapped by SvgTitler, which holds bytes back until the
 * root tag ends and then inserts a title. WritePlotFile sends the bytes to a ReplacementFile's
 * descriptor and commits the file only when the drawing and every write succeed.
 */
#include "plot/PlotFile.h"

#include "platform/file/ReplacementFile.h"
#include "plot/PlotPainter.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <string>

namespace {

struct SurfaceCloser {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;

// The closure Cairo hands back to WriteChunk; failed stays set once a write fails.
struct WriteTarget {
    const PlotByteWriter* write;
    bool failed = false;
};

cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto* target = static_cast<WriteTarget*>(closure);
    // After a failure, later chunks never reach the writer, but each one still reports a write
    // error so that Cairo gives up.
    if (!target->failed && !(*target->write)(data, length))
        target->failed = true;
    return target->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// Only the three characters that matter in element content are replaced; quotes pass through as
// they are.
std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The file's name; with --compare, every file's, the graph's own first.
std::string TitleOf(const PlotModel& model)
{
    std::string title = model.source.name;
    for (const auto& other : model.compared)
        title += ", " + other->source.name;
    return title;
}

// Cairo writes the SVG's text as glyph outlines; a <title> element after the
// root's start tag gives the picture its name as text for readers and search.
class SvgTitler {
public:
    SvgTitler(const PlotByteWriter& write, std::string title) : m_write(write), m_title(std::move(title)) {}

    bool operator()(const unsigned char* data, unsigned int length)
    {
        if (m_done)
            return m_write(data, length);
        // Cairo may split the root tag across chunks, so bytes collect here until both "<svg" and
        // a '>' after it have arrived; returning true keeps Cairo writing meanwhile.
        m_head.append(reinterpret_cast<const char*>(data), length);
        const size_t root = m_head.find("<svg");
        const size_t close = root == std::string::npos ? root : m_head.find('>', root);
        if (close == std::string::npos)
            return true;
        m_done = true;
        // Inserting right after the '>' makes the title the root's first child.
        m_head.insert(close + 1, "\n<title>" + XmlEscaped(m_title) + "</title>");
        return Flush();
    }

    bool Flush()
    {
        // The moved-from string is cleared so that a second Flush writes nothing; after the title
        // is inserted, a later Flush is a no-op that returns true.
        const std::string head = std::move(m_head);
        m_head.clear();
        return head.empty() ||
               m_write(reinterpret_cast<const unsigned char*>(head.data()), static_cast<unsigned int>(head.size()));
    }

private:
    const PlotByteWriter& m_write;
    std::string m_title;
    std::string m_head;
    bool m_done = false;
};

// All of `length` bytes to `fd`; 0, or the errno of the failure.
int WriteWhole(int fd, const unsigned char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        // A write interrupted by a signal is retried.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return 0;
}

bool Paint(cairo_surface_t* surface, const PlotModel& model, const PlotView& view, int width, int height,
           PlotLanguage language)
{
    // A surface whose creation failed is not painted.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_t* cr = cairo_create(surface);
    PaintPlot(cr, model, view, width, height, language);
    // The context's status is read before it is destroyed, since drawing errors are kept on the
    // context.
    const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    return painted;
}

} // namespace

std::optional<PlotFileFormat> PlotFileFormatFor(std::string_view fileName)
{
    // The last dot is used, so "a.b.svg" gives svg; a name without a dot, or with an extension
    // outside the three, gives nullopt.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    std::string extension(fileName.substr(dot + 1));
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return PlotFileFormat::Png;
    if (extension == "svg")
        return PlotFileFormat::Svg;
    if (extension == "pdf")
        return PlotFileFormat::Pdf;
    return std::nullopt;
}

bool WritePlotImage(const PlotModel& model, const PlotView& view, int width, int height, PlotFileFormat format,
                    const PlotByteWriter& write, PlotLanguage language)
{
    if (format == PlotFileFormat::Png) {
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        if (!Paint(surface.get(), model, view, width, height, language))
            return false;
        WriteTarget target{&write};
        // Success needs both Cairo's status and a writer that never refused a chunk.
        return cairo_surface_write_to_png_stream(surface.get(), WriteChunk, &target) == CAIRO_STATUS_SUCCESS &&
               !target.failed;
    }
    SvgTitler titler(write, TitleOf(model));
    // std::ref makes the function refer to this titler rather than to a copy, so the state Flush
    // reads below is the state the writes changed.
    const PlotByteWriter svgWrite = std::ref(titler);
    // The target and titler are declared before the surface so that they outlive it: a surface
    // destroyed early, as after a failed paint, still writes through them when it is finished.
    WriteTarget target{format == PlotFileFormat::Svg ? &svgWrite : &write};
    Surface surface(format == PlotFileFormat::Svg
                        ? cairo_svg_surface_create_for_stream(WriteChunk, &target, width, height)
                        : cairo_pdf_surface_create_for_stream(WriteChunk, &target, width, height));
    // An SVG is sized in pixels as the PNG is (cairo says points otherwise,
    // which a browser shows a third larger): user units, which are pixels in
    // the root's width and height. Only a PDF is sized in points.
    if (format == PlotFileFormat::Svg)
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_USER);
    if (!Paint(surface.get(), model, view, width, height, language))
        return false;
    // Finishing pushes the rest of the document through WriteChunk; the status checked afterwards
    // covers those writes.
    cairo_surface_finish(surface.get());
    const bool written = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS && !target.failed;
    // Flush writes any bytes still held back when no complete root tag ever arrived; such a file
    // gets no title.
    return written && (format != PlotFileFormat::Svg || titler.Flush());
}

int WritePlotFile(const PlotModel& model, const PlotView& view, int width, int height, PlotFileFormat format,
                  const std::string& path, PlotLanguage language)
{
    ReplacementFile file;
    if (const int error = file.Open(path))
        return error;
    int writeError = 0;
    const bool drawn = WritePlotImage(
        model, view, width, height, format,
        [&](const unsigned char* data, unsigned int length) {
            // writeError keeps the failing chunk's errno, because WriteChunk stops calling the
            // writer after the first failure.
            writeError = WriteWhole(file.Descriptor(), data, length);
            return writeError == 0;
        },
        language);
    if (!drawn)
        return writeError != 0 ? writeError : ENOMEM;
    return file.Commit();
}
