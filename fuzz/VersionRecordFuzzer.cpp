// Fuzzes the version-record lookup on arbitrary program-file bytes: finding the record's
// section in the file, reading the block and querying it, as GetVersionString does for each
// of VersionKeys, but on a file the harness writes (GetVersionString reads its own program).
//
// Input: byte 0 chooses the form. Even: the rest is the whole program file. Odd: byte 1 is
// the length of a query path that follows, and the rest is a version block that the harness
// wraps in a small 64-bit ELF file as the ".kelvorn_version" section; that block is queried
// by that path too, and must be found and read back exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "app/Usage.h"
#include "platform/VersionRecord.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t MaxBlockBytes = 0xFFFF;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void Put(Bytes& file, std::size_t at, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A relocatable 64-bit little-endian ELF file with three sections: none, the record, and the
// section names.
Bytes WrapInElf(const Bytes& block) {
    static const char Names[] = "\0.kelvorn_version\0.shstrtab";  // with the final NUL: 28 bytes
    const std::size_t blockAt = 64;
    const std::size_t namesAt = blockAt + block.size();
    const std::size_t tableAt = (namesAt + sizeof Names + 7) / 8 * 8;
    Bytes file(tableAt + 3 * 64, 0);
    const unsigned char identity[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
    std::copy(std::begin(identity), std::end(identity), file.begin());
    Put(file, 16, 1, 2);         // relocatable
    Put(file, 18, 62, 2);        // x86-64
    Put(file, 20, 1, 4);         // version
    Put(file, 40, tableAt, 8);   // section table
    Put(file, 52, 64, 2);        // header size
    Put(file, 58, 64, 2);        // section entry size
    Put(file, 60, 3, 2);         // sections
    Put(file, 62, 2, 2);         // the names are section 2
    std::copy(block.begin(), block.end(), file.begin() + static_cast<std::ptrdiff_t>(blockAt));
    std::copy(std::begin(Names), std::end(Names), file.begin() + static_cast<std::ptrdiff_t>(namesAt));
    const std::size_t record = tableAt + 64, names = tableAt + 128;
    Put(file, record, 1, 4);                // name ".kelvorn_version"
    Put(file, record + 4, 1, 4);            // bytes in the file
    Put(file, record + 24, blockAt, 8);
    Put(file, record + 32, block.size(), 8);
    Put(file, names, 18, 4);                // name ".shstrtab"
    Put(file, names + 4, 3, 4);             // a string table
    Put(file, names + 24, namesAt, 8);
    Put(file, names + 32, sizeof Names, 8);
    return file;
}

// The file in memory, named by a path the lookup opens like any other.
class MemoryFile {
public:
    explicit MemoryFile(const Bytes& bytes) : Descriptor(::memfd_create("program", MFD_CLOEXEC)) {
        Require(Descriptor != -1, "no memory file");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::write(Descriptor, bytes.data() + done, bytes.size() - done);
            Require(written > 0, "the memory file cannot be written");
            done += static_cast<std::size_t>(written);
        }
        Path = "/proc/self/fd/" + std::to_string(Descriptor);
    }
    ~MemoryFile() { ::close(Descriptor); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string Path;

private:
    int Descriptor;
};

void CheckQuery(const Bytes& block, const std::string& query) {
    const std::optional<std::string> value = QueryVersionValue(block.data(), block.size(), query);
    if (value) Require(value->size() <= block.size(), "a value longer than its block");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool wrapped = data[0] % 2 == 1;
    std::string query;
    Bytes block;
    Bytes file;
    if (wrapped) {
        const std::size_t queryLength = std::min<std::size_t>(data[1], size - 2);
        query.assign(reinterpret_cast<const char*>(data) + 2, queryLength);
        block.assign(data + 2 + queryLength, data + size);
        file = WrapInElf(block);
    } else {
        file.assign(data + 1, data + size);
    }
    const MemoryFile program(file);

    const std::size_t blockSize = VersionBlockSize(program.Path);
    Require(blockSize <= MaxBlockBytes && blockSize <= file.size(), "a block size beyond its bounds");
    if (wrapped) {
        Require(blockSize == (block.size() <= MaxBlockBytes ? block.size() : 0), "the wrapped block not found");
    }
    if (blockSize == 0) return 0;

    Bytes read(blockSize, 0xA5);
    ReadVersionBlock(program.Path, read.data(), read.size());
    if (wrapped) Require(read == block, "the wrapped block not read back");
    for (const std::string_view key : VersionKeys) {
        CheckQuery(read, "StringFileInfo\\041103a4\\" + std::string(key));
    }
    if (wrapped) CheckQuery(read, query);
    return 0;
}
