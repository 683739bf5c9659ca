// Names on Windows are characters: a name outside the ANSI code page names its own file, never
// the look-alike or '?' that the code page would make of it; wildcards name nothing; paths of
// any length work; and an output that is a device is refused before anything is written.
// The tests whose names hold JapaneseLocale or WesternLocale run in the Unix locale that gives
// Wine the ANSI code page 932 or 1252 (see AnsiCodePage.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Expected.h"
#include "cli/win32/AnsiCodePage.h"
#include "support/RunProgram.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

constexpr unsigned Japanese = JapaneseCodePage;
constexpr unsigned Western = WesternCodePage;

const std::string Bar = Frame + Stars(1);  // for 1000 bytes

std::string Utf8(const std::wstring& units) {
    const std::u8string text = fs::path(units).u8string();
    return std::string(text.begin(), text.end());
}

// The names in folder, as characters.
std::vector<std::wstring> Names(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

struct CharacterNameCase {
    const char* Name;
    unsigned CodePage;
    std::wstring Input;
    std::wstring Output;
    std::vector<std::wstring> Twins;  // what the code page makes of a name, or what its '?' matches
};

void PrintTo(const CharacterNameCase& c, std::ostream* os) { *os << c.Name; }

class CharacterNames : public testing::TestWithParam<CharacterNameCase> {};

// The output holds what the same pass makes under plain ASCII names; every twin keeps its bytes.
TEST_P(CharacterNames, NameTheirOwnFilesAndLeaveTheirTwinsAlone) {
    const CharacterNameCase& c = GetParam();
    REQUIRE_ANSI_CODE_PAGE(c.CodePage);
    TempFolder folder;
    const std::string plain = PatternBytes(1000);
    WriteFileBytes(folder / "plain", plain);
    ASSERT_EQ(RunKelvorn({"e", "plain", "reference", "key"}, folder.Path()).Status, 0);
    if (c.Input != L"plain") WriteFileBytes(folder.Path() / c.Input, plain);
    for (const std::wstring& twin : c.Twins) WriteFileBytes(folder.Path() / twin, "twin " + Utf8(twin));
    std::vector<std::wstring> expected = Names(folder.Path());
    expected.push_back(c.Output);
    std::sort(expected.begin(), expected.end());

    const RunResult result = RunKelvorn({"e", Utf8(c.Input), Utf8(c.Output), "key"}, folder.Path());

    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(result.Output, Bar);
    EXPECT_EQ(ReadFileBytes(folder.Path() / c.Output), ReadFileBytes(folder / "reference"));
    for (const std::wstring& twin : c.Twins) EXPECT_EQ(ReadFileBytes(folder.Path() / twin), "twin " + Utf8(twin));
    EXPECT_EQ(Names(folder.Path()), expected);
}

std::string CharacterNameCaseName(const testing::TestParamInfo<CharacterNameCase>& info) { return info.param.Name; }

const CharacterNameCase JapaneseCases[] = {
    {"AccentedOutput", Japanese, L"plain", L"r\u00E9sum\u00E9.bin", {L"resume.bin"}},
    {"AccentedInput", Japanese, L"caf\u00E9.txt", L"out.bin", {L"cafe.txt"}},
    {"EmojiInputAndOutput", Japanese, L"\U0001F511.txt", L"\U0001F512.bin", {L"ab.txt", L"ab.bin"}},
};
const CharacterNameCase WesternCases[] = {
    {"PolishOutput", Western, L"plain", L"\u0141\u00F3d\u017A.bin", {L"L\u00F3dz.bin"}},
    {"HangulInput", Western, L"\uD55C.txt", L"out.bin", {L"a.txt"}},
    {"HangulOutput", Western, L"plain", L"\uD55C.bin", {L"a.bin"}},
    {"JapaneseOutput", Western, L"plain", L"\u79D8\u5BC6.bin", {L"ab.bin"}},
};

INSTANTIATE_TEST_SUITE_P(JapaneseLocale, CharacterNames, testing::ValuesIn(JapaneseCases), CharacterNameCaseName);
INSTANTIATE_TEST_SUITE_P(WesternLocale, CharacterNames, testing::ValuesIn(WesternCases), CharacterNameCaseName);

// Into a pipe a name is written in the ANSI code page, '?' for a character it has no form for:
// never a look-alike letter.
TEST(NamesInJapaneseLocale, MessageInAPipeHasQuestionMarksWhereTheCodePageHasNoForm) {
    REQUIRE_ANSI_CODE_PAGE(Japanese);
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    const RunResult result = RunKelvorn({"e", "plain", Utf8(L"missing\\r\u00E9sum\u00E9 \u3042.bin"), "key"}, folder.Path());
    EXPECT_EQ(result.Output, CannotCreate("missing\\r?sum? \x82\xA0.bin"));
    EXPECT_EQ(result.Status, 1);
}

TEST(NamesInWesternLocale, MessageInAPipeHasQuestionMarksWhereTheCodePageHasNoForm) {
    REQUIRE_ANSI_CODE_PAGE(Western);
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    const RunResult result = RunKelvorn({"e", "plain", Utf8(L"missing\\\uD55C \u0141\u00E9.bin"), "key"}, folder.Path());
    EXPECT_EQ(result.Output, CannotCreate("missing\\? ?\xE9.bin"));
    EXPECT_EQ(result.Status, 1);
}

// An answer from a pipe is bytes in the ANSI code page: the same name as on the command line.
// Bytes with no character there (932 has no row 85) name no file, never one named with a
// replacement character.
TEST(NamesInJapaneseLocale, AnswerFromAPipeIsReadInTheAnsiCodePage) {
    REQUIRE_ANSI_CODE_PAGE(Japanese);
    TempFolder folder;
    const std::string plain = PatternBytes(1000);
    WriteFileBytes(folder / "plain", plain);
    const std::wstring name = L" with blanks 'and quotes' \u3042";
    const std::string typedName = " with blanks 'and quotes' \x82\xA0";
    const std::string noCharacters = "\x85\x40.txt";

    const RunResult encrypted = RunKelvorn({"e", "plain", Utf8(name), "key"}, folder.Path());
    const RunResult decrypted = RunKelvorn({"d"}, folder.Path(), {.Input = typedName + "\r\nout\r\nkey\r\n"});
    const RunResult input = RunKelvorn({"e"}, folder.Path(), {.Input = noCharacters + "\r\n"});
    const RunResult output = RunKelvorn({"e", "plain"}, folder.Path(), {.Input = noCharacters + "\r\nkey\r\n"});

    EXPECT_EQ(encrypted.Status, 0);
    EXPECT_EQ(decrypted.Output, InputPrompt + OutputPrompt + KeyPrompt + Bar);
    EXPECT_EQ(decrypted.Status, 0);
    EXPECT_EQ(ReadFileBytes(folder / "out"), plain);
    EXPECT_EQ(input.Output, InputPrompt + InputNotFound(noCharacters) + "\r\n" + InputPrompt);
    EXPECT_EQ(input.Status, 1);
    EXPECT_EQ(output.Output, OutputPrompt + KeyPrompt + CannotCreate(noCharacters));
    EXPECT_EQ(output.Status, 1);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::wstring>{name, L"out", L"plain"}));
}

