// File streams on POSIX: descriptors held under an exclusive flock for the whole pass.
#include "platform/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

// The files this process holds. The lock alone would refuse a second open of a held file,
// but some file systems emulate flock with per-process locks, which a process never
// refuses itself; the identity check does not depend on that.
std::vector<FileIdentity>& HeldFiles() {
    static std::vector<FileIdentity> held;
    return held;
}

bool IsHeld(const FileIdentity& identity) {
    const auto& held = HeldFiles();
    return std::find(held.begin(), held.end(), identity) != held.end();
}

void Release(const FileIdentity& identity) {
    auto& held = HeldFiles();
    const auto found = std::find(held.begin(), held.end(), identity);
    if (found != held.end()) held.erase(found);
}

}  // namespace

struct TFileStream::NativeFile {
    int Descriptor = -1;
    FileIdentity Identity{};
    bool Writable = false;

    ~NativeFile() {
        if (Descriptor != -1) {
            ::close(Descriptor);
            Release(Identity);
        }
    }
};

TFileStream::TFileStream(const std::string& path, Access access) : File(std::make_unique<NativeFile>()) {
    const bool create = access == Access::Create;
    const auto fail = [&]() -> void {
        throw Exception(FormatText(create ? Messages::CannotCreateFile : Messages::CannotOpenFile, path));
    };

    // The output is opened without O_TRUNC: it may turn out to be the input under another
    // name, and is cut to length 0 only once it is known not to be and is locked.
    // The input passed the existence test, but its name may lead elsewhere by now: a FIFO
    // would hold the open until someone writes into it (O_NONBLOCK returns at once), and a
    // device may never end. Only a regular file is read, as the descriptor shows it.
    const int flags = create ? (O_RDWR | O_CREAT) : (O_RDONLY | O_NONBLOCK);
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor == -1) fail();

    struct stat status {};
    const bool unusable = ::fstat(descriptor, &status) != 0 ||
                          (create ? S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)) ||
                          (!create && ::fcntl(descriptor, F_SETFL, 0) != 0);  // reads block again
    if (unusable || IsHeld({status.st_dev, status.st_ino}) || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        fail();
    }
    File->Descriptor = descriptor;
    File->Identity = {status.st_dev, status.st_ino};
    File->Writable = create;
    HeldFiles().push_back(File->Identity);

    // Devices and FIFOs have no length to cut.
    if (create && S_ISREG(status.st_mode) && ::ftruncate(descriptor, 0) != 0) fail();
    if (!create) ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(File->Descriptor, bytes + done, static_cast<std::size_t>(count - done));
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Exception(Messages::StreamReadError);
        }
        done += got;
    }
    return done;
}

void TFileStream::Write(const void* buffer, std::int64_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t written =
            ::write(File->Descriptor, bytes + done, static_cast<std::size_t>(count - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw Exception(Messages::StreamWriteError);
        done += written;
    }
}

std::int64_t TFileStream::Size() const {
    struct stat status {};
    if (::fstat(File->Descriptor, &status) != 0) throw Exception(Messages::StreamReadError);
    return static_cast<std::int64_t>(status.st_size);
}

void TFileStream::Close() {
    if (File->Descriptor == -1) return;
    const int descriptor = std::exchange(File->Descriptor, -1);
    Release(File->Identity);
    if (::close(descriptor) != 0 && File->Writable) throw Exception(Messages::StreamWriteError);
}
