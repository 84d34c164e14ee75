#include "Announcement.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace calc
{

// The hidden widgets of a notification, each a class of its own, so that the interface
// factory can tell them from every other widget. Orca 43 presents a shown notification by
// speaking its role, its name and the names of the labels inside it, and by brailling the
// labels' texts. Inside a status bar it leaves the role out ("notification" before each
// result, which the Japanese voice read as "Chinese letter" twice). The voice's words are
// the notification's name, and the written value the text of a nameless label in it: a
// label's name would be spoken and brailled alike.
class NoticeWords final : public QWidget
{
public:
    explicit NoticeWords(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    QString spoken;
    QString written;
    // Orca drops a label whose text the notification's name already holds: where the two
    // are one text, the label carries it as its name, spoken and brailled.
    bool oneText() const { return spoken.contains(written); }
};

class Notice final : public QWidget
{
public:
    explicit Notice(QWidget* parent) : QWidget(parent), words(new NoticeWords(this))
    {
        setFocusPolicy(Qt::NoFocus);
    }
    NoticeWords* words;
};

class NoticeBar final : public QWidget
{
public:
    explicit NoticeBar(QWidget* parent) : QWidget(parent), notice(new Notice(this))
    {
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    Notice* notice;
};

namespace
{

// No place on the screen: a review of what the window shows does not find them.
class BarInterface final : public QAccessibleWidget
{
public:
    explicit BarInterface(NoticeBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    QRect rect() const override { return QRect(); }
};

class NoticeInterface final : public QAccessibleWidget
{
public:
    explicit NoticeInterface(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const NoticeWords* words = static_cast<const Notice*>(widget())->words;
        return words->oneText() ? QString() : words->spoken;
    }
    QRect rect() const override { return QRect(); }
};

class WordsInterface final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit WordsInterface(NoticeWords* words) : QAccessibleWidget(words, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return words()->oneText() ? words()->spoken : QString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        state.offscreen = false;
        return state;
    }
    QRect rect() const override { return QRect(); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The written value, read only, without a caret or a selection.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset < 0 || endOffset < startOffset) return QString();
        return words()->written.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(words()->written.size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    const NoticeWords* words() const { return static_cast<const NoticeWords*>(widget()); }
};

QAccessibleInterface* NoticeInterfaceFor(const QString&, QObject* object)
{
    if (auto* bar = dynamic_cast<NoticeBar*>(object)) return new BarInterface(bar);
    if (auto* notice = dynamic_cast<Notice*>(object)) return new NoticeInterface(notice);
    if (auto* words = dynamic_cast<NoticeWords*>(object)) return new WordsInterface(words);
    return nullptr;
}

} // namespace

void PresentNotices()
{
    QAccessible::installFactory(NoticeInterfaceFor);
}

Announcement::Announcement(QWidget* window) : bar_(new NoticeBar(window)) {}

void Announcement::Announce(const QString& spoken, const QString& written)
{
    NoticeWords* words = bar_->notice->words;
    words->spoken = spoken;
    words->written = written;
    // Readers that keep the names they have read learn the new ones first; they present a
    // notification when it appears. The widgets themselves stay hidden.
    for (QWidget* renamed : {static_cast<QWidget*>(bar_->notice), static_cast<QWidget*>(words)}) {
        QAccessibleEvent event(renamed, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent shown(bar_->notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace calc
