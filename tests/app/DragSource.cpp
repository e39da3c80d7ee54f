// A window that offers the files named on its command line for dragging, as
// a file manager does: the drag starts on its one label and carries their
// URIs. The end-to-end tests drag from it with xdotool, each step once this
// program has reported the one before on its standard output: "pressed",
// "drag-begin", "accepted" when the window under the pointer takes the drop,
// "drag-end".
#include <gtk/gtk.h>

#include <cstdio>

namespace {

constexpr const char* kTitle = "drag source";
constexpr int kSize = 200;

void Report(const char* step)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
}

void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer uris)
{
    gtk_selection_data_set_uris(data, static_cast<gchar**>(uris));
}

gboolean OnPressed(GtkWidget*, GdkEvent*, gpointer)
{
    Report("pressed");
    return FALSE;
}

void OnActionChanged(GdkDragContext*, GdkDragAction action, gpointer)
{
    if (action != 0)
        Report("accepted");
}

void OnDragBegin(GtkWidget*, GdkDragContext* context, gpointer)
{
    g_signal_connect(context, "action-changed", G_CALLBACK(OnActionChanged), nullptr);
    Report("drag-begin");
}

void OnDragEnd(GtkWidget*, GdkDragContext*, gpointer)
{
    Report("drag-end");
}

} // namespace

int main(int argc, char** argv)
{
    // The tests look for windows of the program's class.
    g_set_prgname("quorvel-drag-source");
    gtk_init(&argc, &argv);
    auto** uris = g_new0(gchar*, argc);
    for (int i = 1; i < argc; ++i)
        uris[i - 1] = g_filename_to_uri(argv[i], nullptr, nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), kTitle);
    gtk_window_set_default_size(GTK_WINDOW(window), kSize, kSize);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    GtkWidget* handle = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(handle), gtk_label_new("drag me"));
    gtk_container_add(GTK_CONTAINER(window), handle);

    GtkTargetEntry uriList{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(handle, GDK_BUTTON1_MASK, &uriList, 1, GDK_ACTION_COPY);
    g_signal_connect(handle, "drag-data-get", G_CALLBACK(OnDragDataGet), uris);
    g_signal_connect(handle, "button-press-event", G_CALLBACK(OnPressed), nullptr);
    g_signal_connect(handle, "drag-begin", G_CALLBACK(OnDragBegin), nullptr);
    g_signal_connect(handle, "drag-end", G_CALLBACK(OnDragEnd), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    g_strfreev(uris);
    return 0;
}
