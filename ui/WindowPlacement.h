#pragma once

#include <wx/gdicmn.h>

// Where a window of `wanted` size goes beside `owner` (both with their frames),
// inside `workArea`: to the right of the owner when it fits there, else below
// it, else on the side with the most room, made smaller to fit it down to
// `smallest`. Only when even that does not fit is it clamped into the work
// area, over the owner.
wxRect PlaceBeside(const wxRect& owner, const wxSize& wanted, const wxSize& smallest, const wxRect& workArea);
