// The rules by which keys wait for a screen reader: offered only while a reader listens,
// held until it answers, passed at once after it failed to answer until it is heard from
// again, and clicks kept behind a held key.
#include "KeyGate.h"
#include "EventLog.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace calc
{
namespace
{

struct Step {
    // Key and Click send an event through the gate; Answer calls the reply kept for an offer;
    // HeardAgain and StopListening change what the gate does with later keys.
    enum Kind { Key, Click, Answer, HeardAgain, StopListening } kind;
    char digit = 0;
    int offer = 0; // which offer an answer is for, counted from 0
    ReaderAnswer answer = ReaderAnswer::LetThrough;
};

// Each helper fills only the fields its kind uses; the rest keep their defaults.
Step Key(char digit)
{
    return {Step::Key, digit};
}
Step Click()
{
    return {Step::Click};
}
Step Answer(int offer, ReaderAnswer answer)
{
    return {Step::Answer, 0, offer, answer};
}
Step HeardAgain()
{
    return {Step::HeardAgain};
}
Step StopListening()
{
    return {Step::StopListening};
}

// The three answers a reader can give.
constexpr auto kLet = ReaderAnswer::LetThrough;
constexpr auto kTaken = ReaderAnswer::Taken;
constexpr auto kNone = ReaderAnswer::NoAnswerInTime;

struct GateCase {
    const char* name;
    bool listening;
    std::vector<Step> steps;
    std::vector<std::string> arrived; // what reached the window, in order
    std::string offered;              // the digits offered to the reader, in order
};

void PrintTo(const GateCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyGateRules : public testing::TestWithParam<GateCase>
{
};

TEST_P(KeyGateRules, DecideWhatReachesTheWindowAndWhen)
{
    const GateCase& c = GetParam();
    std::string offered;
    std::vector<KeyGate::Reply> replies;
    // The gate offers a key by calling this with the key and a Reply; the test records the key's
    // text and keeps the reply, so rows can answer later and in any order.
    KeyGate gate([&](const RegistryKey& key, KeyGate::Reply reply) {
        offered += key.text.toStdString();
        replies.push_back(std::move(reply));
    });
    gate.setListening(c.listening);
    EventLog window;
    // Take returns true when the gate keeps the event; otherwise the window gets it at once, as it
    // would with no gate.
    const auto send = [&](const QEvent& event) {
        if (!gate.Take(&window, event)) window.Arrive(event);
    };
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Key:
            send(QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (s.digit - '0'), Qt::NoModifier, 0,
                           0x30 + static_cast<quint32>(s.digit - '0'), 0,
                           QString(QChar::fromLatin1(s.digit))));
            break;
        case Step::Click:
            send(QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier));
            break;
        case Step::Answer:
            // An answer for an offer never made fails the row instead of reading past the replies.
            ASSERT_LT(static_cast<std::size_t>(s.offer), replies.size()) << "never offered";
            replies[static_cast<std::size_t>(s.offer)](s.answer);
            break;
        case Step::HeardAgain: gate.ReaderHeardAgain(); break;
        case Step::StopListening: gate.setListening(false); break;
        }
    }
    EXPECT_EQ(window.got, c.arrived);
    EXPECT_EQ(offered, c.offered);
}

// After NoAnswerInTime the unanswered key stays with the reader and never arrives, keys already
// offered behind it go on, and later keys pass unoffered until ReaderHeardAgain: in
// AfterATimeoutTheNextKeysPass "1" and "2" are offered, then "2" and the click arrive, and "3" and
// "4" pass at once. Once listening stops, new keys are not offered but still wait behind held
// ones.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyGateRules,
    testing::Values(
        GateCase{
            "NoListenerNoOffer", false, {Key('1'), Click(), Key('2')}, {"1", "click", "2"}, ""},
        GateCase{"HeldUntilTheReaderLetsItThrough",
                 true,
                 {Key('1'), Key('2'), Answer(1, kLet), Answer(0, kLet)},
                 {"1", "2"},
                 "12"},
        GateCase{"ATakenKeyNeverArrives",
                 true,
                 {Key('1'), Key('2'), Answer(0, kTaken), Answer(1, kLet)},
                 {"2"},
                 "12"},
        GateCase{"AClickWaitsBehindAHeldKey",
                 true,
                 {Key('1'), Click(), Key('2'), Answer(0, kLet), Answer(1, kLet)},
                 {"1", "click", "2"},
                 "12"},
        GateCase{"AClickBehindATakenKeyStillArrives",
                 true,
                 {Key('1'), Click(), Answer(0, kTaken)},
                 {"click"},
                 "1"},
        GateCase{"AClickWithNothingHeldGoesAtOnce",
                 true,
                 {Click(), Key('1'), Answer(0, kLet)},
                 {"click", "1"},
                 "1"},
        // The reader has the key and may act on it once it runs again.
        GateCase{"AKeyWithoutAnAnswerInTimeIsLeftToTheReader",
                 true,
                 {Key('1'), Answer(0, kNone)},
                 {},
                 "1"},
        GateCase{"AfterATimeoutTheNextKeysPass",
                 true,
                 {Key('1'), Key('2'), Click(), Answer(0, kNone), Key('3'), Click(), Key('4')},
                 {"2", "click", "3", "click", "4"},
                 "12"},
        GateCase{"ALateAnswerForAPassedKeyChangesNothing",
                 true,
                 {Key('1'), Key('2'), Answer(0, kNone), Answer(1, kTaken), Key('3')},
                 {"2", "3"},
                 "12"},
        GateCase{"OnceTheReaderIsHeardAgainKeysAreHeldAgain",
                 true,
                 {Key('1'), Answer(0, kNone), Key('2'), HeardAgain(), Key('3'), Click(),
                  Answer(1, kTaken)},
                 {"2", "click"},
                 "13"},
        GateCase{"KeysAfterTheLastListenerLeftWaitBehindTheHeldOnes",
                 true,
                 {Key('1'), StopListening(), Key('2'), Answer(0, kLet), Key('3')},
                 {"1", "2", "3"},
                 "1"}),
    [](const testing::TestParamInfo<GateCase>& row) { return std::string(row.param.name); });

// The reader answers inside the offer, before Take returns; Take still reports the key as kept,
// the window gets it exactly once and nothing stays held.
TEST(KeyGate, AnAnswerGivenAtOnceStillKeepsTheOrder)
{
    EventLog window;
    KeyGate gate([](const RegistryKey&, KeyGate::Reply reply) { reply(ReaderAnswer::LetThrough); });
    gate.setListening(true);
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    EXPECT_TRUE(gate.Take(&window, key));
    EXPECT_EQ(window.got, std::vector<std::string>{"1"});
    EXPECT_EQ(gate.held(), 0u);
}

} // namespace
} // namespace calc
