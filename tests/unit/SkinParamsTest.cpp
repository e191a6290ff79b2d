/*
 * Tests LoadParamsFromXML, which reads a skin.xml into a TOSDImagesOptions record. It also tests
 * ParseSkinInteger, the number grammar used for values, and the qpmctl params command that runs
 * the loader over files in turn. SkinParamsTest writes each document into its own numbered folder,
 * so paths never clash within a test. Prefilled gives a record whose every field differs from a
 * fresh one, showing which fields a load writes, resets or leaves alone. A load reads only while
 * the loaded flag is clear; a bad document logs one line to Errors.log and changes neither flag
 * nor record, while a document that is not there fails silently.
 */
#include "SkinParams.h"
#include "RegularFile.h"

#include "TestEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <limits>

namespace quintar {

// Failure messages show the fields, not the bytes of the record.
void PrintTo(const TPoint& p, std::ostream* os) {
    *os << '(' << p.X << ", " << p.Y << ')';
}
// Sits in namespace quintar beside the type so that gtest finds it by argument-dependent lookup.
// The flag fields print run together with no separator.
void PrintTo(const TOSDImagesOptions& o, std::ostream* os) {
    const auto s = [](const QString& t) { return '"' + t.toStdString() + '"'; };
    // Formats a point as (X,Y) with no space, unlike the TPoint overload above.
    const auto p = [](const TPoint& t) {
        return '(' + std::to_string(t.X) + ',' + std::to_string(t.Y) + ')';
    };
    *os << "{Author " << s(o.SkinAuthor) << " WebSite " << s(o.SkinWebSite) << " H " << o.Height
        << " W " << o.Width << " MeterOrientation " << s(o.MeterOrientation) << " MeterPos "
        << p(o.MeterPos) << " Left " << p(o.MeterLeftPos) << " Right " << p(o.MeterRightPos)
        << " DigitalOrientation " << s(o.DigitalMeterOrientation) << " U " << p(o.DigitalUMeterPos)
        << " T " << p(o.DigitalTMeterPos) << " H " << p(o.DigitalHMeterPos) << " U1 "
        << p(o.DigitalUMeterPos1) << " T1 " << p(o.DigitalTMeterPos1) << " U2 "
        << p(o.DigitalUMeterPos2) << " HideZero " << o.HideZeroUnits << o.HideZeroTens
        << o.HideZeroHundreds << " Animation " << o.AnimationCount << p(o.AnimationPos)
        << o.AnimationSpeed << " ShowText " << o.ShowText << " Text " << o.TextPosX << ','
        << o.TextPosY << ' ' << o.TextColor << ' ' << o.TextSize << ' ' << s(o.TextAlign) << ' '
        << s(o.TextFontName) << ' ' << o.TextFontBold << o.TextFontItalic << " HideOnMute "
        << o.HideMeterOnMute << o.HideTextOnMute << " Count " << o.Count << " Fade " << o.FadeSteps
        << " Show " << o.ShowSteps << " Style " << s(o.Style) << '}';
}

} // namespace quintar

namespace {

using namespace quintar;

class SkinParamsTest : public test::TestEnv {
protected:
    // Writes a skin.xml into its own folder and returns its path.
    QString WriteSkin(const QByteArray& xml, const QString& fileName = "skin.xml") {
        // The counter goes up before use, so the folders are skin1, skin2 and so on. A test can
        // write many documents without overwriting one.
        const QString folder = Path(QStringLiteral("skin%1").arg(++skins_));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + u'/' + fileName;
        WriteBytes(path, xml);
        return path;
    }

    // Loads with the flag cleared, as after a skin change; expects success.
    void Load(const QString& path, TOSDImagesOptions& options) {
        // The flag must start clear: a set flag makes the loader skip the file altogether, as
        // ASetFlagReadsNothing shows.
        LongBool loaded = 0;
        EXPECT_EQ(LoadParamsFromXML(path, options, loaded), LongTrue) << path.toStdString();
        EXPECT_EQ(loaded, LongTrue);
    }
    // Starts from a default record, so fields the document does not name keep a fresh record's
    // values, apart from the seven that every load resets.
    TOSDImagesOptions LoadFresh(const QByteArray& xml) {
        TOSDImagesOptions options;
        Load(WriteSkin(xml), options);
        return options;
    }

