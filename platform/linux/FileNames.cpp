// File names on Linux are bytes, taken as given.
#include "platform/FileNames.h"

std::string FileNameFromAnswer(const ConsoleAnswer& answer) { return answer.Text; }
