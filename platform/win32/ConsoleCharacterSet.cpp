// The console's character set on Windows: the texts are cp932 bytes, whatever the locale.
#include "platform/ConsoleText.h"

CharacterSet ConsoleCharacterSet() { return CharacterSet::ShiftJis; }