    // Entries are split on CRLF. SkipEmptyParts drops the empty piece after the final line ending.
    QStringList LogLines() const {
        const QString log = QString::fromUtf8(ReadBytes(Path("cwd/Errors.log")));
        return log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private:
    int skins_ = 0;
};

// A record whose every field differs from a fresh one and from what the documents below set.
TOSDImagesOptions Prefilled() {
    TOSDImagesOptions o;
    o.SkinAuthor = "old author";
    o.SkinWebSite = "old site";
    o.Height = 11;
    o.Width = 12;
    o.MeterOrientation = "old orientation";
    o.MeterPos = {13, 14};
    o.MeterLeftPos = {15, 16};
    o.MeterRightPos = {17, 18};
    o.DigitalMeterOrientation = "old digits";
    o.DigitalUMeterPos = {19, 20};
    o.DigitalTMeterPos = {21, 22};
    o.DigitalHMeterPos = {23, 24};
    o.DigitalUMeterPos1 = {25, 26};
    o.DigitalTMeterPos1 = {27, 28};
    o.DigitalUMeterPos2 = {29, 30};
    o.HideZeroUnits = LongTrue;
    o.HideZeroTens = LongTrue;
    o.HideZeroHundreds = LongTrue;
    o.AnimationCount = 31;
    o.AnimationPos = {32, 33};
    o.AnimationSpeed = 34;
    o.ShowText = LongTrue;
    o.TextPosX = 35;
    o.TextPosY = 36;
    o.TextColor = 37;
    o.TextSize = 38;
    o.TextAlign = "old align";
    o.TextFontName = "old font";
    o.TextFontBold = LongTrue;
    o.TextFontItalic = LongTrue;
    o.HideMeterOnMute = LongTrue;
    o.HideTextOnMute = LongTrue;
    o.Count = 39;
    o.FadeSteps = 40;
    o.ShowSteps = 41;
    o.Style = "old style";
    return o;
}

// Grammar: leading spaces only (not tab, newline or no-break space), one optional sign, then
// decimal digits, or hex digits after $, 0x, 0X or a bare x or X. Leading zeros are fine in either
// base. Anything trailing, a second sign or a value outside qint64 gives -1, the same as the text
// "-1". The sign applies to the hex magnitude, so -$8000000000000000 is the qint64 minimum, while
// $8000000000000000 without a sign is out of range.
TEST(ParseSkinIntegerTest, ReadsTheDocumentsNumberGrammar) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"20", 20},
        {"0", 0},
        {"007", 7},
        {"   20", 20},
        {"+7", 7},
        {"-5", -5},
        {"-0", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"0x10", 16},
        {"0X1a", 26},
        {"x10", 16},
        {"X10", 16},
        {" -$10", -16},
        {"+0x10", 16},
        {"$000000000000000000000001", 1},
        {"4294967296", 4294967296},
        {"9223372036854775807", kMax},
        {"-9223372036854775808", kMin},
        {"$7FFFFFFFFFFFFFFF", kMax},
        {"-$8000000000000000", kMin},
        // Everything below reads as -1.
        {"", -1},
        {"   ", -1},
        {"20 ", -1},
        {"\t20", -1},
        {"\n20", -1},
        {"\u00a020", -1}, // a no-break space is not a blank
        {"- 5", -1},
        {"+-5", -1},
        {"--5", -1},
        {"+", -1},
        {"-", -1},
        {"$", -1},
        {"x", -1},
        {"0x", -1},
        {"-0x", -1},
        {"00x10", -1},
        {"$$1", -1},
        {"$-1", -1},
        {"0x1g", -1},
        {"1A", -1},
        {"1 2", -1},
        {"1.0", -1},
        {"1e3", -1},
        {"1,000", -1},
        {"true", -1},
        {"h10", -1},
        {"\uff11\uff12", -1}, // full-width digits
        {"\u0661", -1},       // an Arabic-Indic digit
        {"9223372036854775808", -1},
        {"-9223372036854775809", -1},
        {"99999999999999999999999", -1},
        {"$8000000000000000", -1},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"-$8000000000000001", -1},
        {"$10000000000000000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSkinInteger(c.text), c.value) << '"' << c.text << '"';
    // The literal is split so that "\0" is not read together with the "2" as the octal escape \02.
    // The explicit length of 3 keeps the NUL inside the view, so the parser sees a character after
    // it and refuses the text.
    EXPECT_EQ(ParseSkinInteger(std::string_view("1\0"
                                                "2",
                                                3)),
              -1)
        << "embedded NUL";
}

