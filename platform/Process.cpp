// The process around the program: the recorded arguments and the way out, over what each
// system supplies in its NativeProcess.cpp.
#include "platform/Process.h"

#include <cstdlib>

#include "platform/Console.h"
#include "platform/NativeProcess.h"
#include "platform/Wipe.h"

namespace {

// The arguments as the program reads them; a key may be among them.
struct RecordedArguments {
    std::vector<std::string> Words;

    RecordedArguments() = default;
    ~RecordedArguments() { Forget(); }
    RecordedArguments(const RecordedArguments&) = delete;
    RecordedArguments& operator=(const RecordedArguments&) = delete;

    void Forget() {
        for (std::string& word : Words) WipeString(word);
        Words.clear();
    }
};

RecordedArguments& Arguments() {
    static RecordedArguments arguments;
    return arguments;
}

}  // namespace

void StartProcess(int argc, char** argv) {
    PrepareProcess();
    Arguments().Words = NativeArguments(argc, argv);
}

const std::vector<std::string>& ProgramArguments() { return Arguments().Words; }

bool ProgramArgumentsAreCharacters() { return NativeArgumentsAreCharacters(); }

// Once the arguments are forgotten there is nothing left to conceal.
void ConcealProgramArgument(std::size_t index) {
    if (index < Arguments().Words.size()) ConcealNativeArgument(index);
}

void ForgetProgramArguments() { Arguments().Forget(); }

void EndProcess(int status) {
    const bool delivered = CloseConsole();
    std::exit(delivered ? status : 1);
}
