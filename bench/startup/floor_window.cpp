// The floor for start-up time and memory: the calculator's widgets with none of its logic.
#include "ui_Unit1.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    Ui::TForm1().setupUi(&window);
    window.show();
    return application.exec();
}
