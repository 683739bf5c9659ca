// File names given at a prompt, in the form the file functions take.
#pragma once

#include <string>

#include "platform/Console.h"

// The name that answer gives: a console's characters as they are, bytes from elsewhere (a
// pipe, a file) read as the system reads names that come as bytes.
std::string FileNameFromAnswer(const ConsoleAnswer& answer);
