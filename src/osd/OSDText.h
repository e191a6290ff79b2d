#pragma once

#include "OSDImagesOptions.h"
#include "OSDTypes.h"

#include <QString>
#include <QtGlobal>

class QPainter;

namespace quintar {

// What DrawOSDText reads of the OSD object's properties.
struct OSDTextProperties {
    TOSDStyle Style = osImage;
    double ProgressWidth = 700.0, ProgressHeight = 200.0;
    quint8 BorderWidth = 3;
    bool ShowBack = false;
    quint32 BackColor = 0, BackColorTo = 0;
    quint8 SpaceWidth = 0, StepWidth = 0;
    bool ShowBorder = false;
    quint32 BorderColor = 0;
    bool ShowFormatedText = false;
    QString Text;
    TPoint TextPosition;
    QString FontName;
    qint32 FontSize = 0;
    bool FontBold = false, FontItalic = false;
    quint32 TextColor = 0;
    qint32 ContourSize = 3;
    quint32 ContourColor = 0;
    friend bool operator==(const OSDTextProperties&, const OSDTextProperties&) = default;
};

// Draws onto `graphics`, whose device is the frame. For osProgress: the bar for `level`
// (0–100) in its gradient, solid or in steps, or, without ShowBack, the whole frame cleared
// to transparent; the border when ShowBorder is set; the text when ShowFormatedText is set,
// centred in the whole ProgressWidth × ProgressHeight display when TextPosition.X or .Y is −1,
// else with its top-left corner at TextPosition. For osImage: only the text, centred on
// TextPosition; `level` is not read. Any other style draws nothing.
//
// The text is one line in FontName (Tahoma when empty, or what the system substitutes for
// it), FontSize pixels, filled with TextColor; with ContourSize above 0 it is outlined first
// with a ContourColor pen of that width. Empty text or a FontSize of 0 or less draws no text.
// Colours are ARGB, alpha in the top byte, taken as they are. Sizes are bounded:
// ProgressWidth and ProgressHeight as BoundedProgressLength gives them, FontSize and
// ContourSize to MaxProgressSide.
void DrawOSDText(QPainter& graphics, const OSDTextProperties& p, quint8 level);

} // namespace quintar
