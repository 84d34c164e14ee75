// Keys held for a reader's answer reach the window in the order typed, whatever order the
// answers come in, and only those the reader let through; events queued behind them wait.
#include "HeldKeys.h"
#include "EventLog.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <ostream>

#include <utility>
#include <vector>

namespace calc
{
namespace
{

// A key press whose key code is Key_0 plus the digit's offset and whose text is the digit, the
// text EventLog records.
QKeyEvent Digit(char digit)
{
    return QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (digit - '0'), Qt::NoModifier,
                     QString(QChar::fromLatin1(digit)));
}

using Log = std::vector<std::string>;

struct AnswerCase {
    const char* name;
    // The key is named by its index in the order held; taken true means the reader kept it, so it
    // never arrives.
    std::vector<std::pair<int, bool>> answers; // (which of the three keys, taken)
    Log delivered;
};

void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeldKeysAnswers : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(HeldKeysAnswers, GoOnInTypedOrder)
{
    const AnswerCase& c = GetParam();
    EventLog window;
    HeldKeys held;
    std::vector<std::uint64_t> numbers;
    // Hold returns a number for each key, which Answer takes to say which key the reply is for.
    for (char digit : {'1', '2', '3'}) numbers.push_back(held.Hold(&window, Digit(digit)));
    for (auto [which, taken] : c.answers) held.Answer(numbers[which], taken);
    EXPECT_EQ(window.got, c.delivered);
    // Once every key has an answer, none stays held.
    EXPECT_EQ(held.held(), 0u);
}

// In SecondAnswerIgnored key "1" is taken, and a later let-through for the same number does not
// bring it back.
INSTANTIATE_TEST_SUITE_P(
    Answers, HeldKeysAnswers,
    testing::Values(AnswerCase{"InOrder", {{0, false}, {1, false}, {2, false}}, {"1", "2", "3"}},
                    AnswerCase{"LastFirst", {{2, false}, {1, false}, {0, false}}, {"1", "2", "3"}},
                    AnswerCase{"TakenInTheMiddle", {{1, true}, {2, false}, {0, false}}, {"1", "3"}},
                    AnswerCase{"AllTaken", {{0, true}, {1, true}, {2, true}}, {}},
                    AnswerCase{"SecondAnswerIgnored",
                               {{0, true}, {0, false}, {1, false}, {2, false}},
                               {"2", "3"}}),
    [](const testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

TEST(HeldKeys, WaitForTheFirstUnanswered)
{
    EventLog window;
    HeldKeys held;
    const auto first = held.Hold(&window, Digit('1'));
    const auto second = held.Hold(&window, Digit('2'));
    // Answered first, the second key must still wait, since the key typed before it has no answer
    // yet.
    held.Answer(second, false);
    EXPECT_TRUE(window.got.empty()) << "a key went ahead of one typed before it";
    EXPECT_EQ(held.held(), 2u);
    held.Answer(first, false);
    EXPECT_EQ(window.got, (Log{"1", "2"}));
}

TEST(HeldKeys, AWindowGoneGetsNothingAndTheRestGoOn)
{
    EventLog window;
    HeldKeys held;
    auto* gone = new EventLog;
    const auto first = held.Hold(gone, Digit('1'));
    const auto second = held.Hold(&window, Digit('2'));
    // The first key's window is deleted while its key is held; its answer delivers nothing, and
    // the second key still follows.
    delete gone;
    held.Answer(first, false);
    held.Answer(second, false);
    EXPECT_EQ(window.got, Log{"2"});
}

TEST(HeldKeys, PassAllLetsTheWaitingKeysAndWhatQueuedBehindThemGo)
{
    EventLog window;
    HeldKeys held;
    const auto first = held.Hold(&window, Digit('1'));
    held.Hold(&window, Digit('2'));
    held.Queue(&window, QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // Taking the first key leaves the second unanswered, so it and the click queued behind it
    // wait; PassAll delivers both, in order, without an answer.
    held.Answer(first, true);
    EXPECT_TRUE(window.got.empty());
    held.PassAll();
    EXPECT_EQ(window.got, (Log{"2", "click"}));
    EXPECT_EQ(held.held(), 0u);
}

} // namespace
} // namespace calc
