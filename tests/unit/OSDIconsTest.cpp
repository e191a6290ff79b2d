// The OSD object's tray icons from tray skins written to disk as a skin author ships them:
// the two icon lists, muted images, hostile skins, the shipped skin against its documentation
// picture, and `qpmctl icons`.

#include "OSDImagesPro.h"
#include "SkinImageFiles.h"
#include "SkinParams.h"
#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdlib>
#include <functional>

using namespace quintar;
using namespace quintar::test;

namespace {

// The images are loaded before skin.xml is read into the object's options. The flag
// LoadParamsFromXML reports through is never checked, so a folder without skin.xml still goes on
// to the icon calls.
void LoadSkin(TOSDImagesPro& osd, const QString& dir) {
    osd.LoadTraySkinImages(dir);
    LongBool loaded = 0;
    LoadParamsFromXML(dir + "skin.xml", osd.OsdOptions(), loaded);
}

// Renders at 16×16 and device pixel ratio 1, in ARGB32, so pixels compare directly with qRgba
// values and with TrayIconImage converted the same way.
QImage Pixels(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// An empty image counts as transparent, since the loops never run.
bool Transparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class OSDIconsTest : public TestEnv {
protected:
    // A tray skin whose strips carry each row's index in red: a meter strip of Count 20 in
    // frames of 4 rows, digit cells of 5 rows; each state's images of their own width or
    // colour.
    static void WriteTraySkin(const QString& dir) {
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(QDir().mkpath(dir));
        WriteSolidPng(dir + "back.png", 16, 16, 0xFF000010);
        WriteSolidPng(dir + "back_mute.png", 16, 16, 0xFF100000);
        // 21 frames of 4 rows each (levels of Count 20, 0 to 20). The muted strip is 3 columns
        // wide, so column 14 (meter x 12 plus 2) lies inside it but outside the 2-wide normal
        // strip.
        WriteIndexedPng(dir + "meter.png", 2, 21 * 4);
        WriteIndexedPng(dir + "meter_mute.png", 3, 21 * 4);
        // 10 digit cells of 5 rows each. The muted strip is 5 wide, so its column 4 exists only
        // there.
        WriteIndexedPng(dir + "digits.png", 4, 50);
        WriteIndexedPng(dir + "digits_mute.png", 5, 50);
        // Count 20, meter at (12, 0), units digit at (0, 8), leading zeros of hundreds and tens
        // hidden.
        WriteBytes(dir + "skin.xml", "<skin><METERMAX>20</METERMAX><METERPOSITION><X>12</X><Y>0</Y>"
                                     "</METERPOSITION><DIGITALMETERPOSITIONUNITS><X>0</X><Y>8</Y>"
                                     "</DIGITALMETERPOSITIONUNITS><DIGITALMETERHIDEZEROHUNDREDS>1"
                                     "</DIGITALMETERHIDEZEROHUNDREDS><DIGITALMETERHIDEZEROTENS>1"
                                     "</DIGITALMETERHIDEZEROTENS></skin>");
    }
};

TEST_F(OSDIconsTest, FillsBothListsLevelByLevel) {
    const QString skin = Path("skin/");
    WriteTraySkin(skin);
    TOSDImagesPro osd;
    LoadSkin(osd, skin);

    TIconsList on, off;
    // The path is a nonexistent folder here and empty below, so the icons can only come from the
    // images LoadSkin already loaded.
    osd.LoadIconsFromPngSkin(QStringLiteral("/not/consulted"), on, off);
    // One icon per level, 0 to 100.
    ASSERT_EQ(on.Count(), 101);
    ASSERT_EQ(off.Count(), 101);
    // For example, level 7 gives frame 7 / 5 = 1, meter row 4, and units digit 7, digit row 35.
    // Level 100 gives frame 20, the last one, and digit 0.
    for (int level : {0, 7, 50, 100}) {
        SCOPED_TRACE(level);
        const QImage normal = Pixels(on.Items(level));
        const QImage muted = Pixels(off.Items(level));
        EXPECT_EQ(normal.size(), QSize(16, 16));
        EXPECT_EQ(normal,
                  osd.TrayIconImage(quint8(level), 0).convertToFormat(QImage::Format_ARGB32));
        // Each list from its own images: the muted meter strip is wider.
        EXPECT_EQ(normal.pixel(10, 15), 0xFF000010u);
        EXPECT_EQ(muted.pixel(10, 15), 0xFF100000u);
        // Integer division: level 50 gives frame 10, row 40.
        const int row = level / 5 * 4; // frame nearest(level / 5) of 4 rows
        EXPECT_EQ(normal.pixel(12, 0), qRgba(row, 7, 9, 255));
        EXPECT_EQ(muted.pixel(14, 0), qRgba(row, 7, 9, 255));
        EXPECT_EQ(normal.pixel(14, 0), 0xFF000010u);
        // The units digit's cell in the digit strip of each state.
        EXPECT_EQ(normal.pixel(3, 8), qRgba(level % 10 * 5, 7, 9, 255));
        EXPECT_EQ(muted.pixel(4, 8), qRgba(level % 10 * 5, 7, 9, 255));
    }
    // The lists are not emptied first.
    osd.LoadIconsFromPngSkin(QString(), on, off);
    // 101 more icons appended to each list.
    EXPECT_EQ(on.Count(), 202);
    EXPECT_EQ(off.Count(), 202);
}

// Hostile tray skins give icons (transparent or partial) within bounded time, never a crash.
TEST_F(OSDIconsTest, HostileSkinsGiveClearIcons) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> write;
        bool transparent; // every icon fully transparent
    };
    const Case cases[] = {
        {"no images at all", [](const QString&) {}, true},
        {"images that are no PNGs",
         [](const QString& d) {
             // Junk bytes under every image name, digits_100.png included.
             for (const char* f : {"back.png", "meter.png", "digits.png", "digits_100.png"})
                 WriteBytes(d + f, "junk");
         },
         true},
        {"zero-size strips",
         [](const QString& d) {
             // Headers that claim these sizes but carry no image data.
             WriteBytes(d + "meter.png", PngHeaderClaiming(0, 0));
             WriteBytes(d + "digits.png", PngHeaderClaiming(16, 0));
         },
         true},
        {"images claiming to be enormous",
         [](const QString& d) {
             // Loading must give up on these sizes within the time bound rather than build images
             // of them.
             WriteBytes(d + "back.png", PngHeaderClaiming(0x7FFFFFFF, 0x7FFFFFFF));
             WriteBytes(d + "meter.png", PngHeaderClaiming(16, 0x7FFFFFFF));
         },
         true},
        {"huge count",
         [](const QString& d) {
             // A real strip with a Count far beyond what its 4000 rows could hold; the icons still
             // come out fully transparent.
             WriteIndexedPng(d + "meter.png", 16, 4000);
             WriteBytes(d + "skin.xml", "<s><METERMAX>2147483647</METERMAX></s>");
         },
         true},
        {"Count -1",
         [](const QString& d) {
             // The only case with visible icons; the block after the loop checks which parts show.
             WriteIndexedPng(d + "meter.png", 16, 40);
             WriteIndexedPng(d + "digits.png", 4, 50);
             WriteBytes(d + "skin.xml", "<s><METERMAX>-1</METERMAX></s>");
         },
         false},
        {"a folder and a pipe in the images' places",
         [](const QString& d) {
             // Opening a FIFO for reading can block until a writer appears, so a loader that
             // opened it would fail the elapsed-time check.
             QDir().mkpath(d + "back.png");
             ASSERT_EQ(::system(("mkfifo '" + d + "meter.png'").toLocal8Bit().constData()), 0);
         },
         true},
    };
    // Folders are hostile0, hostile1, … in case order; the Count −1 case is hostile5, reused after
    // the loop.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = Path(QStringLiteral("hostile%1/").arg(n++));
        ASSERT_TRUE(QDir().mkpath(dir));
        c.write(dir);
        // The bound covers both loading and icon building.
        QElapsedTimer clock;
        clock.start();
        TOSDImagesPro osd;
        LoadSkin(osd, dir);
        TIconsList on, off;
        osd.LoadIconsFromPngSkin(dir, on, off);
        EXPECT_LT(clock.elapsed(), 5000);
        ASSERT_EQ(on.Count(), 101);
        ASSERT_EQ(off.Count(), 101);
        EXPECT_EQ(Transparent(Pixels(on.Items(55))), c.transparent);
        // No case writes muted images, so every muted icon is transparent.
        EXPECT_TRUE(Transparent(Pixels(off.Items(55))));
    }
    // With Count −1 the meter is left out and the digits still show: units 5 at (0, 0).
    TOSDImagesPro osd;
    // No digit position is given, so the units cell sits at (0, 0): digit 5 is row 25. x 5 lies
    // past the 4-wide digit strip, and there is no meter.
    LoadSkin(osd, Path("hostile5/"));
    const QImage icon = osd.TrayIconImage(55, 0);
    EXPECT_EQ(icon.pixel(0, 0), qRgba(25, 7, 9, 255));
    EXPECT_EQ(qAlpha(icon.pixel(5, 0)), 0);
}

