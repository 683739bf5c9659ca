// Console texts with names kept apart.
#include "platform/ConsoleMessage.h"

ConsoleMessage::ConsoleMessage(std::string_view fixed) { Add(fixed, false); }

ConsoleMessage ConsoleMessage::Naming(std::string_view format, std::string_view name) {
    ConsoleMessage message;
    const std::size_t directive = format.find("%s");
    if (directive == std::string_view::npos) {
        message.Add(format, false);
        return message;
    }
    message.Add(format.substr(0, directive), false);
    message.Add(name, true);
    message.Add(format.substr(directive + 2), false);
    return message;
}

std::string ConsoleMessage::Bytes() const {
    std::string bytes;
    for (const Part& part : PartList) bytes += part.Text;
    return bytes;
}

// An empty name is kept, so that every message built by Naming has its name part.
void ConsoleMessage::Add(std::string_view text, bool isName) {
    if (!text.empty() || isName) PartList.push_back({std::string(text), isName});
}
