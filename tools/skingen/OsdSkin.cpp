#include "OsdSkin.h"

#include "SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace skingen {
namespace {

// Author and web site as in every shipped skin.
const QString Author = QStringLiteral("Quintar Peak Meter project");
const QString WebSite = QStringLiteral("https://quintar.example/peak-meter");

QString OsdXml(const OsdSkin& skin) {
    QString xml;
    QTextStream out(&xml);
    auto position = [&](const char* block, QPoint p) {
        out << "  <" << block << ">\n"
            << "    <X>" << p.x() << "</X>\n"
            << "    <Y>" << p.y() << "</Y>\n"
            << "  </" << block << ">\n";
    };
    auto value = [&](const char* element, int v) {
        out << "  <" << element << ">" << v << "</" << element << ">\n";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<skin>\n"
        << "  <info>\n"
        << "    <author>" << Author.toHtmlEscaped() << "</author>\n"
        << "    <website>" << WebSite.toHtmlEscaped() << "</website>\n"
        << "    <skinVersion>1.0</skinVersion>\n"
        << "  </info>\n"
        << "  <METERORIENTATION>HORIZONTAL</METERORIENTATION>\n";
    value("METERMAX", skin.count);
    position("METERPOSITION", skin.meterPos);
    value("HIDEMETERONMUTE", 0);
    out << "  <DIGITALMETERORIENTATION>BITSTRIPBOTTOM</DIGITALMETERORIENTATION>\n";
    position("DIGITALMETERPOSITIONHUNDREDS", skin.hundredsPos);
    position("DIGITALMETERPOSITIONTENS", skin.tensPos);
    position("DIGITALMETERPOSITIONUNITS", skin.unitsPos);
    position("DIGITALMETERPOSITIONTENS1", skin.tensPos1);
    position("DIGITALMETERPOSITIONUNITS1", skin.unitsPos1);
    position("DIGITALMETERPOSITIONUNITS2", skin.unitsPos2);
    value("DIGITALMETERHIDEZEROHUNDREDS", 1);
    value("DIGITALMETERHIDEZEROTENS", 1);
    value("DIGITALMETERHIDEZEROUNITS", 0);
    value("FADESTEPS", skin.fadeSteps);
    value("SHOWSTEPS", skin.showSteps);
    out << "</skin>\n";
    return xml;
}

} // namespace

bool WriteOsdSkin(const OsdSkin& skin, const QString& outDir, QString* error) {
    const QString dir = QDir(outDir).filePath(skin.name);
    if (!QDir().mkpath(dir)) {
        *error = "cannot create " + dir;
        return false;
    }
    const std::pair<const char*, const QImage*> files[] = {
        {"back.png", &skin.back},
        {"mute.png", &skin.backMute},
        {"meter.png", &skin.meter},
        {"meter_mute.png", &skin.meterMute},
        {"digital_meter.png", &skin.digits},
        {"eject.png", &skin.eject},
        {"usb.png", &skin.usb},
        {"bright.png", &skin.bright},
        {"battery.png", &skin.battery},
        {"glass.png", &skin.glass},
    };
    for (const auto& [name, image] : files) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(name));
        if (!SavePng(*image, path)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    QFile xml(QDir(dir).filePath(QStringLiteral("skin.xml")));
    if (!xml.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        xml.write(OsdXml(skin).toUtf8()) < 0) {
        *error = "cannot write " + xml.fileName();
        return false;
    }
    return true;
}

} // namespace skingen
