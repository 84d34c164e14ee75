#include "LookStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace calc
{
namespace
{

// A frame of the given thickness just inside the rectangle.
void FillFrame(QPainter* painter, const QRect& r, int thickness, const QColor& color)
{
    painter->fillRect(QRect(r.left(), r.top(), r.width(), thickness), color);
    painter->fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), color);
    painter->fillRect(QRect(r.left(), r.top() + thickness, thickness, r.height() - 2 * thickness),
                      color);
    painter->fillRect(QRect(r.right() - thickness + 1, r.top() + thickness, thickness,
                            r.height() - 2 * thickness),
                      color);
}

// A one-pixel outline with the toolkit's rounded corners along the rectangle's edge.
void DrawOutline(QPainter* painter, const QRect& r, const QColor& color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(color, 1));
    painter->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

} // namespace

LookStyle::LookStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void LookStyle::Apply(const WindowLook& look)
{
    outline_ = look.outline;
    QApplication::setPalette(look.palette);
    // A new outline alone changes no palette, so nothing would repaint on its own.
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

void LookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (element == CE_PushButton)
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            DrawButton(*button, painter, widget);
            return;
        }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void LookStyle::DrawButton(const QStyleOptionButton& option, QPainter* painter,
                           const QWidget* widget) const
{
    // The toolkit shows focus only once the keyboard has moved it, and so does the ring.
    const bool focused =
        option.state.testFlag(State_HasFocus) && option.state.testFlag(State_KeyboardFocusChange);
    QStyleOptionButton plain = option;
    plain.state &= ~State_HasFocus;
    // Fusion marks the default button with the same highlighted outline as the focus; here
    // its fill marks it instead.
    if (plain.features.testFlag(QStyleOptionButton::DefaultButton)) {
        plain.features &= ~QStyleOptionButton::DefaultButton;
        plain.palette.setColor(QPalette::Button, DefaultButtonFill(option.palette));
    }
    QProxyStyle::drawControl(CE_PushButton, &plain, painter, widget);
    // Fusion's face leaves the top row for its shadow line.
    const QRect face = plain.rect.adjusted(0, 1, 0, 0);
    if (outline_) DrawOutline(painter, face, *outline_);
    // The ring lies on the face itself, inside the outline and the shading line along it.
    if (focused)
        FillFrame(painter, face.adjusted(2, 2, -2, -2), kFocusRingWidth,
                  FocusRingColor(plain.palette, plain.palette.color(QPalette::Button)));
}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameLineEdit && outline_ && !option->state.testFlag(State_HasFocus))
        DrawOutline(painter, option->rect, *outline_);
}

} // namespace calc
