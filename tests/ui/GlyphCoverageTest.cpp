#include "FormFixture.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace
{

// Glyph 0 is the missing-glyph box. The layout runs the font fallback the widgets use, so
// this checks the glyphs Qt really draws, not only the primary font's.
QString MissingGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString missing;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().contains(0))
            missing += run.rawFont().familyName() + QLatin1Char(' ');
    }
    return missing;
}

using Glyphs = FormTest;

TEST_F(Glyphs, EveryShownCharacterHasAGlyph)
{
    struct Shown {
        QString text;
        QFont font;
    };
    QList<Shown> shown{{form->windowTitle(), form->font()},
                       {QStringLiteral("浮動小数点数のオーバーフロー."), form->font()},
                       {QStringLiteral("1 × 2 ÷ 3 - 4 + 5 = 6E-7"), label()->font()},
                       {QStringLiteral("-0.123456789E15"), edit()->font()}};
    for (int i = 1; i <= 16; ++i) shown.append({ButtonAt(i)->text(), ButtonAt(i)->font()});
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.text.toStdString());
        EXPECT_EQ(MissingGlyphs(s.text, s.font), QString());
    }
}

TEST(GlyphCheck, NoticesAMissingGlyph)
{
    // A private-use code point no installed font covers.
    EXPECT_NE(MissingGlyphs(QString(QChar(0xE8F0)), QFont()), QString());
}

} // namespace
