/*
 * A factory gives each QLineEdit an interface that implements the text and editable-text
 * interfaces straight on the edit. The value is the edit's raw text. Text ranges handed to readers
 * pass through WrittenText, and attribute queries report a single run spanning the whole text.
 * Caret, selection and edits map onto the edit's own cursor and selection calls. interface_cast is
 * what exposes the two extra interfaces to readers.
 */
#include "LineEditAccessibility.h"

#include "WrittenText.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace calc
{
namespace
{

class LineEditInterface final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface
{
public:
    explicit LineEditInterface(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        // A read-only edit refuses a new value here; the request goes to QAccessibleWidget
        // instead.
        if (t == QAccessible::Value && !edit()->isReadOnly())
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // editable and readOnly are always opposite, both taken from the edit's own flag.
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Without these casts a reader would find no text or editable-text interface on the edit.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text: one run from the first character to the last, without attributes, in the
    // written form a reader reviews and brailles; the field keeps its own.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // For "19", offset 0 or 1 yields the run 0 to 2; offset 2 (the end) or -1 yields an empty
        // run at that offset.
        const bool inside = offset >= 0 && offset < characterCount();
        *startOffset = inside ? 0 : offset;
        *endOffset = inside ? characterCount() : offset;
        return QString();
    }
    QString text(int startOffset, int endOffset) const override
    {
        // A negative start or a reversed range gives an empty string; mid clamps an end past the
        // text.
        if (startOffset < 0 || endOffset < startOffset) return QString();
        // WrittenText swaps one character for one, so offsets and characterCount still match the
        // field's text.
        return WrittenText(edit()->text().mid(startOffset, endOffset - startOffset));
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    // A line edit has at most one selection, so only index 0 is ever answered or changed.
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The edit wants a start and a length: offsets 2 to 5 select three characters from 2.
        if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override
    {
        // From the text's start at the left of the contents; a scrolled long entry is off by
        // its scroll, which only a magnifier's highlight would show.
        const QString before = edit()->text().left(offset);
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect contents = edit()->contentsRect();
        // The x position is the contents' left edge, plus the left text margin, plus 2, plus the
        // width of the text before offset.
        const int x =
            contents.left() + edit()->textMargins().left() + 2 + metrics.horizontalAdvance(before);
        const int width =
            offset < characterCount() ? metrics.horizontalAdvance(edit()->text().at(offset)) : 1;
        const QRect local(x, contents.center().y() - metrics.height() / 2, width, metrics.height());
        // The box is made in widget coordinates and returned in screen coordinates, which
        // offsetAtPoint maps back.
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    // Only the end index is used: moving the caret there makes the edit scroll it into view.
    void scrollToSubstring(int, int endIndex) override { edit()->setCursorPosition(endIndex); }

    void deleteText(int startOffset, int endOffset) override
    {
        // Deletion and insertion both go through replaceText, so its read-only and range checks
        // hold for them too.
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (edit()->isReadOnly() || startOffset < 0 || endOffset < startOffset) return;
        // For "12+3", replacing 1 to 3 with "9" gives "193", and the caret goes to 1 + 1 = 2.
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
        edit()->setCursorPosition(startOffset + static_cast<int>(text.size()));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* LineEditInterfaceFor(const QString& key, QObject* object)
{
    // Any other key returns nullptr, leaving the object to other factories or Qt's default.
    if (key != QLatin1String("QLineEdit")) return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new LineEditInterface(edit) : nullptr;
}

} // namespace

void ReadLineEditsWhole()
{
    QAccessible::installFactory(LineEditInterfaceFor);
}

} // namespace calc
