// Feeds arbitrary bytes to the skin.xml reader as a file on disk and checks what must hold for
// any document: nothing crashes, a failed load leaves the record as it was and says why, a
// set flag reads nothing, and the number grammar agrees with an independent reading. Then it
// draws the meter the parameters describe, with small synthetic images, and places the window
// as the program does: the fast composer gives exactly the plain composition, nothing is drawn
// outside the level parts, and the window's rectangle stays within the int range. The tray
// icons of the parameters show only what their strips hold. The image display of every kind
// has its base's size, and its composer gives exactly the whole frame.

#include "AudioMeterComposer.h"
#include "AudioMeterPainter.h"
#include "FuzzSupport.h"
#include "ImageOSDComposer.h"
#include "ImageOSDPainter.h"
#include "OSDImagesOptions.h"
#include "OSDWindow.h"
#include "Placement.h"
#include "SkinParams.h"
#include "TrayIconComposer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

using namespace quintar;

namespace {

using fuzz::Require;

QString& DocumentPath() {
    static QString path;
    return path;
}

// Every field away from what a fresh record or a reset holds, so that any write shows.
TOSDImagesOptions Sentinel() {
    TOSDImagesOptions o;
    o.SkinAuthor = o.SkinWebSite = o.MeterOrientation = o.DigitalMeterOrientation = o.TextAlign =
        o.TextFontName = o.Style = QStringLiteral("sentinel");
    o.Height = o.Width = o.AnimationCount = o.AnimationSpeed = o.TextPosX = o.TextPosY =
        o.TextColor = o.TextSize = o.Count = o.FadeSteps = o.ShowSteps = 0x5A5A5A5A;
    for (TPoint* p : {&o.MeterPos, &o.MeterLeftPos, &o.MeterRightPos, &o.DigitalUMeterPos,
                      &o.DigitalTMeterPos, &o.DigitalHMeterPos, &o.DigitalUMeterPos1,
                      &o.DigitalTMeterPos1, &o.DigitalUMeterPos2, &o.AnimationPos})
        *p = {0x5A5A5A5A, 0x5A5A5A5A};
    o.HideZeroUnits = o.HideZeroTens = o.HideZeroHundreds = o.ShowText = o.TextFontBold =
        o.TextFontItalic = o.HideMeterOnMute = o.HideTextOnMute = 7;
    return o;
}

bool IsFlagOrUntouched(LongBool b) {
    return b == 0 || b == LongTrue || b == 7;
}

// The number grammar read another way: prefix and sign taken off by hand, digits and range
// left to std::from_chars.
qint64 ReferenceInteger(std::string_view s) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return -1;
    s.remove_prefix(i);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    int base = 10;
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (s.starts_with(prefix)) {
            s.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    if (s.empty())
        return -1;
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (error != std::errc() || end != s.data() + s.size())
        return -1;
    if (magnitude > (negative ? quint64(1) << 63 : (quint64(1) << 63) - 1))
        return -1;
    return static_cast<qint64>(negative ? 0 - magnitude : magnitude);
}

// Translucent images whose every pixel differs from its neighbours, so that a pixel drawn
// from the wrong place shows.
Bitmap Textured(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba((x * 7 + seed) & 255, (y * 13 + seed) & 255, (x * y + seed) & 255,
                                 (x + y * 3 + seed) % 200 + 40));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct Images {
    std::array<Bitmap, 3> backgrounds{Textured(1, 1, 1), Textured(9, 5, 2), Textured(48, 20, 3)};
    std::array<Bitmap, 4> levels{Textured(1, 1, 4), Textured(7, 3, 5), Textured(5, 22, 6),
                                 Textured(40, 6, 7)};
    std::array<Bitmap, 3> glasses{Bitmap(), Textured(48, 20, 8), Textured(3, 30, 9)};
};

const Images& SyntheticImages() {
    static const Images images;
    return images;
}

OSDWindow*& Window() {
    static OSDWindow* window = nullptr;
    return window;
}

// Picks images, alpha and places from the input's bytes, so that each input always draws
// the same and different inputs draw differently.
quint64 Hash(const uint8_t* data, size_t size) {
    quint64 h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The meter as the program composes and shows it, for a few levels in a row.
void DrawMeter(const TOSDImagesOptions& o, quint64 h) {
    const Images& images = SyntheticImages();
    AudioMeterScene scene;
    scene.Background = &images.backgrounds[h % 3];
    scene.MeterLeft = &images.levels[(h / 3) % 4];
    scene.MeterRight = &images.levels[(h / 12) % 4];
    scene.Glass = &images.glasses[(h / 48) % 3];
    scene.Orientation = ParseOrientation(o.MeterOrientation);
    scene.Style = IsSkinWord(o.Style, u"MONO") ? omsMono : omsStereo;
    scene.Count = o.Count;
    scene.LeftPos = o.MeterLeftPos;
    scene.RightPos = o.MeterRightPos;
    const QImage still = ComposeLayers(**scene.Background, {}, scene.Glass);
    const QRect frameRect = still.rect();

    AudioMeterComposer composer;
    OSDWindow& window = *Window();
    window.SetFrame(QImage());
    QImage before;
    const quint8 alphas[] = {255, quint8(h >> 8)};
    for (const quint8 alpha : alphas) {
        for (const int level : {0, 1, 50, 99, 100, 255}) {
            scene.Left = quint8(level);
            scene.Right = quint8(255 - level);
            const QList<DrawnPart> parts = AudioMeterParts(scene);
            QImage expected = ComposeLayers(**scene.Background, parts, scene.Glass);
            Require(expected == *ComposeAudioMeterFrame(scene));
            // Every part lies within its image and the frame; outside them the frame is
            // background and glass alone.
            QImage outside = expected;
            for (const DrawnPart& p : parts) {
                const QRect target(p.part.target, p.part.source.size());
                Require(!p.part.source.isEmpty() && p.image->rect().contains(p.part.source));
                Require(frameRect.contains(target));
                CopyPixels(still, QPoint(), outside, target);
            }
            Require(outside == still);

            ApplyConstantAlpha(expected, alpha);
            const std::optional<QRect> changed = composer.Compose(scene, alpha);
            Require(changed.has_value() && composer.Frame() == expected);
            Require(changed->isEmpty() || frameRect.contains(*changed));
            const QRect differs = ChangedArea(before, expected);
            Require(differs.isEmpty() || changed->contains(differs));
            if (before.isNull())
                window.SetFrame(composer.Frame().copy());
            else
                window.UpdateFrame(composer.Frame(), *changed);
            Require(window.Frame() == expected);
            before = expected;
        }
    }
}

// An opaque strip whose rows carry their index, so that a drawn pixel tells where it came from.
Bitmap RowStrip(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(y & 0xFF, (y >> 8) & 0xFF, x, 255));
    return image;
}

// The tray icons the parameters make. With a meter strip alone, every pixel drawn is the
// pixel of the level's frame that belongs there; with every layer, the icon is still 16 × 16.
void DrawTrayIcons(const TOSDImagesOptions& o, quint64 h) {
    static const Bitmap strips[] = {RowStrip(5, 105), RowStrip(3, 7), RowStrip(16, 4000), QImage()};
    static const Bitmap back = RowStrip(20, 20), digits = RowStrip(4, 57),
                        hundred = RowStrip(16, 16);
    const Bitmap& meter = strips[h % 4];
    for (const int level : {0, 1, 50, 99, 100, 255}) {
        const quint8 index = quint8(level);
        const QImage icon = ComposeTrayIcon({nullptr, &meter, nullptr, nullptr}, o, index);
        Require(icon.size() == QSize(TrayIconSize, TrayIconSize));
        const auto fh =
            meter->isNull() ? std::nullopt : TrayMeterFrameHeight(meter->height(), o.Count);
        const qint64 top = fh ? TrayMeterFrame(o.Count, index) * *fh : 0;
        for (int y = 0; y < TrayIconSize; ++y)
            for (int x = 0; x < TrayIconSize; ++x) {
                const QRgb p = icon.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                Require(fh && *fh > 0);
                const qint64 row = top + y - o.MeterPos.Y, col = qint64(x) - o.MeterPos.X;
                Require(col >= 0 && col < meter->width() && row >= top && row < top + *fh &&
                        row < meter->height());
                Require(p == meter->pixel(int(col), int(row)));
            }
        const QImage all = ComposeTrayIcon({&back, &meter, &digits, &hundred}, o, index);
        Require(all.size() == QSize(TrayIconSize, TrayIconSize));
    }
}

// The image display the parameters describe, every kind, muted and not, for a few levels
// and animation frames in a row: each frame has its base's shown size, and the composer
// gives exactly the whole frame with the constant alpha.
void DrawImageDisplay(const TOSDImagesOptions& o, quint64 h) {
    const Images& images = SyntheticImages();
    const Bitmap& meter = images.levels[(h / 3) % 4];
    FrameList meters, animation;
    const int frames = int((h >> 20) % 6);
    for (int i = 0; i < frames; ++i) {
        meters.append(meter->copy(0, i, meter->width(), 1));
        animation.append(meter->copy(i, 0, 1, meter->height()));
    }
    ImageOSDScene scene;
    scene.Options = &o;
    scene.Background = scene.Eject = scene.USB = scene.Bright = scene.Battery =
        &images.backgrounds[h % 3];
    scene.BackgroundMute = &images.glasses[(h / 7) % 3];
    // The animation's columns stand in for a muted strip of another shape.
    scene.Meter = {&meter, &images.levels[(h / 12) % 4], &meters, &animation};
    scene.Animation = &animation;
    scene.DigitalMeter = &images.levels[(h / 48) % 4];
    scene.Glass = &images.glasses[(h / 192) % 3];
    scene.MeterOrientation = ParseOrientation(o.MeterOrientation);
    scene.DigitalMeterOrientation = ParseOrientation(o.DigitalMeterOrientation);
    ImageOSDComposer composer;
    for (const TOSDType type :
         {otVolume, otBalance, otCDEject, otUSBIn, otUSBOut, otBrigth, otBattery}) {
        scene.OsdType = type;
        for (const int level : {0, 1, 50, 99, 100, 255}) {
            scene.VolumePercent = scene.BrightPercent = scene.BatteryLifePercent = quint8(level);
            scene.VolumeMute = level == 50;
            scene.AnimationIndex = level % 7 - 1;
            const quint8 alpha = quint8(h >> (level % 32));
            std::optional<QImage> expected = PaintImageOSDFrame(scene, {});
            const std::optional<ImageOSDBase> base = BaseImage(scene);
            Require(expected.has_value() == base.has_value());
            const std::optional<QList<QRect>> changed = composer.Compose(scene, alpha, {}, {});
            Require(changed.has_value() == expected.has_value());
            if (!expected)
                continue;
            Require(expected->size() == base->Source.size());
            ApplyConstantAlpha(*expected, alpha);
            Require(composer.Frame() == *expected);
        }
    }
}

// The window placed with the frame's size at places taken from the parameters and the
// input's last bytes (any double: huge, NaN, infinite).
void PlaceMeter(const TOSDImagesOptions& o, const uint8_t* data, size_t size, quint64 h) {
    const QSize frame = SyntheticImages().backgrounds[h % 3]->size();
    const QList<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024),
                                QRect(-30000, 20000, 800, 600)};
    const QRect primary = monitors[int((h >> 16) % 2)];
    std::array<double, 2> raw{};
    if (const size_t n = std::min(size, sizeof raw); n > 0)
        std::memcpy(raw.data(), data + size - n, n);
    const TPointEx places[] = {
        {double(o.TextPosX), double(o.TextPosY)},
        {o.MeterLeftPos.X / 1000.0, o.MeterRightPos.Y / 1000.0},
        {raw[0], raw[1]},
    };
    constexpr qint64 Max = std::numeric_limits<int>::max();
    OSDWindow& window = *Window();
    for (const TPointEx& place : places) {
        for (const TOSDLocation location : {olCenter, olExact, olNone}) {
            const int monitor = int(qint8(h >> 24)) % 4;
            const QPoint topLeft = PlaceWindow(location, place, monitor, monitors, primary, frame);
            window.resize(1, 1);
            window.Place(topLeft, frame);
            const QPoint at = window.pos();
            Require(window.size() == frame);
            Require(qint64(at.x()) + frame.width() - 1 <= Max);
            Require(qint64(at.y()) + frame.height() - 1 <= Max);
            Require(at.x() == std::min<qint64>(topLeft.x(), Max - frame.width() + 1));
            Require(at.y() == std::min<qint64>(topLeft.y(), Max - frame.height() + 1));
        }
    }
}

} // namespace

