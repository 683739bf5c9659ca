// No copy of the key outlives its use: not in the process list, not in a core file, not in
// the process's memory once the job is done. The test traces kelvorn and, while it is
// stopped, looks through all the memory it can read for runs of the key's bytes in every form
// the program makes or might make (as given, upper- and lower-cased, converted to the bytes it
// stands for): during the pass, and at its very end, after its static objects are destroyed.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "cli/Expected.h"
#include "support/RunProgram.h"
#include "support/linux/Emulator.h"
#include "support/linux/RunningKelvorn.h"

using namespace Expected;
namespace fs = std::filesystem;

namespace {

// A key as given, and the bytes it stands for in the UTF-8 locale that the tests run in.
struct TestKey {
    std::string Given;
    std::string Bytes;
};

const std::string Key = "Kq7#Vz!mP2xR@w9$Lb^N4tY&cJ*8gH(Ue)D5sF%~";  // 40 different bytes
const TestKey AsciiKey = {Key, Key};
const TestKey LongKey = {Key + "<>?:|{}[];',./`-_=", Key + "<>?:|{}[];',./`-_="};  // 58 bytes: refused
const TestKey ShortKey = {Key.substr(0, 12), Key.substr(0, 12)};                    // inside a string object
// "Ab秘Cd密Ef鍵Gh丨Ijⅰ": every run of eight bytes in any form holds a letter and part of a kanji,
// so that no form is found as part of another.
const TestKey KanjiKey = {"Ab\xE7\xA7\x98" "Cd\xE5\xAF\x86" "Ef\xE9\x8D\xB5" "Gh\xE4\xB8\xA8" "Ij\xE2\x85\xB0",
                          "Ab\x94\xE9" "Cd\x96\xA7" "Ef\x8C\xAE" "Gh\xFA\x68" "Ij\xFA\x40"};
// 29 kanji: 58 bytes once converted, refused after the conversion.
const TestKey LongKanjiKey = {[] {
                                  std::string given;
                                  for (int i = 0; i < 29; ++i) given += "\xE7\xA7\x98";  // 秘
                                  return given;
                              }(),
                              [] {
                                  std::string bytes;
                                  for (int i = 0; i < 29; ++i) bytes += "\x94\xE9";
                                  return bytes;
                              }()};

struct KeyForm {
    std::string Name;
    std::string Bytes;
};

std::string WithLetterCase(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Each different form once; the bytes the job uses come first.
std::vector<KeyForm> FormsOf(const TestKey& key) {
    std::vector<KeyForm> forms;
    std::set<std::string> seen;
    const auto add = [&](const std::string& name, const std::string& bytes) {
        if (seen.insert(bytes).second) forms.push_back({name, bytes});
    };
    add("the key's bytes", key.Bytes);
    add("the key as given", key.Given);
    for (const bool upper : {true, false}) {
        const std::string letterCase = upper ? "upper-cased " : "lower-cased ";
        add(letterCase + "bytes", WithLetterCase(key.Bytes, upper));
        add(letterCase + "key as given", WithLetterCase(key.Given, upper));
    }
    return forms;
}

// A run of at least MinimumTrace of the key's bytes, in order, found in kelvorn's memory.
constexpr std::size_t MinimumTrace = 8;
struct KeyTrace {
    std::string Form;
    std::string Mapping;  // as /proc/PID/maps names it; empty for anonymous memory
    std::uintptr_t Offset = 0;
    std::size_t Length = 0;
    std::size_t KeyOffset = 0;
};

void PrintTo(const KeyTrace& trace, std::ostream* os) {
    *os << trace.Length << " bytes of " << trace.Form << " from byte " << trace.KeyOffset << " at " << trace.Mapping << "+" << trace.Offset;
}

// Larger mappings are a sanitizer's shadow memory, reserved but never filled.
constexpr std::uintptr_t LargestMapping = std::uintptr_t{1} << 26;

// Each run is found through its windows of MinimumTrace bytes, with memmem, which is quick
// enough for the tens of megabytes of a sanitizer build, then grown to its full length.
void FindTraces(const std::string& memory, const KeyForm& form, const std::string& mapping, std::uintptr_t base,
                std::vector<KeyTrace>& traces) {
    const std::string& key = form.Bytes;
    std::map<std::size_t, KeyTrace> byStart;
    for (std::size_t window = 0; window + MinimumTrace <= key.size(); ++window) {
        for (std::size_t at = 0; at + MinimumTrace <= memory.size(); ++at) {
            const void* hit = ::memmem(memory.data() + at, memory.size() - at, key.data() + window, MinimumTrace);
            if (hit == nullptr) break;
            at = static_cast<std::size_t>(static_cast<const char*>(hit) - memory.data());
            std::size_t start = at, keyStart = window, end = at + MinimumTrace, keyEnd = window + MinimumTrace;
            while (start > 0 && keyStart > 0 && memory[start - 1] == key[keyStart - 1]) --start, --keyStart;
            while (end < memory.size() && keyEnd < key.size() && memory[end] == key[keyEnd]) ++end, ++keyEnd;
            byStart.emplace(start, KeyTrace{form.Name, mapping, base + start, end - start, keyStart});
        }
    }
    for (const auto& [start, trace] : byStart) traces.push_back(trace);
}

// The traces of each form of a key in the memory of a stopped process, leaving out its stack below
// stackPointer: there the C library's string functions leave the bytes next to the strings
// they read, the key among them, in vector registers, which the dynamic linker, the unwinder
// and the system's signal delivery save on the stack, out of any program's reach. None when
// this test may not read the process's memory (that needs CAP_SYS_PTRACE, as the process is
// not dumpable).
std::optional<std::vector<KeyTrace>> KeyTraces(pid_t process, const TestKey& key, std::uintptr_t stackPointer) {
    const std::vector<KeyForm> forms = FormsOf(key);
    const std::string folder = "/proc/" + std::to_string(process);
    const int memory = ::open((folder + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory == -1) return std::nullopt;
    std::vector<KeyTrace> traces;
    std::istringstream maps(ReadFileBytes(folder + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, name;
        fields >> range >> permissions >> offset >> device >> inode >> name;
        std::uintptr_t begin = std::stoull(range, nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (permissions[0] != 'r' || end - begin > LargestMapping) continue;
        if (stackPointer >= begin && stackPointer < end) begin = stackPointer;
        std::string bytes(end - begin, '\0');
        const ssize_t got = ::pread(memory, bytes.data(), bytes.size(), static_cast<off_t>(begin));
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        for (const KeyForm& form : forms) FindTraces(bytes, form, name, begin - std::stoull(range, nullptr, 16), traces);
    }
    ::close(memory);
    return traces;
}

std::string ReadProcFile(pid_t pid, const char* name) {
    return ReadFileBytes(fs::path("/proc") / std::to_string(pid) / name);
}

// The soft and hard limits on core files, as "/proc/PID/limits" shows them.
std::string CoreLimits(pid_t pid) {
    std::istringstream lines(ReadProcFile(pid, "limits"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Max core file size", 0) != 0) continue;
        std::istringstream fields(line.substr(18));
        std::string soft, hard;
        fields >> soft >> hard;
        return soft + " " + hard;
    }
    return "(no line)";
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

constexpr char NoMemoryAccess[] = "this test may not read a process that is not dumpable (that needs CAP_SYS_PTRACE)";
// qemu's user-mode emulator lets no program be traced, and the process list shows the
// emulator's own copy of the arguments: the native build's tests look at this same code.
constexpr char NotUnderEmulator[] = "an emulated kelvorn cannot be traced or seen in the process list";

// Traced by the test, so that it can be stopped to look at. A sanitizer's leak check cannot
// run in a traced process; the other tests make it.
// Another user may not be able to reach the build folder (a checkout can sit in a private
// folder), so the program runs from a copy in the test's own folder, which that user can enter.
void RunAsOtherUser(RunOptions& options, const TempFolder& folder) {
    fs::permissions(folder.Path(), fs::perms::all);
    const fs::path copy = folder / "kelvorn";
    fs::copy_file(BuiltProgram(), copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    options.Program = copy;
    options.AsOtherUser = true;
}

// A UTF-8 locale, where a key in kanji is converted to the cp932 bytes it stands for.
RunOptions TracedOptions() {
    RunOptions options;
    options.Traced = true;
    options.Environment = {"LC_ALL=C.UTF-8", "ASAN_OPTIONS=detect_leaks=0"};
    return options;
}

struct HygieneRoad {
    const char* Name;
    TestKey Key;
    bool OnCommandLine;  // else typed; the output is "out", a FIFO
};

void PrintTo(const HygieneRoad& road, std::ostream* os) { *os << road.Name; }

const HygieneRoad HygieneRoads[] = {
    {"KeyOnCommandLine", AsciiKey, true},
    {"KeyTyped", AsciiKey, false},
    {"KanjiKeyOnCommandLine", KanjiKey, true},
    {"KanjiKeyTyped", KanjiKey, false},
};

class KeyHygiene : public testing::TestWithParam<HygieneRoad> {};

// The output is a FIFO that nobody reads, so the pass stops with a full pipe: there kelvorn
// is looked at from outside, and stopped to look through its memory.
TEST_P(KeyHygiene, DuringThePassOnlyTheJobHoldsTheKeyAndAfterItNothing) {
    if (Emulated()) GTEST_SKIP() << NotUnderEmulator;
    // The sanitizer build is linked dynamically, with its runtime between the program and the C
    // library, and the top of its pass threads' stacks holds chunks of the argument area, the
    // key's start among them, as wide as a vector register. The same program linked as it
    // ships holds none: the release build runs this scan.
    if (KELVORN_SANITIZED) GTEST_SKIP() << "the sanitizer build's threads hold what its runtime copied";
    const HygieneRoad& road = GetParam();
    TempFolder folder;
    const std::string plain = PatternBytes(300000);
    WriteFileBytes(folder / "plain", plain);
    ASSERT_EQ(::mkfifo((folder / "out").c_str(), 0600), 0);
    // Run as another user, if need be, so that the owner of its /proc files tells whether it
    // is dumpable: those of a process that is not belong to root.
    RunOptions options = TracedOptions();
    RunAsOtherUser(options, folder);
    fs::permissions(folder / "out", fs::perms::all);
    fs::permissions(folder / "plain", fs::perms::all);

    std::vector<std::string> arguments = {"e", "plain", "out"};
    if (road.OnCommandLine) arguments.push_back(road.Key.Given);
    RunningKelvorn kelvorn(arguments, folder.Path(), options);
    if (!road.OnCommandLine) kelvorn.Type(road.Key.Given + "\n");
    const int pipe = ::open((folder / "out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_NE(pipe, -1);
    ASSERT_TRUE(WaitUntil([&] {
        int waiting = 0;
        return ::ioctl(pipe, FIONREAD, &waiting) == 0 && waiting >= 65536;
    })) << "the pass never filled the pipe";

    std::string listed = options.Program.string() + '\0';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        listed += (i == 3 ? std::string(arguments[i].size(), '\0') : arguments[i]) + '\0';  // the key blanked
    }
    EXPECT_EQ(ReadProcFile(kelvorn.Pid(), "cmdline"), listed);
    EXPECT_EQ(CoreLimits(kelvorn.Pid()), "0 0");
    struct stat entry {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(kelvorn.Pid()) + "/status").c_str(), &entry), 0);
    EXPECT_EQ(entry.st_uid, 0u) << "the process is dumpable";

    std::optional<std::vector<KeyTrace>> duringThePass, atTheEnd;
    kelvorn.Inspect([&](pid_t process, std::uintptr_t stackPointer) {
        duringThePass = KeyTraces(process, road.Key, stackPointer);
    });
    const std::string encrypted = ReadFifo(pipe);
    ::close(pipe);
    const RunResult result = kelvorn.Finish(std::chrono::seconds(60), [&](pid_t process, std::uintptr_t stackPointer) {
        atTheEnd = KeyTraces(process, road.Key, stackPointer);
    });
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(encrypted.size(), plain.size());

    // During the pass: the job's copy of the key's bytes and nothing else. At the end: nothing.
    if (!duringThePass || !atTheEnd) GTEST_SKIP() << NoMemoryAccess;
    ASSERT_EQ(duringThePass->size(), 1u) << testing::PrintToString(*duringThePass);
    EXPECT_EQ((*duringThePass)[0].Form, FormsOf(road.Key)[0].Name) << testing::PrintToString(*duringThePass);
    EXPECT_EQ((*duringThePass)[0].Length, road.Key.Bytes.size()) << testing::PrintToString(*duringThePass);
    EXPECT_EQ((*duringThePass)[0].KeyOffset, 0u) << testing::PrintToString(*duringThePass);
    EXPECT_TRUE(atTheEnd->empty()) << testing::PrintToString(*atTheEnd);
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyHygiene, testing::ValuesIn(HygieneRoads),
                         [](const testing::TestParamInfo<HygieneRoad>& testInfo) { return testInfo.param.Name; });

// The /proc/self files of a process that is not dumpable belong to root, and the banner's
// version record is read from the program's file through /proc/self/exe: that must still work
// for a user who is not root.
TEST(NotDumpable, ProcessStillReadsItsOwnVersionRecord) {
    TempFolder folder;
    RunOptions options;
    RunAsOtherUser(options, folder);

    options.Input = "q\n";
    const RunResult result = RunKelvorn({}, folder.Path(), options);

    EXPECT_EQ(result.Output, RecordBanner + ModePrompt);
    EXPECT_EQ(result.Status, 0);
}

struct EndingCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Typed;
    TestKey Key;
    int Status;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.Name; }

const EndingCase EndingCases[] = {
    {"Encrypted", {"e", "plain", "out", Key}, "", AsciiKey, 0},
    {"KeyBeforeSwitch", {"e", "plain", "out", Key, "-ts"}, "", AsciiKey, 0},
    {"ShortKeyBeforeSwitch", {"e", "plain", "out", ShortKey.Given, "-ts"}, "", ShortKey, 0},
    {"ShortKeyTyped", {"e", "plain", "out"}, ShortKey.Given + "\n", ShortKey, 0},
    {"DecryptedWithEverythingTyped", {}, "d\nplain\nout\n" + Key + "\n", AsciiKey, 0},
    {"OutputCannotBeCreated", {"e", "plain", "missing/out", Key}, "", AsciiKey, 1},
    {"TypedKeyThenOutputCannotBeCreated", {"e", "plain", "missing/out"}, Key + "\n", AsciiKey, 1},
    {"LongKeyOnCommandLine", {"e", "plain", "out", LongKey.Given}, "", LongKey, 1},
    {"LongKeyTyped", {"e", "plain", "out"}, LongKey.Given + "\n", LongKey, 1},
    {"KanjiKeyBeforeSwitch", {"e", "plain", "out", KanjiKey.Given, "-ts"}, "", KanjiKey, 0},
    {"KanjiKeyTyped", {"e", "plain", "out"}, KanjiKey.Given + "\n", KanjiKey, 0},
    {"KanjiKeyTooLongOnceConverted", {"e", "plain", "out", LongKanjiKey.Given}, "", LongKanjiKey, 1},
    {"KanjiKeyTypedTooLongOnceConverted", {"e", "plain", "out"}, LongKanjiKey.Given + "\n", LongKanjiKey, 1},
};

class KeyHygieneAtTheEnd : public testing::TestWithParam<EndingCase> {};

TEST_P(KeyHygieneAtTheEnd, NoTraceOfTheKeyIsLeftWhateverTheWayOut) {
    if (Emulated()) GTEST_SKIP() << NotUnderEmulator;
    const EndingCase& c = GetParam();
    TempFolder folder;
    WriteFileBytes(folder / "plain", PatternBytes(20000));

    RunningKelvorn kelvorn(c.Arguments, folder.Path(), TracedOptions());
    kelvorn.Type(c.Typed);
    std::optional<std::vector<KeyTrace>> atTheEnd;
    bool looked = false;
    const RunResult result = kelvorn.Finish(std::chrono::seconds(60), [&](pid_t process, std::uintptr_t stackPointer) {
        atTheEnd = KeyTraces(process, c.Key, stackPointer);
        looked = true;
    });

    EXPECT_EQ(result.Status, c.Status);
    ASSERT_TRUE(looked) << "kelvorn was not stopped at its end";
    if (!atTheEnd) GTEST_SKIP() << NoMemoryAccess;
    EXPECT_TRUE(atTheEnd->empty()) << testing::PrintToString(*atTheEnd);
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyHygieneAtTheEnd, testing::ValuesIn(EndingCases),
                         [](const testing::TestParamInfo<EndingCase>& testInfo) { return testInfo.param.Name; });

}  // namespace
