// What the window gives assistive technology: the notification that tells results, the
// display's focus before its selection and its text in one piece, the clipped history line
// read whole.
#include "FormFixture.h"

#include "ElidingLabel.h"

#include <QAccessible>
#include <QAccessibleTextInterface>

namespace
{

using ToldResults = FormTest;

// How often it is shown is checked on the accessibility bus, end to end; here, what it says.
TEST_F(ToldResults, CarryTheLastResultAndNothingElse)
{
    ButtonAt(6)->setFocus();
    Click("12＋3＝＋4＋");
    QAccessibleInterface* notice = Notification(form.get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Told(form.get()), QStringLiteral("19"));
    Click("7.5");
    EXPECT_EQ(Told(form.get()), QStringLiteral("19")) << "entries are not told";
    edit()->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(display(), "26.5");
    EXPECT_EQ(Told(form.get()), QStringLiteral("19")) << "the focused display speaks for itself";

    Click("3－12＝");
    EXPECT_EQ(history(), "3 - 12 = -9") << "the screen keeps the hyphen";
    EXPECT_EQ(Told(form.get()), QStringLiteral("\u22129")) << "a reader hears minus, not dash";
    EXPECT_EQ(edit()->accessibleDescription(), QStringLiteral("3 \u2212 12 = \u22129"));

    EXPECT_EQ(Brailled(form.get()), QStringLiteral("\u22129"));
    auto* widget = qobject_cast<QWidget*>(notice->object());
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(notice->parent()->role(), QAccessible::StatusBar) << "Orca says no role before it";
    EXPECT_TRUE(notice->parent()->rect().isEmpty()) << "a review of the window does not find it";
    EXPECT_TRUE(notice->rect().isEmpty());
    ASSERT_EQ(notice->childCount(), 1);
    QAccessibleInterface* words = notice->child(0);
    EXPECT_EQ(words->role(), QAccessible::StaticText);
    EXPECT_TRUE(words->rect().isEmpty());
}

using DisplayFocus = FormTest;

TEST_F(DisplayFocus, ArrivesBeforeTheSelectionAndCarriesTheHistory)
{
    Click("15＋4＋");
    form->setFocus();
    bool selectedOnArrival = true;
    // Qt announces the focus right after this signal.
    QObject::connect(qApp, &QApplication::focusChanged, form.get(), [&](QWidget*, QWidget* now) {
        if (now == edit()) selectedOnArrival = edit()->hasSelectedText();
    });
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit());
    EXPECT_FALSE(selectedOnArrival);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit()->selectedText() == "19"; }, 2000))
        << "Tab still selects the whole entry";
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit());
    EXPECT_EQ(field->text(QAccessible::Description), QStringLiteral("15 + 4 = 19"));
    Type("7");
    EXPECT_EQ(display(), "7") << "typing replaces the selected entry";
}

// A reader reads a line run by run: were each character a run of its own, it would stop
// short of the last one.
TEST_F(DisplayFocus, TextIsOneRunAndEditsTheDisplay)
{
    Click("19");
    edit()->setCursorPosition(1);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit());
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset : {0, 1}) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 2) << offset;
    }
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("19"));
    EXPECT_EQ(text->cursorPosition(), 1);
    text->setSelection(0, 0, 2);
    EXPECT_EQ(edit()->selectedText(), QStringLiteral("19"));
    ASSERT_NE(field->editableTextInterface(), nullptr);
    field->editableTextInterface()->replaceText(0, 1, QStringLiteral("2"));
    EXPECT_EQ(display(), "29");
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_TRUE(field->state().editable);
}

// Read with the minus sign, which the voice says as minus where it says the hyphen as
// "dash" or not at all; the field itself keeps the hyphen.
TEST_F(DisplayFocus, TextGivesTheMinusSignAndTheFieldKeepsItsHyphen)
{
    Click("0.00001－0.0001＝");
    ASSERT_EQ(display(), "-9E-5");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit())->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(0, 5), QStringLiteral("\u22129E\u22125"));
    EXPECT_EQ(text->text(3, 5), QStringLiteral("\u22125")) << "offsets are the field's";
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("\u22129E\u22125"));
    EXPECT_EQ(display(), "-9E-5");
}

TEST_F(DisplayFocus, ByTheMouseSelectsNothing)
{
    Click("15");
    QTest::mouseClick(edit(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(edit()->hasSelectedText());
}

using HistoryLine = FormTest;

TEST_F(HistoryLine, WhenClippedShowsItsEndBehindAnEllipsisAndIsReadWhole)
{
    Click("1234567890.12345＋3＝");
    const QString whole = QStringLiteral("1234567890.12345 + 3 = 1234567893.12345");
    auto* line = qobject_cast<calc::ElidingLabel*>(label());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->text(), whole);
    const QString shown = line->shownText();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole.endsWith(shown.mid(1))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("= 1234567893.12345")));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), whole);
    EXPECT_EQ(label()->height(), 25) << "the line keeps its height";
    EXPECT_EQ(label()->font().pixelSize(), 16) << "and its font";

    form->resize(600, 240);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label()->width() == 600; }, 2000));
    EXPECT_EQ(line->shownText(), whole) << "a line that fits is drawn whole";
}

} // namespace
