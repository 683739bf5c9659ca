// The failures that the system's part of the platform reports, raised as the run-time
// library's texts. Each system reads its own error code in its SystemError.cpp, so every
// native call fails one way.
#pragma once

#include <string_view>

enum class SystemFailure {
    CannotOpenFile,    // "ファイル %s は開けません", with the file's name
    CannotCreateFile,  // "ファイル %s を作成できません", with the file's name
    StreamReadError,   // "ストリームの読み込みエラー"
    StreamWriteError,  // "ストリームへの書き込みエラー"
    InOutError,        // "I/O エラー (%d)", with the system's error code
};

// Raises failure with code, the system's error code: for a call that failed without setting
// one (a write that took nothing), or whose code was taken to be looked at first.
[[noreturn]] void RaiseSystemError(SystemFailure failure, long code, std::string_view name = {});

// Raises failure with the system's last error code (errno, GetLastError).
[[noreturn]] void RaiseLastError(SystemFailure failure, std::string_view name = {});
