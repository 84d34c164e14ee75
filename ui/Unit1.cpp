#include "Unit1.h"

#include "ErrorReport.h"
#include "FontSize.h"
#include "HandlerGuard.h"
#include "HideNow.h"
#include "OverflowError.h"
#include "PlacementStore.h"
#include "PlainForms.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringView>

#include <array>
#include <cstdio>
#include <exception>
#include <string>

namespace
{
// The sixteen buttons stand in four rows of four.
constexpr int kGridSide = 4;
} // namespace

TForm1::Controls::Controls(::TForm1* form)
{
    setupUi(form);
}

TForm1::TForm1(const Environment& environment, QWidget* parent)
    : QWidget(parent), ui(this), report_(environment.report),
      placementFile_(environment.placementFile), frame_(this), announcement_(this),
      texts_(ui.Edit1, ui.Label1, announcement_,
             QString::fromStdString(environment.decimalSeparator)),
      engine_(texts_, calc::NumberText(environment.decimalSeparator))
{
    calc::ApplyFontSizes(this);
    // The decimal key types the separator results are written with, and is named for it.
    if (environment.decimalSeparator == ",") ui.Button14->setAccessibleName(tr("Decimal comma"));
    // The window itself holds the focus at first, so typed keys go to the calculator
    // until the user clicks into the display or tabs to it.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    ConnectHandlers();
    // Enter must reach the default button before the focused control sees it.
    qApp->installEventFilter(this);
    Guarded([this] { FormCreate(); });
    Guarded([this] { RelayoutAndResize(); });
}

TForm1::~TForm1() = default;

template <class Handler> void TForm1::Guarded(Handler&& handler)
{
    calc::RunGuarded(report_, this, &TForm1::SpokenError, std::forward<Handler>(handler));
}

// The overflow's text on the screen is the calculator's own, in Japanese; a reader hears it
// in the user's language.
QString TForm1::SpokenError(const std::exception& error)
{
    if (dynamic_cast<const calc::OverflowError*>(&error)) return tr("Floating point overflow.");
    return QString();
}

std::array<QPushButton*, 10> TForm1::digitButtons() const
{
    return {ui.Button1, ui.Button2, ui.Button3,  ui.Button5,  ui.Button6,
            ui.Button7, ui.Button9, ui.Button10, ui.Button11, ui.Button13};
}

// Each connection's context is the button itself: Qt tells assistive technology that a
// button controls whatever its click is connected to, and the window is no such target.
void TForm1::ConnectHandlers()
{
    for (QPushButton* button : digitButtons())
        connect(button, &QPushButton::clicked, button,
                [this, button] { Guarded([this, button] { Button1Click(button); }); });
    const auto wire = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, button,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    wire(ui.Button4, &TForm1::Button4Click);
    wire(ui.Button8, &TForm1::Button8Click);
    wire(ui.Button12, &TForm1::Button12Click);
    wire(ui.Button14, &TForm1::Button14Click);
    wire(ui.Button15, &TForm1::Button15Click);
    wire(ui.Button16, &TForm1::Button16Click);
    // Only the user's own edits: the program's results are plain already.
    connect(ui.Edit1, &QLineEdit::textEdited, ui.Edit1,
            [this] { Guarded([this] { Edit1Edited(); }); });
}

void TForm1::FormCreate()
{
    LoadWindowPos();
    engine_.Reset();
}

void TForm1::FormClose()
{
    // The bounds are taken while the window still stands in its frame. The window then
    // leaves the screen at once, and the save, which waits for the disk, runs after.
    const QRect outer = frame_.outerBounds();
    calc::HideNow(this);
    SaveWindowPos(outer);
}

void TForm1::RelayoutAndResize()
{
    if (layout()) layout()->activate();
    FormResize();
}

void TForm1::FormResize()
{
    const double width = ui.GridLayout1->width();
    const double height = ui.GridLayout1->height();
    ui.GridLayout1->setItemWidth(static_cast<float>(width / kGridSide));
    ui.GridLayout1->setItemHeight(static_cast<float>(height / kGridSide));
    // The buttons take their font from the grid.
    calc::SetFontPixelSize(ui.GridLayout1, ui.GridLayout1->itemHeight() * 0.5);
}

