// Gathering the job. The rules:
//  - Positions 1 to 4 of the command line are the mode word, the input path, the output path
//    and the key. A present position is taken literally; each absent one is asked for, always
//    in that order, so the command line gives the leading values and the prompts the rest.
//  - Any argument that upper-cases to "-TS" turns the timestamp copy off, also when it stands
//    in position 2, 3 or 4 and so serves as a path or the key as well.
//  - Refused values from the command line raise; refused answers at the mode and input-file
//    prompts print their message and ask again. The output path is never tested.
//  - Q at the mode prompt ends the process with status 0. An empty answer at the input-file,
//    output-file and key prompts ends it with status 1; so does the end of input at the mode
//    prompt, which would otherwise ask for ever.
//  - Both roads turn the key's text into its bytes (KeyBytes) before anything counts them. A
//    typed key's length is left to the file pass, which refuses a long one before it opens
//    any file; a key on the command line is checked here, and blanked in the process list as
//    soon as it is copied. The recorded arguments are wiped once the job is gathered.
#include "app/JobParameters.h"

#include <string>
#include <string_view>
#include <vector>

#include "fileops/CipherFile.h"
#include "platform/Console.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileTimes.h"
#include "platform/KeyBytes.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Wipe.h"

JobParameters Job;

JobParameters::~JobParameters() {
    WipeString(InputFileName);
    WipeString(OutputFileName);
    WipeString(PassKey);
}

namespace {

// Ends in a full-width colon, in the console's character set.
constexpr char ModePromptText[] = "command ( E: Encryption  D: Decryption  Q: Quit )";
constexpr char InputFilePrompt[] = "input file (press enter to quit):";
constexpr char OutputFilePrompt[] = "output file (press enter to quit):";
constexpr char KeyPrompt[] = "key (press enter to quit):";

constexpr char CommandUnknown[] = "  - command unknown.\r\n";
constexpr char InputFileNotFound[] = "  - input file %s not found";

ConsoleAnswer Ask(std::string_view prompt) {
    WriteConsoleBytes(prompt);
    FlushConsole();
    return ReadConsoleLine();
}

// Moves a name from an answer into its parameter, leaving no copy behind in the answer.
void TakeName(ConsoleAnswer& answer, std::string& name) {
    name = FileNameFromAnswer(answer);
    WipeString(answer.Text);
}

// Sets the job's key to the bytes that text stands for, leaving no other copy of them behind.
void TakeKey(std::string_view text, KeyTextForm form) {
    std::string bytes = KeyBytes(text, form);
    Job.PassKey.assign(bytes);
    WipeString(bytes);
}

void GatherMode(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        const std::string word = UpperCase(arguments[0]);
        if (word == "E" || word == "-E") {
            Job.CipherMode = 0;
        } else if (word == "D" || word == "-D") {
            Job.CipherMode = 1;
        } else {
            throw Exception(CommandUnknown);
        }
        return;
    }
    const std::string modePrompt = ModePromptText + std::string(Messages::FullWidthColon);
    for (;;) {
        const ConsoleAnswer answer = Ask(modePrompt);
        const std::string word = UpperCase(answer.Text);
        if (word == "Q") EndProcess(0);
        if (word == "E" || word == "D") {
            Job.CipherMode = word == "E" ? 0 : 1;
            return;
        }
        if (answer.Text.empty() && answer.InputEnded) EndProcess(1);
        WriteConsoleLine(CommandUnknown);
    }
}

void GatherInputFile(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 2) {
        Job.InputFileName = arguments[1];
        if (!FileExists(Job.InputFileName)) {
            throw Exception(ConsoleMessage::Naming(InputFileNotFound, Job.InputFileName));
        }
        return;
    }
    for (;;) {
        ConsoleAnswer answer = Ask(InputFilePrompt);
        TakeName(answer, Job.InputFileName);
        if (Job.InputFileName.empty()) EndProcess(1);
        if (FileExists(Job.InputFileName)) return;
        WriteConsoleLine(ConsoleMessage::Naming(InputFileNotFound, Job.InputFileName));
        WriteConsoleLine("");
    }
}

void GatherOutputFile(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 3) {
        Job.OutputFileName = arguments[2];
        return;
    }
    ConsoleAnswer answer = Ask(OutputFilePrompt);
    TakeName(answer, Job.OutputFileName);
    if (Job.OutputFileName.empty()) EndProcess(1);
}

void GatherKey(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 4) {
        TakeKey(arguments[3], ProgramArgumentsAreCharacters() ? KeyTextForm::Characters : KeyTextForm::Bytes);
        ConcealProgramArgument(3);
        if (Job.PassKey.size() > MaxKeyBytes) {
            throw Exception(FormatText(KeyLengthTooLong, std::int64_t{MaxKeyBytes}));
        }
        return;
    }
    ConsoleAnswer answer = Ask(KeyPrompt);
    TakeKey(answer.Text, answer.Characters ? KeyTextForm::Characters : KeyTextForm::Bytes);
    WipeString(answer.Text);
    if (Job.PassKey.empty()) EndProcess(1);
}

void GatherSwitch(const std::vector<std::string>& arguments) {
    Job.CopyTimeStamp = true;
    for (const std::string& argument : arguments) {
        // Compared in place: an upper-cased copy of the key would outlive it in freed memory.
        if (SameText(argument, "-TS")) Job.CopyTimeStamp = false;
    }
}

}  // namespace

void GatherJobParameters() {
    const std::vector<std::string>& arguments = ProgramArguments();
    GatherMode(arguments);
    GatherInputFile(arguments);
    GatherOutputFile(arguments);
    GatherKey(arguments);
    GatherSwitch(arguments);
    ForgetProgramArguments();
}
