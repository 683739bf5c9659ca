// Fuzzes the version-record lookup on arbitrary program-file bytes: finding the record's
// section in the file, reading the record and querying it, as GetVersionString does for each
// of VersionKeys, but on a file the harness writes (GetVersionString reads its own program).
//
// Input: byte 0 chooses the form. Even: the rest is the whole program file. Odd: byte 1 is
// the length of a query path that follows, and the rest is a record (a table of "key=value"
// lines) that the harness wraps in a small ELF file of this machine's kind as the
// ".kelvorn_version" section; that record is queried by that path too, and must be found and
// read back exactly.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include "app/Usage.h"
#include "platform/VersionRecord.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t MaxRecordBytes = 0xFFFF;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

template <typename T>
void Put(Bytes& file, std::size_t at, const T& value) {
    std::memcpy(file.data() + at, &value, sizeof value);
}

// A relocatable ELF file with three sections: none, the record, and the section names.
Bytes WrapInElf(const Bytes& record) {
    static const char Names[] = "\0.kelvorn_version\0.shstrtab";  // with the final NUL: 28 bytes
    const std::size_t recordAt = sizeof(ElfW(Ehdr));
    const std::size_t namesAt = recordAt + record.size();
    const std::size_t tableAt = (namesAt + sizeof Names + 7) / 8 * 8;
    Bytes file(tableAt + 3 * sizeof(ElfW(Shdr)), 0);

    ElfW(Ehdr) header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = sizeof(ElfW(Addr)) == 8 ? ELFCLASS64 : ELFCLASS32;
    header.e_ident[EI_DATA] = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_REL;
    header.e_version = EV_CURRENT;
    header.e_shoff = tableAt;
    header.e_ehsize = sizeof header;
    header.e_shentsize = sizeof(ElfW(Shdr));
    header.e_shnum = 3;
    header.e_shstrndx = 2;
    Put(file, 0, header);

    std::copy(record.begin(), record.end(), file.begin() + static_cast<std::ptrdiff_t>(recordAt));
    std::copy(std::begin(Names), std::end(Names), file.begin() + static_cast<std::ptrdiff_t>(namesAt));
    ElfW(Shdr) section{};
    section.sh_name = 1;  // ".kelvorn_version"
    section.sh_type = SHT_PROGBITS;
    section.sh_offset = recordAt;
    section.sh_size = record.size();
    Put(file, tableAt + sizeof section, section);
    section.sh_name = 18;  // ".shstrtab"
    section.sh_type = SHT_STRTAB;
    section.sh_offset = namesAt;
    section.sh_size = sizeof Names;
    Put(file, tableAt + 2 * sizeof section, section);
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

// A value found is the rest of a whole line of the record.
void CheckQuery(const Bytes& record, const std::string& query) {
    const std::optional<std::string> value = QueryVersionValue(record.data(), record.size(), query);
    if (!value) return;
    const std::string_view text(reinterpret_cast<const char*>(record.data()), record.size());
    Require(text.find('=' + *value + '\n') != std::string_view::npos, "a value that is not the rest of a line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool wrapped = data[0] % 2 == 1;
    std::string query;
    Bytes record;
    Bytes file;
    if (wrapped) {
        const std::size_t queryLength = std::min<std::size_t>(data[1], size - 2);
        query.assign(reinterpret_cast<const char*>(data) + 2, queryLength);
        record.assign(data + 2 + queryLength, data + size);
        file = WrapInElf(record);
    } else {
        file.assign(data + 1, data + size);
    }
    const MemoryFile program(file);

    const std::size_t recordSize = VersionBlockSize(program.Path);
    Require(recordSize <= MaxRecordBytes && recordSize <= file.size(), "a record size beyond its bounds");
    if (wrapped) {
        Require(recordSize == (record.size() <= MaxRecordBytes ? record.size() : 0), "the wrapped record not found");
    }
    if (recordSize == 0) return 0;

    Bytes read(recordSize, 0xA5);
    ReadVersionBlock(program.Path, read.data(), read.size());
    if (wrapped) Require(read == record, "the wrapped record not read back");
    for (const std::string_view key : VersionKeys) {
        CheckQuery(read, "StringFileInfo\\041103a4\\" + std::string(key));
    }
    if (wrapped) CheckQuery(read, query);
    return 0;
}