// The documentation's strip of sample icons is what the program makes of the shipped skin.
TEST_F(OSDIconsTest, ShippedSkinMakesTheDocumentedIcons) {
    TOSDImagesPro osd;
    LoadSkin(osd, QStringLiteral(QPM_SOURCE_DIR "/data/Tray Skins/Slate/"));
    const QImage strip(QStringLiteral(QPM_SOURCE_DIR "/docs/images/tray-slate.png"));
    ASSERT_FALSE(strip.isNull());
    // Five unmuted levels and level 42 muted, in the picture's left-to-right order.
    const std::pair<int, LongBool> samples[] = {{0, 0},  {7, 0},   {42, 0},
                                                {88, 0}, {100, 0}, {42, LongTrue}};
    // Six 64-pixel samples with 4-pixel gaps: 404 columns. Each icon pixel is a 4×4 block, so
    // sample i starts at column i * 68, and the block is read at offset (1, 2).
    ASSERT_EQ(strip.width(), 6 * 64 + 5 * 4);
    for (int i = 0; i < 6; ++i) {
        const auto [level, muted] = samples[i];
        SCOPED_TRACE(::testing::Message() << level << (muted ? " muted" : ""));
        const QImage icon =
            osd.TrayIconImage(quint8(level), muted).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(icon.pixel(x, y), strip.pixel(i * 68 + x * 4 + 1, y * 4 + 2))
                    << x << "," << y;
    }
}

