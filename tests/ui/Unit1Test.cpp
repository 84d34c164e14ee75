/*
 * Widget tests of the calculator window built by FormTest. They cover the design of its controls,
 * what clicks and typed keys do depending on where the focus is, how the buttons follow the
 * window's size, how an engine error is reported while the window carries on, and what assistive
 * technology can read. Every test drives the form through the fixture's helpers (Click, Type,
 * Press, ButtonAt, display, history) and compares the edit's text, the label's history line or the
 * recorded report. The parameterised suites give each focus case a named row, and CommaLocaleKeys
 * reruns its rows with "," as the separator.
 */
#include "FormFixture.h"

#include "CalculatorEngine.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <limits>

namespace
{

using FormDesign = FormTest;

TEST_F(FormDesign, HasTheNamedControlsInGridOrder)
{
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("電卓"));
    for (const char* name : {"Panel1", "Label1", "Edit1", "GridLayout1"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    // The captions in row order, using the full-width signs the buttons carry rather than ASCII
    // ones.
    const QStringList captions = QStringLiteral("7 8 9 ÷ 4 5 6 × 1 2 3 － 0 . ＝ ＋").split(' ');
    const QList<QPushButton*> inGrid =
        grid()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    // The direct children come back in the order they were added, so matching them against
    // ButtonAt(i) checks that Button1 to Button16 were created row by row.
    ASSERT_EQ(inGrid.size(), 16);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(inGrid[i - 1], ButtonAt(i)) << "Button" << i << " in grid order";
        EXPECT_EQ(ButtonAt(i)->text(), captions[i - 1]);
        // Only Button15, captioned "＝", is the default button.
        EXPECT_EQ(ButtonAt(i)->isDefault(), i == 15);
    }
    EXPECT_FALSE(edit()->isReadOnly());
    EXPECT_EQ(edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(label()->font().pixelSize(), 16);
    EXPECT_EQ(edit()->font().pixelSize(), 24);
    // The label's 25 pixels plus the edit's 32 make the 57-pixel panel above the grid.
    EXPECT_EQ(label()->height(), 25);
    EXPECT_EQ(edit()->height(), 32);
    EXPECT_EQ(form->size(), QSize(320, 240));
}

TEST_F(FormDesign, StartsWithEmptyTexts)
{
    EXPECT_EQ(display(), "");
    EXPECT_EQ(history(), "");
    // The engine starts out equal to a value-initialised State.
    EXPECT_EQ(form->engine().state(), calc::CalculatorEngine::State{});
}

TEST_F(FormDesign, CreationFitsTheButtonsToTheDesignGrid)
{
    // 240 - 57 = 183 high: items of 80 x 45.75, captions of 22.875 -> 23 px.
    EXPECT_EQ(grid()->size(), QSize(320, 183));
    // Rounded edges: the first row runs from 0 to 45.75, which rounds to 46, so the first key is
    // 46 high.
    EXPECT_EQ(ButtonAt(1)->geometry(), QRect(0, 0, 80, 46));
    // Four rows of 45.75 end at 183 exactly; bottomRight is inclusive, hence (319, 182).
    EXPECT_EQ(ButtonAt(16)->geometry().bottomRight(), QPoint(319, 182));
    EXPECT_EQ(ButtonAt(7)->font().pixelSize(), 23);
}

using Clicks = FormTest;

TEST_F(Clicks, DigitButtonsAppendTheirOwnCaption)
{
    Click("7894561230");
    EXPECT_EQ(display(), "7894561230");
}

TEST_F(Clicks, RunTheEngine)
{
    // History lines use ASCII signs with spaces around them, whatever the button caption.
    Click("12＋3＝");
    EXPECT_EQ(display(), "15");
    EXPECT_EQ(history(), "12 + 3 = 15");
    // An operator pressed right after a result continues from that result (15).
    Click("×2＝");
    EXPECT_EQ(history(), "15 × 2 = 30");
    // Division by zero yields 0 here rather than an error.
    Click("9÷0＝");
    EXPECT_EQ(history(), "9 ÷ 0 = 0");
    // A leading "－" starts a negative number instead of acting as an operator.
    Click("－5－1＝");
    EXPECT_EQ(history(), "-5 - 1 = -6");
    Click(".5＋.");
    // After an operator, "." alone starts the next entry.
    EXPECT_EQ(display(), ".");
}

TEST_F(Clicks, MoveTheFocusToTheButton)
{
    edit()->setFocus();
    Click("5");
    // ButtonAt(6) is the "5" key; once it holds the focus, typed keys go to the window's key
    // handling and not into the edit.
    EXPECT_EQ(QApplication::focusWidget(), ButtonAt(6));
    Type("+2");
    Press(Qt::Key_Return);
    EXPECT_EQ(display(), "7");
}

TEST_F(Clicks, EntryHasNoLengthLimit)
{
    // A QLineEdit limits its text to 32767 characters by default, so 40001 shows that the limit
    // has been lifted.
    edit()->setText(QString(40000, QLatin1Char('1')));
    Click("2");
    EXPECT_EQ(edit()->text().size(), 40001);
    EXPECT_TRUE(edit()->text().endsWith(QLatin1Char('2')));
}

// Where the focus is when the keys are typed.
enum class Focus { Window, Button, Display };

struct KeyCase {
    const char* name;
    Focus focus;
    const char* keys; // "\n" is Enter
    // Expected edit text and history line after all the keys.
    const char* display;
    const char* history;
};

class Keys : public FormTest, public testing::WithParamInterface<KeyCase>
{
protected:
    void FocusOn(Focus where)
    {
        switch (where) {
        case Focus::Window: form->setFocus(); break;
        // Any button will do; the sixth is used.
        case Focus::Button: ButtonAt(6)->setFocus(); break;
        case Focus::Display: edit()->setFocus(); break;
        }
    }
    void RunKeys(const KeyCase& c)
    {
        FocusOn(c.focus);
        // Each character is sent as its own key, and "\n" is sent as Return.
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\n')
                Press(Qt::Key_Return);
            else
                Type(QString(QLatin1Char(*k)));
        }
        EXPECT_EQ(display(), c.display);
        EXPECT_EQ(history(), c.history);
    }
};

TEST_P(Keys, ReachTheRightPlace)
{
    RunKeys(GetParam());
}

// Outside the display a second point is ignored ("1..5" gives "1.5"), and "-" on an empty entry
// does nothing while "+" shows a sign. In the display every character is inserted once, and Enter
// acts as equals without inserting anything.
INSTANTIATE_TEST_SUITE_P(
    FocusCases, Keys,
    testing::Values(KeyCase{"WindowAdds", Focus::Window, "1+2\n", "3", "1 + 2 = 3"},
                    KeyCase{"ButtonAdds", Focus::Button, "1+2\n", "3", "1 + 2 = 3"},
                    KeyCase{"WindowPoint", Focus::Window, "1..5", "1.5", ""},
                    KeyCase{"WindowMinusDoesNothing", Focus::Window, "-", "", ""},
                    KeyCase{"ButtonMinusDoesNothing", Focus::Button, "-", "", ""},
                    KeyCase{"WindowOtherKeysDoNothing", Focus::Window, "*/=a ", "", ""},
                    KeyCase{"WindowPlusOnEmptyShowsSign", Focus::Window, "+", "+", ""},
                    KeyCase{"ButtonPlusOnEmptyShowsSign", Focus::Button, "+", "+", ""},
                    KeyCase{"DisplayInsertsOnce", Focus::Display, "5", "5", ""},
                    KeyCase{"DisplayTakesEveryCharacter", Focus::Display, "1+2-x", "1+2-x", ""},
                    KeyCase{"DisplayEnterIsEqualsAndInsertsNothing", Focus::Display, "5\n", "5",
                            ""}),
    [](const testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

using KeyRoutes = FormTest;

TEST_F(KeyRoutes, EnterInTheDisplayFinishesTheCalculation)
{
    Type("1+2");
    edit()->setFocus();
    // Enter finishes the calculation even though the operands were typed while the focus was
    // elsewhere.
    Press(Qt::Key_Return);
    EXPECT_EQ(display(), "3");
    EXPECT_EQ(history(), "1 + 2 = 3");
}

TEST_F(KeyRoutes, KeypadEnterIsEquals)
{
    Type("4+4");
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(display(), "8");
}

TEST_F(KeyRoutes, KeypadKeysActAsTheMainKeys)
{
    // The keypad's decimal key types "," in some layouts; it is the point all the same.
    Press(Qt::Key_1, Qt::KeypadModifier);
    // The keypad decimal key stands for the point whatever character it carries.
    Press(Qt::Key_Comma, Qt::KeypadModifier);
    Press(Qt::Key_5, Qt::KeypadModifier);
    Press(Qt::Key_Plus, Qt::KeypadModifier);
    Press(Qt::Key_Period, Qt::KeypadModifier);
    Press(Qt::Key_5, Qt::KeypadModifier);
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(display(), "2");
    EXPECT_EQ(history(), "1.5 + 0.5 = 2");
    // With "." as the separator, the main comma key is ignored outside the display.
    Press(Qt::Key_Comma);
    EXPECT_EQ(display(), "2") << "the main comma key still means nothing";
}

TEST_F(KeyRoutes, KeypadDecimalInTheDisplayTypesItsCharacter)
{
    edit()->setFocus();
    Type("1");
    // Inside the display the keypad decimal key inserts its own "," character.
    Press(Qt::Key_Comma, Qt::KeypadModifier);
    Type("5");
    EXPECT_EQ(display(), "1,5");
}

// Results are written with ",": the main key that types it is the point as well, outside
// the display; in the display it is a character like any other.
class CommaLocaleKeys : public Keys
{
protected:
    std::string separator() const override { return ","; }
};

TEST_P(CommaLocaleKeys, ReachTheRightPlace)
{
    RunKeys(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    FocusCases, CommaLocaleKeys,
    testing::Values(
        KeyCase{"WindowCommaIsThePoint", Focus::Window, "1,5+1,5\n", "3", "1,5 + 1,5 = 3"},
        KeyCase{"ButtonCommaIsThePoint", Focus::Button, "1,,5+1\n", "2,5", "1,5 + 1 = 2,5"},
        KeyCase{"WindowPointStillWorks", Focus::Window, "1.5", "1.5", ""},
        KeyCase{"DisplayTakesTheComma", Focus::Display, "1,5", "1,5", ""}),
    [](const testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

TEST_F(KeyRoutes, TabMovesTheFocus)
{
    form->setFocus();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit());
    // The second Tab leads from the edit to the first key; neither Tab types anything.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ButtonAt(1));
    EXPECT_EQ(display(), "");
}

TEST_F(KeyRoutes, SpaceClicksTheFocusedButton)
{
    // ButtonAt(9) is the "1" key.
    ButtonAt(9)->setFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(display(), "1");
}

using Resizing = FormTest;

TEST_F(Resizing, ButtonsFillTheGridAndCaptionsFollowTheirHeight)
{
    // The same table of sizes is checked at device pixel ratio 2 in the HiDpi suite.
    for (const GridResizeCase& c : kGridResizeCases) ExpectButtonsFillTheGrid(c);
}

using ErrorReporting = FormTest;

TEST_F(ErrorReporting, OverflowIsReportedAndTheWindowCarriesOn)
{
    Click("1");
    // The text set directly replaces the entry, so both operands are 1e200 and their product of
    // 1e400 overflows a double on "＝".
    edit()->setText(QStringLiteral("1e200"));
    Click("×1");
    edit()->setText(QStringLiteral("1e200"));
    Click("＝");
    ASSERT_EQ(report.messages, QStringList{QStringLiteral("浮動小数点数のオーバーフロー")});
    EXPECT_EQ(report.titles, QStringList{QStringLiteral("電卓")});
    // The history shows the operands but no result, and the entry is left as it was.
    EXPECT_EQ(history(), "1E200 × 1E200 = ");
    EXPECT_EQ(display(), "1e200");
    Click("＝");
    EXPECT_EQ(report.messages.size(), 2) << "the same key fails the same way";
    Click("2");
    // The "2" is appended to the entry left by the failure.
    EXPECT_EQ(display(), "1e2002") << "the engine goes on with the state it was left in";
    Type("+");
    EXPECT_EQ(report.messages.size(), 3) << "the typed + also fails: 1e2002 is beyond the range";
}

TEST(MessageBoxReport, ShowsTextWithFullStopAndOkThenReturns)
{
    calc::MessageBoxErrorReport report;
    // A real message box and a real form; Show blocks in exec, so nothing after the click runs
    // until OK is pressed.
    TForm1 form(TForm1::Environment{report, ".", std::string()});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QString text, title, boxName, spokenText;
    QStringList buttons;
    bool seen = false;
    // The box is modal: look at it and press OK from inside its own event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        text = box->text();
        title = box->windowTitle();
        boxName = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == text) spokenText = label->accessibleName();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // Clicking OK ends exec, which lets the click made on the "＋" key return.
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    form.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("1e999"));
    // Button16 is "＋"; reading the entered 1e999 as a number overflows.
    form.findChild<QPushButton*>("Button16")->click(); // reading the operand overflows
    poll.stop();
    ASSERT_TRUE(seen);
    // Show appends the full stop to the message.
    EXPECT_EQ(text, QStringLiteral("浮動小数点数のオーバーフロー."));
    EXPECT_EQ(title, QStringLiteral("電卓"));
    // The spoken words differ from the shown message; they name the box and its label.
    EXPECT_EQ(boxName, QStringLiteral("Floating point overflow."))
        << "the braille line shows the box by its name";
    EXPECT_EQ(spokenText, QStringLiteral("Floating point overflow.")) << "and words it can say";
    EXPECT_EQ(buttons.size(), 1);
    // Button13 is "0"; its appended digit shows the form still handles clicks after the box.
    form.findChild<QPushButton*>("Button13")->click();
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("1e9990"))
        << "the loop went on after the box";
}

using Accessibility = FormTest;

// The names themselves, language by language, are in SpokenNamesTest.
TEST_F(Accessibility, ControlsHaveRolesAndTextsCanBeRead)
{
    Click("1＋2＝");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    // The panel reports the Grouping role.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->findChild<QWidget*>("Panel1"))->role(),
              QAccessible::Grouping)
        << "the panel only groups, it is no second window";
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(edit());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->textInterface(), nullptr);
    // The edit's whole text is read through its text interface, from 0 to the character count.
    EXPECT_EQ(display->textInterface()->text(0, display->textInterface()->characterCount()),
              QStringLiteral("3"));
    QAccessibleInterface* history = QAccessible::queryAccessibleInterface(label());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->text(QAccessible::Name), QStringLiteral("1 + 2 = 3"));
    for (int i = 1; i <= 16; ++i) {
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(ButtonAt(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->role(), QAccessible::Button);
        // No button reports a Controlled relation.
        EXPECT_TRUE(b->relations(QAccessible::Controlled).isEmpty())
            << "Button" << i << " claims to control another object";
    }
}

} // namespace
