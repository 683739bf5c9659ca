// Failures on Linux carry errno.
#include "platform/SystemError.h"

#include <cerrno>

void RaiseLastError(SystemFailure failure, std::string_view name) { RaiseSystemError(failure, errno, name); }
