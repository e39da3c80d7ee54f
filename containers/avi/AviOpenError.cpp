/*
 * Translates between the AVI reader's result codes and the shared OpenError values, in both
 * directions. Any result without its own case reads as Unreadable. OpenError::Unsupported and
 * NotVideo both become kAviErrNotAvi, so Unsupported does not survive a round trip.
 */
#include "containers/avi/AviFileService.h"

OpenError OpenErrorOf(AviResult result)
{
    switch (result) {
    case kAviOk: return OpenError::None;
    case kAviErrNotFound: return OpenError::NotFound;
    case kAviErrAccessDenied: return OpenError::AccessDenied;
    case kAviErrNotRegularFile: return OpenError::NotRegularFile;
    case kAviErrNotAvi: return OpenError::NotVideo;
    case kAviErrDamaged: return OpenError::Damaged;
    case kAviErrInUse: return OpenError::InUse;
    case kAviErrNoStream: return OpenError::NoVideoStream;
    default: return OpenError::Unreadable;
    }
}

AviResult AviResultOf(OpenError error)
{
    switch (error) {
    case OpenError::None: return kAviOk;
    case OpenError::NotFound: return kAviErrNotFound;
    case OpenError::AccessDenied: return kAviErrAccessDenied;
    case OpenError::NotRegularFile: return kAviErrNotRegularFile;
    case OpenError::NotVideo:
    case OpenError::Unsupported: return kAviErrNotAvi;
    case OpenError::Damaged: return kAviErrDamaged;
    case OpenError::InUse: return kAviErrInUse;
    case OpenError::NoVideoStream: return kAviErrNoStream;
    case OpenError::Unreadable: break;
    }
    // Unreadable, and any value outside the listed cases, ends here as kAviErrFileOpen, which
    // OpenErrorOf turns back into Unreadable.
    return kAviErrFileOpen;
}
