// Reading UTF-8.
#include "platform/Utf8.h"

namespace {

// What a lead byte says: the length of its sequence, the value bits it carries, and the
// smallest value that needs that length (a smaller one is an overlong form). Length 0: no
// lead byte at all.
struct Lead {
    std::size_t Length;
    char32_t Bits;
    char32_t Smallest;
};

Lead ReadLead(unsigned char byte) {
    if (byte < 0x80) return {1, byte, 0};
    if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu, 0x80};
    if (byte >= 0xE0 && byte <= 0xEF) return {3, byte & 0x0Fu, 0x800};
    if (byte >= 0xF0 && byte <= 0xF4) return {4, byte & 0x07u, 0x10000};
    return {0, 0, 0};
}

}  // namespace

bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint, SurrogateForms surrogates) {
    if (at >= text.size()) return false;
    const Lead lead = ReadLead(static_cast<unsigned char>(text[at]));
    if (lead.Length == 0 || text.size() - at < lead.Length) return false;
    char32_t value = lead.Bits;
    for (std::size_t i = 1; i < lead.Length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3Fu);
    }
    if (value < lead.Smallest || value > 0x10FFFF) return false;
    if (value >= 0xD800 && value <= 0xDFFF && surrogates == SurrogateForms::Refused) return false;
    codePoint = value;
    at += lead.Length;
    return true;
}
