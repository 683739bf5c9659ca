// Fuzzes the gathering of the job: arbitrary argument lists and standard-input bytes through
// GatherJobParameters, with the console and the process scripted (ScriptedProcess.h).
//
// Input: byte 0 the most bytes one read of standard input delivers (1 to 256), byte 1 the
// number of arguments (0 to 7), then each argument ended by a NUL byte; the rest is standard
// input. The seeds name /proc/self/exe as the input file: it exists on every Linux machine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/JobParameters.h"
#include "fileops/CipherFile.h"
#include "fuzz/ScriptedProcess.h"
#include "platform/Exception.h"
#include "platform/FileTimes.h"
#include "platform/KeyBytes.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "platform/Wipe.h"

namespace {

constexpr char CommandUnknown[] = "  - command unknown.\r\n";
const std::string ModePrompt =
    "command ( E: Encryption  D: Decryption  Q: Quit )" + std::string(Messages::FullWidthColon);
constexpr char InputFilePrompt[] = "input file (press enter to quit):";
constexpr char OutputFilePrompt[] = "output file (press enter to quit):";
constexpr char KeyPrompt[] = "key (press enter to quit):";

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// 0 encrypt, 1 decrypt, -1 for a word that names no mode.
int ModeOf(const std::string& word) {
    const std::string upper = UpperCase(word);
    if (upper == "E" || upper == "-E") return 0;
    if (upper == "D" || upper == "-D") return 1;
    return -1;
}

void ForgetJob() {
    Job.CipherMode = 0xEE;  // no mode: it must be set before a return
    WipeString(Job.InputFileName);
    WipeString(Job.OutputFileName);
    WipeString(Job.PassKey);
    Job.CopyTimeStamp = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t chunkSize = std::size_t{data[0]} + 1;
    const int argumentCount = data[1] % 8;
    std::size_t at = 2;
    std::vector<std::string> arguments;
    for (int i = 0; i < argumentCount; ++i) {
        std::string argument;
        while (at < size && data[at] != 0) argument += static_cast<char>(data[at++]);
        if (at < size) ++at;  // its NUL
        arguments.push_back(argument);
    }
    std::string input(reinterpret_cast<const char*>(data) + at, size - at);

    // What the program sees: empty words never count.
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        if (!argument.empty()) words.push_back(argument);
    }
    bool switchGiven = false;
    for (const std::string& word : words) switchGiven = switchGiven || UpperCase(word) == "-TS";

    ForgetJob();
    StartScriptedRun(arguments, input, chunkSize);
    try {
        GatherJobParameters();
    } catch (const ProcessEnded& ended) {
        // Q at the mode prompt, an empty answer or the end of input: nothing after the prompt.
        Require(ended.Status == 0 || ended.Status == 1, "a status other than 0 or 1");
        Require(ended.Status == 1 || words.empty(), "status 0 although the mode came from the command line");
        const std::string& output = ScriptedOutput();
        Require(EndsWith(output, ModePrompt) || EndsWith(output, InputFilePrompt) || EndsWith(output, OutputFilePrompt) ||
                    EndsWith(output, KeyPrompt),
                "something printed after the prompt that ended the process");
        return 0;
    } catch (const Exception& failure) {
        // Only a value from the command line is refused with a failure, the first in order.
        const std::string& message = failure.Message;
        Require(!words.empty(), "a failure without arguments");
        if (ModeOf(words[0]) < 0) {
            Require(message == CommandUnknown, "an unknown mode word not reported first");
        } else if (words.size() >= 2 && !FileExists(words[1])) {
            Require(message == FormatText("  - input file %s not found", words[1]), "a missing input not reported");
        } else {
            Require(words.size() >= 4 && KeyBytes(words[3], KeyTextForm::Bytes).size() > MaxKeyBytes,
                    "a failure with nothing to refuse");
            Require(message == FormatText(KeyLengthTooLong, std::int64_t{MaxKeyBytes}), "a long key not reported");
            Require(ConcealedArguments() == std::vector<std::size_t>{3}, "a refused key left in the process list");
        }
        return 0;
    }

    Require(Job.CipherMode == 0 || Job.CipherMode == 1, "no mode");
    Require(!Job.InputFileName.empty() && FileExists(Job.InputFileName), "no existing input");
    Require(!Job.OutputFileName.empty(), "no output");
    Require(!Job.PassKey.empty(), "no key");
    Require(Job.CopyTimeStamp == !switchGiven, "the -TS rule broken");
    if (!words.empty()) Require(Job.CipherMode == ModeOf(words[0]), "not the mode of the command line");
    if (words.size() >= 2) Require(Job.InputFileName == words[1], "not the input of the command line");
    if (words.size() >= 3) Require(Job.OutputFileName == words[2], "not the output of the command line");
    if (words.size() >= 4) {
        // The key stands for the bytes of its text, converted where the locale and its characters say.
        Require(Job.PassKey == KeyBytes(words[3], KeyTextForm::Bytes), "not the key of the command line");
        Require(Job.PassKey.size() <= MaxKeyBytes, "a long key from the command line accepted");
        Require(ConcealedArguments() == std::vector<std::size_t>{3}, "the key left in the process list");
    } else {
        Require(ConcealedArguments().empty(), "an argument blanked that is no key");
    }
    Require(ArgumentsForgotten(), "the arguments kept after the job was gathered");
    return 0;
}
