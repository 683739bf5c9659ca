// Finding the version record in a program file: the ELF section ".kelvorn_version" of a copy
// of this test program, intact, damaged and cut short.
#include "platform/VersionRecord.h"
#include "support/VersionLookup.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    // The whole file as bytes, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A copy of this test program in a folder of its own, with the places of its ELF fields.
class ProgramCopy : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it is handed the string's own writable buffer,
        // which then names the folder it made.
        std::string folderName = (fs::temp_directory_path() / "kelvorn-record-XXXXXX").string();
        ASSERT_NE(mkdtemp(folderName.data()), nullptr);
        Folder = folderName;
        Copy = Folder / "program";
        Original = ReadAll(ProgramFilePath());
        WriteAll(Copy, Original);

        // The header is copied out of the original bytes; the section table sits at e_shoff with
        // e_shnum entries of e_shentsize bytes, and is checked to lie inside the file before any
        // entry is copied.
        ASSERT_GE(Original.size(), sizeof(Elf64_Ehdr));
        ASSERT_EQ(Original[EI_CLASS], ELFCLASS64) << "these tests read a 64-bit program file";
        std::memcpy(&Header, Original.data(), sizeof Header);
        const std::size_t tableEnd = Header.e_shoff + std::size_t{Header.e_shnum} * Header.e_shentsize;
        ASSERT_LE(tableEnd, Original.size());
        Elf64_Shdr names{};
        // e_shstrndx picks the section holding section names, and each section's sh_name is an
        // offset into it, so NamesOffset plus sh_name is a name's place in the file.
        std::memcpy(&names, Original.data() + SectionEntry(Header.e_shstrndx), sizeof names);
        NamesOffset = names.sh_offset;
        for (std::size_t index = 0; index < Header.e_shnum; ++index) {
            Elf64_Shdr section{};
            std::memcpy(&section, Original.data() + SectionEntry(index), sizeof section);
            if (std::strcmp(Original.c_str() + names.sh_offset + section.sh_name, ".kelvorn_version") == 0) {
                RecordIndex = index;
                Record = section;
                break;
            }
        }
        // Index 0 is ELF's null section, whose name is empty, so a RecordIndex still 0 means the
        // name was never found.
        ASSERT_NE(RecordIndex, 0u) << "the test program carries no .kelvorn_version section";
    }
    void TearDown() override { fs::remove_all(Folder); }

    // File offset of entry index: with e_shoff 0x1000 and e_shentsize 64, entry 3 is at 0x10C0.
    std::size_t SectionEntry(std::size_t index) const { return Header.e_shoff + index * Header.e_shentsize; }

    // Replaces the bytes at offset with those of value, on top of earlier patches.
    template <typename T>
    void Patch(std::size_t offset, T value) {
        // Patches change the copy on disk, never Original or Header, so the places worked out in
        // SetUp stay those of the undamaged file.
        Overwrite(offset, &value, sizeof value);
        Patched.emplace_back(offset, sizeof value);
    }

    // Undoes every patch, so the copy is the original again.
    void Restore() {
        // Each patched range gets its bytes back from Original, so patches that overlap are still
        // undone.
        for (const auto& [offset, count] : Patched) Overwrite(offset, Original.data() + offset, count);
        Patched.clear();
    }

    void Overwrite(std::size_t offset, const void* bytes, std::size_t count) {
        // Opened for reading and writing so the file is not truncated, and the bytes are written
        // in place.
        std::fstream file(Copy, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        ASSERT_TRUE(file.good());
    }

    std::vector<std::pair<std::size_t, std::size_t>> Patched;

    fs::path Folder, Copy;
    std::string Original;
    Elf64_Ehdr Header{};
    Elf64_Shdr Record{};
    std::size_t RecordIndex = 0;
    std::size_t NamesOffset = 0;
};

TEST_F(ProgramCopy, IntactCopyCarriesTheRecord) {
    // Size is the section's sh_size, and the copy gives the same product name as the running
    // program's own file.
    const Lookup lookup = LookUp(Copy.string());
    EXPECT_EQ(lookup.Size, Record.sh_size);
    EXPECT_EQ(lookup.ProductName, "Kelvorn");
    EXPECT_EQ(LookUp(ProgramFilePath()).ProductName, lookup.ProductName);
}

TEST_F(ProgramCopy, EveryLookupReadsTheFileAfresh) {
    ASSERT_EQ(LookUp(Copy.string()).ProductName, "Kelvorn");
    std::string changed = Original;
    const std::size_t at = changed.find("ProductName=Kelvorn\n", Record.sh_offset);
    // find starts at the record's offset, and the bound check makes sure the line found lies
    // inside the record and not elsewhere in the file.
    ASSERT_LT(at, Record.sh_offset + Record.sh_size);
    // Offset 16 is the fifth byte of the value, after the 12 bytes of "ProductName=", so the new
    // name shows the file was read again, not a result kept from the first lookup.
    changed[at + 16] = 'i';
    WriteAll(Copy, changed);
    EXPECT_EQ(LookUp(Copy.string()).ProductName, "Kelvirn");
}

