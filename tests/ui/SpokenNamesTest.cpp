// The names a screen reader speaks, in each language the calculator is translated to and in
// the English it falls back to. The screen shows the same captions in every language.
#include "FormFixture.h"

#include "Accessibility.h"

#include <QAccessible>
#include <QLocale>

#include <ostream>
#include <string>

namespace
{

struct SpokenNames {
    const char* row;
    const char* locale;
    // ÷, ×, －, ＋, ＝ and the point.
    const char* dividedBy;
    const char* times;
    const char* minus;
    const char* plus;
    const char* equals;
    const char* point;
    const char* display;
    const char* history; // the history line's description
    const char* window;
    const char* overflow;  // what a reader hears of the overflow's message box
    const char* spokenSum; // 3 - 12 = -9 as a reader is told it
};

const SpokenNames kSpokenNames[] = {
    {"C", "C", "Divided by", "Times", "Minus", "Plus", "Equals", "Decimal point", "Display",
     "Calculation history", "Calculator", "Floating-point overflow.", "3 − 12 = −9"},
    {"English", "en_US", "Divided by", "Times", "Minus", "Plus", "Equals", "Decimal point",
     "Display", "Calculation history", "Calculator", "Floating-point overflow.", "3 − 12 = −9"},
    {"UntranslatedFallsBackToEnglish", "pt_BR", "Divided by", "Times", "Minus", "Plus", "Equals",
     "Decimal point", "Display", "Calculation history", "Calculator", "Floating-point overflow.",
     "3 − 12 = −9"},
    {"TraditionalChineseIsNotSimplified", "zh_TW", "Divided by", "Times", "Minus", "Plus", "Equals",
     "Decimal point", "Display", "Calculation history", "Calculator", "Floating-point overflow.",
     "3 − 12 = −9"},
    {"HongKongChineseIsNotSimplified", "zh_HK", "Divided by", "Times", "Minus", "Plus", "Equals",
     "Decimal point", "Display", "Calculation history", "Calculator", "Floating-point overflow.",
     "3 − 12 = −9"},
    {"German", "de_DE", "Geteilt durch", "Mal", "Minus", "Plus", "Gleich", "Dezimalpunkt",
     "Anzeige", "Rechenverlauf", "Rechner", "Gleitkommaüberlauf.", "3 − 12 = −9"},
    {"French", "fr_FR", "Divisé par", "Multiplié par", "Moins", "Plus", "Égal", "Point décimal",
     "Affichage", "Historique du calcul", "Calculatrice",
     "Dépassement de capacité en virgule flottante.", "3 moins 12 = moins 9"},
    {"Spanish", "es_ES", "Dividido por", "Multiplicado por", "Menos", "Más", "Igual",
     "Punto decimal", "Pantalla", "Historial del cálculo", "Calculadora",
     "Desbordamiento de coma flotante.", "3 menos 12 = menos 9"},
    {"SimplifiedChinese", "zh_CN", "除以", "乘以", "减", "加", "等于", "小数点", "显示", "计算历史",
     "计算器", "浮点数溢出。", "3 − 12 = −9"},
    // Simplified Chinese is a script, not a country: Singapore writes it too.
    {"SimplifiedChineseInSingapore", "zh_SG", "除以", "乘以", "减", "加", "等于", "小数点", "显示",
     "计算历史", "计算器", "浮点数溢出。", "3 − 12 = −9"},
    {"SimplifiedScriptNamed", "zh_Hans_SG", "除以", "乘以", "减", "加", "等于", "小数点", "显示",
     "计算历史", "计算器", "浮点数溢出。", "3 − 12 = −9"},
    // In kana: the one Japanese voice reads kana and drops kanji.
    {"Japanese", "ja_JP", "わる", "かける", "ひく", "たす", "イコール", "しょうすうてん",
     "ひょうじ", "けいさんの りれき", "でんたく", "ふどうしょうすうてんすうの オーバーフロー。",
     "3 マイナス 12 = マイナス 9"},
};

// A failing row names its language, not its bytes.
void PrintTo(const SpokenNames& n, std::ostream* os)
{
    *os << n.row << " (" << n.locale << ")";
}

std::string Name(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name).toStdString();
}

class SpokenNamesIn : public testing::TestWithParam<SpokenNames>
{
protected:
    void SetUp() override
    {
        calc::InstallAccessibility(TForm1::staticMetaObject.className(),
                                   QLocale(QString::fromLatin1(GetParam().locale)));
    }
    void TearDown() override
    {
        calc::InstallAccessibility(TForm1::staticMetaObject.className(), QLocale::system());
    }
    QWidget* Control(TForm1& form, const char* name) { return form.findChild<QWidget*>(name); }
};

TEST_P(SpokenNamesIn, EveryControlAndTheOverflow)
{
    const SpokenNames& n = GetParam();
    RecordingReport report;
    TForm1 form(TForm1::Environment{report, ".", QString()});
    EXPECT_EQ(Name(Control(form, "Button4")), n.dividedBy);
    EXPECT_EQ(Name(Control(form, "Button8")), n.times);
    EXPECT_EQ(Name(Control(form, "Button12")), n.minus);
    EXPECT_EQ(Name(Control(form, "Button16")), n.plus);
    EXPECT_EQ(Name(Control(form, "Button15")), n.equals);
    EXPECT_EQ(Name(Control(form, "Button14")), n.point);
    EXPECT_EQ(Name(Control(form, "Button13")), "0") << "digits are spoken as digits";
    EXPECT_EQ(Name(Control(form, "Edit1")), n.display);
    EXPECT_EQ(Control(form, "Label1")->accessibleDescription().toStdString(), n.history);
    EXPECT_EQ(Name(&form), n.window);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("電卓")) << "the screen does not change";
    EXPECT_EQ(static_cast<QPushButton*>(Control(form, "Button4"))->text(), QStringLiteral("÷"));

    form.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("1e999"));
    static_cast<QPushButton*>(Control(form, "Button16"))->click();
    ASSERT_EQ(report.spoken.size(), 1);
    EXPECT_EQ(report.messages.front(), QStringLiteral("浮動小数点数のオーバーフロー"));
    EXPECT_EQ(report.spoken.front().toStdString(), n.overflow);

    static_cast<QPushButton*>(Control(form, "Button15"))->click();
    for (const char* caption : {"3", "－", "1", "2", "＝"})
        for (QPushButton* button : form.findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(caption)) button->click();
    ASSERT_EQ(form.findChild<QLabel*>("Label1")->text(), QStringLiteral("3 - 12 = -9"));
    EXPECT_EQ(Control(form, "Edit1")->accessibleDescription().toStdString(), n.spokenSum);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenNamesIn, testing::ValuesIn(kSpokenNames),
                         [](const testing::TestParamInfo<SpokenNames>& row) {
                             return std::string(row.param.row);
                         });

} // namespace