TEST_F(OSDIconsTest, QpmctlWritesEveryIcon) {
    const QString skin = Path("skin/");
    WriteTraySkin(skin);
    const QString out = Path("cwd/icons");
    const ProcessResult r = RunProgram(QStringLiteral(QPMCTL_PATH), {"icons", skin, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    // Names sort muted before normal. Zero-padded levels keep name order equal to level order, so
    // entries 0 to 100 are muted-000 to muted-100.
    ASSERT_EQ(files.size(), 202);
    EXPECT_EQ(files.first(), "muted-000.png");
    EXPECT_EQ(files.at(100), "muted-100.png");
    EXPECT_EQ(files.at(101), "normal-000.png");
    EXPECT_EQ(files.last(), "normal-100.png");

    TOSDImagesPro osd;
    LoadSkin(osd, skin);
    EXPECT_EQ(QImage(out + "/normal-042.png").convertToFormat(QImage::Format_ARGB32),
              osd.TrayIconImage(42, 0).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(QImage(out + "/muted-099.png").convertToFormat(QImage::Format_ARGB32),
              osd.TrayIconImage(99, LongTrue).convertToFormat(QImage::Format_ARGB32));

    ASSERT_TRUE(QDir().mkpath(Path("cwd/empty")));
    // Exit status 1 for a folder with no skin images.
    EXPECT_EQ(
        RunProgram(QStringLiteral(QPMCTL_PATH), {"icons", Path("cwd/empty"), "-o", out}).status, 1);
    // Exit status 2 when -o is left out.
    EXPECT_EQ(RunProgram(QStringLiteral(QPMCTL_PATH), {"icons", skin}).status, 2);
}
