/*
 * Tests for ProfileDocument, which parses profile bytes into sections and keys and writes them
 * back. Each test builds a document with Parse or default construction, reads it through Value,
 * Keys, Sections, HasKey and SectionValues, edits it with SetValue, and then compares Serialize
 * with the original bytes. The comparison expects only the edited line to change, so the tests pin
 * down both lookup rules and byte preservation. Lookups of sections and keys ignore case
 * throughout.
 */
#include "ProfileDocument.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace quintar;
using quintar::test::TestEnv;

namespace {

// Callers that need these bytes somewhere other than the start of a file drop the first two with
// mid(2).
QByteArray Utf16(const QString& text) {
    return TestEnv::Utf16(text);
}

// Each line tests one parsing rule: a comment line, blanks around a value, a padded section name
// with trailing words, quotes, an unmatched quote, a line without '=', a commented key, an empty
// value, a key repeated in other case, and a second section that matches the first when case is
// ignored.
const char kCompanionFile[] = "; written by hand\r\n"
                              "[General]\r\n"
                              "Volume = 42 \r\n"
                              "\r\n"
                              "  [ PeakMeter ]  ; trailing words\r\n"
                              "skinname=  \"Blue Steel\"  \r\n"
                              "Quoted='x'\r\n"
                              "Half=\"x\r\n"
                              "NoEquals\r\n"
                              ";SkinName=commented\r\n"
                              "Empty=\r\n"
                              "SkinName=second\r\n"
                              "[peakmeter]\r\n"
                              "OnlyInSecond=1\r\n";

} // namespace

TEST(ProfileDocument, ReadsValuesTheWayTheProfileFunctionsDo) {
    const ProfileDocument doc = ProfileDocument::Parse(kCompanionFile);
    struct Case {
        const char16_t* section;
        const char16_t* key;
        std::optional<QString> expected;
    };
    // Value gives nullopt for an absent key or a line without '=', and an empty QString for a key
    // written with '=' but no value.
    const Case cases[] = {
        {u"general", u"VOLUME", QStringLiteral("42")},             // case, blanks around the value
        {u"PeakMeter", u"SkinName", QStringLiteral("Blue Steel")}, // blanks in brackets; quotes
        {u"PeakMeter", u"Quoted", QStringLiteral("x")},
        {u"PeakMeter", u"Half", QStringLiteral("\"x")}, // unmatched quote stays
        {u"PeakMeter", u"NoEquals", std::nullopt},      // a key without value
        {u"PeakMeter", u";SkinName", std::nullopt},     // comments are not keys
        {u"PeakMeter", u"Empty", QString()},
        {u"PeakMeter", u"OnlyInSecond", std::nullopt}, // only the first section counts
        {u"Missing", u"Volume", std::nullopt},
        {u"PeakMeter", u"", std::nullopt},
    };
    // Without the trace, a failing case would not say which key failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        EXPECT_EQ(doc.Value(QStringView(c.section), QStringView(c.key)), c.expected);
    }
    // Keys lists names from the first matching section in file order, as written. NoEquals is
    // included, the commented line is not, and both skinname and SkinName appear.
    EXPECT_EQ(doc.Keys(u"PEAKMETER"),
              (QStringList{"skinname", "Quoted", "Half", "NoEquals", "Empty", "SkinName"}));
    // HasKey counts a line without '=', although Value returns nullopt for it.
    EXPECT_TRUE(doc.HasKey(u"PeakMeter", u"noequals"));
    // Section names are trimmed. Both spellings stay listed, although only the first is ever read.
    EXPECT_EQ(doc.Sections(), (QStringList{"General", "PeakMeter", "peakmeter"}));
}

TEST(ProfileDocument, ValuesAreCutAt2047Characters) {
    const QString longValue(5000, u'v');
    const ProfileDocument doc = ProfileDocument::Parse(("[S]\nK=" + longValue).toUtf8());
    // The 5000 characters come back as exactly ValueLimit characters.
    EXPECT_EQ(doc.Value(u"S", u"K")->size(), ProfileDocument::ValueLimit);
}

TEST(ProfileDocument, ChangingOneValueKeepsEveryOtherByte) {
    const QByteArray original(kCompanionFile);
    ProfileDocument doc = ProfileDocument::Parse(original);
    // Only the first matching line is rewritten. Its blanks and quotes go, and the later
    // SkinName=second line stays as it was.
    doc.SetValue(u"PeakMeter", u"SKINNAME", u"Green Glow");
    QByteArray expected = original;
    expected.replace("skinname=  \"Blue Steel\"  \r\n", "skinname=Green Glow\r\n");
    EXPECT_EQ(doc.Serialize(), expected);
}

