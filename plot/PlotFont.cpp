#include "plot/PlotFont.h"

#include "plot/PlotStyle.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

cairo_font_face_t* PlotFontFace()
{
    // Matched once: the toy font API takes one family only and would fall to a
    // face without Japanese glyphs when the first is missing.
    static cairo_font_face_t* const face = [] {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kPlotFontFamilies));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        cairo_font_face_t* created = cairo_ft_font_face_create_for_pattern(match != nullptr ? match : pattern);
        if (match != nullptr)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return created;
    }();
    return face;
}
