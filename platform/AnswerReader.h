// Splitting console input into answers, by the line rule of the platform.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

enum class LineEndRule {
    CarriageReturn,              // CR ends an answer (one LF after it is eaten); a lone LF is kept
    CarriageReturnOrLineFeed,    // as above, and a lone LF ends an answer too
};

// Answers are taken byte for byte with no length limit. The end of input and a 0x1A byte
// end input for good: the bytes before them still form an answer, every later one is empty.
// Bytes read ahead are wiped once they are consumed, since an answer may be a key.
class AnswerReader {
public:
    // Reads up to size bytes into buffer; returns the count, 0 at the end of input.
    // It raises on a failed read.
    using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

    AnswerReader(ByteSource source, LineEndRule rule);
    ~AnswerReader();
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    // The next answer; ended tells whether input has ended for good by its end.
    std::string ReadAnswer(bool& ended);

private:
    bool FetchByte(char& byte);

    ByteSource Source;
    LineEndRule Rule;
    bool Ended = false;
    bool SkipLineFeed = false;
    char Buffer[4096];
    std::size_t Position = 0;
    std::size_t Filled = 0;
};
