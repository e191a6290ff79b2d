/*
 * Tests the INI value helpers and the IniFile reader and writer. Integers accept decimal and $ or
 * 0x hex with an optional sign; eight-digit hex wraps into 32 bits while decimal out of range is
 * refused. Decimals are written with ASCII digits and the locale's separator and read back with
 * that locale. Typed reads fall back to the given default on missing or unparsable values, names
 * match regardless of case, and a write that cannot reach its file raises an Error naming the
 * path.
 */
#include "IniFile.h"
#include "Error.h"
#include "TestEnv.h"

using namespace quintar;

TEST(IniValueForms, Integers) {
    struct Case {
        const char* text;
        std::optional<qint32> value;
    };
    // $FFFFFFFF reads as the 32-bit pattern -1, and the sign applies to hex too, as -$10 gives
    // -16; a bare prefix, trailing letters, a fraction or a space after the sign are refused.
    const Case cases[] = {
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"$1", 1},
        {"0x1", 1},
        {"0XfF", 255},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"$100000000", {}},
        {"0x", {}},
        {"$", {}},
        {"", {}},
        {"yes", {}},
        {"12abc", {}},
        {"1.5", {}},
        {"- 1", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IniValueForms, DecimalNumbersFollowTheLocale) {
    const QLocale point(QLocale::English, QLocale::UnitedStates);
    const QLocale comma(QLocale::German, QLocale::Germany);
    // Whole values drop the fraction, up to 15 significant digits are kept, and exponents are
    // written with E.
    EXPECT_EQ(FormatIniFloat(85.0, point), "85");
    EXPECT_EQ(FormatIniFloat(42.5, point), "42.5");
    EXPECT_EQ(FormatIniFloat(42.5, comma), "42,5");
    EXPECT_EQ(FormatIniFloat(100.0 / 3.0, point), "33.3333333333333");
    EXPECT_EQ(FormatIniFloat(12345678.5, point), "12345678.5");
    EXPECT_EQ(FormatIniFloat(1e20, point), "1E20");
    EXPECT_EQ(FormatIniFloat(1e-5, point), "1E-5");

    EXPECT_EQ(ParseIniFloat(u"42,5", comma), 42.5);
    // Under a point locale a comma is neither a decimal separator nor a thousands separator, so
    // both strings are refused.
    EXPECT_EQ(ParseIniFloat(u"42,5", point), std::nullopt);
    EXPECT_EQ(ParseIniFloat(u"1,000", point), std::nullopt);
    EXPECT_EQ(ParseIniFloat(u"1E-5", point), 1e-5);
    // Not-a-number, overflow and empty text give no value rather than a number.
    EXPECT_EQ(ParseIniFloat(u"nan", point), std::nullopt);
    EXPECT_EQ(ParseIniFloat(u"1e999", point), std::nullopt);
    EXPECT_EQ(ParseIniFloat(u"", point), std::nullopt);
}

TEST(IniValueForms, DecimalNumbersAreWrittenInAsciiDigitsWhateverTheLocale) {
    // The companion reads ASCII digits and '-'; only the separator is the locale's.
    struct Case {
        const char* locale;
        double value;
        QString written;
    };
    const QString arabicPoint = QLocale("ar_EG").decimalPoint();
    const Case cases[] = {
        {"ar_EG", 85.0, "85"},     {"ar_EG", -42.5, "-42" + arabicPoint + "5"},
        {"fa_IR", 85.0, "85"},     {"bn_BD", 33.25, "33" + QLocale("bn_BD").decimalPoint() + "25"},
        {"sv_SE", -1.5, "-1,5"}, // not U+2212
        {"sv_SE", -1e-5, "-1E-5"}, {"de_DE", 12345678.5, "12345678,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        const QString text = FormatIniFloat(c.value, locale);
        EXPECT_EQ(text, c.written);
        // Every character must be ASCII or the locale's separator, so locale digits and a Unicode
        // minus would fail.
        for (QChar ch : text)
            EXPECT_TRUE(ch.unicode() < 128 || QString(ch) == locale.decimalPoint())
                << int(ch.unicode());
        EXPECT_EQ(ParseIniFloat(text, locale), c.value);
    }
    // What earlier versions wrote in the locale's own digits still reads.
    const QLocale arabic("ar_EG");
    // Text in the locale's own digits is still accepted on reading.
    EXPECT_EQ(ParseIniFloat(arabic.toString(85.5), arabic), 85.5);
}

class IniFileTest : public quintar::test::TestEnv {};

TEST_F(IniFileTest, TypedReadsFallBackToTheirDefaults) {
    WriteBytes(Path("cwd/a.ini"), "[S]\nB1=2\nB2=yes\nI=0x10\nF=42.5\nBad=4x\n");
    const IniFile ini(Path("cwd/a.ini"), QLocale(QLocale::English));
    EXPECT_TRUE(ini.ReadBool(u"S", u"B1", false));
    // Only numbers count: "2" reads as true, while "yes" reads as false.
    EXPECT_FALSE(ini.ReadBool(u"S", u"B2", false));
    EXPECT_TRUE(ini.ReadBool(u"S", u"Missing", true));
    EXPECT_EQ(ini.ReadInteger(u"S", u"I", 0), 16);
    EXPECT_EQ(ini.ReadInteger(u"S", u"Bad", -5), -5);
    EXPECT_EQ(ini.ReadFloat(u"S", u"F", 0), 42.5);
    EXPECT_EQ(ini.ReadFloat(u"S", u"Bad", 85.0), 85.0);
    // Section and key names match regardless of case.
    EXPECT_TRUE(ini.ValueExists(u"s", u"b1"));
    EXPECT_FALSE(ini.ValueExists(u"s", u"b3"));
}

TEST_F(IniFileTest, RefusedWritesRaiseUnableToWrite) {
    // A path under folders that do not exist, so the write cannot succeed.
    const QString file = Path("cwd/missing/folder/a.ini");
    IniFile ini(file);
    try {
        ini.WriteString(u"S", u"K", u"v");
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + file);
    }
}
