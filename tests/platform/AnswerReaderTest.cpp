// Splitting console input into answers, under both line-end rules.
#include <gtest/gtest.h>

#include <vector>

#include "platform/AnswerReader.h"

namespace {

// One ReadAnswer result: the text it returned and the flag it set through its reference argument;
// the defaulted == lets a whole list of answers be checked in one EXPECT_EQ, and in every case
// below Ended is set once input has run out or a 0x1A byte has been met.
struct Answer {
    std::string Text;
    bool Ended;
    bool operator==(const Answer&) const = default;
};

// Feeds input in chunks of chunkSize bytes, as a pipe or a terminal may deliver it.
std::vector<Answer> ReadAll(const std::string& input, LineEndRule rule, std::size_t count, std::size_t chunkSize) {
    std::size_t offset = 0;
    AnswerReader reader(
        [&](char* buffer, std::size_t size) {
            // Never hands over more than the reader asked for, the chunk size or what is left of
            // input; once offset reaches the end every later call returns 0, which the expected
            // answers treat as the end of input.
            const std::size_t n = std::min({size, chunkSize, input.size() - offset});
            input.copy(buffer, n, offset);
            offset += n;
            return n;
        },
        rule);
    std::vector<Answer> answers;
    // Exactly count answers are asked for, more than some inputs hold, so each case also pins down
    // what comes after the end: an empty text with Ended set.
    for (std::size_t i = 0; i < count; ++i) {
        Answer answer;
        answer.Text = reader.ReadAnswer(answer.Ended);
        answers.push_back(answer);
    }
    return answers;
}

// The three answers expected under each rule; "e\nfile\n" is two answers under
// CarriageReturnOrLineFeed but one answer holding both LFs under CarriageReturn, ended because
// input ran out before any CR.
struct ReaderCase {
    const char* Input;
    std::vector<Answer> Posix;    // lone LF ends an answer
    std::vector<Answer> Windows;  // lone LF is part of it
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.Input)); }

// CR then LF counts as one line end, so "a\r\r\nb" gives "a", an empty answer, then "b"; bytes
// after a 0x1A, here "cd\nef\n", are never returned.
const ReaderCase ReaderCases[] = {
    {"e\r\nfile\r\n", {{"e", false}, {"file", false}, {"", true}}, {{"e", false}, {"file", false}, {"", true}}},
    {"e\nfile\n", {{"e", false}, {"file", false}, {"", true}}, {{"e\nfile\n", true}, {"", true}, {"", true}}},
    {"a\rb\r", {{"a", false}, {"b", false}, {"", true}}, {{"a", false}, {"b", false}, {"", true}}},
    {"a\r\r\nb", {{"a", false}, {"", false}, {"b", true}}, {{"a", false}, {"", false}, {"b", true}}},
    {"a\n\rb\r", {{"a", false}, {"", false}, {"b", false}}, {{"a\n", false}, {"b", false}, {"", true}}},
    {" \t\"q\" \x82\xA0\n", {{" \t\"q\" \x82\xA0", false}, {"", true}, {"", true}},
     {{" \t\"q\" \x82\xA0\n", true}, {"", true}, {"", true}}},
    {"ab\x1A" "cd\nef\n", {{"ab", true}, {"", true}, {"", true}}, {{"ab", true}, {"", true}, {"", true}}},
    {"\x1A\n", {{"", true}, {"", true}, {"", true}}, {{"", true}, {"", true}, {"", true}}},
    {"", {{"", true}, {"", true}, {"", true}}, {{"", true}, {"", true}, {"", true}}},
};

class AnswerSplitting : public testing::TestWithParam<ReaderCase> {};

TEST_P(AnswerSplitting, GivesTheSameAnswersWhateverTheChunks) {
    const ReaderCase& c = GetParam();
    // Chunks of 1 and 2 bytes part a CR from the LF after it across two reads, and the answers
    // must still match those from one 4096-byte read.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
        EXPECT_EQ(ReadAll(c.Input, LineEndRule::CarriageReturnOrLineFeed, 3, chunk), c.Posix) << "chunk " << chunk;
        EXPECT_EQ(ReadAll(c.Input, LineEndRule::CarriageReturn, 3, chunk), c.Windows) << "chunk " << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, AnswerSplitting, testing::ValuesIn(ReaderCases));

TEST(AnswerSplitting, LongAnswerHasNoLimit) {
    // 100000 bytes in 4096-byte chunks: the answer spans many reads and comes back whole.
    const std::string longAnswer(100000, 'k');
    const auto answers = ReadAll(longAnswer + "\nnext\n", LineEndRule::CarriageReturnOrLineFeed, 2, 4096);
    EXPECT_EQ(answers[0], (Answer{longAnswer, false}));
    EXPECT_EQ(answers[1], (Answer{"next", false}));
}

TEST(AnswerSplitting, AnswerAfterCarriageReturnComesWithoutWaitingForMoreInput) {
    std::size_t reads = 0;
    // This source never runs out, giving 'E' and CR on every read, so a reader that waited to see
    // whether an LF follows the CR would read again; one read shows it does not.
    AnswerReader reader(
        [&](char* buffer, std::size_t) {
            ++reads;
            buffer[0] = 'E';
            buffer[1] = '\r';
            return std::size_t{2};
        },
        LineEndRule::CarriageReturn);
    bool ended = true;
    EXPECT_EQ(reader.ReadAnswer(ended), "E");
    EXPECT_FALSE(ended);
    EXPECT_EQ(reads, 1u);
}

}  // namespace
