// Splitting console input into answers.
#include "platform/AnswerReader.h"

#include <utility>

#include "platform/Wipe.h"

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFileMark = '\x1A';

// Appends a byte to a string that may hold a key: when the string must grow, the old
// storage is wiped before it is given back.
void AppendSecret(std::string& text, char byte) {
    if (text.size() == text.capacity()) {
        std::string larger;
        larger.reserve(text.capacity() * 2 + 16);
        larger.assign(text);
        WipeBytes(text.data(), text.capacity());
        text.swap(larger);
    }
    text.push_back(byte);
}

}  // namespace

AnswerReader::AnswerReader(ByteSource source, LineEndRule rule)
    : Source(std::move(source)), Rule(rule) {}

AnswerReader::~AnswerReader() { WipeBytes(Buffer, sizeof Buffer); }

bool AnswerReader::FetchByte(char& byte) {
    if (Ended) return false;
    if (Position == Filled) {
        WipeBytes(Buffer, Filled);
        Position = 0;
        Filled = Source(Buffer, sizeof Buffer);
        if (Filled == 0) {
            Ended = true;
            return false;
        }
    }
    byte = Buffer[Position];
    Buffer[Position++] = '\xFF';
    if (byte == EndOfFileMark) {
        Ended = true;
        return false;
    }
    return true;
}

std::string AnswerReader::ReadAnswer(bool& ended) {
    std::string answer;
    char byte = 0;
    while (FetchByte(byte)) {
        // The LF of a CR LF pair is dropped when it arrives. It is not awaited after the CR:
        // a program that answers line by line through a pipe must get its answer at once.
        if (SkipLineFeed) {
            SkipLineFeed = false;
            if (byte == LineFeed) continue;
        }
        if (byte == CarriageReturn) {
            SkipLineFeed = true;
            break;
        }
        if (byte == LineFeed && Rule == LineEndRule::CarriageReturnOrLineFeed) break;
        AppendSecret(answer, byte);
    }
    ended = Ended;
    return answer;
}
