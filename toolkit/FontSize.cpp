/*
 * Sets fonts from the dynamic property "fontSize". ApplyFontSizes visits the root and every
 * descendant widget, and SetFontPixelSize rounds the size to whole pixels with a minimum of 1, so
 * 22.875 becomes 23 and 0.3 becomes 1.
 */
#include "FontSize.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace calc
{

void SetFontPixelSize(QWidget* widget, double size)
{
    QFont font = widget->font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    widget->setFont(font);
}

void ApplyFontSizes(QWidget* root)
{
    const auto apply = [](QWidget* w) {
        const QVariant size = w->property("fontSize");
        if (size.isValid()) SetFontPixelSize(w, size.toDouble());
    };
    apply(root);
    // Widgets without the property keep their font.
    for (QWidget* child : root->findChildren<QWidget*>()) apply(child);
}

} // namespace calc
