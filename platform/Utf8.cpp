// Reading UTF-8.
#include "platform/Utf8.h"

bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint, SurrogateForms surrogates) {
    if (at >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t value;
    char32_t smallest;
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return false;
    }
    if (text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF) return false;
    if (value >= 0xD800 && value <= 0xDFFF && surrogates == SurrogateForms::Refused) return false;
    codePoint = value;
    at += length;
    return true;
}
