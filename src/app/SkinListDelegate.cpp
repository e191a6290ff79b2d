/*
 * Paints each skin-list row from the catalogue. A row gets its background (selection colour or
 * white), a gradient separator, the preview centred and cut to the row, then three text lines:
 * name, author and web site. UpdateFonts keeps the fonts and their ascents in mutable members, so
 * the const paint reuses them until the font or resolution changes. SetItemHeight makes the view
 * lay its rows out again.
 */
#include "SkinListDelegate.h"

#include "ListDrawing.h"
#include "Rounding.h"

#include <QPaintDevice>
#include <QPainter>

namespace quintar {

namespace {

constexpr int TextLeft = 100;        // text column, from the row's left edge
constexpr int PreviewColumnMid = 47; // half of the 94-pixel preview column
constexpr QRgb TextColour = 0x000000;
constexpr QRgb DisabledTextColour = 0x808080;

// The text's top at `top`, as GDI's TextOut places it.
void TextOut(QPainter& painter, int x, int top, int ascent, const QString& text) {
    // drawText places the baseline, so the top is moved down by the font's ascent.
    painter.drawText(QPoint(x, top + ascent), text);
}

} // namespace

SkinListDelegate::SkinListDelegate(const TSkinCatalogue& catalogue,
                                   const PeakMeterSettings& settings, TSkinInfo* const& currentSkin,
                                   QObject* parent)
    : QAbstractItemDelegate(parent), catalogue_(catalogue), settings_(settings),
      currentSkin_(currentSkin) {}

void SkinListDelegate::SetItemHeight(int h) {
    // An unchanged height emits nothing and so spares a relayout.
    if (h == itemHeight_)
        return;
    itemHeight_ = h;
    // The view lays its rows out again.
    emit sizeHintChanged(QModelIndex());
}

QSize SkinListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The list view stretches each row to its width.
    return QSize(TextLeft, itemHeight_);
}

void SkinListDelegate::UpdateFonts(const QFont& font, const QPainter& painter) const {
    QPaintDevice* device = painter.device();
    const int dpi = device->logicalDpiY();
    // The cached forms stay only while both the resolution and the font match.
    if (dpi == fontsDpi_ && font == regular_)
        return;
    regular_ = font;
    bold_ = font;
    bold_.setBold(true);
    regularAscent_ = QFontMetrics(regular_, device).ascent();
    boldAscent_ = QFontMetrics(bold_, device).ascent();
    fontsDpi_ = dpi;
}

void SkinListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int row = index.row();
    // Rows outside the catalogue are left unpainted.
    if (row < 0 || row >= catalogue_.Count())
        return;
    QPainter& canvas = *painter;
    const QRect& r = option.rect;
    const int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();

    // save and restore keep the pen and font set here from reaching the view's later painting.
    canvas.save();
    if (option.state & QStyle::State_Selected)
        DrawSelectionRect(canvas, r, ColorFromBGR(settings_.COLOR_SELECTED));
    else
        canvas.fillRect(r, Qt::white);
    // The separator fills only the row's last pixel row, fading from the border colour to white.
    DrawGradientLine(canvas, QRect(left, bottom - 1, right - left, 1),
                     ColorFromBGR(settings_.COLOR_BORDER), Qt::white);

    const QImage& preview = catalogue_.Preview(row);
    if (!preview.isNull()) {
        // Truncation toward zero, also for previews larger than the column or the row.
        const int x = left + 2 + int(PreviewColumnMid - preview.width() / 2.0);
        // With a row 54 high and a preview 30 high, y = top + int(27 − 15) = top + 12.
        const int y = top + int((bottom - top) / 2.0 - preview.height() / 2.0);
        // Only the part inside the row: a large preview must not reach into its neighbours.
        const QRect target = QRect(x, y, preview.width(), preview.height()) & r;
        if (!target.isEmpty())
            canvas.drawImage(target.topLeft(), preview, target.translated(-x, -y));
    }

    UpdateFonts(option.font, canvas);
    const bool enabled = option.state & QStyle::State_Enabled;
    canvas.setPen(QColor(enabled ? TextColour : DisabledTextColour));
    const QString& name = catalogue_.Text(row);
    // The name must match exactly, and with no current skin no row is bold.
    const bool current = currentSkin_ && name == currentSkin_->Name;
    canvas.setFont(current ? bold_ : regular_);
    TextOut(canvas, left + TextLeft, top + 3, current ? boldAscent_ : regularAscent_, name);

    const TSkinInfo* info = catalogue_.Info(row);
    // The row is split into thirds: a height of 54 gives t = 18, so the author line starts at top
    // + 20 and the web site line at top + 37.
    const int t = Nearest((bottom - top) / 3.0);
    canvas.setFont(regular_);
    TextOut(canvas, left + TextLeft, top + t + 2, regularAscent_, info->Author);
    TextOut(canvas, left + TextLeft, top + 2 * t + 1, regularAscent_, info->WebSite);

    if (option.state & QStyle::State_HasFocus)
        DrawFocusRect(canvas, r);
    canvas.restore();
}

} // namespace quintar
