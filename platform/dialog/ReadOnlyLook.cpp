/*
 * Attaches one shared GTK style sheet to a text field's native widget, giving it the theme's
 * background and a transparent caret.
 */
#include "platform/dialog/ReadOnlyLook.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

namespace {

constexpr const char* kReadOnlyCss = "entry { background-color: @theme_bg_color; caret-color: transparent; }";

// One style sheet for every read-only field of the process.
GtkCssProvider* ReadOnlyStyle()
{
    // Built on the first call by a static initialiser and kept for the whole process.
    static GtkCssProvider* const provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, kReadOnlyCss, -1, nullptr);
        return css;
    }();
    return provider;
}

} // namespace

void LookReadOnly(wxTextCtrl& field)
{
    gtk_style_context_add_provider(gtk_widget_get_style_context(field.GetHandle()), GTK_STYLE_PROVIDER(ReadOnlyStyle()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
