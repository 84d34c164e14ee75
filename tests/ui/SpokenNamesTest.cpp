// The names a screen reader speaks, in each language the calculator is translated to and in
// the English it falls back to. The screen shows the same captions in every language.
#include "FormFixture.h"

#include "Accessibility.h"
#include "SpokenText.h"

#include <QAccessible>
#include <QLocale>

#include <ostream>
#include <string>

namespace
{

struct SpokenNames {
    const char* row;
    const char* locale;
    // ÷, ×, －, ＋, ＝ and the point, where the separator is a point.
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
    const char* spokenSum; // 3 - 12 = -9 as a reader is told it, by the display and the line
};

const SpokenNames kSpokenNames[] = {
    {"C", "C", "Divided by", "Times", "Minus", "Plus", "Equals", "Decimal point", "Display",
     "Calculation history", "Calculator", "Floating point overflow.", "3 − 12 = −9"},
    {"English", "en_US", "Divided by", "Times", "Minus", "Plus", "Equals", "Decimal point",
     "Display", "Calculation history", "Calculator", "Floating point overflow.", "3 − 12 = −9"},
    {"UntranslatedFallsBackToEnglish", "pt_BR", "Divided by", "Times", "Minus", "Plus", "Equals",
     "Decimal point", "Display", "Calculation history", "Calculator", "Floating point overflow.",
     "3 − 12 = −9"},
    {"TraditionalChineseIsNotSimplified", "zh_TW", "Divided by", "Times", "Minus", "Plus", "Equals",
     "Decimal point", "Display", "Calculation history", "Calculator", "Floating point overflow.",
     "3 − 12 = −9"},
    {"HongKongChineseIsNotSimplified", "zh_HK", "Divided by", "Times", "Minus", "Plus", "Equals",
     "Decimal point", "Display", "Calculation history", "Calculator", "Floating point overflow.",
     "3 − 12 = −9"},
    {"German", "de_DE", "Geteilt durch", "Mal", "Minus", "Plus", "Gleich", "Dezimalpunkt",
     "Anzeige", "Rechenverlauf", "Rechner", "Gleitkommaüberlauf.", "3 − 12 = −9"},
    {"French", "fr_FR", "Divisé par", "Multiplié par", "Moins", "Plus", "Égal", "Point décimal",
     "Affichage", "Historique du calcul", "Calculatrice",
     "Dépassement de capacité en virgule flottante.", "3 − 12 = −9"},
    {"Spanish", "es_ES", "Dividido por", "Multiplicado por", "Menos", "Más", "Igual",
     "Punto decimal", "Pantalla", "Historial del cálculo", "Calculadora",
     "Desbordamiento de coma flotante.", "3 − 12 = −9"},
    {"SimplifiedChinese", "zh_CN", "除以", "乘以", "减", "加", "等于", "小数点", "显示", "计算历史",
     "计算器", "浮点数溢出", "3 − 12 = −9"},
    // Simplified Chinese is a script, not a country: Singapore writes it too.
    {"SimplifiedChineseInSingapore", "zh_SG", "除以", "乘以", "减", "加", "等于", "小数点", "显示",
     "计算历史", "计算器", "浮点数溢出", "3 − 12 = −9"},
    {"SimplifiedScriptNamed", "zh_Hans_SG", "除以", "乘以", "减", "加", "等于", "小数点", "显示",
     "计算历史", "计算器", "浮点数溢出", "3 − 12 = −9"},
    // In kana: the one Japanese voice reads kana and drops kanji.
    {"Japanese", "ja_JP", "わる", "かける", "ひく", "たす", "イコール", "しょうすうてん",
     "ひょうじ", "けいさんの りれき", "でんたく", "ふどうしょうすうてんすうの オーバーフロー",
     "3 − 12 = −9"},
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

// The names of the row's language, from its SetUp to its TearDown.
template <class Row> class InLanguage : public testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        calc::InstallAccessibility(TForm1::staticMetaObject.className(), locale());
    }
    void TearDown() override
    {
        calc::InstallAccessibility(TForm1::staticMetaObject.className(), QLocale::system());
    }
    QLocale locale() const { return QLocale(QString::fromLatin1(this->GetParam().locale)); }
    QWidget* Control(TForm1& form, const char* name) { return form.findChild<QWidget*>(name); }
    void Click(TForm1& form, const char* captions)
    {
        for (QChar caption : QString::fromUtf8(captions))
            for (QPushButton* button : form.findChildren<QPushButton*>())
                if (button->text() == caption) button->click();
    }
};

using SpokenNamesIn = InLanguage<SpokenNames>;

