/*
 * Reads and writes the program's settings file, Config.INI, in the settings folder. Before any
 * write, a file that does not exist yet is created with a UTF-16LE byte order mark and a warning
 * line. LoadSettings reads every value through one IniFile, with stored defaults where keys are
 * missing. SaveSettings writes the PeakMeter values into one ProfileDocument and saves it once.
 * LoadMessageStrings takes the translated messages from a language file's Adv_Translate section.
 */
#include "Settings.h"

#include "Error.h"
#include "ErrorLog.h"
#include "IniFile.h"
#include "ProfileFile.h"
#include "SettingsFolder.h"

#include <QFile>
#include <algorithm>

namespace quintar {
namespace {

const QString kConfigFile = QStringLiteral("Config.INI");
const QString kPeakMeter = QStringLiteral("PeakMeter");
const QString kLanguages = QStringLiteral("Languages");
const QString kInterfaceColors = QStringLiteral("InterfaceColors");
const QString kAdvTranslate = QStringLiteral("Adv_Translate");

const QString kIniHeader =
    QStringLiteral(";Warning Editing Settings Values in this File cause Quintar to stop work \r\n");

// Colours are stored as signed integers; the casts keep the bits both ways. The current value is
// the default, so a missing key leaves the colour as it was.
quint32 ReadColour(const IniFile& ini, const QString& key, quint32 current) {
    return static_cast<quint32>(
        ini.ReadInteger(kInterfaceColors, key, static_cast<qint32>(current)));
}

// Example: a stored 150 becomes 100 and -5 becomes 0.
double StoredPosition(const IniFile& ini, QStringView key) {
    // The settings window offers 0 to 100; a value beyond, written by hand, is brought to the
    // nearer bound as its fields would.
    return std::clamp(ini.ReadFloat(kPeakMeter, key, DefaultPosition), 0.0, 100.0);
}

} // namespace

void WriteIniHeader(const QString& fileName) {
    // A file whose name differs only in case counts as present and keeps its contents.
    if (FileExistsAnyCase(fileName))
        return;
    // NewOnly: a file that appeared meanwhile is not overwritten.
    QFile file(fileName);
    // If the file cannot be opened, nothing is written and no error is raised here.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.write(ByteOrderMark(TextEncoding::Utf16LE) +
                   EncodeText(kIniHeader, TextEncoding::Utf16LE));
}

void WriteIniString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value) {
    // The header comes first so that a new file begins with the byte order mark and the warning.
    WriteIniHeader(fileName);
    IniFile(fileName).WriteString(section, key, value);
}

QString ConfigFilePath() {
    return GetSettingsFolder() + kConfigFile;
}

void LoadSettings(PeakMeterSettings& s, TSkinInfo& currentSkin, const QLocale& locale) {
    // One reading of the file for all the values.
    const IniFile ini(ConfigFilePath(), locale);
    if (!ini.ReadProblem().isEmpty())
        AddToErrorLog(QStringLiteral("Error LoadSettings: ") + ini.ReadProblem());
    currentSkin.Name = ini.ReadString(kPeakMeter, u"SkinName", DefaultSkinName);
    s.InScreenCenter = ini.ReadBool(kPeakMeter, u"InScreenCenter", false);
    s.StayOnTop = ini.ReadBool(kPeakMeter, u"StayOnTop", false);
    s.PositionX = StoredPosition(ini, u"PositionX");
    s.PositionY = StoredPosition(ini, u"PositionY");
    s.MeterTransparent = static_cast<quint8>(ini.ReadInteger(kPeakMeter, u"MeterTransparent", 0));
    // -1 when no monitor is stored.
    s.MonitorIndex = ini.ReadInteger(kPeakMeter, u"MonitorIndex", -1);
    s.LangFileName = ini.ReadString(kLanguages, u"LangFileName", QString());
    // Unlike the values above, a missing colour keeps the value already in `s`, not a fixed
    // default.
    s.COLOR_BORDER = ReadColour(ini, QStringLiteral("COLOR_BORDER"), s.COLOR_BORDER);
    s.COLOR_SELECTED = ReadColour(ini, QStringLiteral("COLOR_SELECTED"), s.COLOR_SELECTED);
    s.COLOR_BACKGROUND = ReadColour(ini, QStringLiteral("COLOR_BACKGROUND"), s.COLOR_BACKGROUND);
}

void SaveSettings(const PeakMeterSettings& s, const TSkinInfo& currentSkin, const QLocale& locale) {
    const QString fileName = ConfigFilePath();
    // The header is written first, so the document is opened on a file that already exists.
    WriteIniHeader(fileName);
    // One document, saved once: the file is replaced whole or not at all.
    std::optional<ProfileDocument> document = OpenProfileDocument(fileName);
    if (!document)
        throw Error(UnableToWriteMessage(fileName));
    document->SetValue(kPeakMeter, u"SkinName", currentSkin.Name);
    // Booleans are written as "1" or "0". Positions are formatted with the same locale that
    // LoadSettings reads them with.
    document->SetValue(kPeakMeter, u"InScreenCenter", s.InScreenCenter ? u"1" : u"0");
    document->SetValue(kPeakMeter, u"StayOnTop", s.StayOnTop ? u"1" : u"0");
    document->SetValue(kPeakMeter, u"PositionX", FormatIniFloat(s.PositionX, locale));
    document->SetValue(kPeakMeter, u"PositionY", FormatIniFloat(s.PositionY, locale));
    document->SetValue(kPeakMeter, u"MeterTransparent", QString::number(s.MeterTransparent));
    document->SetValue(kPeakMeter, u"MonitorIndex", QString::number(s.MonitorIndex));
    // The colours and the language file are not set here.
    if (!SaveProfileDocument(fileName, *document))
        throw Error(UnableToWriteMessage(fileName));
}

void LoadMessageStrings(const QString& fileName, QStringList& messageStrings) {
    QString problem;
    // A read problem is logged, but the document is still used for the section that follows.
    const ProfileDocument document = LoadProfileDocument(fileName, &problem);
    if (!problem.isEmpty())
        AddToErrorLog(QStringLiteral("Error LoadMessageStrings: ") + problem);
    // The list is replaced whole by the section's values.
    messageStrings = document.SectionValues(kAdvTranslate);
}

} // namespace quintar
