/*
 * Checks the laid-out main dialog against kMainDialogTemplate. Placed pairs each child window with
 * its template entry by creation order, and most tests walk those pairs to compare ids, overlaps,
 * sizes against the toolkit's best sizes, positions scaled from template units, and how labels
 * line up with the fields beside them. Other tests read GTK style properties of the read-only
 * fields, the font and the count field's key filtering. The last tests call ToPixels and FitScale
 * directly: ToPixels maps template units to a pixel rectangle at a scale, and FitScale picks a
 * scale from the font's and the controls' best sizes.
 */
#include "MainDlgFixture.h"

#include "platform/dialog/DialogLayout.h"
#include "res/MainDialogTemplate.h"

#include <cmath>

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/fontenum.h>
#include <wx/textctrl.h>

namespace {

using MainDlgLayoutTest = MainDlgFixture;

struct PlacedControl {
    const DialogControl* control;
    wxWindow* window;
};

// Pairing is by position only. A child with no template entry left goes unpaired, and a child out
// of order shifts every pairing after it, which the id check below catches.
std::vector<PlacedControl> Placed(CDialog& dialog)
{
    // Controls come in template order, the order the dialog made its children.
    std::vector<PlacedControl> placed;
    const wxWindowList& children = dialog.GetChildren();
    size_t index = 0;
    for (wxWindow* child : children) {
        if (index < kMainDialogTemplate.controls.size())
            placed.push_back({&kMainDialogTemplate.controls[index++], child});
    }
    return placed;
}

// Both corners inside means the whole of inner is inside.
bool Contains(const wxRect& outer, const wxRect& inner)
{
    return outer.Contains(inner.GetTopLeft()) && outer.Contains(inner.GetBottomRight());
}

// The field or list whose row of the template a label shares, if any.
wxWindow* LabelledBy(const PlacedControl& label)
{
    if (label.control->kind != ControlKind::Label)
        return nullptr;
    for (const DialogControl& c : kMainDialogTemplate.controls) {
        // A list's template height is its opened height, so a closed list's one line is used
        // instead; otherwise a label below a list would count as beside it.
        const bool field = c.kind == ControlKind::EditField || c.kind == ControlKind::DropDownList;
        const int height = c.kind == ControlKind::DropDownList ? kDropDownLineHeight : c.height;
        // Rows overlap in template units, e.g. a label at y 10 height 8 and a field at y 8 height
        // 14: 8 < 18 and 10 < 22. The first such field in template order wins.
        if (field && c.y < label.control->y + label.control->height && label.control->y < c.y + height)
            return label.window->GetParent()->FindWindow(c.id);
    }
    return nullptr;
}

double CentreY(const wxRect& rect)
{
    // Half the height as a double, so odd heights keep the half pixel.
    return rect.y + rect.height / 2.0;
}

TEST_F(MainDlgLayoutTest, ChildrenFollowTheTemplate)
{
    const auto placed = Placed(dialog);
    ASSERT_EQ(placed.size(), 23u);
    for (const PlacedControl& p : placed) {
        // IDC_STATIC is shared by every label, so it identifies no one control.
        if (p.control->id != IDC_STATIC) {
            EXPECT_EQ(p.window->GetId(), p.control->id);
        }
    }
}

TEST_F(MainDlgLayoutTest, NoControlOverlapsAnotherExceptInsideAGroupBox)
{
    const auto placed = Placed(dialog);
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const wxRect a = placed[i].window->GetRect();
            const wxRect b = placed[j].window->GetRect();
            // Each pair is checked once; an overlap passes only when one side is a group box
            // holding the other whole.
            if (!a.Intersects(b))
                continue;
            const bool nested = (placed[i].control->kind == ControlKind::GroupBox && Contains(a, b)) ||
                                (placed[j].control->kind == ControlKind::GroupBox && Contains(b, a));
            EXPECT_TRUE(nested) << placed[i].control->text << " #" << i << " overlaps #" << j << " "
                                << placed[j].control->text;
        }
    }
}

TEST_F(MainDlgLayoutTest, EveryControlShowsItselfWhole)
{
    for (const PlacedControl& p : Placed(dialog)) {
        const wxSize best = p.window->GetBestSize();
        const wxSize size = p.window->GetSize();
        // Height must always reach the best height; width only for controls other than fields.
        EXPECT_GE(size.y, best.y) << p.control->text;
        // Fields scroll their text; everything else must show its text whole.
        if (p.control->kind != ControlKind::EditField) {
            EXPECT_GE(size.x, best.x) << p.control->text;
        }
    }
    // The OK button lies wholly inside the client area.
    EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(dialog.GetDlgItem(IDOK)->GetRect()));
}