TEST_P(SpokenNamesIn, EveryControlAndTheOverflow)
{
    const SpokenNames& n = GetParam();
    RecordingReport report;
    TForm1 form(TForm1::Environment{report, ".", std::string()});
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
    Click(form, "3－12＝");
    ASSERT_EQ(form.findChild<QLabel*>("Label1")->text(), QStringLiteral("3 - 12 = -9"));
    EXPECT_EQ(Control(form, "Edit1")->accessibleDescription().toStdString(), n.spokenSum);
    EXPECT_EQ(Name(Control(form, "Label1")), n.spokenSum) << "flat review reads the line itself";
    EXPECT_EQ(Told(&form), QStringLiteral("\u22129"));
    EXPECT_EQ(Brailled(&form), QStringLiteral("\u22129"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenNamesIn, testing::ValuesIn(kSpokenNames),
                         [](const testing::TestParamInfo<SpokenNames>& row) {
                             return std::string(row.param.row);
                         });

// The decimal separator as a reader hears it, with the locale's own separator: the key is
// named for what it types, and no voice drops the separator from a result.
struct SpokenDecimal {
    const char* row;
    const char* locale;
    const char* key;    // the decimal key's name
    const char* sum;    // 1.5 + 3 = 4.5 written with the locale's separator, as told
    const char* result; // the result notification of it
};

void PrintTo(const SpokenDecimal& d, std::ostream* os)
{
    *os << d.row << " (" << d.locale << ")";
}

const SpokenDecimal kSpokenDecimals[] = {
    {"English", "en_US", "Decimal point", "1.5 + 3 = 4.5", "4.5"},
    // The English voice drops a lone comma.
    {"EnglishWithAComma", "pt_BR", "Decimal comma", "1 comma 5 + 3 = 4 comma 5", "4 comma 5"},
    {"German", "de_DE", "Komma", "1,5 + 3 = 4,5", "4,5"},
    // Swiss German writes a point, and its voice drops one.
    {"SwissGerman", "de_CH", "Dezimalpunkt", "1 Punkt 5 + 3 = 4 Punkt 5", "4 Punkt 5"},
    {"French", "fr_FR", "Virgule", "1 virgule 5 + 3 = 4 virgule 5", "4 virgule 5"},
    {"Spanish", "es_ES", "Coma decimal", "1,5 + 3 = 4,5", "4,5"},
    {"Japanese", "ja_JP", "しょうすうてん", "1 てん 5 + 3 = 4 てん 5", "4 てん 5"},
    {"SimplifiedChinese", "zh_CN", "小数点", "1点5 + 3 = 4点5", "4点5"},
};

using SpokenDecimalIn = InLanguage<SpokenDecimal>;

TEST_P(SpokenDecimalIn, KeyHistoryAndResult)
{
    const SpokenDecimal& d = GetParam();
    const QString separator = locale().decimalPoint();
    RecordingReport report;
    TForm1 form(TForm1::Environment{report, separator.toStdString(), std::string()});
    EXPECT_EQ(Name(Control(form, "Button14")), d.key);
    Click(form, "1.5＋3＝");
    const QString shown = "1" + separator + "5 + 3 = 4" + separator + "5";
    ASSERT_EQ(form.findChild<QLabel*>("Label1")->text().toStdString(), shown.toStdString())
        << "the screen keeps the separator";
    EXPECT_EQ(Name(Control(form, "Label1")), d.sum);
    EXPECT_EQ(Control(form, "Edit1")->accessibleDescription().toStdString(), d.sum);
    EXPECT_EQ(Told(&form).toStdString(), d.result);
    EXPECT_EQ(Brailled(&form), "4" + separator + "5") << "braille writes the result as shown";
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenDecimalIn, testing::ValuesIn(kSpokenDecimals),
                         [](const testing::TestParamInfo<SpokenDecimal>& row) {
                             return std::string(row.param.row);
                         });

// Negative fractions and exponents: a word never runs into the digits or the "E" beside it.
struct SpokenNumber {
    const char* row;
    const char* locale;
    const char* separator;
    const char* shown;
    const char* told;
};

void PrintTo(const SpokenNumber& n, std::ostream* os)
{
    *os << n.row << " (" << n.locale << ")";
}

const SpokenNumber kSpokenNumbers[] = {
    {"EnglishNegativeFraction", "en_US", ".", "-0.25", "−0.25"},
    {"EnglishNegativeExponent", "en_US", ".", "1E-5", "1E−5"},
    {"GermanNegativeFraction", "de_DE", ",", "-0,25", "−0,25"},
    {"FrenchNegativeFraction", "fr_FR", ",", "-0,25", "−0 virgule 25"},
    {"FrenchNegativeExponent", "fr_FR", ",", "1E-5", "1E−5"},
    {"FrenchFractionWithExponent", "fr_FR", ",", "1,5E20", "1 virgule 5E20"},
    {"SpanishNegativeExponent", "es_ES", ",", "-1,5E-20", "−1,5E−20"},
    {"JapaneseNegativeFraction", "ja_JP", ".", "-0.25", "−0 てん 25"},
    {"JapaneseFractionWithExponent", "ja_JP", ".", "1.5E20", "1 てん 5E20"},
};

using SpokenNumberIn = InLanguage<SpokenNumber>;

TEST_P(SpokenNumberIn, IsToldAsWordsApart)
{
    const SpokenNumber& n = GetParam();
    EXPECT_EQ(
        calc::SpokenText(QString::fromUtf8(n.shown), QString::fromUtf8(n.separator)).toStdString(),
        n.told);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenNumberIn, testing::ValuesIn(kSpokenNumbers),
                         [](const testing::TestParamInfo<SpokenNumber>& row) {
                             return std::string(row.param.row);
                         });

} // namespace
