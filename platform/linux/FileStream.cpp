// File streams on Linux: descriptors held under an exclusive flock for the whole pass.
#include "platform/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/SystemError.h"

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

// Only a lock that someone else holds refuses a file. Some file systems cannot lock at all
// (NFS and CIFS mounts where flock fails with ENOLCK, EBADF or EOPNOTSUPP): there the file
// is used unlocked, and the identity check above still keeps the input from being the output.
bool LockedElsewhere(int descriptor) {
    return ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// The output is opened for writing only, so that a FIFO waits for a reader and learns when
// the reader leaves, as with any other writer. It is not cut here: it may turn out to be the
// input under another name. created tells whether this open made the file.
int OpenOutput(const std::string& path, bool& created) {
    created = false;
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor == -1 && errno == ENOENT) {
        // A missing name is made, with 0666 less the umask. A name that appeared meanwhile,
        // or a symbolic link that leads nowhere yet, counts as found.
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = descriptor != -1;
        if (descriptor == -1 && errno == EEXIST) {
            descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        }
    }
    return descriptor;
}

// Whether the output is the very file or pipe that standard output writes to: the console
// text would be mixed into the data. A terminal or /dev/null may take both.
bool IsConsoleFile(const struct stat& output) {
    struct stat console {};
    return (S_ISREG(output.st_mode) || S_ISFIFO(output.st_mode)) && ::fstat(STDOUT_FILENO, &console) == 0 &&
           console.st_dev == output.st_dev && console.st_ino == output.st_ino;
}

// A regular file that grants nobody write access refuses to be overwritten, by root too, as a
// read-only file does on Windows.
bool IsReadOnly(const struct stat& file) { return S_ISREG(file.st_mode) && (file.st_mode & 0222) == 0; }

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
        RaiseLastError(create ? SystemFailure::CannotCreateFile : SystemFailure::CannotOpenFile, path);
    };

    // The input passed the existence test, but its name may lead elsewhere by now: a FIFO
    // would hold the open until someone writes into it (O_NONBLOCK returns at once), and a
    // device may never end. Only a regular file is read, as the descriptor shows it.
    bool created = false;
    const int descriptor =
        create ? OpenOutput(path, created) : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor == -1) fail();

    struct stat status {};
    const bool unusable =
        ::fstat(descriptor, &status) != 0 ||
        (create ? S_ISDIR(status.st_mode) || IsConsoleFile(status) || (!created && IsReadOnly(status))
                : !S_ISREG(status.st_mode) || ::fcntl(descriptor, F_SETFL, 0) != 0);  // reads block again
    // A character device such as /dev/null is shared by nature: it is written unlocked.
    const bool lockable = !S_ISCHR(status.st_mode);
    if (unusable || IsHeld({status.st_dev, status.st_ino}) || (lockable && LockedElsewhere(descriptor))) {
        ::close(descriptor);
        fail();
    }
    File->Descriptor = descriptor;
    File->Identity = {status.st_dev, status.st_ino};
    File->Writable = create;
    HeldFiles().push_back(File->Identity);

    // Devices and FIFOs have no length to cut, and a file just created has none yet. Cutting
    // it all the same would cost time: ext4 takes a file cut to nothing for one being
    // replaced, and on close writes out everything written into it since.
    if (create && !created && S_ISREG(status.st_mode) && ::ftruncate(descriptor, 0) != 0) fail();
    if (!create) ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::ReadSome(char* bytes, std::int64_t count) {
    for (;;) {
        const ssize_t got = ::read(File->Descriptor, bytes, static_cast<std::size_t>(count));
        if (got >= 0) return got;
        if (errno != EINTR) RaiseLastError(SystemFailure::StreamReadError);
    }
}

std::int64_t TFileStream::WriteSome(const char* bytes, std::int64_t count) {
    for (;;) {
        const ssize_t written = ::write(File->Descriptor, bytes, static_cast<std::size_t>(count));
        if (written > 0) return written;
        if (written == 0 || errno != EINTR) RaiseLastError(SystemFailure::StreamWriteError);
    }
}

std::int64_t TFileStream::Size() const {
    struct stat status {};
    if (::fstat(File->Descriptor, &status) != 0) RaiseLastError(SystemFailure::StreamReadError);
    return static_cast<std::int64_t>(status.st_size);
}

void TFileStream::Close() {
    if (File->Descriptor == -1) return;
    const int descriptor = std::exchange(File->Descriptor, -1);
    Release(File->Identity);
    if (::close(descriptor) != 0 && File->Writable) RaiseLastError(SystemFailure::StreamWriteError);
}
