#pragma once

#include <string>

class IModalServices;
class wxWindow;
struct FileError;

// The window's sentence for a file that could not be written.
std::string FileErrorText(const FileError& failure);

// For a wxWidgets exception hook, inside its catch: shows a FileError in an
// error box and answers true, so the event loop goes on. Any other exception
// answers false.
bool ShowEscapedException(IModalServices& modal, wxWindow* owner);
