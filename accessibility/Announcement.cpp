#include "Announcement.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace calc
{

// The hidden widgets of a notification. Classes of their own, so that the interface factory
// can tell them from every other widget.
class NoticeWords final : public QWidget
{
public:
    explicit NoticeWords(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    QString words;
};

class Notice final : public QWidget
{
public:
    explicit Notice(QWidget* parent) : QWidget(parent), words(new NoticeWords(this))
    {
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    NoticeWords* words;
};

namespace
{

// Orca speaks a notification's name and the labels inside it, and brailles only the labels:
// the words are a label of the notification, which itself has no name, so that they are
// spoken once and reach the braille line. Orca takes only labels it is told are showing.
class NoticeInterface final : public QAccessibleWidget
{
public:
    explicit NoticeInterface(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
    }
};

class WordsInterface final : public QAccessibleWidget
{
public:
    explicit WordsInterface(NoticeWords* words) : QAccessibleWidget(words, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<const NoticeWords*>(widget())->words;
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        state.offscreen = false;
        return state;
    }
    // No place on the screen: a review of what the window shows does not find it.
    QRect rect() const override { return QRect(); }
};

QAccessibleInterface* NoticeInterfaceFor(const QString&, QObject* object)
{
    if (auto* notice = dynamic_cast<Notice*>(object)) return new NoticeInterface(notice);
    if (auto* words = dynamic_cast<NoticeWords*>(object)) return new WordsInterface(words);
    return nullptr;
}

} // namespace

void PresentNotices()
{
    QAccessible::installFactory(NoticeInterfaceFor);
}

Announcement::Announcement(QWidget* window) : notice_(new Notice(window)) {}

void Announcement::Announce(const QString& text)
{
    notice_->words->words = text;
    // Readers that keep the names they have read learn the new one first; they present a
    // notification when it appears. The widgets themselves stay hidden.
    QAccessibleEvent renamed(notice_->words, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace calc
