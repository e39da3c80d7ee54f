#pragma once

// The program's icon, res/quorvel.svg, built into the program so that a build
// run from its folder shows the same icon as the installed one.
extern const char kAppIconSvg[];