// The reader logs failures to Errors.log in the working directory, so the fuzzer works in a
// temporary folder of its own.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QTemporaryDir dir;
    Require(dir.isValid());
    fuzz::WorkIn(dir.path(), argc, argv);
    DocumentPath() = dir.filePath(QStringLiteral("skin.xml"));

    // The window is a widget: one application object, on a platform without a screen, kept
    // for the whole run; the window is never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char appName[] = "fuzz_skin_params";
    static char* appArgv[] = {appName, nullptr};
    new QApplication(appArgc, appArgv);
    Window() = new OSDWindow();
    SyntheticImages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(DocumentPath());
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    const TOSDImagesOptions before = Sentinel();
    TOSDImagesOptions options = before;
    LongBool loaded = 0;
    QString message;
    const LongBool result = LoadParamsFromXML(DocumentPath(), options, loaded, message);
    Require(result == loaded);
    if (result == 0) {
        Require(options == before);
        Require(message.startsWith(QStringLiteral("Error LoadParamsFromXML: ")));
    } else {
        Require(result == LongTrue);
        Require(message.isEmpty());
        for (LongBool b : {options.HideZeroUnits, options.HideZeroTens, options.HideZeroHundreds,
                           options.ShowText, options.TextFontBold, options.TextFontItalic,
                           options.HideMeterOnMute, options.HideTextOnMute})
            Require(IsFlagOrUntouched(b));
        Require(options.ShowText != 7 && options.HideMeterOnMute != 7); // both are reset
        Require(options.Height == before.Height && options.Width == before.Width);
    }

    // A set flag returns at once and touches nothing.
    const TOSDImagesOptions after = options;
    LongBool set = LongTrue;
    Require(LoadParamsFromXML(DocumentPath(), options, set) == LongTrue);
    Require(set == LongTrue && options == after);

    // The number grammar on the first bytes of the input.
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 40));
    Require(ParseSkinInteger(text) == ReferenceInteger(text));

    // What the parameters draw, read or not (the sentinel's far positions draw too).
    const quint64 h = Hash(data, size);
    DrawMeter(options, h);
    DrawTrayIcons(options, h);
    DrawImageDisplay(options, h);
    PlaceMeter(options, data, size, h);
    return 0;
}
