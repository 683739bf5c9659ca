// Byte-string formatting and ASCII letter case.
#include "platform/Text.h"

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<TextArgument> arguments) {
    std::string result;
    result.reserve(format.size() + 32);
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A '%' in the last byte is copied as it stands, so reading format[i + 1] never runs past
        // the end.
        if (c != '%' || i + 1 == format.size()) {
            result += c;
            continue;
        }
        const char directive = format[i + 1];
        // An argument is used only when its kind matches the directive. Otherwise the '%' is
        // copied, the next byte is copied on the next pass, and the argument is kept for later.
        // Example: "%d" with a string_view argument gives "%d".
        if (directive == '%') {
            result += '%';
            ++i;
        } else if (directive == 's' && next != arguments.end() &&
                   std::holds_alternative<std::string_view>(*next)) {
            result += std::get<std::string_view>(*next++);
            ++i;
        } else if (directive == 'd' && next != arguments.end() &&
                   std::holds_alternative<std::int64_t>(*next)) {
            result += std::to_string(std::get<std::int64_t>(*next++));
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = UpperAscii(c);
    return result;
}

bool SameText(std::string_view left, std::string_view right) {
    // Different lengths fail at once, and the byte loop relies on this.
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (UpperAscii(left[i]) != UpperAscii(right[i])) return false;
    }
    return true;
}
