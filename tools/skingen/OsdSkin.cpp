/*
 * Turns an OsdSkin into a skin folder. MakeSkinFolder creates the folder, SaveImages writes the
 * ten PNGs under fixed names, and WriteDocument writes the skin.xml that OsdXml builds. The three
 * steps are chained with &&, so the first failure skips the rest and leaves its message in *error,
 * while files already written stay on disk. OsdXml fixes the orientations and digit-hiding flags
 * itself and takes only the count, positions and step numbers from the skin.
 */
#include "OsdSkin.h"

#include "SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace skingen {
namespace {

// Elements follow SkinDocument's info block in call order. The hundreds and tens cells are hidden
// when zero, the units cell never is, and the meter stays shown when muted.
QString OsdXml(const OsdSkin& skin) {
    SkinDocument document;
    document.Value("METERORIENTATION", QStringLiteral("HORIZONTAL"));
    document.Value("METERMAX", skin.count);
    document.Position("METERPOSITION", skin.meterPos);
    document.Value("HIDEMETERONMUTE", 0);
    document.Value("DIGITALMETERORIENTATION", QStringLiteral("BITSTRIPBOTTOM"));
    document.Position("DIGITALMETERPOSITIONHUNDREDS", skin.hundredsPos);
    document.Position("DIGITALMETERPOSITIONTENS", skin.tensPos);
    document.Position("DIGITALMETERPOSITIONUNITS", skin.unitsPos);
    document.Position("DIGITALMETERPOSITIONTENS1", skin.tensPos1);
    document.Position("DIGITALMETERPOSITIONUNITS1", skin.unitsPos1);
    document.Position("DIGITALMETERPOSITIONUNITS2", skin.unitsPos2);
    document.Value("DIGITALMETERHIDEZEROHUNDREDS", 1);
    document.Value("DIGITALMETERHIDEZEROTENS", 1);
    document.Value("DIGITALMETERHIDEZEROUNITS", 0);
    document.Value("FADESTEPS", skin.fadeSteps);
    document.Value("SHOWSTEPS", skin.showSteps);
    return document.Text();
}

} // namespace

bool WriteOsdSkin(const OsdSkin& skin, const QString& outDir, QString* error) {
    const std::optional<QDir> folder = MakeSkinFolder(outDir, skin.name, error);
    // The folder is tested before it is dereferenced. Unlike WriteSkin, no image is optional here:
    // all ten are passed to SaveImages as they are.
    return folder &&
           SaveImages(*folder,
                      {{QStringLiteral("back.png"), &skin.back},
                       {QStringLiteral("mute.png"), &skin.backMute},
                       {QStringLiteral("meter.png"), &skin.meter},
                       {QStringLiteral("meter_mute.png"), &skin.meterMute},
                       {QStringLiteral("digital_meter.png"), &skin.digits},
                       {QStringLiteral("eject.png"), &skin.eject},
                       {QStringLiteral("usb.png"), &skin.usb},
                       {QStringLiteral("bright.png"), &skin.bright},
                       {QStringLiteral("battery.png"), &skin.battery},
                       {QStringLiteral("glass.png"), &skin.glass}},
                      error) &&
           WriteDocument(folder->filePath(QStringLiteral("skin.xml")), OsdXml(skin), error);
}

} // namespace skingen
