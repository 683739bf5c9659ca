// The run-time library's text for each failure of a native call.
#include "platform/SystemError.h"

#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Text.h"

void RaiseSystemError(SystemFailure failure, long code, std::string_view name) {
    // Both file failures put the name into their text, and the two stream failures raise fixed
    // texts. InOutError, or any value outside the enumerators, leaves the switch and formats the
    // code into "%d".
    switch (failure) {
    case SystemFailure::CannotOpenFile: throw Exception(ConsoleMessage::Naming(Messages::CannotOpenFile, name));
    case SystemFailure::CannotCreateFile: throw Exception(ConsoleMessage::Naming(Messages::CannotCreateFile, name));
    case SystemFailure::StreamReadError: throw Exception(Messages::StreamReadError);
    case SystemFailure::StreamWriteError: throw Exception(Messages::StreamWriteError);
    case SystemFailure::InOutError: break;
    }
    throw Exception(FormatText(Messages::InOutError, static_cast<std::int64_t>(code)));
}
