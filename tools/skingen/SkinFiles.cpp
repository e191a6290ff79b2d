/*
 * Builds a meter skin's files and the pictures made from it. ComposeFrame layers the background,
 * each channel's level cut by DrawLevel, and the glass. MakePreview crops that frame to its
 * visible pixels and centres it at PreviewSize. WriteSkin creates the folder, then writes the
 * images (removing the ones the skin lacks), the preview and skin.xml in that order, stopping at
 * the first failure with *error set. SkinDocument accumulates the XML text, and the OSD and tray
 * writers reuse it together with MakeSkinFolder, SaveImages and WriteDocument.
 */
#include "SkinFiles.h"

#include "Art.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace skingen {

namespace {

// Written into every skin's info block; the catalogue shows both under the skin's name.
const QString Author = QStringLiteral("Quintar Peak Meter project");
const QString WebSite = QStringLiteral("https://quintar.example/peak-meter");

// The meter's own cut of one level image for one level, drawn 1:1 at the position.
void DrawLevel(QPainter& painter, const Skin& skin, const QImage& image, QPoint pos, int level) {
    const int k = skin.count;
    // The level picks frame n = round(count × level / 100). For example, count 20 at level 88
    // gives 17.6, so frame 18.
    const int n = Nearest(k / 100.0 * level);
    const int iw = image.width();
    const int ih = image.height();
    // The word is matched without regard to case, and any unrecognised word falls through to the
    // horizontal cut.
    const QString word = skin.orientation.toUpper();
    if (word == u"BITSTRIPBOTTOM" || word == u"BITSTRIP") {
        // The strip holds count + 1 frames, frame 0 at the top. A 714-pixel strip with count 20
        // gives frames 34 pixels high, and frame n starts at n × 34.
        const int h = Nearest(double(ih) / (k + 1));
        painter.drawImage(QRect(pos.x(), pos.y(), iw, h), image, QRect(0, n * h, iw, h));
    } else if (word == u"BITSTRIPRIGHT") {
        const int w = Nearest(double(iw) / (k + 1));
        painter.drawImage(QRect(pos.x(), pos.y(), w, ih), image, QRect(n * w, 0, w, ih));
    } else if (k > 0) {
        const int v = Nearest(double(iw) / k) * n;
        painter.drawImage(QRect(pos.x(), pos.y(), v, ih), image, QRect(0, 0, v, ih));
    }
}

// The smallest rectangle holding every pixel that is more than faintly visible.
QRect VisibleBounds(const QImage& image) {
    // Pixels with alpha 24 or less, such as the thin edge of a shadow, are not counted.
    constexpr int Faint = 24;
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > Faint)
                bounds |= QRect(x, y, 1, 1);
    // An image with no pixel above the threshold keeps its full rectangle, so the crop is never
    // empty.
    return bounds.isEmpty() ? image.rect() : bounds;
}

QString XmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString SkinXml(const Skin& skin) {
    SkinDocument document;
    document.Value("METERORIENTATION", skin.orientation);
    document.Value("METERMAX", skin.count);
    document.Value("METERSTYLE", QString::fromLatin1(skin.mono ? "MONO" : "STEREO"));
    document.Position("METERLEFTPOSITION", skin.leftPos);
    if (!skin.mono)
        document.Position("METERRIGHTPOSITION", skin.rightPos);
    return document.Text();
}

} // namespace

int Nearest(double v) {
    // In the default rounding mode nearbyint sends ties to the even neighbour: 2.5 becomes 2 and
    // 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(v));
}

QImage ComposeFrame(const Skin& skin, int leftPercent, int rightPercent) {
    QImage frame = NewCanvas(skin.back.size());
    QPainter painter(&frame);
    painter.drawImage(0, 0, skin.back);
    // A channel without its own image falls back to meterAll. If either channel is still null
    // afterwards, no level is drawn at all, even for a mono skin.
    const QImage& left = skin.meterLeft.isNull() ? skin.meterAll : skin.meterLeft;
    const QImage& right = skin.meterRight.isNull() ? skin.meterAll : skin.meterRight;
    if (!left.isNull() && !right.isNull()) {
        DrawLevel(painter, skin, left, skin.leftPos, leftPercent);
        if (!skin.mono)
            DrawLevel(painter, skin, right, skin.rightPos, rightPercent);
    }
    if (!skin.glass.isNull())
        painter.drawImage(0, 0, skin.glass);
    return frame;
}

