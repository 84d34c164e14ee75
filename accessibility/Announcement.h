#pragma once
// Tells screen-reader users of a change that happens away from the focus, such as a result
// written to a display they are not on. It carries the words in a hidden notification,
// which readers present when it is shown, whatever holds the focus: Orca speaks it and puts
// its words on the braille line. It draws nothing and takes no focus: sighted users read
// the change where it happens.
#include <QString>

class QWidget;

namespace calc
{

class Notice;

// Lets assistive technology see the notifications; once, before the first is made.
void PresentNotices();

class Announcement
{
public:
    // The notification is a hidden child of window and goes with it.
    explicit Announcement(QWidget* window);

    void Announce(const QString& text);

private:
    Notice* notice_; // owned by the window
};

} // namespace calc
