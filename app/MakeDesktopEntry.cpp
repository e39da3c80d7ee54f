// Writes the program's desktop entry from its version block, so the menu
// shows the same name and version as the program. The entry takes one file,
// of the video types the readers know, so that a file manager offers the
// program under "Open with".
#include "res/VersionInfo.h"

#include <cstdio>
#include <string>

namespace {

// The names desktops give the containers the program reads: AVI, MP4 and
// QuickTime, Matroska and WebM, FLV, MPEG transport streams, 3GP.
constexpr const char* kVideoTypes = "video/x-msvideo;video/avi;video/msvideo;video/mp4;video/quicktime;"
                                    "video/x-matroska;video/webm;video/x-flv;video/mp2t;video/3gpp;video/x-m4v;";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    const std::string name(kVersionInfo.productName);
    const std::string version(kVersionInfo.productVersionText);
    std::fprintf(out,
                 "[Desktop Entry]\n"
                 "Type=Application\n"
                 "Name=%s\n"
                 "GenericName=Video bit usage\n"
                 "GenericName[ja]=動画のビット配分\n"
                 "Comment=%s %s\n"
                 "Exec=%s %%f\n"
                 "Icon=quorvel\n"
                 "Terminal=false\n"
                 "Categories=AudioVideo;Video;\n"
                 "MimeType=%s\n",
                 name.c_str(), name.c_str(), version.c_str(), argv[2], kVideoTypes);
    return std::fclose(out) == 0 ? 0 : 1;
}