QImage MakePreview(const Skin& skin) {
    const QImage frame = ComposeFrame(skin, skin.sampleLeft, skin.sampleRight);
    // The drop shadow's margins would only shrink the meter in so small a picture.
    const QImage scaled = frame.copy(VisibleBounds(frame))
                              .scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage preview = NewCanvas(PreviewSize);
    QPainter painter(&preview);
    // Integer division centres the image, so an odd leftover pixel ends up on the right or the
    // bottom.
    painter.drawImage((PreviewSize.width() - scaled.width()) / 2,
                      (PreviewSize.height() - scaled.height()) / 2, scaled);
    return preview;
}

bool SavePng(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    writer.setQuality(0); // 0 is the PNG writer's strongest compression
    // Straight alpha is what PNG stores.
    return writer.write(image.convertToFormat(QImage::Format_ARGB32));
}

namespace {

// The skin's images under `dir`, each name ending in `suffix` before ".png".
bool WriteImages(const Skin& skin, const QDir& dir, const char* suffix, QString* error) {
    const std::pair<const char*, const QImage*> images[] = {
        {"back", &skin.back},
        {"meter_left", &skin.meterLeft},
        {"meter_right", &skin.meterRight},
        {"meter_all", &skin.meterAll},
        {"glass", &skin.glass},
    };
    for (const auto& [name, image] : images) {
        const QString path = dir.filePath(QString::fromLatin1(name) + QString::fromLatin1(suffix) +
                                          QStringLiteral(".png"));
        // A skin that lacks this image deletes any file left by an earlier run. The result of the
        // removal is ignored.
        if (image->isNull()) {
            QFile::remove(path);
            continue;
        }
        if (!SavePng(*image, path)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace

bool WriteDoubleImages(const Skin& skin, const QString& outDir, QString* error) {
    return WriteImages(skin, QDir(QDir(outDir).filePath(skin.name)), "@2x", error);
}

std::optional<QDir> MakeSkinFolder(const QString& outDir, const QString& name, QString* error) {
    const QString folder = QDir(outDir).filePath(name);
    // mkpath also succeeds when the folder already exists, so a re-run writes into it again.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return std::nullopt;
    }
    return QDir(folder);
}

bool WriteSkin(const Skin& skin, const QString& outDir, QString* error) {
    const std::optional<QDir> folder = MakeSkinFolder(outDir, skin.name, error);
    if (!folder)
        return false;
    const QDir& dir = *folder;
    if (!WriteImages(skin, dir, "", error))
        return false;
    const QString previewPath = dir.filePath(QStringLiteral("preview.png"));
    // The preview is composed from the sample levels and written before skin.xml.
    if (!SavePng(MakePreview(skin), previewPath)) {
        *error = QStringLiteral("cannot write %1").arg(previewPath);
        return false;
    }
    return WriteDocument(dir.filePath(QStringLiteral("skin.xml")), SkinXml(skin), error);
}

bool WriteDocument(const QString& path, const QString& text, QString* error) {
    QFile file(path);
    // Truncate makes sure a shorter document leaves no tail from an earlier file. write returns a
    // negative value on error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

SkinDocument::SkinDocument() {
    // The constructor writes the declaration, opens <skin> and writes the complete info block.
    // Text appends the closing tag without changing xml_, so it can be called more than once.
    xml_ = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>\n  <info>\n") +
           QStringLiteral("    <author>%1</author>\n").arg(XmlEscaped(Author)) +
           QStringLiteral("    <website>%1</website>\n").arg(XmlEscaped(WebSite)) +
           QStringLiteral("    <skinVersion>1.0</skinVersion>\n  </info>\n");
}

void SkinDocument::Value(const char* element, const QString& value) {
    // The value is escaped, but the element name is inserted as given.
    xml_ += QStringLiteral("  <%1>%2</%1>\n").arg(QLatin1String(element), XmlEscaped(value));
}

void SkinDocument::Value(const char* element, int value) {
    Value(element, QString::number(value));
}

void SkinDocument::Position(const char* block, QPoint p) {
    // The first arg fills %1 in both the opening and closing tags. The coordinates are plain
    // numbers and are not escaped.
    xml_ += QStringLiteral("  <%1>\n    <X>%2</X>\n    <Y>%3</Y>\n  </%1>\n")
                .arg(QLatin1String(block))
                .arg(p.x())
                .arg(p.y());
}

QString SkinDocument::Text() const {
    return xml_ + QStringLiteral("</skin>\n");
}

bool SaveImages(const QDir& dir, std::initializer_list<std::pair<QString, const QImage*>> images,
                QString* error) {
    for (const auto& [name, image] : images) {
        const QString path = dir.filePath(name);
        if (!SavePng(*image, path)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace skingen