TEST_F(MainDlgLayoutTest, PositionsKeepTheTemplatesProportions)
{
    const wxSize client = dialog.GetClientSize();
    // Pixels per template unit on each axis, from the client size over the template size, e.g. 354
    // px over 200 units is 1.77.
    const double perUnitX = client.x / double(kMainDialogTemplate.width);
    const double perUnitY = client.y / double(kMainDialogTemplate.height);
    for (const PlacedControl& p : Placed(dialog)) {
        const wxRect rect = p.window->GetRect();
        EXPECT_NEAR(rect.x, p.control->x * perUnitX, 1.0) << p.control->text;
        // Labels beside a field sit on its centre line instead (below).
        if (!LabelledBy(p)) {
            EXPECT_NEAR(rect.y, p.control->y * perUnitY, 1.0) << p.control->text;
        }
        EXPECT_NEAR(rect.width, p.control->width * perUnitX, 1.5) << p.control->text;
        // A list's height is left out because its template height is the opened list; labels
        // beside a field are sized by their text (below).
        if (p.control->kind != ControlKind::DropDownList && !LabelledBy(p)) {
            EXPECT_NEAR(rect.height, p.control->height * perUnitY, 1.5) << p.control->text;
        }
    }
}

TEST_F(MainDlgLayoutTest, LabelsSitOnTheCentreLineOfTheFieldBesideThem)
{
    std::vector<std::string> centred;
    for (const PlacedControl& p : Placed(dialog)) {
        if (const wxWindow* field = LabelledBy(p)) {
            EXPECT_NEAR(CentreY(p.window->GetRect()), CentreY(field->GetRect()), 1.0) << p.control->text;
            // GTK draws the text at the top of the box: the box must be the text.
            EXPECT_EQ(p.window->GetSize().y, p.window->GetBestSize().y) << p.control->text;
            centred.emplace_back(p.control->text);
        }
    }
    // The labels found beside a field, in template order.
    EXPECT_EQ(centred, (std::vector<std::string>{"画面サイズ", "×", "フレーム数", "フレームレート", "fps",
                                                 "フレーム毎の", "を"}));
}

// Below each list at least the template's gap, measured from a closed list
// as high as a field, at the layout's scale.
TEST_F(MainDlgLayoutTest, ListsKeepTheTemplatesGapToTheControlBelow)
{
    const double perUnitY = dialog.GetClientSize().y / double(kMainDialogTemplate.height);
    // The template entry with that id, or a default DialogControl when none has it.
    const auto slot = [](int id) {
        for (const DialogControl& c : kMainDialogTemplate.controls) {
            if (c.id == id)
                return c;
        }
        return DialogControl{};
    };
    for (const auto& [list, below] : {std::pair{IDC_SIZE_MODE, IDC_SIZE_UNIT}, {IDC_SIZE_UNIT, IDC_SAVE_FRAME_INFO}}) {
        // Measured from a closed list, taken as high as IDC_N_FRAMES; the assertion guards against
        // a template whose lists already touch what follows.
        const int templateGap = slot(below).y - (slot(list).y + slot(IDC_N_FRAMES).height);
        ASSERT_GT(templateGap, 0);
        const int gap =
            dialog.GetDlgItem(below)->GetRect().GetTop() - dialog.GetDlgItem(list)->GetRect().GetBottom() - 1;
        // floor allows the scaled gap to lose its fraction of a pixel.
        EXPECT_GE(gap, std::floor(templateGap * perUnitY)) << list;
    }
}

// Read-only fields look like text on the window, not like fields to type in,
// yet their text can be selected and the keyboard reaches them.
TEST_F(MainDlgLayoutTest, ReadOnlyFieldsLookReadOnly)
{
    // Reads a colour property for the widget's current state; gtk_style_context_get hands back an
    // allocated copy, which is freed after taking its value.
    const auto style = [](const wxWindow* window, const char* property) {
        GdkRGBA* colour = nullptr;
        GtkStyleContext* context = gtk_widget_get_style_context(window->GetHandle());
        gtk_style_context_get(context, gtk_style_context_get_state(context), property, &colour, nullptr);
        const GdkRGBA value = *colour;
        gdk_rgba_free(colour);
        return value;
    };
    const GdkRGBA window = style(&dialog, "background-color");
    const GdkRGBA typed = style(dialog.GetDlgItem(IDC_N_FRAMES), "background-color");
    // If fields already look like the window, the read-only comparison below would prove nothing,
    // so the test stops here.
    ASSERT_FALSE(gdk_rgba_equal(&window, &typed)) << "the theme draws fields like the window";
    for (const int id : kPropertyFields) {
        auto* field = static_cast<wxTextCtrl*>(dialog.GetDlgItem(id));
        const GdkRGBA background = style(field, "background-color");
        EXPECT_TRUE(gdk_rgba_equal(&background, &window)) << id;
        // A transparent caret, while the field still takes keyboard focus and a selection.
        EXPECT_EQ(style(field, "caret-color").alpha, 0.0) << id;
        EXPECT_TRUE(field->AcceptsFocusFromKeyboard()) << id;
        field->ChangeValue("320");
        field->SetSelection(0, 2);
        EXPECT_EQ(field->GetStringSelection(), "32") << id;
    }
    // The editable count field keeps a visible caret.
    EXPECT_GT(style(dialog.GetDlgItem(IDC_N_FRAMES), "caret-color").alpha, 0.0);
}

