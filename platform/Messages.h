// The run-time library's own texts that can reach the user, as the cp932 bytes it prints.
// Each literal is split where a hex escape could swallow the character after it.
#pragma once

namespace Messages {

// "ファイル %s は開けません"
constexpr char CannotOpenFile[] =
    "\x83" "t" "\x83" "@" "\x83" "C" "\x83\x8B" " %s "
    "\x82\xCD\x8A" "J" "\x82\xAF\x82\xDC\x82\xB9\x82\xF1";

// "ファイル %s を作成できません"
constexpr char CannotCreateFile[] =
    "\x83" "t" "\x83" "@" "\x83" "C" "\x83\x8B" " %s "
    "\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

// "ストリームへの書き込みエラー"
constexpr char StreamWriteError[] =
    "\x83" "X" "\x83" "g" "\x83\x8A\x81" "[" "\x83\x80\x82\xD6\x82\xCC\x8F\x91\x82\xAB\x8D\x9E"
    "\x82\xDD\x83" "G" "\x83\x89\x81" "[";

// "ストリームの読み込みエラー"
constexpr char StreamReadError[] =
    "\x83" "X" "\x83" "g" "\x83\x8A\x81" "[" "\x83\x80\x82\xCC\x93\xC7\x82\xDD\x8D\x9E\x82\xDD"
    "\x83" "G" "\x83\x89\x81" "[";

// "I/O エラー (%d)", %d being the system's error code
constexpr char InOutError[] = "I/O " "\x83" "G" "\x83\x89\x81" "[" " (%d)";

// "メモリが不足しています"
constexpr char OutOfMemory[] =
    "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95" "s" "\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7";

}  // namespace Messages