// Keys match in any ASCII letter case and at any depth: MeterLeftPosition inside Meters still
// counts. MeterMax fills Count, AnimationMax fills AnimationCount and MeterStyle fills Style.
// skinVersion sets nothing. TEXT has child elements, so ShowText becomes true. $FF112233 is too
// large for qint32, so TextColor keeps its low 32 bits as a negative number.
TEST_F(SkinParamsTest, EveryKeyFillsItsField) {
    // Names in mixed letter case, blocks at different depths, and the lower-case info block
    // that the catalogue reads.
    const TOSDImagesOptions o = LoadFresh(R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <info>
    <author>Ann Example</author>
    <website>https://skins.example/ann</website>
    <skinVersion>3</skinVersion>
  </info>
  <MeterOrientation>BitStripBottom</MeterOrientation>
  <MeterPosition><X>1</X><Y>2</Y></MeterPosition>
  <Meters>
    <MeterLeftPosition><x>3</x><y>4</y></MeterLeftPosition>
    <MeterRightPosition><X>5</X><Y>6</Y></MeterRightPosition>
  </Meters>
  <DigitalMeterOrientation>horizontal</DigitalMeterOrientation>
  <DigitalMeterPositionUnits><X>7</X><Y>8</Y></DigitalMeterPositionUnits>
  <DigitalMeterPositionTens><X>9</X><Y>10</Y></DigitalMeterPositionTens>
  <DigitalMeterPositionHundreds><X>11</X><Y>12</Y></DigitalMeterPositionHundreds>
  <DigitalMeterPositionUnits1><X>13</X><Y>14</Y></DigitalMeterPositionUnits1>
  <DigitalMeterPositionTens1><X>15</X><Y>16</Y></DigitalMeterPositionTens1>
  <DigitalMeterPositionUnits2><X>17</X><Y>18</Y></DigitalMeterPositionUnits2>
  <DigitalMeterHideZeroUnits>1</DigitalMeterHideZeroUnits>
  <DigitalMeterHideZeroTens>1</DigitalMeterHideZeroTens>
  <DigitalMeterHideZeroHundreds>1</DigitalMeterHideZeroHundreds>
  <Animation>
    <AnimationMax>19</AnimationMax>
    <AnimationPosition><X>20</X><Y>21</Y></AnimationPosition>
    <AnimationSpeed>22</AnimationSpeed>
  </Animation>
  <TextPosition><X>23</X><Y>24</Y></TextPosition>
  <Text>
    <Size>25</Size>
    <Color>$FF112233</Color>
    <Align>Center</Align>
    <FontName>DejaVu Sans</FontName>
    <FontBold>1</FontBold>
    <FontItalic>1</FontItalic>
    <HideTextOnMute>1</HideTextOnMute>
  </Text>
  <HideMeterOnMute>1</HideMeterOnMute>
  <MeterMax>26</MeterMax>
  <FadeSteps>27</FadeSteps>
  <ShowSteps>28</ShowSteps>
  <MeterStyle>Mono</MeterStyle>
</Skin>
)");
    TOSDImagesOptions expected;
    expected.SkinAuthor = "Ann Example";
    expected.SkinWebSite = "https://skins.example/ann";
    expected.MeterOrientation = "BitStripBottom";
    expected.MeterPos = {1, 2};
    expected.MeterLeftPos = {3, 4};
    expected.MeterRightPos = {5, 6};
    expected.DigitalMeterOrientation = "horizontal";
    expected.DigitalUMeterPos = {7, 8};
    expected.DigitalTMeterPos = {9, 10};
    expected.DigitalHMeterPos = {11, 12};
    expected.DigitalUMeterPos1 = {13, 14};
    expected.DigitalTMeterPos1 = {15, 16};
    expected.DigitalUMeterPos2 = {17, 18};
    expected.HideZeroUnits = LongTrue;
    expected.HideZeroTens = LongTrue;
    expected.HideZeroHundreds = LongTrue;
    expected.AnimationCount = 19;
    expected.AnimationPos = {20, 21};
    expected.AnimationSpeed = 22;
    expected.ShowText = LongTrue;
    expected.TextPosX = 23;
    expected.TextPosY = 24;
    expected.TextSize = 25;
    expected.TextColor = static_cast<qint32>(0xFF112233u);
    expected.TextAlign = "Center";
    expected.TextFontName = "DejaVu Sans";
    expected.TextFontBold = LongTrue;
    expected.TextFontItalic = LongTrue;
    expected.HideTextOnMute = LongTrue;
    expected.HideMeterOnMute = LongTrue;
    expected.Count = 26;
    expected.FadeSteps = 27;
    expected.ShowSteps = 28;
    expected.Style = "Mono";
    EXPECT_EQ(o, expected);
}

// Values are parsed at 64 bits, then only the low 32 bits are kept. So 2147483648 becomes the
// qint32 minimum, 4294967295 becomes -1, 4294967297 becomes 1 and -4294967296 becomes 0. Character
// references, CDATA and text split by a comment are all joined into one string before parsing.
TEST_F(SkinParamsTest, IntegerValuesKeepTheLow32Bits) {
    const struct {
        const char* text;
        qint32 count;
    } cases[] = {
        {"20", 20},
        {"$1F", 31},
        {"0x10", 16},
        {"x10", 16},
        {"-5", -5},
        {" 20", 20},
        {"20 ", -1},
        {"", -1},
        {"twenty", -1},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<qint32>::min()},
        {"4294967295", -1},
        {"4294967297", 1},
        {"$123456789", 0x23456789},
        {"-4294967296", 0},
        {"&#32;20", 20},         // a character reference is text like any other
        {"2<!-- two -->0", 20},  // text around a comment joins
        {"<![CDATA[$]]>10", 16}, // and so does CDATA
        {"\n20\n", -1},          // whitespace is kept as written
    };
    for (const auto& c : cases) {
        // The key is upper case inside a lower-case root.
        const QByteArray xml = QByteArray("<skin><METERMAX>") + c.text + "</METERMAX></skin>";
        EXPECT_EQ(LoadFresh(xml).Count, c.count) << xml.toStdString();
    }
}

