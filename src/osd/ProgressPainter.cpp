/*
 * Picks the level a progress display shows and draws it into a fresh transparent frame of
 * ProgressFrameSize.
 */
#include "ProgressPainter.h"

#include "ProgressGeometry.h"

#include <QPainter>

namespace quintar {

quint8 ProgressLevel(TOSDType type, quint8 volume, quint8 bright, quint8 battery) {
    switch (type) {
    case otVolume:
    case otBalance:
        return volume;
    case otBrigth:
        return bright;
    case otBattery:
        return battery;
    case otCDEject:
    case otUSBIn:
    case otUSBOut:
        break;
    }
    return 0;
}

QImage ProgressFrame(const OSDTextProperties& p, quint8 level) {
    const QSize size = ProgressFrameSize(p.ProgressWidth, p.ProgressHeight);
    if (size.isEmpty())
        return {};
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    // The copy with Style set to osProgress makes DrawOSDText draw the progress display whatever
    // style the caller's properties carry.
    OSDTextProperties progress = p;
    progress.Style = osProgress;
    QPainter graphics(&frame);
    DrawOSDText(graphics, progress, level);
    return frame;
}

} // namespace quintar