TEST(ProfileDocument, NewKeysEndTheirSectionAndNewSectionsEndTheFile) {
    // z=3 goes after x=1, before the blank line. B's last line gains an end before v=5. [C] goes
    // at the file's end, so v, added later, still lands before it.
    ProfileDocument doc = ProfileDocument::Parse("[A]\r\nx=1\r\n\r\n[B]\ny=2");
    doc.SetValue(u"a", u"z", u"3");
    doc.SetValue(u"C", u"w", u"4");
    doc.SetValue(u"B", u"v", u"5");
    EXPECT_EQ(doc.Serialize(), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\ny=2\r\nv=5\r\n[C]\r\nw=4\r\n");
}

TEST(ProfileDocument, ValuesCannotAddLines) {
    ProfileDocument doc;
    // Each CR and LF becomes a space, so "\r\n" becomes two spaces, and no second K appears.
    doc.SetValue(u"S", u"K", u"a\r\n[S]\nK=b");
    EXPECT_EQ(doc.Serialize(), "[S]\r\nK=a  [S] K=b\r\n");
    EXPECT_EQ(doc.Keys(u"S"), QStringList{"K"});
}

TEST(ProfileDocument, Utf16FilesStayUtf16AndMalformedBytesSurvive) {
    // A lone surrogate, a NUL and an odd last byte: none of it may be lost on a rewrite.
    QByteArray original = Utf16(QStringLiteral("[S]\r\nA=\u0416\r\nB="));
    original += QByteArray("\x00\xD8", 2);           // lone high surrogate
    original += QByteArray("\r\x00\n\x00", 4);       // CR LF
    original += QByteArray("C\x00=\x00\x00\x00", 6); // "C=" then NUL
    original += QByteArray("\x7F", 1);               // odd byte count
    ProfileDocument doc = ProfileDocument::Parse(original);
    EXPECT_EQ(doc.Encoding(), TextEncoding::Utf16LE);
    EXPECT_EQ(doc.Value(u"S", u"A"), QStringLiteral("\u0416"));
    // The NUL after "C=" leaves C with an empty value.
    EXPECT_EQ(doc.Value(u"S", u"C"), QString());
    doc.SetValue(u"S", u"A", u"\u044F");
    QByteArray expected = original;
    // The replacement bytes come from the same conversion as the file, so the two match unit for
    // unit.
    expected.replace(Utf16("A=\u0416").mid(2), Utf16("A=\u044F").mid(2));
    EXPECT_EQ(doc.Serialize(), expected);

    doc.SetValue(u"S", u"D", u"1"); // appended before the odd byte, units stay aligned
    EXPECT_TRUE(doc.Serialize().endsWith(Utf16("\r\nD=1\r\n").mid(2) + "\x7F"));
}

TEST(ProfileDocument, Utf8WithAndWithoutMarkAndInvalidBytes) {
    // C3 28 and FF are invalid UTF-8 and must survive a rewrite byte for byte. D0 96 encodes
    // U+0416.
    const QByteArray invalid("[S]\nK=\xC3\x28\xFF\nL=\xD0\x96\n");
    for (const QByteArray& bytes : {invalid, QByteArray("\xEF\xBB\xBF") + invalid}) {
        ProfileDocument doc = ProfileDocument::Parse(bytes);
        EXPECT_EQ(doc.Value(u"S", u"L"), QStringLiteral("\u0416"));
        doc.SetValue(u"S", u"L", u"x");
        QByteArray expected = bytes;
        expected.replace("L=\xD0\x96", "L=x");
        EXPECT_EQ(doc.Serialize(), expected);
    }
    EXPECT_EQ(ProfileDocument::Parse("\xEF\xBB\xBF[S]").Encoding(), TextEncoding::Utf8Bom);
    // Only the file's first bytes are a mark; one at the start of a later line is text.
    EXPECT_EQ(ProfileDocument::Parse("[S]\n\xEF\xBB\xBFK=1\n").Keys(u"S"),
              QStringList{QChar(0xFEFF) + QStringLiteral("K")});
}

TEST(ProfileDocument, NewLinesEndAsTheFileDoes) {
    struct Case {
        QByteArray file, expected;
    };
    const Case cases[] = {
        {"[S]\nA=1\n", "[S]\nA=1\nC=3\n"},                 // written by hand on Linux
        {"[S]\r\nA=1\r\n", "[S]\r\nA=1\r\nC=3\r\n"},       // as the companion writes
        {"[S]\rA=1\rB=2", "[S]\rA=1\rB=2\r\nC=3\r\n"},     // lone CRs: CR LF, since a lone CR
        {"[S]\rA=1\r\n\n[T]", "[S]\rA=1\r\nC=3\r\n\n[T]"}, // before an empty line would merge
        {"[S]\nA=1\r\nB=2", "[S]\nA=1\r\nB=2\nC=3\n"},     // mixed: the first line decides
        {"", "[S]\r\nC=3\r\n"},                            // a new file: CR LF
    };
    // Line endings are taken from the file's first line, and a file with no line break gets CR LF.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ProfileDocument doc = ProfileDocument::Parse(c.file);
        doc.SetValue(u"S", u"C", u"3");
        EXPECT_EQ(doc.Serialize(), c.expected);
    }
    // A UTF-16 file that uses LF gets LF for its new section and key.
    ProfileDocument utf16 = ProfileDocument::Parse(Utf16("[S]\nA=1\n"));
    utf16.SetValue(u"T", u"K", u"v");
    EXPECT_EQ(utf16.Serialize(), Utf16("[S]\nA=1\n[T]\nK=v\n"));
}

TEST(ProfileDocument, SectionValuesFollowTheKeysInOnePass) {
    const ProfileDocument doc = ProfileDocument::Parse("[Adv_Translate]\n"
                                                       "b=second\n"
                                                       "a=\"first\"\n"
                                                       "NoValue\n"
                                                       "B=ignored, B is b\n"
                                                       "=nameless\n"
                                                       "[Other]\n"
                                                       "c=3\n");
    // One entry per key in Keys order. B repeats b's value, NoValue gives an empty string, and the
    // nameless line adds nothing.
    EXPECT_EQ(doc.SectionValues(u"adv_translate"), (QStringList{"second", "first", "", "second"}));
    EXPECT_EQ(doc.SectionValues(u"adv_translate").size(), doc.Keys(u"Adv_Translate").size());
    EXPECT_TRUE(doc.SectionValues(u"Missing").isEmpty());
}
