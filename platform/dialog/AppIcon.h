#pragma once

#include <wx/iconbndl.h>

// The program's icon in the sizes a desktop asks for, drawn from its SVG.
wxIconBundle AppIcons();
