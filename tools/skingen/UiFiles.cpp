/*
 * Draws the settings window and menu artwork and writes it into a folder with a Qt resource file.
 * MakeUiArt puts the images in a fixed order: each logo size, the title band, the bottom band,
 * then the button pictures. WriteUiArt saves each one as a PNG and adds its entry to ui.qrc under
 * the /ui prefix, then writes ui.qrc and logo.svg.
 */
#include "SkinFiles.h"
#include "UiArt.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace skingen {

namespace {

bool WriteText(const QString& path, const QString& text, QString* error) {
    QFile file(path);
    // Truncate makes a re-run replace the whole file, and a negative write count counts as
    // failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace

QList<UiImage> MakeUiArt() {
    QList<UiImage> images;
    for (int size : LogoSizes())
        images.append({QStringLiteral("logo%1.png").arg(size), DrawLogo(size)});
    images.append({QStringLiteral("band.png"), DrawTitleBand()});
    images.append({QStringLiteral("bottom.png"), DrawBottomBand()});
    const std::pair<const char*, ButtonPicture> buttons[] = {{"apply", ButtonPicture::Apply},
                                                             {"close", ButtonPicture::Close}};
    // The size loop is outside, so the order is apply16, close16, apply32, close32.
    for (int size : {16, 32})
        for (const auto& [name, picture] : buttons)
            images.append({QStringLiteral("%1%2.png").arg(QLatin1String(name)).arg(size),
                           DrawButtonPicture(picture, size)});
    return images;
}

bool WriteUiArt(const QString& dir, QString* error) {
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    QString qrc;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n"
        << "<RCC version=\"1.0\">\n"
        << "  <qresource prefix=\"/ui\">\n";
    // An entry is listed only after its PNG is saved, and the first failure returns before ui.qrc
    // is written.
    for (const UiImage& image : MakeUiArt()) {
        const QString path = QDir(dir).filePath(image.file);
        if (!SavePng(image.image, path)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        out << "    <file>" << image.file << "</file>\n";
    }
    out << "  </qresource>\n"
        << "</RCC>\n";
    // If ui.qrc fails, && skips logo.svg, so error keeps the message of whichever write failed.
    return WriteText(QDir(dir).filePath(QStringLiteral("ui.qrc")), qrc, error) &&
           WriteText(QDir(dir).filePath(QStringLiteral("logo.svg")), LogoSvg(), error);
}

} // namespace skingen