// A flag is set only when the value parses to exactly 1 at full width: 4294967297 has 1 as its low
// 32 bits, yet the flag stays 0. Starting from Prefilled, where both flags are true, shows that
// any other value clears a flag rather than leaving it as it was. FONTBOLD under TEXT and
// HideMeterOnMute at top level follow the same rule.
TEST_F(SkinParamsTest, FlagsAreTrueOnlyForOne) {
    const struct {
        const char* text;
        LongBool value;
    } cases[] = {
        {"1", LongTrue}, {" 1", LongTrue},  {"01", LongTrue}, {"$1", LongTrue}, {"0x1", LongTrue},
        {"0", 0},        {"2", 0},          {"-1", 0},        {"true", 0},      {"", 0},
        {"1 ", 0},       {"4294967297", 0}, // 1 in its low 32 bits, but not 1
    };
    for (const auto& c : cases) {
        const QByteArray xml = QByteArray("<skin><TEXT><FONTBOLD>") + c.text +
                               "</FONTBOLD></TEXT><HideMeterOnMute>" + c.text +
                               "</HideMeterOnMute></skin>";
        TOSDImagesOptions o = Prefilled();
        Load(WriteSkin(xml), o);
        EXPECT_EQ(o.TextFontBold, c.value) << xml.toStdString();
        EXPECT_EQ(o.HideMeterOnMute, c.value) << xml.toStdString();
    }
}

