/*
 * Renders the program's SVG at six square sizes, 16 to 128 pixels, and collects each as an icon of
 * one bundle.
 */
#include "platform/dialog/AppIcon.h"

#include "res/AppIconSvg.h"

#include <wx/bmpbndl.h>

namespace {

constexpr int kIconSides[] = {16, 24, 32, 48, 64, 128};

} // namespace

wxIconBundle AppIcons()
{
    const wxBitmapBundle drawing = wxBitmapBundle::FromSVG(kAppIconSvg, wxSize(kIconSides[0], kIconSides[0]));
    wxIconBundle icons;
    for (const int side : kIconSides) {
        wxIcon icon;
        icon.CopyFromBitmap(drawing.GetBitmap(wxSize(side, side)));
        icons.AddIcon(icon);
    }
    return icons;
}
