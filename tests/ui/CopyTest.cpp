// The desktop's copy shortcut copies the display's text from wherever the focus is in the
// window, and changes nothing of the calculation.
#include "FormFixture.h"

#include "CalculatorEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace
{

// One row per locale: clicks are fed to the keypad, and copied is both what the display must show
// after them and what the clipboard must then hold.
struct CopyCase {
    const char* row;
    const char* separator;
    const char* clicks;
    const char* copied;
};

class Copy : public FormTest, public testing::WithParamInterface<CopyCase>
{
protected:
    // The form takes its decimal point from this override, so the Comma row shows 2,5 where the
    // Point row would show 2.5.
    std::string separator() const override { return GetParam().separator; }
};

TEST_P(Copy, CopiesTheDisplayFromAnyFocusAndChangesNothing)
{
    const CopyCase& c = GetParam();
    Click(QString::fromUtf8(c.clicks));
    ASSERT_EQ(display(), c.copied);
    // State and history are taken once, before any copy, so each route below must leave both
    // exactly as they were.
    const calc::CalculatorEngine::State before = form->engine().state();
    const std::string history = this->history();
    struct Route {
        const char* row;
        QWidget* focus;
        Qt::Key key;
    };
    for (const Route& r : {Route{"button, Ctrl+C", ButtonAt(6), Qt::Key_C},
                           Route{"button, Ctrl+Insert", ButtonAt(15), Qt::Key_Insert},
                           Route{"window, Ctrl+C", form.get(), Qt::Key_C}}) {
        SCOPED_TRACE(r.row);
        // Reset on each route, so text the previous route copied cannot make this route's check
        // pass.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        r.focus->setFocus();
        Press(r.key, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.copied);
        // Copying must not move the focus away from the widget that had it.
        EXPECT_EQ(QApplication::focusWidget(), r.focus);
        EXPECT_EQ(form->engine().state(), before);
        EXPECT_EQ(display(), c.copied);
        EXPECT_EQ(this->history(), history);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, Copy,
                         testing::Values(CopyCase{"Point", ".", "12＋3＝", "15"},
                                         CopyCase{"Comma", ",", "1.5＋1＝", "2,5"},
                                         CopyCase{"Entry", ".", "1.", "1."}),
                         [](const testing::TestParamInfo<CopyCase>& row) {
                             // The row names become the test names' suffixes, such as
                             // Locales/Copy.CopiesTheDisplayFromAnyFocusAndChangesNothing/Comma.
                             return std::string(row.param.row);
                         });

using CopyRoutes = FormTest;

TEST_F(CopyRoutes, TheDisplayCopiesItsOwnSelection)
{
    Click("12＋3＝");
    edit()->setFocus();
    // Selecting one character at offset 1 of "15" picks "5", so the display's own selection, not
    // its whole text, is what gets copied.
    edit()->setSelection(1, 1);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
}

TEST_F(CopyRoutes, AnEmptyDisplayLeavesTheClipboard)
{
    // Nothing is clicked, so the display is empty and copying must leave "kept" on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    ButtonAt(6)->setFocus();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(CopyRoutes, OtherControlKeysStayIgnored)
{
    Click("7");
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    ButtonAt(6)->setFocus();
    for (Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_A, Qt::Key_Z})
        Press(key, Qt::ControlModifier);
    // Shift+Insert, like Ctrl+V and Ctrl+X, must change neither the display's "7" nor the
    // clipboard's "9".
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(display(), "7");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9"));
}

} // namespace
