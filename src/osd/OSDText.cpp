#include "OSDText.h"

#include "ProgressGeometry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quintar {
namespace {

QColor Argb(quint32 c) {
    return QColor::fromRgba(c);
}

// Saves the painter's state and gives it back however drawing ends.
class SavedState {
public:
    explicit SavedState(QPainter& p) : p_(p) { p_.save(); }
    ~SavedState() { p_.restore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter& p_;
};

void DrawBar(QPainter& g, const OSDTextProperties& p, quint8 level) {
    if (!p.ShowBack) {
        // Nothing of what lay below may show through; the bar is left out.
        const QPaintDevice* device = g.device();
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.fillRect(QRect(0, 0, device->width(), device->height()), QColor(255, 255, 255, 0));
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    const QRect bar = ProgressBarRect(p.ProgressWidth, p.ProgressHeight, p.BorderWidth);
    const QList<QRect> pieces =
        ProgressBarPieces(bar, ProgressFilledWidth(bar.width(), level), p.StepWidth, p.SpaceWidth);
    // One gradient over the whole bar, left edge to right edge, repeating beyond it.
    QLinearGradient gradient(bar.left(), 0, bar.left() + bar.width(), 0);
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0.0, Argb(p.BackColor));
    gradient.setColorAt(1.0, Argb(p.BackColorTo));
    // Whole pixels: anti-aliasing would change nothing but the cost.
    g.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& piece : pieces)
        g.fillRect(piece, gradient);
    g.setRenderHint(QPainter::Antialiasing, true);
}

// The border lies inside the rectangle (0, 0, W − 1, H − 1), BorderWidth wide (1 pixel when
// it is 0): the frame's last column and row stay clear, as the bar's right and bottom margins are
// one pixel wider than its left and top ones.
void DrawBorder(QPainter& g, const OSDTextProperties& p) {
    const double w = BoundedProgressLength(p.ProgressWidth) - 1.0;
    const double h = BoundedProgressLength(p.ProgressHeight) - 1.0;
    if (w <= 0.0 || h <= 0.0)
        return;
    const double bw = std::max<double>(p.BorderWidth, 1.0);
    if (2.0 * bw >= w || 2.0 * bw >= h) { // a border wider than the room inside it fills it
        g.fillRect(QRectF(0.0, 0.0, w, h), Argb(p.BorderColor));
        return;
    }
    // The band between the rectangle and the one bw inside it: what an inset pen of width
    // bw with mitred corners covers, filled at once.
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(QRectF(0.0, 0.0, w, h));
    band.addRect(QRectF(bw, bw, w - 2.0 * bw, h - 2.0 * bw));
    g.fillPath(band, Argb(p.BorderColor));
}

// Where the text's top-left corner goes for a text of `size`.
QPointF TextTopLeft(const OSDTextProperties& p, QSizeF size) {
    const TPoint at = p.TextPosition;
    if (p.Style == osImage)
        return {at.X - size.width() / 2.0, at.Y - size.height() / 2.0};
    if (at.X == -1 || at.Y == -1) // centred in the whole display
        return {(BoundedProgressLength(p.ProgressWidth) - size.width()) / 2.0,
                (BoundedProgressLength(p.ProgressHeight) - size.height()) / 2.0};
    return {double(at.X), double(at.Y)};
}

void DrawText(QPainter& g, const OSDTextProperties& p) {
    if (p.Text.isEmpty() || p.FontSize <= 0)
        return;
    QFont font(p.FontName.isEmpty() ? QStringLiteral("Tahoma") : p.FontName);
    font.setPixelSize(std::min(p.FontSize, MaxProgressSide));
    font.setBold(p.FontBold);
    font.setItalic(p.FontItalic);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(p.Text), metrics.height());
    const QPointF topLeft = TextTopLeft(p, size);
    // Far outside the frame nothing would show; leaving it out also keeps the painter's
    // coordinates in range.
    const QRectF device(0, 0, g.device()->width(), g.device()->height());
    if (!QRectF(topLeft, size).intersects(device))
        return;
    const QPointF baseline(topLeft.x(), topLeft.y() + metrics.ascent());
    if (p.ContourSize <= 0) {
        g.setFont(font);
        g.setPen(Argb(p.TextColor));
        g.drawText(baseline, p.Text);
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addText(baseline, font, p.Text);
    QPen outline(Argb(p.ContourColor), std::min(p.ContourSize, MaxProgressSide));
    outline.setJoinStyle(Qt::MiterJoin);
    g.strokePath(path, outline);
    g.fillPath(path, Argb(p.TextColor));
}

} // namespace

void DrawOSDText(QPainter& graphics, const OSDTextProperties& p, quint8 level) {
    if (p.Style != osProgress && p.Style != osImage)
        return;
    if (p.Text.isEmpty() && p.Style != osProgress)
        return;
    const SavedState saved(graphics);
    graphics.setRenderHint(QPainter::Antialiasing);
    graphics.setRenderHint(QPainter::TextAntialiasing);
    if (p.Style == osProgress) {
        DrawBar(graphics, p, level);
        if (p.ShowBorder)
            DrawBorder(graphics, p);
    }
    if (p.Style == osImage || p.ShowFormatedText)
        DrawText(graphics, p);
}

} // namespace quintar
