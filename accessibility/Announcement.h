#pragma once
// Workaround (Qt 6.4, Orca): no announcement event; a hidden notification carries the words.
// Tells screen-reader users of a change that happens away from the focus, such as a result
// written to a display they are not on. It carries the words in a hidden notification,
// which readers present when it is shown, whatever holds the focus: Orca speaks it and puts
// it on the braille line. It draws nothing and takes no focus: sighted users read the
// change where it happens.
#include <QString>

class QWidget;

namespace calc
{

class NoticeBar;

// Lets assistive technology see the notifications; once, before the first is made.
void PresentNotices();

class Announcement
{
public:
    // The notification is a hidden child of window and goes with it.
    explicit Announcement(QWidget* window);

    // spoken is what the voice says, written what the braille line shows ("4 virgule 5",
    // "4,5").
    void Announce(const QString& spoken, const QString& written);

private:
    NoticeBar* bar_; // owned by the window
};

} // namespace calc
