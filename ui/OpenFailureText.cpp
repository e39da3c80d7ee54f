#include "ui/OpenFailureText.h"

#include "res/Resource.h"
#include "res/StringTable.h"

unsigned OpenFailureReasonId(AviResult openError)
{
    switch (openError) {
    case kAviErrNotFound: return IDS_OPEN_NOT_FOUND;
    case kAviErrAccessDenied: return IDS_OPEN_ACCESS_DENIED;
    case kAviErrNotRegularFile: return IDS_OPEN_NOT_REGULAR_FILE;
    case kAviErrNotAvi: return IDS_OPEN_NOT_AVI;
    case kAviErrDamaged: return IDS_OPEN_DAMAGED;
    case kAviErrInUse: return IDS_OPEN_IN_USE;
    case kAviErrNoStream: return IDS_OPEN_NO_VIDEO;
    default: return IDS_OPEN_UNREADABLE;
    }
}

std::string OpenFailureText(const std::string& path, AviResult openError)
{
    return std::string(LoadResString(IDS_OPEN_FAILED)) + "\n" + path + "\n"
           + LoadResString(OpenFailureReasonId(openError));
}
