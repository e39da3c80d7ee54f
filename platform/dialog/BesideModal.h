#pragma once

class wxTopLevelWindow;

// Lets a window opened while a modal dialog runs take the mouse and keyboard
// beside it. GTK hands a modal window's input grab to every window of its
// window group; a group of its own keeps this one out of that grab.
void AllowBesideModal(wxTopLevelWindow& window);
