/*
 * Turns a FileError into the window's message-box text and, from inside a catch handler, reports
 * whether the caught exception was one it showed.
 */
#include "platform/dialog/EscapedException.h"

#include "platform/dialog/ModalServices.h"
#include "platform/file/FileError.h"
#include "res/Resource.h"
#include "res/StringTable.h"

std::string FileErrorText(const FileError& failure)
{
    std::string text = LoadResString(IDS_DISK_FULL);
    const std::string placeholder = "%1";
    return text.replace(text.find(placeholder), placeholder.size(), failure.path);
}

bool ShowEscapedException(IModalServices& modal, wxWindow* owner)
{
    try {
        // Rethrows the exception being handled so it can be sorted by type.
        throw;
    } catch (const FileError& failure) {
        modal.ShowMessage(owner, FileErrorText(failure), MessageIcon::Error);
        return true;
    } catch (...) {
        return false;
    }
}
