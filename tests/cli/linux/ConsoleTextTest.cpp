// The console's character set on Linux: the Japanese messages and the mode prompt's colon in
// UTF-8, or in cp932 where the locale names Shift-JIS; file names as given, never converted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"

namespace {

// Standard input defaults to empty, so a run that reaches a prompt meets end of input.
RunOptions InEnvironment(std::vector<std::string> environment, std::string input = "") {
    RunOptions options;
    options.Input = std::move(input);
    options.Environment = std::move(environment);
    return options;
}

struct LocaleCase {
    const char* Name;
    // The first non-empty value among LC_ALL, LC_CTYPE and LANG decides, in that order. The
    // character-set name runs from the first dot to any "@", is matched whole and ignores case.
    // For example, "ja_JP.SJIS@euro" yields "SJIS", which counts as Shift-JIS, while "ja.JP.SJIS"
    // yields "JP.SJIS", which does not.
    std::vector<std::string> Environment;  // LC_ALL, LC_CTYPE and LANG are unset unless given
    bool ShiftJis;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.Name; }

const LocaleCase LocaleCases[] = {
    {"NoLocale", {}, false},
    {"Utf8", {"LANG=ja_JP.UTF-8"}, false},
    {"C", {"LANG=C"}, false},
    {"Posix", {"LC_ALL=POSIX"}, false},
    {"NoCharacterSet", {"LANG=ja_JP"}, false},
    {"OtherJapaneseSet", {"LANG=ja_JP.eucJP"}, false},
    {"Sjis", {"LANG=ja_JP.SJIS"}, true},
    {"ShiftUnderscoreJis", {"LANG=ja_JP.Shift_JIS"}, true},
    {"LowerCaseShiftHyphenJis", {"LANG=ja_JP.shift-jis"}, true},
    {"Cp932", {"LANG=ja_JP.cp932"}, true},
    {"Windows31J", {"LANG=ja_JP.Windows-31J"}, true},
    {"MsKanji", {"LANG=ja_JP.MS_Kanji"}, true},
    {"ModifierAfterSet", {"LANG=ja_JP.SJIS@euro"}, true},
    {"ModifierWithoutSet", {"LANG=ja_JP@SJIS"}, false},
    {"SetNameMustMatchWhole", {"LANG=ja_JP.SJIS2004"}, false},
    {"OnlyFirstDotStarts", {"LANG=ja.JP.SJIS"}, false},
    {"LcAllBeforeLcCtype", {"LC_ALL=C.UTF-8", "LC_CTYPE=ja_JP.SJIS", "LANG=ja_JP.SJIS"}, false},
    {"LcAllShiftJis", {"LC_ALL=ja_JP.SJIS", "LC_CTYPE=C.UTF-8"}, true},
    {"LcCtypeBeforeLang", {"LC_CTYPE=ja_JP.SJIS", "LANG=en_US.UTF-8"}, true},
    {"LcCtypeUtf8BeforeLang", {"LC_CTYPE=en_US.UTF-8", "LANG=ja_JP.SJIS"}, false},
    {"EmptyLcAllSkipped", {"LC_ALL=", "LANG=ja_JP.SJIS"}, true},
    {"EmptyLcAllAndLcCtypeSkipped", {"LC_ALL=", "LC_CTYPE=", "LANG=ja_JP.SJIS"}, true},
    {"OtherCategoriesIgnored", {"LC_MESSAGES=ja_JP.SJIS", "LC_ALL=", "LANG=C.UTF-8"}, false},
};

class ConsoleCharacterSet : public testing::TestWithParam<LocaleCase> {};

TEST_P(ConsoleCharacterSet, FollowsTheLocale) {
    const LocaleCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");

    // "q" at the mode prompt ends the session with status 0, after the prompt has shown its colon
    // in the chosen set.
    const RunResult prompt = RunKelvorn({}, folder.Path(), InEnvironment(c.Environment, "q\n"));
    // The folder "nodir" does not exist, so creating the output fails and the message appears in
    // the locale's set.
    const RunResult message =
        RunKelvorn({"e", "plain", "nodir/out", "key"}, folder.Path(), InEnvironment(c.Environment));

    // The banner is the same in both sets; only the prompt's bytes differ.
    EXPECT_EQ(prompt.Output, Expected::RecordBanner + (c.ShiftJis ? Expected::ModePrompt : Expected::Utf8::ModePrompt));
    EXPECT_EQ(prompt.Status, 0);
    EXPECT_EQ(message.Output,
              c.ShiftJis ? Expected::CannotCreate("nodir/out") : Expected::Utf8::CannotCreate("nodir/out"));
    EXPECT_EQ(message.Status, 1);
}

INSTANTIATE_TEST_SUITE_P(Locales, ConsoleCharacterSet, testing::ValuesIn(LocaleCases),
                         [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.Name; });

// A name goes into a message as its bytes, in either character set: a cp932 name in a UTF-8
// message, a UTF-8 name in a cp932 one.
TEST(ConsoleText, NamesAreInsertedAsTheirBytes) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "text");
    const std::string cp932Name = "\x83t\x83@\x83" "C\x83\x8B/out";  // "ファイル/out", missing folder
    const std::string utf8Name = "\u30D5\u30A1\u30A4\u30EB/out";

    // Each name goes through both runs, so every pairing of name encoding and message encoding is
    // covered.
    for (const std::string& name : {cp932Name, utf8Name}) {
        const RunResult utf8 = RunKelvorn({"e", "plain", name, "key"}, folder.Path(), InEnvironment({"LANG=C.UTF-8"}));
        // This run uses the default options, and its message is expected in cp932.
        const RunResult shiftJis = RunKelvorn({"e", "plain", name, "key"}, folder.Path());
        EXPECT_EQ(utf8.Output, Expected::Utf8::CannotCreate(name));
        EXPECT_EQ(shiftJis.Output, Expected::CannotCreate(name));
    }
    // A missing input given by cp932 bytes appears in the not-found message byte for byte.
    const std::string missing = "\x83t\x83@\x83" "C\x83\x8B";
    const RunResult notFound = RunKelvorn({"e", missing, "out", "key"}, folder.Path(), InEnvironment({}));
    EXPECT_EQ(notFound.Output, Expected::InputNotFound(missing));
}

TEST(ConsoleText, FailuresOfThePassInUtf8) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(100000));
    const RunOptions utf8 = InEnvironment({"LANG=en_US.UTF-8"});

    RunOptions limited = utf8;
    // A 20000-byte limit stops writing during the third 8192-byte piece. By then three stars have
    // printed, and then the write error follows in UTF-8.
    limited.FileSizeLimit = 20000;
    const RunResult full = RunKelvorn({"e", "plain", "out", "key"}, folder.Path(), limited);
    EXPECT_EQ(full.Output, Expected::Frame + Expected::Stars(3) + Expected::Utf8::WriteError);
    EXPECT_EQ(full.Status, 1);

    // A shared lock held by this test is enough to make the program's open of the input fail. The
    // descriptor is closed only after the run.
    const int held = ::open((folder / "plain").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_SH | LOCK_NB), 0);
    const RunResult locked = RunKelvorn({"e", "plain", "out", "key"}, folder.Path(), utf8);
    ::close(held);
    EXPECT_EQ(locked.Output, Expected::Utf8::CannotOpen("plain"));
    EXPECT_EQ(locked.Status, 1);
}

}  // namespace
