// Splitting a Windows command line into words.
#include "platform/CommandLine.h"

#include <utility>

namespace {

constexpr char Quote = '"';

class WordScanner {
public:
    explicit WordScanner(std::string_view line) : Line(line) {}

    // The next word; empty when the line has no more.
    std::string NextWord() {
        for (;;) {
            while (IsSeparator(Peek(0))) ++Position;
            if (Peek(0) != Quote || Peek(1) != Quote) break;
            Position += 2;
        }
        std::string word;
        while (!AtEnd() && !IsSeparator(Peek(0))) {
            if (Peek(0) != Quote) {
                word += Line[Position++];
                continue;
            }
            ++Position;
            while (!AtEnd() && Peek(0) != Quote) word += Line[Position++];
            if (!AtEnd()) ++Position;
        }
        return word;
    }

private:
    bool AtEnd() const { return Peek(0) == '\0'; }

    // A NUL ends the line as the end of the view does; the comparisons are on unsigned
    // bytes, so the bytes of double-byte characters never pass for separators.
    char Peek(std::size_t ahead) const {
        return Position + ahead < Line.size() ? Line[Position + ahead] : '\0';
    }
    static bool IsSeparator(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 1 && byte <= 32;
    }

    std::string_view Line;
    std::size_t Position = 0;
};

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    WordScanner scanner(commandLine);
    scanner.NextWord();  // the program's own name
    std::vector<std::string> arguments;
    for (std::string word = scanner.NextWord(); !word.empty(); word = scanner.NextWord()) {
        arguments.push_back(std::move(word));
    }
    return arguments;
}
