#pragma once
// The window's style: the toolkit's Fusion, with a focus ring that anyone can see (2 px, in
// a colour chosen to stand out from the button) shown on the focused button alone, the
// default button told by its fill instead of a ring, and the outline a look asks for.
#include "WindowLook.h"

#include <QProxyStyle>
#include <QStyleOptionButton>

#include <optional>

namespace calc
{

class LookStyle final : public QProxyStyle
{
public:
    LookStyle();
    // Shows the look in every window: its palette and its outline.
    void Apply(const WindowLook& look);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    void DrawButton(const QStyleOptionButton& option, QPainter* painter,
                    const QWidget* widget) const;

    std::optional<QColor> outline_;
};

// The ring's thickness in logical pixels.
constexpr int kFocusRingWidth = 2;

} // namespace calc
