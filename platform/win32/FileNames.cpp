// File names given at a prompt on Windows: a console's characters, or bytes in the ANSI code
// page, as the system's own narrow functions would read them but never with a replacement.
#include "platform/FileNames.h"

#include "platform/win32/SystemPath.h"

std::string FileNameFromAnswer(const ConsoleAnswer& answer) {
    return answer.Characters ? answer.Text : NameFromAnsiBytes(answer.Text);
}
