// Splitting a Windows command line into words.
#include "platform/CommandLine.h"

namespace {

constexpr char Quote = '"';

class WordScanner {
public:
    explicit WordScanner(std::string_view line) : Line(line) {}

    // Moves past the next word and tells its length; 0 when the line has no more.
    std::size_t SkipWord() {
        SkipSeparators();
        std::size_t length = 0;
        ScanWord([&length](char) { ++length; });
        return length;
    }

    // Builds the next word in word, an empty string, in storage of the word's length from
    // the start: a key may be among the words, and storage outgrown would be freed with part
    // of it inside.
    void TakeWord(std::string& word) {
        const std::size_t start = Position;
        word.reserve(SkipWord());
        Position = start;
        SkipSeparators();
        ScanWord([&word](char c) { word += c; });
    }

private:
    bool AtEnd() const { return Peek(0) == '\0'; }

    // A NUL ends the line as the end of the view does; the comparisons are on unsigned
    // bytes, so the bytes of double-byte characters never pass for separators.
    char Peek(std::size_t ahead) const {
        return Position + ahead < Line.size() ? Line[Position + ahead] : '\0';
    }
    void SkipSeparators() {
        for (;;) {
            while (IsSeparator(Peek(0))) ++Position;
            if (Peek(0) != Quote || Peek(1) != Quote) return;
            Position += 2;
        }
    }

    // Hands each byte of the word at Position to put and moves past it.
    template <typename Put>
    void ScanWord(Put put) {
        while (!AtEnd() && !IsSeparator(Peek(0))) {
            if (Peek(0) != Quote) {
                put(Line[Position++]);
                continue;
            }
            ++Position;
            while (!AtEnd() && Peek(0) != Quote) put(Line[Position++]);
            if (!AtEnd()) ++Position;
        }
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
    // The words are counted first and then built where they stay, so that no copy of a key
    // is left behind in storage the list or a word outgrew.
    WordScanner counter(commandLine);
    counter.SkipWord();  // the program's own name
    std::size_t count = 0;
    while (counter.SkipWord() != 0) ++count;

    WordScanner scanner(commandLine);
    scanner.SkipWord();
    std::vector<std::string> arguments(count);
    for (std::string& word : arguments) scanner.TakeWord(word);
    return arguments;
}
