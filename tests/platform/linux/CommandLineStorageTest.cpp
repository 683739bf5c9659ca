// Splitting a command line frees no storage that held part of a word: a key given on the
// command line must not be left behind in the heap. Every block this test binary frees
// passes the watch below; it looks only while a split runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>

#include "platform/CommandLine.h"

namespace {

// The first bytes of the key under watch, and whether a freed block held them.
const char* WatchedKey = nullptr;
std::size_t WatchedLength = 0;
bool KeyFreed = false;

void Watch(const void* block, std::size_t size) {
    if (WatchedKey == nullptr || block == nullptr || size < WatchedLength) return;
    if (::memmem(block, size, WatchedKey, WatchedLength) != nullptr) KeyFreed = true;
}

}  // namespace

// Kept out of line: inlined, g++ would take the free for one of a block from new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    Watch(block, block == nullptr ? 0 : ::malloc_usable_size(block));
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t size) noexcept {
    Watch(block, size);
    std::free(block);
}

namespace {

struct KeyCase {
    const char* Title;
    std::string Line;
    std::string Key;  // the word at index 3
};

// The key comes early and many words follow, so that a list grown word by word would move
// it; a long key would outgrow the storage of a word built byte by byte.
const KeyCase KeyCases[] = {
    {"ShortKey", "kelvorn.exe e plain out Kx9#Qz!w a b c d e f g h i j k l m n o p", "Kx9#Qz!w"},
    {"LongKey", "kelvorn.exe e plain out \"" + std::string(60, 'Q') + "key with blanks\" a b c d e f",
     std::string(60, 'Q') + "key with blanks"},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Title; }

class CommandLineStorage : public testing::TestWithParam<KeyCase> {};

TEST_P(CommandLineStorage, SplittingFreesNoStorageThatHeldTheKey) {
    const KeyCase& c = GetParam();
    KeyFreed = false;
    WatchedKey = c.Key.data();
    WatchedLength = 8;
    std::vector<std::string> words = SplitCommandLine(c.Line);
    WatchedKey = nullptr;

    ASSERT_GT(words.size(), 3u);
    EXPECT_EQ(words[3], c.Key);
    EXPECT_FALSE(KeyFreed);
}

INSTANTIATE_TEST_SUITE_P(Keys, CommandLineStorage, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.Title; });

}  // namespace
