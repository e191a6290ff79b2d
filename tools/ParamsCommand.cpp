// qpmctl params FILE...: loads each skin.xml in turn into one parameter record, as the meter
// does when skins change, and prints the record.

#include "Commands.h"

#include "SkinParams.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace quintar;

namespace {

QJsonObject Point(const TPoint& p) {
    return {{QStringLiteral("X"), p.X}, {QStringLiteral("Y"), p.Y}};
}

// Any nonzero LongBool becomes true.
QJsonValue Bool(LongBool b) {
    return b != 0;
}

// Key order in the printed JSON follows QJsonObject, not the order of this list.
QJsonObject RecordJson(const TOSDImagesOptions& o) {
    return {
        {QStringLiteral("SkinAuthor"), o.SkinAuthor},
        {QStringLiteral("SkinWebSite"), o.SkinWebSite},
        {QStringLiteral("Height"), o.Height},
        {QStringLiteral("Width"), o.Width},
        {QStringLiteral("MeterOrientation"), o.MeterOrientation},
        {QStringLiteral("MeterPos"), Point(o.MeterPos)},
        {QStringLiteral("MeterLeftPos"), Point(o.MeterLeftPos)},
        {QStringLiteral("MeterRightPos"), Point(o.MeterRightPos)},
        {QStringLiteral("DigitalMeterOrientation"), o.DigitalMeterOrientation},
        {QStringLiteral("DigitalUMeterPos"), Point(o.DigitalUMeterPos)},
        {QStringLiteral("DigitalTMeterPos"), Point(o.DigitalTMeterPos)},
        {QStringLiteral("DigitalHMeterPos"), Point(o.DigitalHMeterPos)},
        {QStringLiteral("DigitalUMeterPos1"), Point(o.DigitalUMeterPos1)},
        {QStringLiteral("DigitalTMeterPos1"), Point(o.DigitalTMeterPos1)},
        {QStringLiteral("DigitalUMeterPos2"), Point(o.DigitalUMeterPos2)},
        {QStringLiteral("HideZeroUnits"), Bool(o.HideZeroUnits)},
        {QStringLiteral("HideZeroTens"), Bool(o.HideZeroTens)},
        {QStringLiteral("HideZeroHundreds"), Bool(o.HideZeroHundreds)},
        {QStringLiteral("AnimationCount"), o.AnimationCount},
        {QStringLiteral("AnimationPos"), Point(o.AnimationPos)},
        {QStringLiteral("AnimationSpeed"), o.AnimationSpeed},
        {QStringLiteral("ShowText"), Bool(o.ShowText)},
        {QStringLiteral("TextPosX"), o.TextPosX},
        {QStringLiteral("TextPosY"), o.TextPosY},
        {QStringLiteral("TextColor"), o.TextColor},
        {QStringLiteral("TextSize"), o.TextSize},
        {QStringLiteral("TextAlign"), o.TextAlign},
        {QStringLiteral("TextFontName"), o.TextFontName},
        {QStringLiteral("TextFontBold"), Bool(o.TextFontBold)},
        {QStringLiteral("TextFontItalic"), Bool(o.TextFontItalic)},
        {QStringLiteral("HideMeterOnMute"), Bool(o.HideMeterOnMute)},
        {QStringLiteral("HideTextOnMute"), Bool(o.HideTextOnMute)},
        {QStringLiteral("Count"), o.Count},
        {QStringLiteral("FadeSteps"), o.FadeSteps},
        {QStringLiteral("ShowSteps"), o.ShowSteps},
        {QStringLiteral("Style"), o.Style},
    };
}

} // namespace

// Every file is loaded into the same record, in order. `result` keeps only the last file's
// outcome, and logged messages go to stderr without changing the exit status.
int RunParamsCommand(const QStringList& args) {
    QTextStream err(stderr);
    // At least one file is needed; with none, usage and exit 2.
    if (args.isEmpty()) {
        err << "usage: qpmctl params FILE...\n";
        return 2;
    }
    TOSDImagesOptions options;
    LongBool result = 0;
    for (const QString& path : args) {
        LongBool loaded = 0; // as after a skin change: every file is read
        QString logMessage;
        result = LoadParamsFromXML(path, options, loaded, logMessage);
        if (!logMessage.isEmpty())
            err << logMessage << '\n';
    }
    QJsonObject json = RecordJson(options);
    // "Loaded" reports the last file only; the whole record prints as one compact JSON line.
    json.insert(QStringLiteral("Loaded"), Bool(result));
    QTextStream(stdout) << QJsonDocument(json).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
