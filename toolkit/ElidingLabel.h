#pragma once
// A one-line label that, when its text is wider than the label, draws it cut at the left
// behind "…", so that the end of the line stays in view and the cut is visible. The text
// itself, and what assistive technology reads, stay whole.
#include <QLabel>

namespace calc
{

class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The text as it is drawn at the label's current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};

} // namespace calc