// Only ASCII a–z fold. An extra character, a namespace prefix or a longer name does not match, and
// Count keeps its fresh 0.
TEST_F(SkinParamsTest, NamesFoldOnlyAsciiLetters) {
    const struct {
        const char* xml;
        qint32 count;
    } cases[] = {
        {"<skin><METERMAX>20</METERMAX></skin>", 20},
        {"<skin><metermax>20</metermax></skin>", 20},
        {"<skin><MeTeRmAx>20</MeTeRmAx></skin>", 20},
        {"<METERMAX>20</METERMAX>", 20}, // the root is a free key too
        {"<a><b><c><d><MeterMax>20</MeterMax></d></c></b></a>", 20},
        {"<skin><METERMAX_>20</METERMAX_></skin>", 0},
        {"<skin><METERMAXX>20</METERMAXX></skin>", 0},
        {"<skin><xs:METERMAX xmlns:xs='urn:x'>20</xs:METERMAX></skin>", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadFresh(c.xml).Count, c.count) << c.xml;

    // The long s folds to S in Unicode, the Kelvin sign to k; neither matches here.
    const TOSDImagesOptions o =
        LoadFresh("<skin><FADE\xC5\xBFTEPS>5</FADE\xC5\xBFTEPS><TEXT><\xE2\x84\xAA/></TEXT>"
                  "<ANIMATIONMA\xE2\x84\xAA>3</ANIMATIONMA\xE2\x84\xAA></skin>");
    // -1 is the value every load resets FadeSteps to, not a reading of the 5. AnimationCount keeps
    // its fresh 0.
    EXPECT_EQ(o.FadeSteps, -1);
    EXPECT_EQ(o.AnimationCount, 0);
    EXPECT_EQ(o.ShowText, LongTrue); // any child of TEXT, whatever its name
}

// X and Y count only as direct children of a position block. X and Y at top level, inside a nested
// P, or given as attributes are ignored. When blocks repeat, each coordinate takes the last value
// given and keeps the earlier one when a later block omits it, hence {4, 3}. Empty or non-numeric
// text reads -1. An X holding another X has no direct text of its own, so it reads -1, while the
// inner X is not under the block.
TEST_F(SkinParamsTest, BlockValuesCountOnlyDirectlyUnderTheirBlock) {
    const struct {
        const char* xml;
        TPoint meterPos;
    } cases[] = {
        {"<skin><METERPOSITION><X>4</X><Y>5</Y></METERPOSITION></skin>", {4, 5}},
        {"<skin><a><b><meterposition><x>4</x><y>5</y></meterposition></b></a></skin>", {4, 5}},
        {"<skin><X>4</X><Y>5</Y></skin>", {0, 0}},
        {"<METERPOSITION><X>4</X></METERPOSITION>", {4, 0}},
        {"<skin><METERPOSITION><P><X>4</X><Y>5</Y></P></METERPOSITION></skin>", {0, 0}},
        {"<skin><METERPOSITION X='4' Y='5'/></skin>", {0, 0}},
        {"<skin><METERPOSITION><X>1</X><X>2</X></METERPOSITION>"
         "<METERPOSITION><Y>3</Y></METERPOSITION><METERPOSITION><X>4</X></METERPOSITION></skin>",
         {4, 3}},
        {"<skin><METERPOSITION><X>oops</X><Y></Y></METERPOSITION></skin>", {-1, -1}},
        {"<skin><METERPOSITION><X><X>4</X></X></METERPOSITION></skin>", {-1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadFresh(c.xml).MeterPos, c.meterPos) << c.xml;

    // A block's child names mean nothing elsewhere; a free key means the same everywhere.
    const TOSDImagesOptions o =
        LoadFresh("<skin><INFO><SIZE>9</SIZE><METERMAX>8</METERMAX></INFO>"
                  "<TEXTPOSITION><AUTHOR>x</AUTHOR><X>-3</X></TEXTPOSITION>"
                  "<METERPOSITION><AUTHOR>y</AUTHOR></METERPOSITION></skin>");
    // SIZE counts only under TEXT and AUTHOR only under info. METERMAX is a free key, so it fills
    // Count even inside INFO. TEXTPOSITION is not TEXT, so the text stays hidden.
    EXPECT_EQ(o.TextSize, 0);
    EXPECT_EQ(o.Count, 8);
    EXPECT_EQ(o.SkinAuthor, "");
    EXPECT_EQ(o.TextPosX, -3);
    EXPECT_EQ(o.ShowText, 0);
}

// ShowText becomes true when an element named TEXT, in any ASCII letter case and at any depth, has
// at least one child element. Text, comments and CDATA that contains markup do not count, and
// TEXTS does not match the name.
TEST_F(SkinParamsTest, TextIsShownOnlyWhenTheTextBlockHasAChildElement) {
    const struct {
        const char* xml;
        LongBool showText;
    } cases[] = {
        {"<skin/>", 0},
        {"<skin><TEXT/></skin>", 0},
        {"<skin><TEXT>some words</TEXT></skin>", 0},
        {"<skin><TEXT><!-- none --><![CDATA[<b/>]]></TEXT></skin>", 0},
        {"<skin><TEXT><Anything/></TEXT></skin>", LongTrue},
        {"<skin><TEXT><FONTBOLD>0</FONTBOLD></TEXT></skin>", LongTrue},
        {"<skin><a><Text><b/></Text></a></skin>", LongTrue},
        {"<skin><TEXT><a><b/></a></TEXT></skin>", LongTrue},
        {"<skin><TEXTS><b/></TEXTS></skin>", 0},
    };
    for (const auto& c : cases) {
        TOSDImagesOptions o = Prefilled(); // ShowText true before: it is reset each load
        Load(WriteSkin(c.xml), o);
        EXPECT_EQ(o.ShowText, c.showText) << c.xml;
    }
    // A free key inside TEXT fills its field and shows the text as well.
    const TOSDImagesOptions o = LoadFresh("<skin><TEXT><METERMAX>7</METERMAX></TEXT></skin>");
    EXPECT_EQ(o.Count, 7);
    EXPECT_EQ(o.ShowText, LongTrue);
}

// Seven fields are reset by every load: FadeSteps and ShowSteps to -1, ShowText and
// HideMeterOnMute to 0, and DigitalUMeterPos1, DigitalTMeterPos1 and DigitalUMeterPos2 to (-1,
// -1). Every other field the document does not name keeps the first skin's value.
TEST_F(SkinParamsTest, ASecondSkinResetsSevenFieldsAndKeepsTheRest) {
    TOSDImagesOptions o = Prefilled();
    Load(WriteSkin("<skin><METERMAX>5</METERMAX><info><author>B</author></info></skin>"), o);
    TOSDImagesOptions expected = Prefilled();
    expected.Count = 5;
    expected.SkinAuthor = "B";
    expected.FadeSteps = -1;
    expected.ShowSteps = -1;
    expected.ShowText = 0;
    expected.DigitalUMeterPos1 = {-1, -1};
    expected.DigitalTMeterPos1 = {-1, -1};
    expected.DigitalUMeterPos2 = {-1, -1};
    expected.HideMeterOnMute = 0;
    EXPECT_EQ(o, expected);

    // The reset fields take what the next document gives.
    Load(WriteSkin("<skin><FADESTEPS>3</FADESTEPS><DIGITALMETERPOSITIONUNITS2><X>2</X>"
                   "</DIGITALMETERPOSITIONUNITS2></skin>"),
         o);
    // In the second document, UNITS2 gives only X, so Y keeps the -1 from the reset.
    expected.FadeSteps = 3;
    expected.DigitalUMeterPos2 = {2, -1};
    EXPECT_EQ(o, expected);
}

TEST_F(SkinParamsTest, ASetFlagReadsNothing) {
    const QString path = WriteSkin("<skin><METERMAX>5</METERMAX></skin>");
    // With the flag set, whether LongTrue or 1, the call still returns LongTrue and leaves the
    // flag and the record untouched.
    for (LongBool flag : {LongTrue, LongBool(1)}) {
        TOSDImagesOptions o = Prefilled();
        LongBool loaded = flag;
        EXPECT_EQ(LoadParamsFromXML(path, o, loaded), LongTrue);
        EXPECT_EQ(loaded, flag);
        EXPECT_EQ(o, Prefilled());
    }
    // Not even the file's existence is looked at.
    ASSERT_TRUE(QFile::remove(path));
    TOSDImagesOptions o = Prefilled();
    LongBool loaded = LongTrue;
    EXPECT_EQ(LoadParamsFromXML(path, o, loaded), LongTrue);
    EXPECT_EQ(o, Prefilled());
    EXPECT_FALSE(QFile::exists(Path("cwd/Errors.log")));
}

// A path that does not exist, a folder (even one named skin.xml) and an empty path all return 0.
// The flag stays 0, the record is unchanged and nothing is logged.
TEST_F(SkinParamsTest, AMissingDocumentFailsQuietly) {
    ASSERT_TRUE(QDir().mkpath(Path("folder/skin.xml"))); // a folder is no document
    for (const QString& path :
         {Path("nowhere/skin.xml"), Path("folder/skin.xml"), Path("folder"), QString()}) {
        TOSDImagesOptions o = Prefilled();
        LongBool loaded = 0;
        EXPECT_EQ(LoadParamsFromXML(path, o, loaded), 0) << path.toStdString();
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(o, Prefilled());
    }
    EXPECT_FALSE(QFile::exists(Path("cwd/Errors.log")));
}

// The file is written as SKIN.Xml and found under all three spellings of its name.
TEST_F(SkinParamsTest, TheDocumentIsFoundInAnyLetterCase) {
    const QString written = WriteSkin("<skin><METERMAX>12</METERMAX></skin>", "SKIN.Xml");
    const QString folder = QFileInfo(written).path();
    for (const char* name : {"skin.xml", "Skin.xml", "SKIN.Xml"}) {
        TOSDImagesOptions o;
        Load(folder + u'/' + name, o);
        EXPECT_EQ(o.Count, 12) << name;
    }
}

// Each call on a bad document returns 0 and fills message with the prefix, the quoted path and "is
// not ", followed by a detail that gives the parser's reason or position. Each call appends
// exactly one log line ending with that same message, so two calls on the same file log twice.
// With a UTF-8 BOM, the line and column are those of the text after the BOM.
TEST_F(SkinParamsTest, ABadDocumentLogsOneLinePerCallAndChangesNothing) {
    const struct {
        QByteArray xml;
        const char* detail; // part of the message that says what is wrong and where
    } cases[] = {
        {"<skin><METERMAX>5</METERMAX>\n<a></b></skin>", "line 2, column 6"},
        {"<skin>\n<METERMAX>5</METERMAX>", "line 2"},
        {"", "No document element"},
        {"   \n ", "No document element"},
        {"just words", "No document element"},
        {"<skin></skin>\n<second/>", "second root element at line 2, column 1"},
        {"<skin><a b=></a></skin>", "line 1"},
        {"<skin><!-- unterminated </skin>", "comment"},
        {"\xEF\xBB\xBF<skin>\n<a></b></skin>", "line 2, column 6"},
        {QByteArray("\xFF\xFE<\0s\0>\0<\0/\0x\0>\0", 16), "of the decoded text"},
    };
    int expectedLines = 0;
    for (const auto& c : cases) {
        const QString path = WriteSkin(c.xml);
        for (int call = 0; call < 2; ++call) {
            TOSDImagesOptions o = Prefilled();
            LongBool loaded = 0;
            QString message;
            EXPECT_EQ(LoadParamsFromXML(path, o, loaded, message), 0) << c.xml.toStdString();
            EXPECT_EQ(loaded, 0);
            EXPECT_EQ(o, Prefilled());
            EXPECT_TRUE(message.startsWith("Error LoadParamsFromXML: \"" + path + "\" is not "))
                << message.toStdString();
            EXPECT_TRUE(message.contains(c.detail)) << message.toStdString();
            const QStringList lines = LogLines();
            ASSERT_EQ(lines.size(), ++expectedLines);
            EXPECT_TRUE(lines.last().endsWith(" " + message)) << lines.last().toStdString();
        }
    }
}

// A symlink to /proc/self/mem gives a file that exists but cannot be read. The log line names the
// path and then gives a reason, and the fresh record is left untouched.
TEST_F(SkinParamsTest, AnUnreadableDocumentIsLogged) {
    // Reading /proc/self/mem from its start fails even for root.
    const QString folder = QFileInfo(WriteSkin("<skin/>")).path();
    const QString path = folder + "/skin.xml";
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link("/proc/self/mem", path));
    TOSDImagesOptions o;
    LongBool loaded = 0;
    EXPECT_EQ(LoadParamsFromXML(path, o, loaded), 0);
    EXPECT_EQ(o, TOSDImagesOptions());
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("Error LoadParamsFromXML: Cannot read \"" + path + "\": "))
        << lines[0].toStdString();
}

// The DOCTYPE declares 30 entities, each four copies of the one before it, plus one external
// SYSTEM entity. The loader keeps their references as literal text, so Style reads "&e29;" and the
// author reads "&file;". Only predefined entities such as &lt; and character references are
// replaced. METERMAX holding &e0; is not a number, so Count reads -1.
TEST_F(SkinParamsTest, EntitiesAreNeverExpanded) {
    // Nested entities that would expand to gigabytes, and one that would read a file.
    QByteArray doctype = "<!DOCTYPE skin [\n<!ENTITY e0 \"ha\">\n";
    for (int i = 1; i < 30; ++i)
        doctype +=
            QStringLiteral("<!ENTITY e%1 \"&e%2;&e%2;&e%2;&e%2;\">\n").arg(i).arg(i - 1).toUtf8();
    doctype += "<!ENTITY file SYSTEM \"file:///etc/passwd\">\n]>\n";
    const TOSDImagesOptions o =
        LoadFresh(doctype + "<skin><METERSTYLE>&e29;</METERSTYLE><info><author>&file;</author>"
                            "</info><METERORIENTATION>&lt;&#65;&#x42;&amp;&gt;</METERORIENTATION>"
                            "<METERMAX>&e0;</METERMAX></skin>");
    EXPECT_EQ(o.Style, "&e29;");
    EXPECT_EQ(o.SkinAuthor, "&file;");
    EXPECT_EQ(o.MeterOrientation, "<AB&>"); // the predefined ones and character references
    EXPECT_EQ(o.Count, -1);
}

TEST_F(SkinParamsTest, TextsKeepTheirCharactersInEveryEncoding) {
    const QString author = QString::fromUtf8("Сергей Ёлкин ✓");
    const QString xml = "<skin><info><author>" + author + "</author></info></skin>";
    // A little-endian BOM followed by the QString's 16-bit units, byte for byte.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
    const QByteArray documents[] = {
        xml.toUtf8(),
        "\xEF\xBB\xBF" + xml.toUtf8(),
        utf16,
    };
    // UTF-8 with or without a BOM, and UTF-16 with a BOM, all decode to the same author string.
    for (const QByteArray& bytes : documents)
        EXPECT_EQ(LoadFresh(bytes).SkinAuthor, author);
    EXPECT_EQ(LoadFresh("<?xml version='1.0' encoding='ISO-8859-1'?><skin><METERSTYLE>caf\xE9"
                        "</METERSTYLE></skin>")
                  .Style,
              QString::fromUtf8("café"));
    // A lone blank is a value as written; whitespace between elements is not text.
    const TOSDImagesOptions o = LoadFresh("<skin><TEXT><ALIGN> </ALIGN><FONTNAME>\r\n  Sans\r\n"
                                          "</FONTNAME></TEXT></skin>");
    // A lone blank inside an element is kept as its value. Line ends inside text are normalised
    // from CRLF to LF, as XML requires, while the spaces around the word are kept.
    EXPECT_EQ(o.TextAlign, " ");
    EXPECT_EQ(o.TextFontName, "\n  Sans\n");
}

// Values are neither clamped nor checked for range: the largest qint32 count, a negative count,
// the qint32 minimum speed and zero fade steps are all stored as given.
TEST_F(SkinParamsTest, ExtremeCountsAreStoredAsWritten) {
    const TOSDImagesOptions o =
        LoadFresh("<skin><METERMAX>2147483647</METERMAX><ANIMATIONMAX>-3</ANIMATIONMAX>"
                  "<ANIMATIONSPEED>-2147483648</ANIMATIONSPEED><FADESTEPS>0</FADESTEPS></skin>");
    EXPECT_EQ(o.Count, 2147483647);
    EXPECT_EQ(o.AnimationCount, -3);
    EXPECT_EQ(o.AnimationSpeed, std::numeric_limits<qint32>::min());
    EXPECT_EQ(o.FadeSteps, 0);
}

// Keys nested inside 100000 levels of elements still fill their fields.
TEST_F(SkinParamsTest, ADocumentNested100000DeepLoads) {
    constexpr int kDepth = 100000;
    QByteArray xml;
    xml.reserve(kDepth * 8 + 200);
    for (int i = 0; i < kDepth; ++i)
        xml += "<a>";
    xml += "<METERMAX>9</METERMAX><TEXTPOSITION><Y>4</Y></TEXTPOSITION>";
    for (int i = 0; i < kDepth; ++i)
        xml += "</a>";
    const TOSDImagesOptions o = LoadFresh(xml);
    EXPECT_EQ(o.Count, 9);
    EXPECT_EQ(o.TextPosY, 4);

    // The same depth left open is a parse error, logged once.
    xml.truncate(kDepth * 3);
    TOSDImagesOptions unchanged;
    LongBool loaded = 0;
    EXPECT_EQ(LoadParamsFromXML(WriteSkin(xml), unchanged, loaded), 0);
    EXPECT_EQ(unchanged, TOSDImagesOptions());
    EXPECT_EQ(LogLines().size(), 1);
}

TEST_F(SkinParamsTest, ADocumentAsLargeAsAllowedLoads) {
    // Realistic keys among long texts of an unknown element; the last values win.
    const QByteArray padding(1000, 'p');
    QByteArray xml = "<skin>\n";
    xml.reserve(MaxSkinDocumentBytes);
    // Blocks are added until the size reaches the limit minus 2000. Each block is about 1100
    // bytes, so the closing info block still fits under MaxSkinDocumentBytes.
    for (int i = 0; xml.size() < MaxSkinDocumentBytes - 2000; ++i) {
        xml += "  <METERPOSITION><X>" + QByteArray::number(i) + "</X><Y>" + QByteArray::number(-i) +
               "</Y></METERPOSITION>\n  <NOTES>" + padding + "</NOTES>\n  <METERMAX>" +
               QByteArray::number(i) + "</METERMAX>\n";
    }
    xml += "  <info><author>last</author></info>\n</skin>\n";
    const QString path = WriteSkin(xml);
    // i starts at 0, so the final block's index is the number of METERMAX keys minus one.
    const auto last = static_cast<qint32>(xml.count("<METERMAX>") - 1);
    // Clearing the buffer before the load frees the megabyte while the loader runs.
    xml.clear();
    TOSDImagesOptions o;
    Load(path, o);
    EXPECT_EQ(o.Count, last);
    EXPECT_EQ(o.MeterPos, (TPoint{last, -last}));
    EXPECT_EQ(o.SkinAuthor, "last");
}

TEST_F(SkinParamsTest, AHugeFileIsRefusedWithoutReadingItAll) {
    // Sparse files: no disk space, but a size that would take the machine's memory.
    for (const qint64 size : {MaxSkinDocumentBytes + 1, qint64(16) * 1024 * 1024 * 1024}) {
        const QString path = WriteSkin("<skin>");
        {
            QFile file(path);
            ASSERT_TRUE(file.resize(size));
        }
        TOSDImagesOptions o;
        LongBool loaded = 0;
        QString message;
        EXPECT_EQ(LoadParamsFromXML(path, o, loaded, message), 0);
        EXPECT_EQ(o, TOSDImagesOptions());
        const QString tooLarge =
            "\"" + path + "\" is larger than 1048576 bytes, the most a " + "skin document may hold";
        EXPECT_EQ(message, "Error LoadParamsFromXML: " + tooLarge);
        // Such a document counts as missing, and the reason is there for the log.
        QString problem;
        // SkinDocumentPresent treats an oversized file as absent. It reports the same reason as
        // the message, without the "Error LoadParamsFromXML: " prefix.
        EXPECT_FALSE(SkinDocumentPresent(path, &problem));
        EXPECT_EQ(problem, tooLarge);
        QFile::remove(path);
    }
}

class QpmctlParamsTest : public SkinParamsTest {
protected:
    using Result = ProcessResult;
    // Runs the program at QPMCTL_PATH with "params" followed by the given paths. The result holds
    // the exit status and the captured stdout and stderr.
    Result Run(const QStringList& args) {
        return RunProgram(QStringLiteral(QPMCTL_PATH), QStringList{"params"} + args);
    }
};

// Both files go into one record, and the second file's values apply, so the flag is cleared before
// each file. Count 20 stays from the first file because the second does not name it. FadeSteps is
// reset to -1, and ShowText is false because the second file has no TEXT. $10 reads 16. The JSON
// has 37 keys: 36 fields plus Loaded.
TEST_F(QpmctlParamsTest, PrintsTheRecordAfterEachFileInTurn) {
    const QString first = WriteSkin("<skin><METERMAX>20</METERMAX><FADESTEPS>4</FADESTEPS>"
                                    "<METERLEFTPOSITION><X>3</X><Y>$10</Y></METERLEFTPOSITION>"
                                    "<TEXT><FONTBOLD>1</FONTBOLD></TEXT></skin>");
    const QString second = WriteSkin("<skin><info><author>Ann</author></info>"
                                     "<METERSTYLE>MONO</METERSTYLE></skin>");
    const Result r = Run({first, second});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.size(), 37); // every field and Loaded
    EXPECT_EQ(json.value("Count").toInt(), 20);
    EXPECT_EQ(json.value("FadeSteps").toInt(), -1); // reset by the second file
    EXPECT_EQ(json.value("MeterLeftPos").toObject(), (QJsonObject{{"X", 3}, {"Y", 16}}));
    EXPECT_EQ(json.value("DigitalUMeterPos1").toObject(), (QJsonObject{{"X", -1}, {"Y", -1}}));
    EXPECT_EQ(json.value("TextFontBold"), QJsonValue(true));
    EXPECT_EQ(json.value("ShowText"), QJsonValue(false));
    EXPECT_EQ(json.value("SkinAuthor").toString(), "Ann");
    EXPECT_EQ(json.value("Style").toString(), "MONO");
    EXPECT_EQ(json.value("Loaded"), QJsonValue(true));
}

