// File streams on Windows: handles opened with share mode 0 and held for the whole pass.
#include "platform/FileStream.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/SystemError.h"
#include "platform/win32/SystemPath.h"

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
//
// The data goes to a file or nowhere: an output that resolves to a device (COM1, AUX, LPT1,
// CON, and whatever else the running Windows maps a name to), or whose handle turns out to
// be anything but a disk file or the null device, is refused before a byte is written.
TFileStream::TFileStream(const std::string& path, Access access) : File(std::make_unique<NativeFile>()) {
    const bool create = access == Access::Create;
    const SystemFailure failure = create ? SystemFailure::CannotCreateFile : SystemFailure::CannotOpenFile;
    const auto fullPath = FullSystemPath(path);
    if (!fullPath) RaiseSystemError(failure, ERROR_INVALID_NAME, path);
    const bool nullDevice = IsNullDevicePath(*fullPath);
    if (create && IsDevicePath(*fullPath) && !nullDevice) RaiseSystemError(failure, ERROR_INVALID_NAME, path);

    const HANDLE handle =
        CreateFileW(fullPath->c_str(), create ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ, 0, nullptr,
                    create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) RaiseLastError(failure, path);
    File->Handle = handle;
    File->Writable = create;
    const DWORD type = GetFileType(handle);
    if (create && type != FILE_TYPE_DISK && !(nullDevice && type == FILE_TYPE_CHAR)) {
        RaiseSystemError(failure, ERROR_INVALID_NAME, path);
    }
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
