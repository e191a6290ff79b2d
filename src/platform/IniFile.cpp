/*
 * Converts settings values between text and numbers, and wraps a ProfileDocument loaded once in
 * the constructor. Every typed read goes through ReadString, which looks up the in-memory
 * document; the parsed forms fall back to the default when the value is missing or does not
 * convert. Every write goes first to the file through WriteProfileString and reaches the in-memory
 * document only after that succeeds, so later reads agree with the disk.
 */
#include "IniFile.h"

#include "Error.h"
#include "IniInteger.h"
#include "ProfileFile.h"

#include <cmath>
#include <limits>

namespace quintar {
std::optional<qint32> ParseIniInteger(QStringView text) {
    return ParseIntegerText(std::u16string_view(text.utf16(), size_t(text.size())));
}

std::optional<double> ParseIniFloat(QStringView text, const QLocale& locale) {
    const QStringView trimmed = text.trimmed();
    const QString point = locale.decimalPoint();
    // ASCII digits, signs and exponent, with the locale's separator in place of the point.
    QString ascii;
    ascii.reserve(trimmed.size());
    bool plain = true;
    // The locale's decimal point is tested before each character, so a separator of several
    // characters works; any other character ends the loop with plain false. With ',' as the point,
    // "42,5" becomes "42.5".
    for (qsizetype i = 0; i < trimmed.size() && plain;) {
        if (trimmed.sliced(i).startsWith(point)) {
            ascii += u'.';
            i += point.size();
            continue;
        }
        const QChar c = trimmed[i++];
        plain = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E';
        ascii += c;
    }
    bool ok = false;
    // When the text is not plain or the C locale refuses it, the locale's own parse is tried
    // without group separators. In an English locale "1,000" is not plain, the strict parse fails
    // and nothing is returned.
    double value = plain ? QLocale::c().toDouble(ascii, &ok) : 0.0;
    if (!ok) {
        QLocale strict = locale;
        strict.setNumberOptions(QLocale::RejectGroupSeparator);
        value = strict.toDouble(trimmed, &ok);
    }
    // A non-finite result counts as failure, so the caller gets its default.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FormatIniFloat(double value, const QLocale& locale) {
    // The C locale gives ASCII digits and signs whatever the user's locale would write.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent);
    // 'g' with 15 digits gives 1e+20 and, without the exponent's leading zero, 1e-5; the code
    // below makes these 1E20 and 1E-5 and turns 42.5 into "42,5" under a comma locale.
    QString text = c.toString(value, 'g', 15);
    // Exponents as the companion writes them: 1E20, 1E-5.
    const qsizetype at = text.indexOf(u'e');
    if (at >= 0) {
        text[at] = u'E';
        if (at + 1 < text.size() && text[at + 1] == u'+')
            text.remove(at + 1, 1);
    }
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0)
        text.replace(dot, 1, locale.decimalPoint());
    return text;
}

QString UnableToWriteMessage(const QString& fileName) {
    return QStringLiteral("Unable to write to ") + fileName;
}

// Members initialize in declaration order, so fileName_ and readProblem_ exist before
// LoadProfileDocument uses them.
IniFile::IniFile(QString fileName, QLocale locale)
    : fileName_(std::move(fileName)), locale_(std::move(locale)),
      document_(LoadProfileDocument(fileName_, &readProblem_)) {}

QString IniFile::ReadString(QStringView section, QStringView ident, const QString& def) const {
    return document_.Value(section, ident).value_or(def);
}

qint32 IniFile::ReadInteger(QStringView section, QStringView ident, qint32 def) const {
    // A missing key gives an empty string, which ParseIniInteger rejects, so def comes back.
    return ParseIniInteger(ReadString(section, ident, QString())).value_or(def);
}

bool IniFile::ReadBool(QStringView section, QStringView ident, bool def) const {
    // Any nonzero integer reads true; text such as "yes" does not parse and gives def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(QStringView section, QStringView ident, double def) const {
    return ParseIniFloat(ReadString(section, ident, QString()), locale_).value_or(def);
}

QStringList IniFile::ReadSection(QStringView section) const {
    return document_.Keys(section);
}

bool IniFile::ValueExists(QStringView section, QStringView ident) const {
    // True also for a key written without '=', for which ReadString still returns the default.
    return ReadSection(section).contains(ident.trimmed(), Qt::CaseInsensitive);
}

void IniFile::WriteString(QStringView section, QStringView ident, QStringView value) {
    // Disk first: if it throws, the document keeps its old value.
    if (!WriteProfileString(fileName_, section, ident, value))
        throw Error(UnableToWriteMessage(fileName_));
    document_.SetValue(section, ident, value);
}

void IniFile::WriteInteger(QStringView section, QStringView ident, qint32 value) {
    WriteString(section, ident, QString::number(value));
}

void IniFile::WriteBool(QStringView section, QStringView ident, bool value) {
    WriteString(section, ident, value ? u"1" : u"0");
}

void IniFile::WriteFloat(QStringView section, QStringView ident, double value) {
    WriteString(section, ident, FormatIniFloat(value, locale_));
}

} // namespace quintar