// Keys that no control consumed. Each means a button, so it clicks that button: the mouse
// and the keyboard share one path.
bool TForm1::FormKeyDown(const QKeyEvent& key)
{
    // The desktop's copy shortcut copies the result wherever the focus is. The display takes
    // the key itself first and copies its own selection.
    if (key.matches(QKeySequence::Copy)) {
        CopyDisplay();
        return true;
    }
    const QString keyChar = key.text();
    // The keypad's decimal key is the point whatever the layout makes it type, and so is the
    // key that types the separator results are written with (a "," under German settings).
    const bool keypadDecimal = key.modifiers().testFlag(Qt::KeypadModifier) &&
                               (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
    const bool separator = keyChar == QString::fromStdString(engine_.numberText().separator());
    QPushButton* button = nullptr;
    if (keyChar == QLatin1String(".") || separator || keypadDecimal) {
        button = ui.Button14;
    } else if (keyChar == QLatin1String("+")) {
        button = ui.Button16;
    } else if (keyChar.size() == 1 && keyChar[0] >= QLatin1Char('0') &&
               keyChar[0] <= QLatin1Char('9')) {
        for (QPushButton* digit : digitButtons())
            if (digit->text() == keyChar) button = digit;
    }
    if (!button) return false;
    button->click();
    return true;
}

void TForm1::Button1Click(QPushButton* sender)
{
    engine_.AppendDigit(sender->text().toStdString());
}
void TForm1::Button4Click()
{
    engine_.PressOperator(calc::Operator::Divide);
}
void TForm1::Button8Click()
{
    engine_.PressOperator(calc::Operator::Multiply);
}
void TForm1::Button12Click()
{
    engine_.PressOperator(calc::Operator::Subtract);
}
void TForm1::Button14Click()
{
    engine_.AppendPoint();
}
void TForm1::Button15Click()
{
    engine_.PressEquals();
}
void TForm1::Button16Click()
{
    engine_.PressOperator(calc::Operator::Add);
}

// A user's edit of the display, in the forms the engine reads as a number.
void TForm1::Edit1Edited()
{
    const QString text = ui.Edit1->text();
    const std::u32string typed = text.toStdU32String();
    const auto caret = static_cast<std::size_t>(
        QStringView(text).first(ui.Edit1->cursorPosition()).toUcs4().size());
    const calc::EditedText plain = calc::PlainForms(typed, caret);
    if (plain.text == typed) return;
    ui.Edit1->setText(QString::fromStdU32String(plain.text));
    ui.Edit1->setCursorPosition(static_cast<int>(
        QString::fromUcs4(plain.text.data(), static_cast<qsizetype>(plain.caret)).size()));
}

// The display's text as it shows it, to the clipboard and, where the desktop has one, to the
// selection a middle click pastes. An empty display leaves both as they were.
void TForm1::CopyDisplay()
{
    const QString text = ui.Edit1->text();
    if (text.isEmpty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui.Button15->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    bool used = false;
    Guarded([&] { used = FormKeyDown(*event); });
    if (used)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Guarded([this] { RelayoutAndResize(); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    Guarded([this] { FormClose(); });
    event->accept();
}

void TForm1::KeepPlacement()
{
    Guarded([this] { SaveWindowPos(frame_.outerBounds()); });
}

void TForm1::LoadWindowPos()
{
    if (placementFile_.empty()) return;
    try {
        // Without a saved size the window takes its design size as its outer size, so a
        // first run shows a client area a frame smaller than the design.
        filePlacement_ = calc::ReadSavedBounds(placementFile_, size());
        const calc::SavedBounds open = calc::BoundsToOpen(*filePlacement_, calc::AvailableAreas());
        frame_.setOuterLeft(open.x);
        frame_.setOuterTop(open.y);
        // Each size change fits the buttons at once, as a resize by the user does, so that
        // the window never holds a size whose buttons were not fitted to it.
        frame_.setOuterWidth(open.width);
        RelayoutAndResize();
        frame_.setOuterHeight(open.height);
        RelayoutAndResize();
    } catch (...) {
        // The placement is a convenience: whatever it could not apply keeps its design value.
    }
}

void TForm1::SaveWindowPos(const QRect& outer)
{
    if (placementFile_.empty()) return;
    try {
        const calc::BoundsToSave save = calc::SavedOnClose(
            outer, filePlacement_, frame_.roundingSlack(), calc::WindowKnowsItsPosition());
        calc::WriteSavedBounds(placementFile_, save);
        filePlacement_ = save.bounds;
    } catch (const std::exception& error) {
        // A file that cannot be written keeps what it had; closing goes on regardless, and
        // whoever wonders why the place was not kept finds the reason here.
        std::fprintf(stderr, "%s: the window's place is not saved: %s\n",
                     qPrintable(QCoreApplication::applicationName()), error.what());
    } catch (...) {
    }
}
