// The two bands of the settings window. Both are stretched with the window, so they are
// made of gradients and lines only: nothing that a scale would blur or distort.

#include "UiArt.h"

#include "Art.h"

#include <QLinearGradient>

namespace skingen {

namespace {

constexpr QSize TitleBandSize{500, 34};
// The tinted part of the title band. The window's first row of controls overlaps the rows
// below it, so they stay clear and the label there reads on the window's own colour.
constexpr int TitleRows = 22;
constexpr QSize BottomBandSize{498, 40};

const QColor Line(0xcb, 0xd4, 0xdf);

// A horizontal fade from nothing at both ends to full strength over the middle, which holds
// the centred title.
QLinearGradient EdgeFade(int width) {
    QLinearGradient fade(0, 0, width, 0);
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(0.22, QColor(0, 0, 0, 255));
    fade.setColorAt(0.78, QColor(0, 0, 0, 255));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    return fade;
}

} // namespace

QImage DrawTitleBand() {
    QImage image = NewCanvas(TitleBandSize);
    QPainter p(&image);
    const int w = TitleBandSize.width();
    QLinearGradient body(0, 1, 0, TitleRows - 1);
    body.setColorAt(0, QColor(0xf2, 0xf5, 0xf9));
    body.setColorAt(1, QColor(0xdf, 0xe6, 0xee));
    p.fillRect(QRect(0, 1, w, TitleRows - 2), body);
    p.fillRect(QRect(0, 0, w, 1), QColor(0xe2, 0xe7, 0xee));
    p.fillRect(QRect(0, 1, w, 1), Qt::white); // the highlight under the top edge
    p.fillRect(QRect(0, TitleRows - 1, w, 1), Line);

    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(image.rect(), EdgeFade(w));
    return image;
}

QImage DrawBottomBand() {
    QImage image = NewCanvas(BottomBandSize);
    QPainter p(&image);
    const int w = BottomBandSize.width();
    QLinearGradient body(0, 1, 0, BottomBandSize.height());
    body.setColorAt(0, QColor(0xf8, 0xf9, 0xfb));
    body.setColorAt(1, QColor(0xee, 0xf1, 0xf4));
    p.fillRect(QRect(0, 1, w, BottomBandSize.height() - 1), body);
    p.fillRect(QRect(0, 0, w, 1), QColor(0xda, 0xda, 0xda)); // the list's frame colour
    p.fillRect(QRect(0, 1, w, 1), Qt::white);
    return image;
}

} // namespace skingen
