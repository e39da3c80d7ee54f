#pragma once

class wxTopLevelWindow;

// Marks a dialog that has no owner as an ordinary application window. A window
// manager keeps a dialog without an owner above every other window of the
// program and hands it their focus, so a window opened beside it could never
// come to the front. Call before the window is first shown.
void MarkAsMainWindow(wxTopLevelWindow& window);
