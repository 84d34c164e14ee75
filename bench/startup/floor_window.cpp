// The floor: the calculator's window built from the same design, with none of its logic but
// the least a key needs to show: a typed character goes to the end of the display.
#include "ui_Unit1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace
{

class FloorWindow : public QWidget
{
public:
    FloorWindow()
    {
        ui_.setupUi(this);
        // As in the calculator, the window itself holds the focus at first.
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->text().isEmpty()) return QWidget::keyPressEvent(event);
        ui_.Edit1->setText(ui_.Edit1->text() + event->text());
    }

private:
    Ui::TForm1 ui_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    return application.exec();
}