// A wildcard would find some other file: a name with one names nothing, as input or output.
TEST(NameWithAWildcard, NamesNoFile) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    for (const std::string name : {"pl?in", "*", "pl*", "pl<in", "pl>in"}) {
        const RunResult result = RunKelvorn({"e", name, "out", "key"}, folder.Path());
        EXPECT_EQ(result.Output, InputNotFound(name));
        EXPECT_EQ(result.Status, 1);
    }
    // The command line cannot carry a quote; a prompt can.
    const RunResult typed = RunKelvorn({"e"}, folder.Path(), {.Input = "pla\"in\r\n"});
    EXPECT_EQ(typed.Output, InputPrompt + InputNotFound("pla\"in") + "\r\n" + InputPrompt);
    for (const std::string name : {"a?.bin", "*.bin", "a<b"}) {
        const RunResult result = RunKelvorn({"e", "plain", name, "key"}, folder.Path());
        EXPECT_EQ(result.Output, CannotCreate(name));
        EXPECT_EQ(result.Status, 1);
    }
    EXPECT_EQ(Names(folder.Path()), std::vector<std::wstring>{L"plain"});
}

// The program finds its own file, and the version record in it, in a folder named in any script.
TEST(ProgramInAFolderOutsideTheAnsiCodePage, ReadsItsVersionRecord) {
    TempFolder folder;
    const fs::path program = folder.Path() / L"\uD55C\u0141\U0001F511" / "kelvorn.exe";
    fs::create_directory(program.parent_path());
    fs::copy_file(BuiltProgram(), program);
    RunOptions options;
    options.Program = program;

    const RunResult result = RunKelvorn({"--version"}, folder.Path(), options);

    EXPECT_EQ(result.Output, "Kelvorn: Release 1.20\r\n" + RecordNotice + "\r\n");
    EXPECT_EQ(result.Status, 0);
}

