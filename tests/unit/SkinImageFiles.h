#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>

namespace quintar::test {

// Writes a PNG whose rows (or columns) carry their own index in the red channel, so that a
// cut frame shows where it came from.
inline void WriteIndexedPng(const QString& path, int width, int height, bool byColumn = false,
                            int dotsPerMeter = 3780) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(byColumn ? x : y, 7, 9, 255));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

inline void WriteSolidPng(const QString& path, int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// A PNG header that claims the given size and holds no pixel data.
inline QByteArray PngHeaderClaiming(quint32 width, quint32 height) {
    auto crc32 = [](const QByteArray& data) {
        quint32 crc = 0xFFFFFFFFu;
        for (char ch : data) {
            crc ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    QByteArray ihdr("IHDR");
    ihdr += QByteArray(8, '\0');
    qToBigEndian(width, ihdr.data() + 4);
    qToBigEndian(height, ihdr.data() + 8);
    ihdr += QByteArray("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(13, length.data());
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(ihdr), crc.data());
    return png + length + ihdr + crc;
}

} // namespace quintar::test