TEST_F(ProgramCopy, DamagedFileHasNoRecord) {
    const std::size_t record = SectionEntry(RecordIndex);
    const std::size_t fileSize = Original.size();
    // Each damage breaks one field of the header, the section table, the names or the record's own
    // entry; every one must leave the lookup with no record: Size 0, BlockZero set and no product
    // name.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"not an ELF file", [&] { Patch<char>(1, 'X'); }},
        {"unknown class", [&] { Patch<unsigned char>(EI_CLASS, 3); }},
        {"unknown byte order", [&] { Patch<unsigned char>(EI_DATA, 0); }},
        {"section table past the end", [&] { Patch<Elf64_Off>(offsetof(Elf64_Ehdr, e_shoff), fileSize); }},
        {"section table wraps around", [&] { Patch<Elf64_Off>(offsetof(Elf64_Ehdr, e_shoff), ~Elf64_Off{0}); }},
        {"no sections", [&] { Patch<Elf64_Half>(offsetof(Elf64_Ehdr, e_shnum), 0); }},
        {"more sections than the file holds", [&] { Patch<Elf64_Half>(offsetof(Elf64_Ehdr, e_shnum), 0xFFFF); }},
        {"section entries of no size", [&] { Patch<Elf64_Half>(offsetof(Elf64_Ehdr, e_shentsize), 0); }},
        {"name table out of range", [&] { Patch<Elf64_Half>(offsetof(Elf64_Ehdr, e_shstrndx), Header.e_shnum); }},
        {"name table past the end",
         [&] { Patch<Elf64_Off>(SectionEntry(Header.e_shstrndx) + offsetof(Elf64_Shdr, sh_offset), fileSize); }},
        {"section renamed", [&] { Patch<char>(NamesOffset + Record.sh_name + 1, 'K'); }},
        {"section name past the name table",
         [&] { Patch<Elf64_Word>(record + offsetof(Elf64_Shdr, sh_name), 0xFFFFFFF0); }},
        {"record past the end", [&] { Patch<Elf64_Off>(record + offsetof(Elf64_Shdr, sh_offset), fileSize - 4); }},
        {"record wraps around", [&] { Patch<Elf64_Off>(record + offsetof(Elf64_Shdr, sh_offset), ~Elf64_Off{0}); }},
        {"record of 64 KiB", [&] { Patch<Elf64_Xword>(record + offsetof(Elf64_Shdr, sh_size), 0x10000); }},
        {"record larger than the file", [&] { Patch<Elf64_Xword>(record + offsetof(Elf64_Shdr, sh_size), ~Elf64_Xword{0}); }},
        {"record without bytes in the file", [&] { Patch<Elf64_Word>(record + offsetof(Elf64_Shdr, sh_type), SHT_NOBITS); }},
    };
    for (const auto& [damage, apply] : damages) {
        // Restore comes first so each damage is met alone; the last one stays on the copy until
        // TearDown removes the folder.
        Restore();
        apply();
        const Lookup lookup = LookUp(Copy.string());
        EXPECT_EQ(lookup.Size, 0u) << damage;
        EXPECT_TRUE(lookup.BlockZero) << damage;
        EXPECT_EQ(lookup.ProductName, std::nullopt) << damage;
    }
}

TEST_F(ProgramCopy, TruncatedFileHasNoRecord) {
    // The section table closes the file, so every cut loses at least part of it.
    const std::size_t size = Original.size();
    // Cuts at the start, inside the 64-byte ELF header and right at its end, inside and just after
    // the record, at the section table's start, one table entry short of the end and one byte
    // short of it; each is below size, so the file always loses bytes.
    const std::size_t cuts[] = {0, 3, 16, 63, 64, Record.sh_offset + 1, Record.sh_offset + Record.sh_size,
                                Header.e_shoff, size - Header.e_shentsize, size - 1};
    for (const std::size_t cut : cuts) {
        ASSERT_LT(cut, size);
        fs::resize_file(Copy, cut);
        const Lookup lookup = LookUp(Copy.string());
        EXPECT_EQ(lookup.Size, 0u) << "cut at " << cut;
        EXPECT_TRUE(lookup.BlockZero) << "cut at " << cut;
        // The full copy is written back, since each cut is taken from the original length.
        WriteAll(Copy, Original);
    }
    // A path that does not exist and a folder give Size 0 as well.
    EXPECT_EQ(LookUp((Folder / "missing").string()).Size, 0u);
    EXPECT_EQ(LookUp(Folder.string()).Size, 0u);  // a folder is no program file
}

TEST_F(ProgramCopy, RandomDamageToTheFileStaysInBounds) {
    // Damage lands where the lookup reads: the ELF header, the section table, the names.
    const std::size_t tableBytes = std::size_t{Header.e_shnum} * Header.e_shentsize;
    std::mt19937 random(20250612);
    std::uniform_int_distribution<int> area(0, 2), byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        Restore();
        for (int n = 0; n < 3; ++n) {
            std::size_t at = 0;
            switch (area(random)) {
                case 0: at = random() % sizeof(Elf64_Ehdr); break;
                case 1: at = Header.e_shoff + random() % tableBytes; break;
                // 17 covers the record's section name: 16 characters and its terminating NUL.
                default: at = NamesOffset + Record.sh_name + random() % 17; break;
            }
            // Patches pile up over the three hits of a round, and Restore at the next round undoes
            // them all.
            Patch(at, static_cast<unsigned char>(byte(random)));
        }
        const Lookup lookup = LookUp(Copy.string());
        // Whatever the damage, a size the lookup reports stays below the 64 KiB that the "record
        // of 64 KiB" case above refuses, and a size of 0 must come with BlockZero set.
        ASSERT_LE(lookup.Size, 0xFFFFu) << "round " << round;
        if (lookup.Size == 0) {
            ASSERT_TRUE(lookup.BlockZero) << "round " << round;
        }
    }
}

}  // namespace
