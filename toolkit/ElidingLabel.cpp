/*
 * Paints the label's text cut from the left when it does not fit. shownText elides to the width of
 * textRect, the contents rect less the margin on each side, and paintEvent leaves all painting to
 * QLabel whenever nothing was cut.
 */
#include "ElidingLabel.h"

#include <QPainter>
#include <QStyle>

namespace calc
{

QRect ElidingLabel::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidingLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideLeft, textRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // visualAlignment mirrors the alignment for right-to-left layouts.
    style()->drawItemText(&painter, textRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace calc
