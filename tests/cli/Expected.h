// What the program prints, byte for byte, for the command-line tests.
#pragma once

#include <string>

namespace Expected {

// The ten lines printed before the first prompt when no argument is given: release and notice
// come from the program file's version record.
inline std::string Banner(const std::string& release, const std::string& notice) {
    return "\r\n" + release + "\r\n" + notice + "\r\n\r\n"
           "- How to use\r\n"
           " Interactive : kelvorn\r\n"
           " Encryption  : kelvorn e [input] [output] [key] [-ts]\r\n"
           " Decryption  : kelvorn d [input] [output] [key] [-ts]\r\n"
           "\r\n"
           "\r\n";
}
inline const std::string RecordNotice = "Copyright (C) 2025-2026 Kelvorn Project https://kelvorn.example/";
inline const std::string RecordBanner = Banner("Kelvorn: Release 1.20", RecordNotice);

inline const std::string Frame = "|------------------------|------------------------|\r\n ";
inline const std::string ModePrompt = "command ( E: Encryption  D: Decryption  Q: Quit )\x81\x46";
inline const std::string InputPrompt = "input file (press enter to quit):";
inline const std::string OutputPrompt = "output file (press enter to quit):";
inline const std::string KeyPrompt = "key (press enter to quit):";
inline const std::string CommandUnknown = "  - command unknown.\r\n\r\n";
inline const std::string KeyTooLong = "  - key length is too long. Maximum key length is 56byte.\r\n";

inline std::string InputNotFound(const std::string& name) { return "  - input file " + name + " not found\r\n"; }
inline std::string Stars(int count) { return std::string(static_cast<std::size_t>(count), '*'); }

// "ファイル %s は開けません", "ファイル %s を作成できません", "ストリームへの書き込みエラー"
inline std::string CannotOpen(const std::string& name) {
    return "\x83t\x83@\x83" "C\x83\x8B " + name + " \x82\xCD\x8A" "J\x82\xAF\x82\xDC\x82\xB9\x82\xF1\r\n";
}
inline std::string CannotCreate(const std::string& name) {
    return "\x83t\x83@\x83" "C\x83\x8B " + name +
           " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\r\n";
}
inline const std::string WriteError =
    "\x83X\x83g\x83\x8A\x81[\x83\x80\x82\xD6\x82\xCC\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x83G\x83\x89\x81[\r\n";

// "I/O エラー (%d)", %d the system's error code
inline std::string InOutError(int code) { return "I/O \x83G\x83\x89\x81[ (" + std::to_string(code) + ")\r\n"; }

// The texts above that are not ASCII, as a console in a UTF-8 locale shows them.
namespace Utf8 {

inline const std::string ModePrompt = "command ( E: Encryption  D: Decryption  Q: Quit )\uFF1A";
inline std::string CannotOpen(const std::string& name) { return "\u30D5\u30A1\u30A4\u30EB " + name + " \u306F\u958B\u3051\u307E\u305B\u3093\r\n"; }
inline std::string CannotCreate(const std::string& name) {
    return "\u30D5\u30A1\u30A4\u30EB " + name + " \u3092\u4F5C\u6210\u3067\u304D\u307E\u305B\u3093\r\n";
}
inline const std::string WriteError = "\u30B9\u30C8\u30EA\u30FC\u30E0\u3078\u306E\u66F8\u304D\u8FBC\u307F\u30A8\u30E9\u30FC\r\n";
inline std::string InOutError(int code) { return "I/O \u30A8\u30E9\u30FC (" + std::to_string(code) + ")\r\n"; }

}  // namespace Utf8

}  // namespace Expected
