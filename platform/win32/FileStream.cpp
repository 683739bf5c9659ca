// File streams on Windows: handles opened with share mode 0 and held for the whole pass.
#include "platform/FileStream.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/SystemError.h"

namespace {

// ReadFile and WriteFile count in DWORDs; larger requests are taken in pieces of this size.
constexpr std::int64_t LargestTransfer = 1 << 30;

}  // namespace

struct TFileStream::NativeFile {
    HANDLE Handle = INVALID_HANDLE_VALUE;
    bool Writable = false;

    ~NativeFile() {
        if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
    }
};

// Share mode 0 is the whole of the exclusion: while one handle is open, every other open of
// the same file fails with a sharing violation, by any name, in this process or another.
// CREATE_ALWAYS is refused that way before it cuts anything, so naming the held input as
// the output leaves the input as it was.
TFileStream::TFileStream(const std::string& path, Access access) : File(std::make_unique<NativeFile>()) {
    const bool create = access == Access::Create;
    const HANDLE handle =
        CreateFileA(path.c_str(), create ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ, 0, nullptr,
                    create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        RaiseLastError(create ? SystemFailure::CannotCreateFile : SystemFailure::CannotOpenFile, path);
    }
    File->Handle = handle;
    File->Writable = create;
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::ReadSome(char* bytes, std::int64_t count) {
    const auto wanted = static_cast<DWORD>(std::min(count, LargestTransfer));
    DWORD got = 0;
    if (ReadFile(File->Handle, bytes, wanted, &got, nullptr)) return got;
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    RaiseLastError(SystemFailure::StreamReadError);
}

std::int64_t TFileStream::WriteSome(const char* bytes, std::int64_t count) {
    const auto wanted = static_cast<DWORD>(std::min(count, LargestTransfer));
    DWORD written = 0;
    if (!WriteFile(File->Handle, bytes, wanted, &written, nullptr) || written == 0) {
        RaiseLastError(SystemFailure::StreamWriteError);
    }
    return written;
}

std::int64_t TFileStream::Size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(File->Handle, &size)) RaiseLastError(SystemFailure::StreamReadError);
    return size.QuadPart;
}

void TFileStream::Close() {
    if (File->Handle == INVALID_HANDLE_VALUE) return;
    const HANDLE handle = std::exchange(File->Handle, INVALID_HANDLE_VALUE);
    if (!CloseHandle(handle) && File->Writable) RaiseLastError(SystemFailure::StreamWriteError);
}
