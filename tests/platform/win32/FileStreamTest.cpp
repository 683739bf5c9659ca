// File streams on Windows: what share mode 0 refuses, and sizes past 32 bits.
// Wine run as root ignores the read-only attribute, so read-only files are not tried here.
#include "platform/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Messages.h"
#include "platform/Text.h"
#include "support/FailureText.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Each test gets its own temporary folder holding "data".
class WindowsFileStream : public testing::Test {
protected:
    void SetUp() override { WriteFileBytes(Folder / "data", Data); }

    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    // The string suffix keeps the NUL and what follows it; CR LF, 0x1A, NUL and 0xFF are bytes a
    // text-mode stream would change or stop at, and the whole string is 33 bytes long.
    const std::string Data = "plain bytes\r\nthat must survive\x1A\x00\xFF"s;
    TempFolder Folder;
};

// While the input is held, creating the output under any name of the same file fails
// before anything is cut, and so does a second open for reading.
TEST_F(WindowsFileStream, HeldFileCannotBeOpenedAgainByAnyName) {
    // The hard link is a second name for the same file.
    fs::create_hard_link(Folder / "data", Folder / "hard link");
    TFileStream input(PathOf("data"), TFileStream::Access::OpenRead);

    // The same file by its name, through ".", in other case, by the hard link and through its
    // parent folder.
    const std::string aliases[] = {PathOf("data"), (Folder / "." / "data").string(), PathOf("DATA"),
                                   PathOf("hard link"), (Folder / ".." / Folder.Path().filename() / "data").string()};
    for (const std::string& alias : aliases) {
        // Each message names the alias as it was given.
        EXPECT_EQ(FailureText([&] { TFileStream output(alias, TFileStream::Access::Create); }),
                  FormatText(Messages::CannotCreateFile, alias));
        EXPECT_EQ(FailureText([&] { TFileStream again(alias, TFileStream::Access::OpenRead); }),
                  FormatText(Messages::CannotOpenFile, alias));
    }
    char buffer[64];
    // 64 bytes exceed the 33 written, so one Read returns the whole file.
    EXPECT_EQ(input.Read(buffer, sizeof buffer), static_cast<std::int64_t>(Data.size()));
    EXPECT_EQ(std::string(buffer, Data.size()), Data);
    input.Close();
    // The file still holds its bytes, so the failed creates cut nothing.
    EXPECT_EQ(ReadFileBytes(Folder / "data"), Data);
}

// While the output is open a second create of the same name fails; after Close, creating it again
// succeeds and cuts it back to zero.
TEST_F(WindowsFileStream, OutputIsFreeAgainOnceClosed) {
    {
        TFileStream output(PathOf("out"), TFileStream::Access::Create);
        output.Write("first", 5);
        EXPECT_EQ(FailureText([&] { TFileStream again(PathOf("out"), TFileStream::Access::Create); }),
                  FormatText(Messages::CannotCreateFile, PathOf("out")));
        output.Close();
    }
    TFileStream again(PathOf("out"), TFileStream::Access::Create);
    EXPECT_EQ(again.Size(), 0);
}

TEST_F(WindowsFileStream, FoldersAndMissingNamesFailWithTheirMessage) {
    fs::create_directory(Folder / "folder");
    // The second name fails because its parent folder does not exist.
    for (const std::string name : {"folder", "missing folder\\out"}) {
        EXPECT_EQ(FailureText([&] { TFileStream output(PathOf(name), TFileStream::Access::Create); }),
                  FormatText(Messages::CannotCreateFile, PathOf(name)));
    }
    for (const std::string name : {"folder", "missing"}) {
        EXPECT_EQ(FailureText([&] { TFileStream input(PathOf(name), TFileStream::Access::OpenRead); }),
                  FormatText(Messages::CannotOpenFile, PathOf(name)));
    }
}

TEST_F(WindowsFileStream, CreateCutsAnExistingFileAndWritesEveryByte) {
    // 196613 bytes, more than three 65536-byte blocks with 5 left over, in a byte value absent
    // from Data so any leftover would show.
    const std::string written(3 * 65536 + 5, '\xA5');
    {
        TFileStream output(PathOf("data"), TFileStream::Access::Create);
        // Zero right after Create, though the file held 33 bytes.
        EXPECT_EQ(output.Size(), 0);
        output.Write(written.data(), static_cast<std::int64_t>(written.size()));
        output.Close();
    }
    EXPECT_EQ(ReadFileBytes(Folder / "data"), written);
}

// A sparse file makes the size cheap to reach.
TEST_F(WindowsFileStream, SizeBeyondFourGibibytesLeavesTheReadPosition) {
    // 5 GiB plus 3 bytes, 5368709123, needs more than 32 bits.
    constexpr std::int64_t Large = (std::int64_t{5} << 30) + 3;
    // Extending keeps the first 33 bytes of Data at the start of the file.
    fs::resize_file(Folder / "data", Large);
    TFileStream input(PathOf("data"), TFileStream::Access::OpenRead);
    EXPECT_EQ(input.Size(), Large);

    char buffer[16];
    EXPECT_EQ(input.Read(buffer, sizeof buffer), static_cast<std::int64_t>(sizeof buffer));
    EXPECT_EQ(std::string(buffer, sizeof buffer), Data.substr(0, sizeof buffer));
    // Reading from the start after Size shows that asking the size did not move the read position,
    // and the size is unchanged after the read.
    EXPECT_EQ(input.Size(), Large);
}

}  // namespace
