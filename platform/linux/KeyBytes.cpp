// A key's bytes on Linux: the terminal gives bytes, in the locale's character set.
#include "platform/KeyBytes.h"

#include "platform/ConsoleText.h"
#include "platform/Cp932.h"

// A Shift-JIS terminal types cp932 bytes already. Elsewhere, text that is not UTF-8, or that
// holds a character cp932 lacks, can only be meant as its bytes.
std::string KeyBytes(std::string_view text, KeyTextForm) {
    std::string bytes;
    if (ConsoleCharacterSet() != CharacterSet::ShiftJis && Cp932FromUtf8(text, bytes)) return bytes;
    bytes.assign(text);
    return bytes;
}
