#pragma once

class wxTextCtrl;

// Gives a read-only field the look of read-only text on GTK: the window's
// background instead of an editable field's, and no text cursor. The text can
// still be selected and copied, and the field keeps its place in the tab order.
void LookReadOnly(wxTextCtrl& field);
