#pragma once
// A window stand-in that writes down what reaches it, in order: a key by its text, a press
// of a mouse button as "click".
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calc
{

class EventLog final : public QObject
{
public:
    std::vector<std::string> got;

    // What the toolkit does with an event the gate lets go on at once.
    void Arrive(const QEvent& e)
    {
        if (e.type() == QEvent::KeyPress)
            got.push_back(static_cast<const QKeyEvent&>(e).text().toStdString());
        else if (e.type() == QEvent::MouseButtonPress)
            got.push_back("click");
    }

protected:
    bool event(QEvent* e) override
    {
        EXPECT_FALSE(e->spontaneous()) << "a copy handed on would be held again";
        Arrive(*e);
        return true;
    }
};

} // namespace calc
