// The scripted console and process: standard input from a string, standard output into one,
// and EndProcess as an exception.
#include "fuzz/ScriptedProcess.h"

#include <algorithm>
#include <optional>

#include "platform/AnswerReader.h"
#include "platform/Console.h"
#include "platform/Process.h"
#include "platform/Wipe.h"

namespace {

// State of one scripted run, shared by every function here; StartScriptedRun resets each field.
struct ScriptedRun {
    std::vector<std::string> Arguments;
    std::string Input;
    std::size_t Delivered = 0;
    std::size_t ChunkSize = 1;
    // Held in an optional because AnswerReader cannot be copied or assigned, so each run emplaces
    // a fresh reader.
    std::optional<AnswerReader> Reader;
    std::string Output;
    std::vector<std::size_t> Concealed;
    bool Forgotten = false;
};

ScriptedRun& Run() {
    static ScriptedRun run;
    return run;
}

std::size_t ReadInput(char* buffer, std::size_t size) {
    ScriptedRun& run = Run();
    // The smallest of the caller's room, the chunk size and the bytes left. For example, room
    // 4096, chunk 3 and 10 input bytes with 8 delivered gives 2. After the last byte it returns 0,
    // which the reader takes as the end of input.
    const std::size_t count = std::min({size, run.ChunkSize, run.Input.size() - run.Delivered});
    run.Input.copy(buffer, count, run.Delivered);
    run.Delivered += count;
    return count;
}

}  // namespace

void StartScriptedRun(const std::vector<std::string>& arguments, std::string input, std::size_t chunkSize) {
    ScriptedRun& run = Run();
    run.Arguments.clear();
    for (const std::string& argument : arguments) {
        if (!argument.empty()) run.Arguments.push_back(argument);
    }
    run.Input = std::move(input);
    run.Delivered = 0;
    // A chunk size of 0 becomes 1, so ReadInput never returns 0 while bytes remain.
    run.ChunkSize = std::max<std::size_t>(chunkSize, 1);
    // A terminal delivers Enter as LF, as the platform's own console expects.
    run.Reader.emplace(ReadInput, LineEndRule::CarriageReturnOrLineFeed);
    run.Output.clear();
    run.Concealed.clear();
    run.Forgotten = false;
}

const std::string& ScriptedOutput() { return Run().Output; }
const std::vector<std::size_t>& ConcealedArguments() { return Run().Concealed; }
bool ArgumentsForgotten() { return Run().Forgotten; }

void StartProcess(int argc, char** argv) {
    // Drops argv[0] when there is one; std::min keeps argc 0 from skipping past the end.
    StartScriptedRun(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), "", 1);
}

const std::vector<std::string>& ProgramArguments() { return Run().Arguments; }

bool ProgramArgumentsAreCharacters() { return false; }

void ConcealProgramArgument(std::size_t index) { Run().Concealed.push_back(index); }

// Each argument is wiped before the list is cleared, so no argument text is left in freed storage.
void ForgetProgramArguments() {
    for (std::string& argument : Run().Arguments) WipeString(argument);
    Run().Arguments.clear();
    Run().Forgotten = true;
}

// The harness catches ProcessEnded, so the run stops here without ending the fuzzing process.
void EndProcess(int status) { throw ProcessEnded{status}; }

void WriteConsoleBytes(std::string_view text) { Run().Output.append(text); }

void WriteConsoleLine(std::string_view text) {
    Run().Output.append(text);
    Run().Output.append("\r\n");
}

void WriteConsoleLine(const ConsoleMessage& text) { WriteConsoleLine(text.Bytes()); }

void FlushConsole() {}

bool CloseConsole() noexcept { return true; }

ConsoleAnswer ReadConsoleLine() {
    ConsoleAnswer answer;
    // Relies on StartScriptedRun or StartProcess having set up the reader.
    answer.Text = Run().Reader->ReadAnswer(answer.InputEnded);
    return answer;
}