TEST_F(MainDlgLayoutTest, DropDownListsAreOneLineHigh)
{
    for (const int id : {IDC_SIZE_MODE, IDC_SIZE_UNIT}) {
        wxWindow* list = dialog.GetDlgItem(id);
        // Exactly one line high, as the toolkit asks, not the template's opened height.
        EXPECT_EQ(list->GetSize().y, list->GetBestSize().y);
        // A text field of the same font is about as high; the template's 55
        // units would be four times that.
        EXPECT_LT(list->GetSize().y, 2 * dialog.GetDlgItem(IDC_N_FRAMES)->GetSize().y);
    }
}

TEST_F(MainDlgLayoutTest, UsesIpaPGothicNinePointWhereInstalled)
{
    const wxFont font = dialog.GetFont();
    EXPECT_EQ(font.GetPointSize(), 9);
    // The point size is always checked; the face only where it is installed.
    if (wxFontEnumerator::IsValidFacename("IPAPGothic")) {
        EXPECT_EQ(font.GetFaceName(), "IPAPGothic");
    }
    for (const PlacedControl& p : Placed(dialog))
        EXPECT_EQ(p.window->GetFont(), font) << p.control->text;
}

TEST_F(MainDlgLayoutTest, TopLabelShowsThreeLines)
{
    // The last of the template's own 22 controls; the graph button follows it.
    const PlacedControl top = Placed(dialog)[21];
    const wxString label = top.window->GetLabel();
    // Two line breaks, so three lines.
    EXPECT_EQ(label.Freq('\n'), 2);
    EXPECT_TRUE(label.StartsWith(wxString::FromUTF8("Quorvel(仮称) Ver 0.01\n")));
}

TEST_F(MainDlgLayoutTest, OnlyTheCountFieldTakesTyping)
{
    for (const int id : {IDC_WIDTH, IDC_HEIGHT, IDC_FRAME_COUNT, IDC_FRAME_RATE})
        EXPECT_FALSE(static_cast<wxTextCtrl*>(dialog.GetDlgItem(id))->IsEditable()) << id;
    EXPECT_TRUE(static_cast<wxTextCtrl*>(dialog.GetDlgItem(IDC_N_FRAMES))->IsEditable());
}

TEST_F(MainDlgLayoutTest, CountFieldRefusesTypedNonDigits)
{
    wxWindow* field = dialog.GetDlgItem(IDC_N_FRAMES);
    // Sends one character event to the field and reports whether it was skipped, that is, passed
    // on to the control; a refused character is handled and not skipped. Ctrl+V passes, so pasting
    // still works.
    const auto passes = [field](int key, int modifiers = 0) {
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_keyCode = key;
        typed.m_uniChar = static_cast<wxChar>(key);
        typed.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        typed.SetEventObject(field);
        field->ProcessWindowEvent(typed);
        return typed.GetSkipped();
    };
    EXPECT_TRUE(passes('0'));
    EXPECT_TRUE(passes('9'));
    EXPECT_TRUE(passes(WXK_BACK));
    EXPECT_TRUE(passes('v', wxMOD_CONTROL));
    EXPECT_FALSE(passes('a'));
    EXPECT_FALSE(passes('-'));
    EXPECT_FALSE(passes(' '));
}

TEST(DialogUnitsTest, TouchingSlotsStayTouching)
{
    const DialogUnitScale scale{1.77, 2.61};
    const wxRect upper = ToPixels(10, 120, 59, 10, scale);
    const wxRect lower = ToPixels(10, 130, 68, 10, scale);
    // The shared edge at 130 units falls at 339.3 px; whatever the rounding, the upper rectangle's
    // last row must be directly above the lower one's first.
    EXPECT_EQ(upper.GetBottom() + 1, lower.GetTop());
}

TEST(DialogUnitsTest, GrowsBothAxesByOneFactorUntilEverythingFits)
{
    const DialogUnitScale font{2.0, 2.0};
    const ControlFit controls[] = {
        {0, 0, 10, 10, {15, 10}}, // needs half as much again in width
        {0, 20, 10, 10, {5, 5}},
    };
    const DialogUnitScale scale = FitScale(font, controls);
    // The font's scale is square, so one factor for both axes keeps it square.
    EXPECT_NEAR(scale.x / scale.y, 1.0, 1e-9);
    EXPECT_GE(ToPixels(0, 0, 10, 10, scale).width, 15);
    // An upper bound as well, so the scale grows by about the factor needed, not by any larger
    // one.
    EXPECT_LT(scale.x, 2.0 * 1.5 + 0.05);
}

TEST(DialogUnitsTest, NeverShrinksBelowTheFontsUnits)
{
    const DialogUnitScale font{1.75, 1.625};
    // Best sizes this small need no growth, so the font's own units come back exactly.
    const ControlFit small[] = {{0, 0, 50, 50, {1, 1}}};
    const DialogUnitScale scale = FitScale(font, small);
    EXPECT_DOUBLE_EQ(scale.x, font.x);
    EXPECT_DOUBLE_EQ(scale.y, font.y);
}

} // namespace
