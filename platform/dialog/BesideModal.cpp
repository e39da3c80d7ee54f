#include "platform/dialog/BesideModal.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void AllowBesideModal(wxTopLevelWindow& window)
{
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(window.GetHandle()));
    // The window holds the group from now on.
    g_object_unref(group);
}
