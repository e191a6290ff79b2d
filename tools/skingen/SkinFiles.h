#pragma once

// One skin as drawn in memory, and how it becomes files: the PNGs and skin.xml of the skin
// folder, its list preview, and a frame composed exactly as the meter cuts and layers the
// images, for previews and for the documentation.

#include <QDir>
#include <QImage>
#include <QPoint>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>

namespace skingen {

struct Skin {
    QString name;        // folder name
    QString orientation; // METERORIENTATION word
    int count = 0;       // METERMAX: steps of a level image
    bool mono = false;   // METERSTYLE MONO: left meter only
    QPoint leftPos;      // METERLEFTPOSITION
    QPoint rightPos;     // METERRIGHTPOSITION (stereo only)
    QImage back;
    QImage meterLeft;   // null when the skin ships none
    QImage meterRight;  // null when the skin ships none
    QImage meterAll;    // null when the skin ships none
    QImage glass;       // null when the skin has no overlay
    int sampleLeft = 0; // levels (percent) shown in the preview and the documentation
    int sampleRight = 0;
    QString docImage; // file name of its picture under docs/images
};

// The integer nearest to v, a tie going to the even neighbour, as the meter rounds.
int Nearest(double v);

// The frame the meter shows for these levels: background, the level part of each channel
// cut by the orientation, then the glass.
QImage ComposeFrame(const Skin& skin, int leftPercent, int rightPercent);

// The list preview: the sample frame scaled to fit PreviewSize, centred.
QImage MakePreview(const Skin& skin);

// Size of every preview.png: the settings list centres previews in a 94-pixel column of
// 54-pixel rows, so this fits with a little air at 100 % scale.
inline constexpr QSize PreviewSize{90, 50};

// Writes the skin folder under outDir (files the skin does not ship are removed, so a
// re-run leaves no stale image behind). Returns false with a message on failure.
bool WriteSkin(const Skin& skin, const QString& outDir, QString* error);

// Writes the @2x images of a skin drawn at scale 2 into its folder under outDir, which
// WriteSkin made: back@2x.png and so on.
bool WriteDoubleImages(const Skin& skin, const QString& outDir, QString* error);

// Saves a PNG with the strongest compression; false on failure.
bool SavePng(const QImage& image, const QString& path);
// Writes a skin document (UTF-8); false with *error set when it cannot.
bool WriteDocument(const QString& path, const QString& text, QString* error);

// A skin document as the shipped skins have it: the declaration and the shipped author and
// web site first, then the elements in the order they are added.
class SkinDocument {
public:
    SkinDocument();
    void Value(const char* element, const QString& value);
    void Value(const char* element, int value);
    void Position(const char* block, QPoint p);
    QString Text() const; // with the closing tag
private:
    QString xml_;
};

// The folder `name` under outDir, made when missing; nothing with *error set when it cannot.
std::optional<QDir> MakeSkinFolder(const QString& outDir, const QString& name, QString* error);

// Saves each image as a PNG named so in `dir`; false with *error set at the first that fails.
bool SaveImages(const QDir& dir, std::initializer_list<std::pair<QString, const QImage*>> images,
                QString* error);

} // namespace skingen