// Paths past MAX_PATH reach the files; the test makes and removes them in the long form.
class LongPath : public testing::Test {
protected:
    void SetUp() override {
        Relative = std::wstring(120, L'd') + L"\\" + std::wstring(120, L'e');
        const std::wstring full = LongForm(Relative);
        ASSERT_TRUE(CreateDirectoryW(LongForm(Relative.substr(0, 120)).c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(full.c_str(), nullptr));
        ASSERT_GE(fs::absolute(Folder.Path()).wstring().size() + Relative.size(), 260u);
    }
    void TearDown() override {
        for (const wchar_t* name : {L"\\plain", L"\\out", L"\\back"}) DeleteFileW(LongForm(Relative + name).c_str());
        RemoveDirectoryW(LongForm(Relative).c_str());
        RemoveDirectoryW(LongForm(Relative.substr(0, 120)).c_str());
    }

    std::wstring LongForm(const std::wstring& relative) const {
        return L"\\\\?\\" + fs::absolute(Folder.Path()).wstring() + L"\\" + relative;
    }

    TempFolder Folder;
    std::wstring Relative;
};

TEST_F(LongPath, InputAndOutputBeyondMaxPathWork) {
    const std::string plain = PatternBytes(1000);
    WriteFileBytes(LongForm(Relative + L"\\plain"), plain);
    const std::string base = Utf8(Relative) + "\\";

    const RunResult encrypted = RunKelvorn({"e", base + "plain", base + "out", "key"}, Folder.Path());
    const RunResult decrypted = RunKelvorn({"d", base + "out", base + "back", "key"}, Folder.Path());

    EXPECT_EQ(encrypted.Output, Bar);
    EXPECT_EQ(encrypted.Status, 0);
    EXPECT_EQ(decrypted.Status, 0);
    EXPECT_EQ(ReadFileBytes(LongForm(Relative + L"\\back")), plain);
    EXPECT_NE(ReadFileBytes(LongForm(Relative + L"\\out")), plain);
}

// Wine reaches the machine's serial and parallel ports through links in its prefix: the session
// of the tests removes them, and the device tests refuse to run while one is left.
void ExpectNoPortLinks() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) return;  // not under Wine
    const fs::path devices = fs::path("Z:" + std::string(prefix)) / "dosdevices";
    ASSERT_TRUE(fs::is_directory(devices)) << devices;
    for (const auto& entry : fs::directory_iterator(devices)) {
        const std::string name = entry.path().filename().string();
        ASSERT_FALSE(name.rfind("com", 0) == 0 || name.rfind("lpt", 0) == 0) << "a link to a real port: " << name;
    }
}

// What the running Windows makes of a name: "\\.\NUL", another device path, or a file's path.
std::wstring FullPath(const std::wstring& name) {
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    return std::wstring(full, length < MAX_PATH ? length : 0);
}

// COM1, AUX, LPT1 and CON are devices on every Windows; "com1.txt" and "nul.txt" are where the
// running Windows says so (Windows 10 maps them, Windows 11 does not). A device other than NUL
// is refused before anything is written; NUL takes the data as /dev/null does.
TEST(DeviceOutput, IsRefusedBeforeAnythingIsWrittenExceptNul) {
    ExpectNoPortLinks();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(1000));
    for (const std::wstring name : {L"COM1", L"AUX", L"LPT1", L"CON", L"com1.txt", L"aux.bin", L"NUL", L"nul.txt"}) {
        const std::wstring full = FullPath(fs::absolute(folder.Path()).wstring() + L"\\" + name);
        const bool device = full.rfind(L"\\\\.\\", 0) == 0;
        if (name.find(L'.') == std::wstring::npos) {
            EXPECT_TRUE(device) << Utf8(name);
        }
        const bool nul = device && CompareStringOrdinal(full.c_str(), -1, L"\\\\.\\NUL", -1, TRUE) == CSTR_EQUAL;

        const RunResult result = RunKelvorn({"e", "plain", Utf8(name), "key"}, folder.Path());

        if (device && !nul) {
            EXPECT_EQ(result.Output, CannotCreate(Utf8(name))) << Utf8(name);
            EXPECT_EQ(result.Status, 1);
        } else {
            EXPECT_EQ(result.Output, Bar) << Utf8(name);
            EXPECT_EQ(result.Status, 0);
        }
        EXPECT_EQ(fs::exists(folder.Path() / name), !device) << Utf8(name);
    }
}

}  // namespace
