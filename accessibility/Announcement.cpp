#include "Announcement.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace calc
{

// The hidden widget that holds the words. A class of its own, so that the interface factory
// can tell it from every other widget.
class Notice final : public QWidget
{
public:
    explicit Notice(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    QString words;
};

namespace
{

class NoticeInterface final : public QAccessibleWidget
{
public:
    explicit NoticeInterface(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<const Notice*>(widget())->words;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* NoticeInterfaceFor(const QString&, QObject* object)
{
    auto* notice = dynamic_cast<Notice*>(object);
    return notice ? new NoticeInterface(notice) : nullptr;
}

} // namespace

void PresentNotices()
{
    QAccessible::installFactory(NoticeInterfaceFor);
}

Announcement::Announcement(QWidget* window) : notice_(new Notice(window)) {}

void Announcement::Announce(const QString& text)
{
    notice_->words = text;
    // Readers that keep the names they have read learn the new one first; they speak a
    // notification when it appears. The widget itself stays hidden.
    QAccessibleEvent renamed(notice_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace calc
