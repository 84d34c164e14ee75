#pragma once
// Font sizes in logical pixels, the unit the design gives them in. A widget of the design
// carries its size as the dynamic property "fontSize"; ApplyFontSizes sets the fonts.
class QWidget;

namespace calc
{

void SetFontPixelSize(QWidget* widget, double size);
void ApplyFontSizes(QWidget* root);

} // namespace calc
