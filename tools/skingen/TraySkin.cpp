#include "TraySkin.h"

#include "SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <cmath>

namespace skingen {

namespace {

// Author and web site as in every shipped skin.
const QString Author = QStringLiteral("Quintar Peak Meter project");
const QString WebSite = QStringLiteral("https://quintar.example/peak-meter");

QString TrayXml(const TraySkin& skin) {
    QString xml;
    QTextStream out(&xml);
    auto position = [&](const char* block, QPoint p) {
        out << "  <" << block << ">\n"
            << "    <X>" << p.x() << "</X>\n"
            << "    <Y>" << p.y() << "</Y>\n"
            << "  </" << block << ">\n";
    };
    auto flag = [&](const char* element, bool on) {
        out << "  <" << element << ">" << (on ? 1 : 0) << "</" << element << ">\n";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<skin>\n"
        << "  <info>\n"
        << "    <author>" << Author.toHtmlEscaped() << "</author>\n"
        << "    <website>" << WebSite.toHtmlEscaped() << "</website>\n"
        << "    <skinVersion>1.0</skinVersion>\n"
        << "  </info>\n"
        << "  <METERORIENTATION>BITSTRIPBOTTOM</METERORIENTATION>\n"
        << "  <METERMAX>" << skin.count << "</METERMAX>\n";
    position("METERPOSITION", skin.meterPos);
    out << "  <DIGITALMETERORIENTATION>BITSTRIPBOTTOM</DIGITALMETERORIENTATION>\n";
    position("DIGITALMETERPOSITIONHUNDREDS", skin.hundredsPos);
    position("DIGITALMETERPOSITIONTENS", skin.tensPos);
    position("DIGITALMETERPOSITIONUNITS", skin.unitsPos);
    position("DIGITALMETERPOSITIONTENS1", skin.tensPos1);
    position("DIGITALMETERPOSITIONUNITS1", skin.unitsPos1);
    position("DIGITALMETERPOSITIONUNITS2", skin.unitsPos2);
    flag("DIGITALMETERHIDEZEROHUNDREDS", skin.hideZeroHundreds);
    flag("DIGITALMETERHIDEZEROTENS", skin.hideZeroTens);
    flag("DIGITALMETERHIDEZEROUNITS", skin.hideZeroUnits);
    out << "</skin>\n";
    return xml;
}

void DrawCell(QPainter& painter, const QImage& digits, int digit, QPoint at) {
    const int ch = int(std::nearbyint(digits.height() / 10.0));
    painter.drawImage(at, digits, QRect(0, digit * ch, digits.width(), ch));
}

} // namespace

QImage ComposeTrayIcon(const TraySkin& skin, int level, bool muted) {
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.drawImage(0, 0, muted ? skin.backMute : skin.back);
    const QImage& meter = muted ? skin.meterMute : skin.meter;
    const int fh = int(std::nearbyintl(meter.height() / (skin.count + 1.0L)));
    const int k = int(std::nearbyintl(skin.count / 100.0L * level));
    painter.drawImage(skin.meterPos, meter, QRect(0, k * fh, meter.width(), fh));
    const QImage& digits = muted ? skin.digitsMute : skin.digits;
    const QImage& hundred = muted ? skin.digitsMute100 : skin.digits100;
    const int h = level / 100, t = level / 10 % 10, u = level % 10;
    if (h == 1 && !hundred.isNull()) {
        painter.drawImage(0, 0, hundred);
        return icon;
    }
    if (!(skin.hideZeroHundreds && h == 0))
        DrawCell(painter, digits, h, skin.hundredsPos);
    if (!(skin.hideZeroTens && t == 0 && level != 100))
        DrawCell(painter, digits, t, level >= 10 && level < 100 ? skin.tensPos1 : skin.tensPos);
    if (!(skin.hideZeroUnits && u == 0 && level != 100))
        DrawCell(painter, digits, u,
                 level >= 100  ? skin.unitsPos
                 : level >= 10 ? skin.unitsPos1
                               : skin.unitsPos2);
    return icon;
}

QImage TrayDocImage(const TraySkin& skin) {
    constexpr int Scale = 4, Gap = 4;
    QList<QImage> icons;
    for (int level : skin.docLevels)
        icons.append(ComposeTrayIcon(skin, level, false));
    for (int level : skin.docMutedLevels)
        icons.append(ComposeTrayIcon(skin, level, true));
    const int n = int(icons.size());
    QImage strip(n * 16 * Scale + (n - 1) * Gap, 16 * Scale, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < n; ++i) // scaled() without smoothing is nearest neighbour
        painter.drawImage(i * (16 * Scale + Gap), 0, icons[i].scaled(16 * Scale, 16 * Scale));
    return strip;
}

bool WriteTraySkin(const TraySkin& skin, const QString& outDir, QString* error) {
    const QString folder = QDir(outDir).filePath(skin.name);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    const std::pair<const char*, const QImage*> images[] = {
        {"back.png", &skin.back},
        {"back_mute.png", &skin.backMute},
        {"meter.png", &skin.meter},
        {"meter_mute.png", &skin.meterMute},
        {"digits.png", &skin.digits},
        {"digits_mute.png", &skin.digitsMute},
        {"digits_100.png", &skin.digits100},
        {"digits_mute_100.png", &skin.digitsMute100},
    };
    for (const auto& [file, image] : images) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        if (!SavePng(*image, path)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return WriteDocument(dir.filePath(QStringLiteral("skin.xml")), TrayXml(skin), error);
}

} // namespace skingen
