/*
 * Sets the GTK type hint of the window's native handle to normal.
 */
#include "platform/dialog/MainWindowKind.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void MarkAsMainWindow(wxTopLevelWindow& window)
{
    gtk_window_set_type_hint(GTK_WINDOW(window.GetHandle()), GDK_WINDOW_TYPE_HINT_NORMAL);
}
