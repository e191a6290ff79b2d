#pragma once

class QFont;

namespace quintar {

// Item heights of the settings window's lists, in pixels.
struct ListItemHeights {
    int skins;   // LBMeterSkins: three text lines and a preview
    int screens; // CBScreenList: one text line
};

// With h = the text height of the window's font + 2: skins 3h + 9, screens h (54 and 15 for
// Tahoma 8 pt at 96 dots per inch). Computed once, before a language file can change the
// window's font.
ListItemHeights ScaleForDpi(const QFont& windowFont);

} // namespace quintar
