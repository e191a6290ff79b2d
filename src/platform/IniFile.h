#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace quintar {

// Value forms of the shared settings files.
// Integer: decimal, or hexadecimal after "$" or after "0x"/"0X" (then at least one digit);
// an optional sign; 32-bit, hexadecimal taken as the bit pattern. Anything else: nothing.
std::optional<qint32> ParseIniInteger(QStringView text);
// Decimal number with the given locale's separator; nothing when it does not convert.
std::optional<double> ParseIniFloat(QStringView text, const QLocale& locale);
// Shortest general form with up to 15 significant digits: 85, 42.5, 33.3333333333333.
QString FormatIniFloat(double value, const QLocale& locale);

// A settings file addressed by name, read and written through the profile functions with
// typed values. Reads never fail (a missing or bad value gives the default); a refused
// write throws Error("Unable to write to <file name>").
class IniFile {
public:
    explicit IniFile(QString fileName, QLocale locale = QLocale::system());

    const QString& FileName() const { return fileName_; }

    QString ReadString(QStringView section, QStringView ident, const QString& def) const;
    qint32 ReadInteger(QStringView section, QStringView ident, qint32 def) const;
    bool ReadBool(QStringView section, QStringView ident, bool def) const;
    double ReadFloat(QStringView section, QStringView ident, double def) const;
    QStringList ReadSection(QStringView section) const;
    bool ValueExists(QStringView section, QStringView ident) const;

    void WriteString(QStringView section, QStringView ident, QStringView value);
    void WriteInteger(QStringView section, QStringView ident, qint32 value);
    void WriteBool(QStringView section, QStringView ident, bool value);
    void WriteFloat(QStringView section, QStringView ident, double value);

private:
    QString fileName_;
    QLocale locale_;
};

QString UnableToWriteMessage(const QString& fileName);

} // namespace quintar
