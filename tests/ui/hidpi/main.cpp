// The window at twice the pixel density: the factor has to be set before the application
// object exists, so it is set here too when the suite is started by hand.
#include "Accessibility.h"
#include "Unit1.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    calc::InstallAccessibility(TForm1::staticMetaObject.className(), QLocale::system());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
