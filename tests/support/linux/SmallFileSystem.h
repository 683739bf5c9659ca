// A file system of 64 KiB, mounted for one test and detached again: where writes run out of room.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>

class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::filesystem::path& where) : Where(where) {
        std::filesystem::create_directory(Where);
        Mounted = ::mount("kelvorn-test", Where.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!Mounted) Failure = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (Mounted) ::umount2(Where.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted = false;
    std::string Failure;

private:
    std::filesystem::path Where;
};
