/*
 * Passes each text unchanged to the wrapped stdio file's WriteString.
 */
#include "report/TextOutput.h"

#include "platform/file/StdioFile.h"

void StdioFileOutput::Write(std::string_view text)
{
    m_file.WriteString(text);
}
