/*
 * Checks that ImageOSDComposer, reused frame after frame, yields exactly the image
 * PaintImageOSDFrame paints with the constant alpha applied. It also checks that the rectangles
 * Compose returns cover every pixel that differs from the frame before. One composer runs through
 * four meter orientations of 40 steps each, varying volume, mute, OSD type, text visibility, text
 * content and alpha, so the state it carries between calls is exercised. It ends with an OSD type
 * whose image the scene lacks, and expects no result and a null frame.
 */
#include "ImageOSDComposer.h"
#include "AudioMeterPainter.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace quintar;

namespace {

// Translucent, textured images, so that any difference in blending shows.
QImage Textured(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    // Alpha is (x + 3y + seed) % 200 + 40, so it stays between 40 and 239 and no pixel is fully
    // clear or fully opaque; for example x 2, y 1, seed 1 gives 6 + 40 = 46.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba((x * 7 + seed) & 255, (y * 13 + seed) & 255, (x * y + seed) & 255,
                                 (x + y * 3 + seed) % 200 + 40));
    // Pixels are set unpremultiplied and converted once at the end, so every test image is in the
    // premultiplied format.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(ImageOSDComposer, GivesExactlyTheWholeFrame) {
    TOSDImagesOptions o;
    o.Count = 20;
    o.MeterPos = {4, 30};
    o.AnimationPos = {50, 2};
    o.DigitalHMeterPos = {60, 40};
    o.DigitalTMeterPos = {64, 40};
    o.DigitalUMeterPos = {68, 40};
    // (-1, -1) leaves the two-digit tens place unset while the other alternative places stay set.
    o.DigitalTMeterPos1 = {-1, -1};
    o.DigitalUMeterPos1 = {66, 41};
    o.DigitalUMeterPos2 = {64, 42};
    o.HideZeroHundreds = o.HideZeroTens = LongTrue;
    const Bitmap back = Textured(80, 50, 1), mute = Textured(80, 50, 2),
                 meter = Textured(44, 21 * 6, 3), glass = Textured(80, 50, 4),
                 digits = Textured(4, 60, 5);
    FrameList meters, animation;
    // 126 rows cut into 21 frames of 6 rows give indices 0 to 20, one for each step of Count 20
    // including none.
    for (int i = 0; i < 21; ++i)
        meters.append(meter->copy(0, i * 6, 44, 6));
    for (int i = 0; i < 4; ++i)
        animation.append(Textured(9, 9, 10 + i));
    ImageOSDScene scene;
    scene.Options = &o;
    scene.Background = &back;
    scene.BackgroundMute = &mute;
    // The brightness kind reuses the muted background as its image.
    scene.Bright = &mute;
    // The order is normal image, muted image, normal frames, muted frames, so this scene has no
    // muted meter.
    scene.Meter = {&meter, nullptr, &meters, nullptr};
    scene.Animation = &animation;
    scene.DigitalMeter = &digits;
    scene.Glass = &glass;
    scene.DigitalMeterOrientation = ooBitStripBottom;
    scene.BrightPercent = 30;

    ImageOSDComposer composer;
    OSDTextProperties text;
    text.Text = "a";
    QImage before;
    int texts = 0;
    const auto drawText = [&](QPainter& g) {
        ++texts;
        g.fillRect(QRect(20, 5, 10, 10), QColor(255, 255, 0, 100));
    };
    const TOSDOrientation orientations[] = {ooBitStripBottom, ooHorizontal, ooVertical,
                                            ooBitMoveUp};
    int step = 0;
    for (TOSDOrientation orientation : orientations) {
        scene.MeterOrientation = orientation;
        for (int i = 0; i < 40; ++i, ++step) {
            // (i × 37) % 101 visits levels 0 to 100 in a scattered order, for example 0, 37, 74,
            // 10.
            scene.VolumePercent = quint8((i * 37) % 101);
            scene.AnimationIndex = i % 5; // 4 is past the frames
            scene.VolumeMute = i % 13 == 12;
            scene.OsdType = i % 17 == 16 ? otBrigth : otVolume;
            // Text is shown on 3 of every 7 steps.
            o.ShowText = i % 7 < 3 ? LongTrue : 0;
            if (i % 11 == 10)
                text.Text += "b"; // the text changed: drawn whole
            // Every third step is opaque; the others use 40 + i, for example 41 at step 1 and 78
            // at step 38.
            const quint8 alpha = quint8(i % 3 == 0 ? 255 : 40 + i);
            // The expected frame is painted whole and independently, then faded, so the composer's
            // partial updates must reproduce it pixel for pixel.
            std::optional<QImage> expected = PaintImageOSDFrame(scene, drawText);
            ASSERT_TRUE(expected);
            ApplyConstantAlpha(*expected, alpha);
            const std::optional<QList<QRect>> changed =
                composer.Compose(scene, alpha, drawText, text);
            ASSERT_TRUE(changed);
            ASSERT_EQ(composer.Frame(), *expected)
                << "orientation " << orientation << " step " << i;
            // What lies outside the changed places is what the frame before showed there.
            if (!before.isNull()) {
                // Start from the previous frame and paste in only the changed rectangles; if that
                // equals the new frame, nothing changed outside them.
                QImage outside = before;
                for (const QRect& r : *changed)
                    CopyPixels(composer.Frame(), QPoint(), outside, r);
                ASSERT_EQ(outside, composer.Frame())
                    << "orientation " << orientation << " step " << i;
            }
            // copy() takes a deep copy instead of sharing the composer's image data.
            before = composer.Frame().copy();
        }
    }
    // Confirms that some step drew text through the callback.
    EXPECT_GT(texts, 0);

    scene.OsdType = otCDEject; // no eject image
    EXPECT_FALSE(composer.Compose(scene, 255, drawText, text));
    // A failed Compose leaves a null frame rather than the last good one.
    EXPECT_TRUE(composer.Frame().isNull());
}
