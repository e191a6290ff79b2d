#pragma once

#include "Settings.h"
#include "SkinCatalogue.h"
#include "SkinInfo.h"

#include <QAbstractItemDelegate>
#include <QFont>

namespace quintar {

// Draws the rows of the skin list LBMeterSkins (LBMeterSkinsDrawItem): the preview centred in
// a 94-pixel column, the skin's name (bold for the current skin), author and web site, and a
// gradient separator on the row's last pixel row. It reads the catalogue's rows directly, the
// colours from the settings and the current skin through the reference at every paint, so
// changes show at the next repaint.
//
// The view should use uniform item sizes: rows then all take the height set here, and only
// the visible ones are measured and painted.
class SkinListDelegate : public QAbstractItemDelegate {
public:
    SkinListDelegate(const TSkinCatalogue& catalogue, const PeakMeterSettings& settings,
                     TSkinInfo* const& currentSkin, QObject* parent = nullptr);

    void SetItemHeight(int h);
    int ItemHeight() const { return itemHeight_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Regular and bold forms of the list's font with their ascents, made again only when
    // the list's font or the screen's resolution changes.
    void UpdateFonts(const QFont& font, const QPainter& painter) const;

    const TSkinCatalogue& catalogue_;
    const PeakMeterSettings& settings_;
    TSkinInfo* const& currentSkin_;
    int itemHeight_ = 54;

    mutable QFont regular_;
    mutable QFont bold_;
    mutable int regularAscent_ = 0;
    mutable int boldAscent_ = 0;
    mutable int fontsDpi_ = 0; // 0: not made yet
};

} // namespace quintar
