// The widget suites need one application object for the whole run.
#include "Accessibility.h"
#include "Unit1.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    calc::InstallAccessibility(TForm1::staticMetaObject.className(), QLocale::system());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