// A bad last file still exits with status 0. Its error goes to stderr with the same text the log
// line ends with, and the record keeps Count 20 from the good file with Loaded false.
TEST_F(QpmctlParamsTest, ReportsAFailedLoadAsTheProgramLogsIt) {
    const QString good = WriteSkin("<skin><METERMAX>20</METERMAX></skin>");
    const QString bad = WriteSkin("<skin><METERMAX>21</METERMAX>");
    Result r = Run({good, bad});
    ASSERT_EQ(r.status, 0);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    const QString message = QString::fromUtf8(r.err).trimmed();
    EXPECT_TRUE(message.startsWith("Error LoadParamsFromXML: \"" + bad + "\" is not well-formed"))
        << message.toStdString();
    EXPECT_TRUE(lines[0].endsWith(" " + message)) << lines[0].toStdString();
    QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value("Count").toInt(), 20);
    EXPECT_EQ(json.value("Loaded"), QJsonValue(false));

    // A missing file is no error: nothing is said or logged.
    r = Run({good, Path("missing.xml")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty());
    json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value("Loaded"), QJsonValue(false));
    EXPECT_EQ(LogLines().size(), 1);

    // Without any file argument the command exits with status 2.
    EXPECT_EQ(Run({}).status, 2);
}

} // namespace
