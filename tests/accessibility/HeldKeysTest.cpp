// Keys held for a reader's answer reach the window in the order typed, whatever order the
// answers come in, and only those the reader let through.
#include "HeldKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

// Stands in for the window: records the key of each KeyPress in arrival order and accepts it, and
// leaves every other event to QObject.
class KeyLog final : public QObject
{
public:
    std::vector<int> keys;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::event(e);
        EXPECT_FALSE(e->spontaneous()) << "a copy handed on would be offered again";
        keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return true;
    }
};

struct AnswerCase {
    const char* name;
    // The index picks one of the keys Key_1, Key_2, Key_3 held in that order; true means the
    // reader took the key, so it must never be delivered.
    std::vector<std::pair<int, bool>> answers; // (which of the three keys, taken)
    // The keys the window must have received once every answer is in, in typed order.
    std::vector<int> delivered;
};

class HeldKeysAnswers : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(HeldKeysAnswers, GoOnInTypedOrder)
{
    const AnswerCase& c = GetParam();
    KeyLog window;
    calc::HeldKeys held;
    std::vector<std::uint64_t> numbers;
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        numbers.push_back(held.Hold(&window, QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)));
    // Answers go in the row's order, each naming a key by the number Hold returned for it.
    for (auto [which, taken] : c.answers) held.Answer(numbers[which], taken);
    // Flushes posted events, so a key handed on by posting has reached KeyLog before the check.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.keys, c.delivered);
    // A key leaves the holder once it is answered, whether taken or delivered.
    EXPECT_EQ(held.held(), 0u);
}

// In "TakenInTheMiddle" key 2 is taken and dropped, key 3 waits behind unanswered key 1, and
// answering key 1 releases 1 and then 3; in "SecondAnswerIgnored" the later false for key 0 does
// not bring back a key already taken. The row names become test names, so they must stay letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Answers, HeldKeysAnswers,
    testing::Values(
        AnswerCase{
            "InOrder", {{0, false}, {1, false}, {2, false}}, {Qt::Key_1, Qt::Key_2, Qt::Key_3}},
        AnswerCase{
            "LastFirst", {{2, false}, {1, false}, {0, false}}, {Qt::Key_1, Qt::Key_2, Qt::Key_3}},
        AnswerCase{"TakenInTheMiddle", {{1, true}, {2, false}, {0, false}}, {Qt::Key_1, Qt::Key_3}},
        AnswerCase{"AllTaken", {{0, true}, {1, true}, {2, true}}, {}},
        AnswerCase{"SecondAnswerIgnored",
                   {{0, true}, {0, false}, {1, false}, {2, false}},
                   {Qt::Key_2, Qt::Key_3}}),
    [](const testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

// Answering the later key alone releases nothing and both stay held; answering the earlier one
// then delivers both, in order.
TEST(HeldKeys, WaitForTheFirstUnanswered)
{
    KeyLog window;
    calc::HeldKeys held;
    const auto first = held.Hold(&window, QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier));
    const auto second = held.Hold(&window, QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier));
    held.Answer(second, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window.keys.empty()) << "a key went ahead of one typed before it";
    EXPECT_EQ(held.held(), 2u);
    held.Answer(first, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_1, Qt::Key_2}));
}

TEST(HeldKeys, AWindowGoneGetsNothingAndTheRestGoOn)
{
    KeyLog window;
    calc::HeldKeys held;
    auto* gone = new KeyLog;
    const auto first = held.Hold(gone, QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier));
    const auto second = held.Hold(&window, QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier));
    // The first window is destroyed while its key is held; its answer must deliver nothing and
    // must not hold back the key behind it.
    delete gone;
    held.Answer(first, false);
    held.Answer(second, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_2});
}

} // namespace

int main(int argc, char* argv[])
{
    // Posted events need an application object, and it lives for the whole run.
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
