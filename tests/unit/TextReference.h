#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

namespace quintar::test {

// `text` drawn the way GDI's TextOut places it, its top at `topLeft`, on a plain background:
// what a part of a list row must look like pixel for pixel.
inline QImage TextReference(QSize size, QImage::Format format, const QFont& font, QColor pen,
                            QColor background, QPoint topLeft, const QString& text) {
    QImage image(size, format);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + QFontMetrics(font, &image).ascent()), text);
    return image;
}

// Pixels of `image` inside `area` equal to `colour`, as one bounding rectangle.
inline QRect AreaOf(const QImage& image, QRgb colour, QRect area) {
    QRect found;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace quintar::test
