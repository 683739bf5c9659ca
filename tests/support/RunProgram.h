// Running the built kelvorn as a user would, in a fresh folder, and capturing what it prints;
// and the file helpers that every test program shares.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
    int Status = -1;     // the exit status; -1 when the program did not exit normally
    std::string Output;  // every byte written to standard output
};

// The locale that the command-line tests give the program unless they name their own: its
// texts are then the cp932 bytes of Expected.h, as on Windows, where they always are.
inline const std::string ShiftJisLocale = "LC_ALL=ja_JP.SJIS";

// How standard input and output reach the test (Linux; Windows has pipes only).
enum class Connection {
    Pipes,             // a pipe each way
    OutputToTerminal,  // input a pipe, output a raw terminal, so that prompts show at once
    Terminal,          // both at one terminal with a user's line discipline: echo, Enter as LF, Ctrl-D
};

struct RunOptions {
    std::string Input;              // fed to standard input while its output is read; input then ends
    bool CloseOutputEarly = false;  // standard output is a pipe that nobody reads
    long FileSizeLimit = -1;        // bytes a file may grow to (RLIMIT_FSIZE), -1 for none
    std::filesystem::path Program = {};  // a copy of the program to run instead; empty: the built one
    // NAME=value settings added to the test's own environment (Linux), after LC_ALL, LC_CTYPE
    // and LANG are cleared.
    std::vector<std::string> Environment = {ShiftJisLocale};
    // The rest are Linux's alone; the Windows launcher refuses them.
    std::vector<std::string> Wrapper = {};  // a program and its arguments that run kelvorn (strace, valgrind)
    Connection Streams = Connection::Pipes;
    bool CloseInput = false;   // standard input closed, as by <&-
    bool CloseOutput = false;  // standard output closed, as by >&-
    bool AsOtherUser = false;  // run as user and group 65534 when the test is root
    bool Traced = false;       // traced by the test, which may stop it to look (RunningKelvorn::Inspect)
};

// What the Enter key sends a program: LF from a POSIX terminal, CR LF from a Windows console.
// Each system's line-end rule for answers is tested on its own; elsewhere answers end with this.
// A function, not a constant, so that tables of cases in other files can use it safely.
std::string Enter();

// The null device's name for the program: "/dev/null", "NUL".
std::string NullDevice();

// The program file that the build made.
std::filesystem::path BuiltProgram();

// Runs the program with these arguments (argv[1..]) in folder, to its end. On Windows the
// arguments are UTF-8 and reach the program as characters on its Unicode command line.
RunResult RunKelvorn(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                     const RunOptions& options = {});

// A new empty folder, removed again with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }
    std::filesystem::path operator/(const std::string& name) const { return Folder / name; }

private:
    std::filesystem::path Folder;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// size bytes of a fixed pseudo-random sequence.
std::string PatternBytes(std::size_t size, unsigned seed = 1);
