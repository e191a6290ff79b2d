#pragma once

#include "Settings.h"

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStyle>

namespace quintar {

// The entry text for display `index` (0-based): "\\.\DISPLAY" and index + 1.
QString ScreenEntryText(int index);

// The display list CBScreenList: one entry per display, entry i standing for display i of
// the platform's list. Entries are drawn by CBScreenListDrawItem, in the popup and in the
// closed box alike; the entry applied as MonitorIndex is bold. Each entry's text is followed,
// in grey, by the display's name and size, which is how Linux users know their displays;
// currentText() and itemText() are the entry texts alone.
class ScreenList : public QComboBox {
public:
    explicit ScreenList(const PeakMeterSettings& settings, QWidget* parent = nullptr);

    void SetItemHeight(int h);
    int ItemHeight() const { return itemHeight_; }

    // Rebuilds the entries from QGuiApplication::screens(), in its order. Nothing is selected
    // afterwards.
    void Rebuild();
    // The same from given displays: the name and size in pixels of each (an empty name or
    // size is left out of the grey note).
    void Rebuild(const QList<QPair<QString, QSize>>& screens);

    // Draws entry `index` into `rect` (right and bottom exclusive, as ListDrawing.h maps a
    // RECT): background, text at (Left + 2, Top), the grey note, the focus frame.
    void CBScreenListDrawItem(QPainter& canvas, int index, const QRect& rect,
                              QStyle::State state) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PeakMeterSettings& settings_;
    int itemHeight_ = 15;
};

} // namespace quintar
