#include "FormFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace
{
using HiDpi = FormTest;

TEST_F(HiDpi, Explore)
{
    form->resize(400, 600);
    QTRY_COMPARE_WITH_TIMEOUT(grid()->geometry(), QRect(0, 57, 400, 543), 2000);
    std::printf("dpr form %f window %f screen %f\n", form->devicePixelRatioF(), form->windowHandle()->devicePixelRatio(), form->screen()->devicePixelRatio());
    const QPixmap shot = grid()->grab();
    std::printf("pixmap %dx%d dpr %f deviceIndependent %fx%f\n", shot.width(), shot.height(), shot.devicePixelRatio(), shot.deviceIndependentSize().width(), shot.deviceIndependentSize().height());
    shot.save("/tmp/dk/grid2x.png");
    QImage one(grid()->size(), QImage::Format_ARGB32_Premultiplied);
    one.setDevicePixelRatio(1);
    one.fill(Qt::transparent);
    grid()->render(&one);
    one.save("/tmp/dk/grid1x.png");
    for (int i = 1; i <= 16; ++i) {
        QRect g = button(i)->geometry();
        std::printf("b%d %d,%d %dx%d font %d '%s'\n", i, g.x(), g.y(), g.width(), g.height(), button(i)->font().pixelSize(), qPrintable(button(i)->text()));
    }
    QFontMetrics fm(button(2)->font());
    std::printf("tight 8: %d x %d\n", fm.tightBoundingRect("8").width(), fm.tightBoundingRect("8").height());
}
} // namespace
