// What a user types, pastes or has an input method commit into the display is read as the
// number it shows, wherever it came from; the program's own texts are left as they are.
#include "FormFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>

namespace
{

using DisplayEditing = FormTest;

enum class Entry { Typed, Pasted, Committed };

struct EditCase {
    const char* row;
    const char* text;
    const char* result; // after ＋ 1 ＝
};

class DisplayEdits : public FormTest,
                     public testing::WithParamInterface<std::tuple<EditCase, Entry>>
{
protected:
    void Enter(const QString& text, Entry entry)
    {
        edit()->setFocus();
        switch (entry) {
        case Entry::Typed:
            // Each character as a key of its own that types it, as a keyboard layout does.
            for (QChar c : text)
                QTest::sendKeyEvent(QTest::Click, form->windowHandle(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            break;
        case Entry::Pasted:
            QGuiApplication::clipboard()->setText(text);
            Press(Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::Committed: {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit(), &commit);
            break;
        }
        }
    }
};

TEST_P(DisplayEdits, ReadAsTheNumberShown)
{
    const auto& [c, entry] = GetParam();
    Enter(QString::fromUtf8(c.text), entry);
    Click("＋1＝");
    EXPECT_EQ(display(), c.result);
}

const EditCase kEditCases[] = {
    {"FullWidthDigits", "１２", "13"},
    {"SpreadsheetCell", "12\n", "13"},
    {"WindowsLineBreak", "12\r\n", "13"},
    {"TrailingSpace", "12 ", "13"},
    {"TrailingTab", "12\t", "13"},
    {"LeadingSpace", " 12", "13"},
    {"IdeographicSpace", "\u3000１２\u3000", "13"},
    {"MinusSign", "−3", "-2"},
    {"FullWidthMinus", "－３", "-2"},
    {"FullWidthPoint", "１．５", "2.5"},
    {"FullWidthComma", "１，５", "1"}, // a comma is no separator here, as "1,5" is not
    {"OtherTextStillNoNumber", "１２ｘ", "1"},
};

using EditRow = testing::TestParamInfo<std::tuple<EditCase, Entry>>;

std::string RowName(const EditRow& row)
{
    static const char* const kEntries[] = {"Typed", "Pasted", "Committed"};
    return std::string(std::get<0>(row.param).row) +
           kEntries[static_cast<int>(std::get<1>(row.param))];
}

INSTANTIATE_TEST_SUITE_P(Texts, DisplayEdits,
                         testing::Combine(testing::ValuesIn(kEditCases),
                                          testing::Values(Entry::Typed, Entry::Pasted,
                                                          Entry::Committed)),
                         RowName);

// A space inside a number comes with the text it stands in; typed key by key, it stands at the
// end when typed, and goes.
INSTANTIATE_TEST_SUITE_P(Grouping, DisplayEdits,
                         testing::Combine(testing::Values(EditCase{"StillNoNumber", "1 234", "1"}),
                                          testing::Values(Entry::Pasted, Entry::Committed)),
                         RowName);

TEST_F(DisplayEditing, ASpaceTypedAtTheEndGoesAtOnce)
{
    edit()->setFocus();
    Type("1 234");
    EXPECT_EQ(display(), "1234");
    edit()->setCursorPosition(1);
    Type(" ");
    EXPECT_EQ(display(), "1 234") << "inside the number it stays";
}

class CommaDisplayEdits : public DisplayEdits
{
protected:
    std::string separator() const override { return ","; }
};

TEST_P(CommaDisplayEdits, ReadAsTheNumberShown)
{
    const auto& [c, entry] = GetParam();
    Enter(QString::fromUtf8(c.text), entry);
    Click("＋1＝");
    EXPECT_EQ(display(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Texts, CommaDisplayEdits,
                         testing::Combine(testing::Values(EditCase{"FullWidthComma", "１，５",
                                                                   "2,5"},
                                                          EditCase{"PastedCell", "-1,5\n", "-0,5"}),
                                          testing::Values(Entry::Pasted, Entry::Committed)),
                         RowName);

TEST_F(DisplayEditing, TheCaretStaysBetweenTheSameCharacters)
{
    // Text the program set is not changed by itself.
    edit()->setText(QStringLiteral("  12"));
    EXPECT_EQ(edit()->text(), QStringLiteral("  12"));
    edit()->setFocus();
    edit()->setCursorPosition(3);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("５"));
    QApplication::sendEvent(edit(), &commit);
    EXPECT_EQ(edit()->text(), QStringLiteral("152"));
    EXPECT_EQ(edit()->cursorPosition(), 2);
    Type("7");
    EXPECT_EQ(edit()->text(), QStringLiteral("1572"));
}

TEST_F(DisplayEditing, AnInputMethodsUnfinishedTextIsLeftAlone)
{
    edit()->setFocus();
    QInputMethodEvent composing(QStringLiteral("１"), {});
    QApplication::sendEvent(edit(), &composing);
    EXPECT_EQ(edit()->text(), QString());
    EXPECT_EQ(edit()->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１２"));
    QApplication::sendEvent(edit(), &commit);
    EXPECT_EQ(edit()->text(), QStringLiteral("12"));
}

} // namespace
