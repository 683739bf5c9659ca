// The version record on Linux: the ELF section ".kelvorn_version" of the program's own file,
// a table of text lines "key=value", each ending in LF. A key is the query path that names the
// value, such as "StringFileInfo\041103A4\ProductName", so a lookup is one pass over the lines.
//
// The build adds the section after linking, as a non-loaded section like ".comment", so the
// record is only ever read from the file, never from memory. Every field of the file is
// distrusted: an offset or size that points outside the file means there is no record.
#include "platform/VersionRecord.h"

#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <link.h>  // ElfW: the ELF types of this machine's own class
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char SectionName[] = ".kelvorn_version";  // with its NUL, as the name table holds it

// The program reads only its own file, which has this machine's class and byte order.
constexpr unsigned char OwnClass = sizeof(ElfW(Addr)) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char OwnByteOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The record takes a few hundred bytes; a section of 64 KiB or more is damaged.
constexpr std::uint64_t MaxRecordBytes = 0xFFFF;

// Section names lie in the first bytes of the name table; more is never read.
constexpr std::uint64_t MaxNamesBytes = 0x10000;

// The program file, open for the duration of one lookup.
class ProgramFile {
public:
    explicit ProgramFile(const std::string& path) : Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat status {};
        if (Descriptor >= 0 && fstat(Descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
            Size = static_cast<std::uint64_t>(status.st_size);
        }
    }
    ~ProgramFile() {
        if (Descriptor >= 0) close(Descriptor);
    }
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    // True when all count bytes at offset lie in the file and were read.
    bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t count) const {
        if (!Holds(offset, count)) return false;
        auto* bytes = static_cast<unsigned char*>(buffer);
        while (count > 0) {
            const ssize_t got = pread(Descriptor, bytes, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::uint64_t>(got);
        }
        return true;
    }

    // True when the count bytes at offset lie wholly in the file.
    bool Holds(std::uint64_t offset, std::uint64_t count) const { return offset <= Size && count <= Size - offset; }

    std::uint64_t Size = 0;  // 0 when the file could not be opened or is not a regular file

private:
    int Descriptor;
};

struct SectionPlace {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
};

// Where the record's bytes lie in the file; a size of 0 when there is no usable record.
SectionPlace FindRecordSection(const ProgramFile& file) {
    ElfW(Ehdr) header{};
    if (!file.ReadAt(0, &header, sizeof header)) return {};
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return {};
    if (header.e_ident[EI_CLASS] != OwnClass || header.e_ident[EI_DATA] != OwnByteOrder) return {};
    const std::uint64_t entrySize = header.e_shentsize;
    if (entrySize < sizeof(ElfW(Shdr)) || header.e_shstrndx >= header.e_shnum) return {};

    // The section table and the table of section names are each read in one go, once they
    // have been checked to lie in the file.
    if (!file.Holds(header.e_shoff, header.e_shnum * entrySize)) return {};
    std::vector<unsigned char> table(header.e_shnum * entrySize);
    if (!file.ReadAt(header.e_shoff, table.data(), table.size())) return {};
    const auto section = [&](std::uint64_t index) {
        ElfW(Shdr) entry{};
        std::memcpy(&entry, table.data() + index * entrySize, sizeof entry);
        return entry;
    };

    // A program's names take a few hundred bytes; a damaged index may point at a section of
    // megabytes, of which only the start is read, as far as any name could reach.
    const ElfW(Shdr) namesSection = section(header.e_shstrndx);
    if (!file.Holds(namesSection.sh_offset, namesSection.sh_size)) return {};
    std::vector<char> names(std::min<std::uint64_t>(namesSection.sh_size, MaxNamesBytes));
    if (!file.ReadAt(namesSection.sh_offset, names.data(), names.size())) return {};

    for (std::uint64_t index = 0; index < header.e_shnum; ++index) {
        const ElfW(Shdr) candidate = section(index);
        if (candidate.sh_name > names.size() || names.size() - candidate.sh_name < sizeof SectionName) continue;
        if (std::memcmp(names.data() + candidate.sh_name, SectionName, sizeof SectionName) != 0) continue;

        // The first section of that name is the record, usable or not.
        if (candidate.sh_type == SHT_NOBITS || candidate.sh_size > MaxRecordBytes) return {};
        if (!file.Holds(candidate.sh_offset, candidate.sh_size)) return {};
        return {candidate.sh_offset, candidate.sh_size};
    }
    return {};
}

}  // namespace

std::string ProgramFilePath() { return "/proc/self/exe"; }

std::size_t VersionBlockSize(const std::string& path) {
    const ProgramFile file(path);
    return static_cast<std::size_t>(FindRecordSection(file).Size);
}

void ReadVersionBlock(const std::string& path, void* block, std::size_t size) {
    const ProgramFile file(path);
    const SectionPlace place = FindRecordSection(file);
    const std::size_t count = size < place.Size ? size : static_cast<std::size_t>(place.Size);
    if (count == 0 || !file.ReadAt(place.Offset, block, count)) {
        std::memset(block, 0, size);
        return;
    }
    // A record that shrank since its size was taken leaves the rest of the block empty.
    std::memset(static_cast<unsigned char*>(block) + count, 0, size - count);
}

// Only whole lines count: a record cut short loses its last value rather than showing part
// of it. A line without '=' holds nothing.
std::optional<std::string> QueryVersionValue(const void* block, std::size_t size, std::string_view queryPath) {
    const std::string_view table(static_cast<const char*>(block), size);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = table.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && SameText(line.substr(0, equals), queryPath)) {
            return std::string(line.substr(equals + 1));
        }
        start = end + 1;
    }
}
