// The dialogue of a run, byte for byte: prompts, messages and exit statuses, from the
// command line and from standard input.
#include <gtest/gtest.h>

#include "cli/Dialogue.h"
#include "cli/Expected.h"
#include "support/RunProgram.h"

using namespace Expected;

namespace {

// Answers enough to fill the pipes both ways, which the launcher must feed and read at once.
std::string Repeated(const std::string& text, int times) {
    // Builds the text by appending it times times; with 40000 repeats the input is large enough to
    // fill the pipes.
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// The output of a successful pass over the 1000-byte "plain": the frame followed by one star.
const std::string Stars1000 = Frame + Stars(1);

// Each case gives the arguments and standard input and expects the exact standard output, the
// status and whether "out" exists. Cases quit at a prompt, retry after a bad answer, end input
// early, hit the 56-byte key limit or use help and version words.
const DialogueCase DialogueCases[] = {
    {"AllOnCommandLine", {"e", "plain", "out", "key"}, "", Stars1000, 0, true},
    {"DashAndLowerCaseModeWords", {"-E", "plain", "out", "key"}, "", Stars1000, 0, true},
    {"DecryptFromCommandLine", {"-d", "plain", "out", "key"}, "", Stars1000, 0, true},
    {"QuitAtModePrompt", {}, "Q\r\n", RecordBanner + ModePrompt, 0, false},
    {"LowerCaseQuit", {}, "q" + Enter(), RecordBanner + ModePrompt, 0, false},
    {"UnknownAnswersAskAgain", {},
     "-e" + Enter() + " e" + Enter() + "e " + Enter() + Enter() + "x" + Enter() + "q" + Enter(),
     RecordBanner + ModePrompt + CommandUnknown + ModePrompt + CommandUnknown + ModePrompt + CommandUnknown + ModePrompt +
         CommandUnknown + ModePrompt + CommandUnknown + ModePrompt,
     0, false},
    {"EndOfInputAtModePrompt", {}, "", RecordBanner + ModePrompt, 1, false},
    {"UnknownAnswerThenEndOfInput", {}, "x", RecordBanner + ModePrompt + CommandUnknown + ModePrompt, 1, false},
    {"WholeJobTyped", {}, "e" + Enter() + "plain" + Enter() + "out" + Enter() + "key" + Enter(),
     RecordBanner + ModePrompt + InputPrompt + OutputPrompt + KeyPrompt + Stars1000, 0, true},
    {"TypedWithCarriageReturns", {}, "E\r\nplain\r\nout\rkey\r", 
     RecordBanner + ModePrompt + InputPrompt + OutputPrompt + KeyPrompt + Stars1000, 0, true},
    {"ModeAndInputOnCommandLine", {"d", "plain"}, "out" + Enter() + "key" + Enter(),
     OutputPrompt + KeyPrompt + Stars1000, 0, true},
    {"EmptyWordAloneIsNoArgument", {""}, "q" + Enter(), RecordBanner + ModePrompt, 0, false},
    {"SwitchAloneIsAnUnknownMode", {"-ts"}, "", CommandUnknown, 1, false},
    {"QAsModeWordIsUnknown", {"q", "plain", "out", "key"}, "", CommandUnknown, 1, false},
    {"UnknownModeBeforeMissingInput", {"x", "missing"}, "", CommandUnknown, 1, false},
    {"MissingInputOnCommandLine", {"e", "missing", "out", "key"}, "", InputNotFound("missing"), 1, false},
    {"InputPromptAsksAgain", {"e"},
     "missing" + Enter() + "\"plain\"" + Enter() + "." + Enter() + "plain" + Enter() + "out" + Enter() + "key" +
         Enter(),
     InputPrompt + InputNotFound("missing") + "\r\n" + InputPrompt + InputNotFound("\"plain\"") + "\r\n" +
         InputPrompt + InputNotFound(".") + "\r\n" + InputPrompt + OutputPrompt + KeyPrompt + Stars1000,
     0, true},
    {"EmptyInputAnswerQuits", {"e"}, Enter() + "plain" + Enter(), InputPrompt, 1, false},
    {"EndOfInputAtInputPrompt", {"e"}, "", InputPrompt, 1, false},
    {"EndOfInputAtOutputPrompt", {"e", "plain"}, "", OutputPrompt, 1, false},
    {"EmptyKeyQuits", {"e", "plain", "out"}, Enter(), KeyPrompt, 1, false},
    {"CtrlZEndsInputForGood", {"e", "plain"}, "out\x1Akey" + Enter(), OutputPrompt + KeyPrompt, 1, false},
    {"EmptyWordIsNoArgument", {"e", ""}, "plain" + Enter() + "out" + Enter() + "key" + Enter(),
     InputPrompt + OutputPrompt + KeyPrompt + Stars1000, 0, true},
    {"KeyOf56BytesFromCommandLine", {"e", "plain", "out", std::string(56, 'k')}, "", Stars1000, 0, true},
    {"KeyOf57BytesFromCommandLine", {"e", "plain", "out", std::string(57, 'k')}, "", KeyTooLong, 1, false},
    {"KeyOf57BytesTyped", {"e", "plain", "out"}, std::string(57, 'k') + Enter(), KeyPrompt + KeyTooLong, 1,
     false},
    {"KeyOfOneBlank", {"e", "plain", "out", " "}, "", Stars1000, 0, true},
    {"TimeStampSwitchAsOutputName", {"e", "plain", "-ts"}, "key" + Enter(), KeyPrompt + Stars1000, 0, false},
    // Help and version words count only as the first argument, spelt exactly so; the rest of
    // the command line is ignored then, and nothing is asked.
    {"LongHelp", {"--help"}, "e" + Enter(), RecordBanner, 0, false},
    {"ShortHelp", {"-h", "plain", "out", "key"}, "", RecordBanner, 0, false},
    {"QuestionMarkHelp", {"-?"}, "", RecordBanner, 0, false},
    {"SlashQuestionMarkHelp", {"/?", "e"}, "", RecordBanner, 0, false},
    {"Version", {"--version", "e", "plain", "out", "key"}, "", "Kelvorn: Release 1.20\r\n" + RecordNotice + "\r\n", 0,
     false},
    {"HelpWordIsAnUnknownMode", {"help"}, "", CommandUnknown, 1, false},
    {"CapitalHelpIsAnUnknownMode", {"--HELP"}, "", CommandUnknown, 1, false},
    {"VersionWordIsAnUnknownMode", {"-v"}, "", CommandUnknown, 1, false},
    {"HelpAsInputNameIsAFileName", {"e", "--help", "out", "key"}, "", InputNotFound("--help"), 1, false},
    {"HelpAsOutputNameIsAFileName", {"e", "plain", "--version", "key"}, "", Stars1000, 0, false},
    {"ManyUnknownAnswers", {}, Repeated("x" + Enter(), 40000),
     RecordBanner + ModePrompt + Repeated(CommandUnknown + ModePrompt, 40000), 1, false},
};

// Every case starts from a new folder holding only a 1000-byte "plain", so cases cannot affect
// each other.
TEST_P(Dialogue, PrintsExactlyAndEndsWithItsStatus) {
    const DialogueCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(1000));

    // Input is written to standard input, which then ends, so a case that runs out of answers sees
    // end of input at the next prompt.
    const RunResult result = RunKelvorn(c.Arguments, folder.Path(), {.Input = c.Input});

    // The whole of standard output must match byte for byte, including line ends and any trailing
    // text after the last prompt.
    EXPECT_EQ(result.Output, c.Output);
    EXPECT_EQ(result.Status, c.Status);
    // Checks "out" only. A case whose output is named "-ts" or "--version" writes there instead,
    // so it expects false even though it ends with status 0.
    EXPECT_EQ(std::filesystem::exists(folder / "out"), c.CreatesOutput);
    // No case, whether it fails or succeeds, may change the input file.
    EXPECT_EQ(ReadFileBytes(folder / "plain"), PatternBytes(1000));
}

// DialogueCaseName names each instance after its case's Name.
INSTANTIATE_TEST_SUITE_P(Runs, Dialogue, testing::ValuesIn(DialogueCases), DialogueCaseName);

// A typed 100-byte key is over the 56-byte limit and is refused with status 1, leaving the
// existing "out" with its earlier contents.
TEST(Dialogue, TypedLongKeyLeavesExistingOutputUntouched) {
    TempFolder folder;
    WriteFileBytes(folder / "plain", "plain text");
    WriteFileBytes(folder / "out", "precious");

    const RunResult result =
        RunKelvorn({"e", "plain", "out"}, folder.Path(), {.Input = std::string(100, 'k') + Enter()});

    EXPECT_EQ(result.Output, KeyPrompt + KeyTooLong);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(ReadFileBytes(folder / "out"), "precious");
}

}  // namespace
