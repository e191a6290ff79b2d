#pragma once

// The artwork of the settings window and of the meter's menu: the program logo in its
// sizes, the band behind the section title, the bottom band and the two button pictures.
// The program carries them as resources under the prefix /ui.

#include <QImage>
#include <QList>
#include <QString>

namespace skingen {

// The sizes the logo is drawn in, smallest first; DrawLogo gives a null image for others.
QList<int> LogoSizes();
QImage DrawLogo(int size);
// The logo as a scalable image (SVG), the same design as the largest size.
QString LogoSvg();

// Behind the section title, stretched to the window's width: 500 × 34.
QImage DrawTitleBand();
// Along the window's bottom edge, behind the logo, the version and the buttons: 498 × 40.
QImage DrawBottomBand();

enum class ButtonPicture { Apply, Close };
// A square picture for a push button, 16 pixels or 32 for twice the density.
QImage DrawButtonPicture(ButtonPicture picture, int size);

struct UiImage {
    QString file; // name in the resource folder and under the prefix
    QImage image;
};

// Every image of the set, in the order the resource file lists them.
QList<UiImage> MakeUiArt();

// Writes the images and the resource file ui.qrc listing them into dir, and beside them
// logo.svg, the installed scalable icon, which the program itself does not carry. Returns false
// with a message on failure.
bool WriteUiArt(const QString& dir, QString* error);

} // namespace skingen
