// "Slate": a 16 × 16 tray-icon skin drawn pixel by pixel (no antialiasing, no font), so each
// icon is crisp at the size the tray shows it. A dark slate tile holds the level as a number
// of one or two digits over a twelve-step bar; 100 is a picture of its own in amber. Muted,
// the tile turns red-brown and the number and bar grey.

#include "TraySkin.h"

#include <QPainter>
#include <cmath>

namespace skingen {

namespace {

constexpr int Size = 16;
constexpr int Count = 12;          // bar steps: one column each
constexpr QPoint BarPos{2, 12};    // METERPOSITION
constexpr QSize BarSize{Count, 3}; // one frame of meter.png
constexpr QSize Cell{5, 8};        // one digit cell: a 4 × 7 glyph and its shadow
constexpr int DigitTop = 2;

// 4 × 7 glyphs, one string per row, '#' lit.
const char* const Glyphs[10][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {".##.", "#..#", "...#", "..#.", "...#", "#..#", ".##."},
    {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "...#", "..#.", "..#.", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
};
// The narrow 1 of the picture of 100, which fits three figures into the tile.
const char* const NarrowOne[7] = {".#", "##", ".#", ".#", ".#", ".#", ".#"};

const QColor Shadow(0, 0, 0, 150);

struct Palette {
    QColor tile, rim, edge, track, digit, hundred;
};
const Palette Normal{QColor(0x26, 0x33, 0x44), QColor(0x5a, 0x6e, 0x88), QColor(0x12, 0x18, 0x22),
                     QColor(0x12, 0x18, 0x20), QColor(0xf2, 0xf6, 0xfa), QColor(0xff, 0xc8, 0x50)};
const Palette Muted{QColor(0x44, 0x26, 0x2a), QColor(0x88, 0x5a, 0x60), QColor(0x22, 0x12, 0x14),
                    QColor(0x20, 0x12, 0x14), QColor(0xa8, 0xa0, 0xa0), QColor(0xa8, 0xa0, 0xa0)};

QImage Canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Put(QImage& image, int x, int y, const QColor& colour) {
    if (image.rect().contains(x, y))
        image.setPixelColor(x, y, colour);
}

// A glyph with its shadow one pixel down and right, where the glyph itself is not.
void DrawGlyph(QImage& image, const char* const rows[7], int width, QPoint at, const QColor& c) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#')
                Put(image, at.x() + x + 1, at.y() + y + 1, Shadow);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#')
                Put(image, at.x() + x, at.y() + y, c);
}

// The tile: a square with its corners cut, a light rim along the top and left, a dark edge
// along the bottom and right, and the unlit track of the bar.
QImage Back(const Palette& p) {
    QImage image = Canvas({Size, Size});
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const bool corner = (x == 0 || x == Size - 1) && (y == 0 || y == Size - 1);
            if (corner)
                continue;
            const bool lit = y == 0 || x == 0;
            const bool dark = y == Size - 1 || x == Size - 1;
            image.setPixelColor(x, y, lit ? p.rim : dark ? p.edge : p.tile);
        }
    for (int y = 0; y < BarSize.height(); ++y)
        for (int x = 0; x < BarSize.width(); ++x)
            image.setPixelColor(BarPos.x() + x, BarPos.y() + y, p.track);
    return image;
}

// Colour of bar column c: green, then amber, red in the last two steps; grey when muted.
QColor BarColour(int c, bool muted) {
    if (muted)
        return QColor(0x90, 0x90, 0x98);
    if (c < 8)
        return QColor(0x3c, 0xd0, 0x5c);
    if (c < 10)
        return QColor(0xf0, 0xc0, 0x30);
    return QColor(0xf0, 0x50, 0x40);
}

// Count + 1 frames stacked top to bottom; frame n has its first n columns lit, the top row of
// each lit column a little lighter.
QImage Meter(bool muted) {
    QImage image = Canvas({BarSize.width(), BarSize.height() * (Count + 1)});
    for (int n = 0; n <= Count; ++n)
        for (int c = 0; c < n; ++c)
            for (int y = 0; y < BarSize.height(); ++y) {
                const QColor colour = BarColour(c, muted);
                image.setPixelColor(c, n * BarSize.height() + y,
                                    y == 0 ? colour.lighter(130) : colour);
            }
    return image;
}

QImage Digits(const QColor& colour) {
    QImage image = Canvas({Cell.width(), Cell.height() * 10});
    for (int d = 0; d < 10; ++d)
        DrawGlyph(image, Glyphs[d], 4, {0, d * Cell.height()}, colour);
    return image;
}

// "100" across the tile: the narrow 1 and two zeros, one pixel apart, centred.
QImage Hundred(const QColor& colour) {
    QImage image = Canvas({Size, Size});
    DrawGlyph(image, NarrowOne, 2, {2, DigitTop}, colour);
    DrawGlyph(image, Glyphs[0], 4, {5, DigitTop}, colour);
    DrawGlyph(image, Glyphs[0], 4, {10, DigitTop}, colour);
    return image;
}

} // namespace

TraySkin MakeSlate() {
    TraySkin skin;
    skin.name = QStringLiteral("Slate");
    skin.count = Count;
    skin.meterPos = BarPos;
    skin.hundredsPos = {1, DigitTop};
    skin.tensPos = {6, DigitTop};
    skin.unitsPos = {11, DigitTop};
    skin.tensPos1 = {3, DigitTop};
    skin.unitsPos1 = {8, DigitTop};
    skin.unitsPos2 = {6, DigitTop};
    skin.hideZeroHundreds = true;
    skin.hideZeroTens = true;
    skin.hideZeroUnits = false;
    skin.back = Back(Normal);
    skin.backMute = Back(Muted);
    skin.meter = Meter(false);
    skin.meterMute = Meter(true);
    skin.digits = Digits(Normal.digit);
    skin.digitsMute = Digits(Muted.digit);
    skin.digits100 = Hundred(Normal.hundred);
    skin.digitsMute100 = Hundred(Muted.hundred);
    skin.docLevels = {0, 7, 42, 88, 100};
    skin.docMutedLevels = {42};
    skin.docImage = QStringLiteral("tray-slate.png");
    return skin;
}

} // namespace skingen
