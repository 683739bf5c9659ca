// Failures on Windows carry GetLastError's code.
#include "platform/SystemError.h"

#include <windows.h>

void RaiseLastError(SystemFailure failure, std::string_view name) {
    RaiseSystemError(failure, static_cast<long>(GetLastError()), name);
}
