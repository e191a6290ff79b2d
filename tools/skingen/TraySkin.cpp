/*
 * Makes a tray skin's files and the 16 × 16 icons shown in the documentation. ComposeTrayIcon
 * layers the background, one meter frame and the digit cells for a level. TrayDocImage lays the
 * normal and muted sample icons in an enlarged row. WriteTraySkin creates the folder, saves the
 * eight PNGs and writes skin.xml, each step running only when the previous one succeeded.
 */
#include "TraySkin.h"

#include "SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <cmath>

namespace skingen {

namespace {

// Unlike the OSD document, the zero-hiding flags come from the skin, and there are no fade or show
// steps.
QString TrayXml(const TraySkin& skin) {
    SkinDocument document;
    document.Value("METERORIENTATION", QStringLiteral("BITSTRIPBOTTOM"));
    document.Value("METERMAX", skin.count);
    document.Position("METERPOSITION", skin.meterPos);
    document.Value("DIGITALMETERORIENTATION", QStringLiteral("BITSTRIPBOTTOM"));
    document.Position("DIGITALMETERPOSITIONHUNDREDS", skin.hundredsPos);
    document.Position("DIGITALMETERPOSITIONTENS", skin.tensPos);
    document.Position("DIGITALMETERPOSITIONUNITS", skin.unitsPos);
    document.Position("DIGITALMETERPOSITIONTENS1", skin.tensPos1);
    document.Position("DIGITALMETERPOSITIONUNITS1", skin.unitsPos1);
    document.Position("DIGITALMETERPOSITIONUNITS2", skin.unitsPos2);
    document.Value("DIGITALMETERHIDEZEROHUNDREDS", skin.hideZeroHundreds ? 1 : 0);
    document.Value("DIGITALMETERHIDEZEROTENS", skin.hideZeroTens ? 1 : 0);
    document.Value("DIGITALMETERHIDEZEROUNITS", skin.hideZeroUnits ? 1 : 0);
    return document.Text();
}

void DrawCell(QPainter& painter, const QImage& digits, int digit, QPoint at) {
    // Each digit cell is a tenth of the image height, rounded, and digit d starts d cells down.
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
    // The frame height is round(height / (count + 1)) and the frame index is round(count × level /
    // 100). For example, count 8 at level 50 gives frame 4.
    const int fh = int(std::nearbyintl(meter.height() / (skin.count + 1.0L)));
    const int k = int(std::nearbyintl(skin.count / 100.0L * level));
    painter.drawImage(skin.meterPos, meter, QRect(0, k * fh, meter.width(), fh));
    const QImage& digits = muted ? skin.digitsMute : skin.digits;
    const QImage& hundred = muted ? skin.digitsMute100 : skin.digits100;
    // For example, 100 splits into 1, 0, 0 and 7 splits into 0, 0, 7.
    const int h = level / 100, t = level / 10 % 10, u = level % 10;
    // When the skin has a whole-100 image, it is drawn over the background and meter instead of
    // the three cells, and the function returns at once.
    if (h == 1 && !hundred.isNull()) {
        painter.drawImage(0, 0, hundred);
        return icon;
    }
    if (!(skin.hideZeroHundreds && h == 0))
        DrawCell(painter, digits, h, skin.hundredsPos);
    // At level 100 the zeros are always shown. A two-digit level puts its tens at tensPos1, while
    // 100 and one-digit levels use tensPos.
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
    // Each icon takes 64 pixels plus a 4-pixel gap between neighbours. For example, five icons
    // give 320 + 16 = 336 pixels.
    QImage strip(n * 16 * Scale + (n - 1) * Gap, 16 * Scale, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < n; ++i) // scaled() without smoothing is nearest neighbour
        painter.drawImage(i * (16 * Scale + Gap), 0, icons[i].scaled(16 * Scale, 16 * Scale));
    return strip;
}

bool WriteTraySkin(const TraySkin& skin, const QString& outDir, QString* error) {
    const std::optional<QDir> folder = MakeSkinFolder(outDir, skin.name, error);
    // The document is written only after all eight images are saved.
    return folder &&
           SaveImages(*folder,
                      {{QStringLiteral("back.png"), &skin.back},
                       {QStringLiteral("back_mute.png"), &skin.backMute},
                       {QStringLiteral("meter.png"), &skin.meter},
                       {QStringLiteral("meter_mute.png"), &skin.meterMute},
                       {QStringLiteral("digits.png"), &skin.digits},
                       {QStringLiteral("digits_mute.png"), &skin.digitsMute},
                       {QStringLiteral("digits_100.png"), &skin.digits100},
                       {QStringLiteral("digits_mute_100.png"), &skin.digitsMute100}},
                      error) &&
           WriteDocument(folder->filePath(QStringLiteral("skin.xml")), TrayXml(skin), error);
}

} // namespace skingen
