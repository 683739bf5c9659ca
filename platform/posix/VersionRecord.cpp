// The version record on Linux: the ELF section ".kelvorn_version" of the program's own file.
//
// The build adds the section after linking, as a non-loaded section like ".comment", so the
// record is only ever read from the file, never from memory. Every field of the file is
// distrusted: an offset or size that points outside the file means there is no record.
#include "platform/VersionRecord.h"

#include "platform/VersionBlock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char SectionName[] = ".kelvorn_version";  // with its NUL, as the name table holds it

// A version block cannot be longer than its own 16-bit length field says.
constexpr std::uint64_t MaxBlockBytes = 0xFFFF;

// Section names lie in the first bytes of the name table; more is never read.
constexpr std::uint64_t MaxNamesBytes = 0x10000;

constexpr std::uint32_t SectionTypeNoBits = 8;  // SHT_NOBITS: the section has no bytes in the file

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
        if (offset > Size || count > Size - offset) return false;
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

    std::uint64_t Size = 0;  // 0 when the file could not be opened or is not a regular file

private:
    int Descriptor;
};

// Reads integers of the file's own byte order, whatever the machine's.
class ElfFields {
public:
    explicit ElfFields(bool bigEndian) : BigEndian(bigEndian) {}
    std::uint64_t Load(const unsigned char* bytes, int count) const {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            const unsigned char byte = BigEndian ? bytes[i] : bytes[count - 1 - i];
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    bool BigEndian;
};

struct SectionPlace {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
};

// Where the record's bytes lie in the file; a size of 0 when there is no usable record.
SectionPlace FindRecordSection(const ProgramFile& file) {
    unsigned char header[64];
    if (!file.ReadAt(0, header, 16)) return {};
    if (std::memcmp(header, "\x7F" "ELF", 4) != 0) return {};
    const bool wide = header[4] == 2;    // EI_CLASS: 1 for 32-bit, 2 for 64-bit files
    if (header[4] != 1 && !wide) return {};
    if (header[5] != 1 && header[5] != 2) return {};  // EI_DATA: 1 little-endian, 2 big-endian
    const ElfFields fields(header[5] == 2);
    if (!file.ReadAt(0, header, wide ? 64 : 52)) return {};

    const std::uint64_t tableOffset = wide ? fields.Load(header + 40, 8) : fields.Load(header + 32, 4);
    const std::uint64_t entrySize = fields.Load(header + (wide ? 58 : 46), 2);
    const std::uint64_t entryCount = fields.Load(header + (wide ? 60 : 48), 2);
    const std::uint64_t namesIndex = fields.Load(header + (wide ? 62 : 50), 2);
    const std::uint64_t neededEntrySize = wide ? 64 : 40;
    if (entrySize < neededEntrySize || namesIndex >= entryCount) return {};

    // The section table and the table of section names are each read in one go. Both have
    // been checked to lie in the file, so neither read can ask for more than the file holds.
    if (tableOffset > file.Size || entryCount * entrySize > file.Size - tableOffset) return {};
    std::vector<unsigned char> table(entryCount * entrySize);
    if (!file.ReadAt(tableOffset, table.data(), table.size())) return {};

    // Only the fields used here: name, type, offset and size of a section.
    struct Section {
        std::uint64_t Name, Type, Offset, Size;
    };
    const auto section = [&](std::uint64_t index) {
        const unsigned char* entry = table.data() + index * entrySize;
        return Section{fields.Load(entry, 4), fields.Load(entry + 4, 4),
                       wide ? fields.Load(entry + 24, 8) : fields.Load(entry + 16, 4),
                       wide ? fields.Load(entry + 32, 8) : fields.Load(entry + 20, 4)};
    };

    // A program's names take a few hundred bytes; a damaged index may point at a section of
    // megabytes, of which only the start is read, as far as any name could reach.
    const Section namesSection = section(namesIndex);
    if (namesSection.Offset > file.Size || namesSection.Size > file.Size - namesSection.Offset) return {};
    std::vector<char> names(std::min<std::uint64_t>(namesSection.Size, MaxNamesBytes));
    if (!file.ReadAt(namesSection.Offset, names.data(), names.size())) return {};

    for (std::uint64_t index = 0; index < entryCount; ++index) {
        const Section candidate = section(index);
        if (candidate.Name > names.size() || names.size() - candidate.Name < sizeof SectionName) continue;
        if (std::memcmp(names.data() + candidate.Name, SectionName, sizeof SectionName) != 0) continue;

        // The first section of that name is the record, usable or not.
        if (candidate.Type == SectionTypeNoBits || candidate.Size > MaxBlockBytes) return {};
        if (candidate.Offset > file.Size || candidate.Size > file.Size - candidate.Offset) return {};
        return {candidate.Offset, candidate.Size};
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

std::optional<std::string> QueryVersionValue(const void* block, std::size_t size, std::string_view queryPath) {
    return FindVersionBlockText(static_cast<const unsigned char*>(block), size, queryPath);
}
