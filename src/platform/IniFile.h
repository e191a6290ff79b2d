#pragma once

#include "ProfileDocument.h"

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
// Decimal numbers are exchanged with the companion in ASCII digits and signs, only the
// decimal separator being the locale's: 85, 42.5, 42,5, -1.5E-5.
// Reads such a number (also one in the locale's own digits, as earlier versions wrote it);
// nothing when it does not convert.
std::optional<double> ParseIniFloat(QStringView text, const QLocale& locale);
// Shortest general form with up to 15 significant digits: 85, 42.5, 33.3333333333333.
QString FormatIniFloat(double value, const QLocale& locale);

// A settings file with typed values. It is read once, when the object is made, and reads
// come from that reading: they never fail (a missing or bad value gives the default). A
// write goes to disk at once and shows in later reads; a refused write throws
// Error("Unable to write to <file name>").
class IniFile {
public:
    explicit IniFile(QString fileName, QLocale locale = QLocale::system());

    const QString& FileName() const { return fileName_; }
    // Why the file could not be read although it is there; empty when it was read or is
    // missing.
    const QString& ReadProblem() const { return readProblem_; }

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
    QString readProblem_; // before document_, which fills it
    ProfileDocument document_;
};

QString UnableToWriteMessage(const QString& fileName);

} // namespace quintar
