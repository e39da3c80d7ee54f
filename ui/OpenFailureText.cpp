/*
 * Turns a failed open into the text of its message box. The reason is a string-table entry chosen
 * by the error, and for an unsupported format the format's name follows it.
 */
#include "ui/OpenFailureText.h"

#include "res/Resource.h"
#include "res/StringTable.h"

unsigned OpenFailureReasonId(OpenError openError)
{
    switch (openError) {
    case OpenError::NotFound: return IDS_OPEN_NOT_FOUND;
    case OpenError::AccessDenied: return IDS_OPEN_ACCESS_DENIED;
    case OpenError::NotRegularFile: return IDS_OPEN_NOT_REGULAR_FILE;
    case OpenError::NotVideo: return IDS_OPEN_NOT_VIDEO;
    case OpenError::Unsupported: return IDS_OPEN_UNSUPPORTED;
    case OpenError::Damaged: return IDS_OPEN_DAMAGED;
    case OpenError::InUse: return IDS_OPEN_IN_USE;
    case OpenError::NoVideoStream: return IDS_OPEN_NO_VIDEO;
    // None, Unreadable and any value not listed above all fall through to the generic unreadable
    // text.
    case OpenError::None:
    case OpenError::Unreadable: break;
    }
    return IDS_OPEN_UNREADABLE;
}

std::string OpenFailureText(const std::string& path, const OpenFailure& failure)
{
    std::string reason = LoadResString(OpenFailureReasonId(failure.error));
    if (failure.error == OpenError::Unsupported)
        reason += failure.format;
    // The text has three lines: the failure heading, the path, then the reason.
    return std::string(LoadResString(IDS_OPEN_FAILED)) + "\n" + path + "\n" + reason;
}
