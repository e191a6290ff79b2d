/*
 * Tests the skin image loaders: ParseOrientation turns orientation words into TOSDOrientation
 * values, LoadImageStrip cuts one image into a list of frames, LoadImage fills an optional Bitmap
 * slot, and LoadDoubleImageSet swaps a loaded 1x audio meter set for its @2x files. The fixtures
 * write image files into the test folder with the SkinImageFiles.h helpers. Indexed PNGs carry
 * their source row or column in the red channel, so a frame's top-left pixel tells where it was
 * cut. Errors.log in the working folder is read back to tell failures that log a line from those
 * that stay quiet. DoubleImagesTest builds one stereo skin per case and may spoil one file before
 * loading.
 */
#include "SkinImages.h"
#include "RegularFile.h"
#include "SkinImageFiles.h"
#include "SkinImagesAtScale.h"
#include "TestEnv.h"

#include <QDir>
#include <functional>
#include <sys/stat.h>

using namespace quintar;
using namespace quintar::test;

// Words match in any ASCII letter case. "BitStrip" alone means ooBitStripBottom. Any word not in
// the list, the empty string, a leading blank or a non-ASCII lookalike letter falls back to
// ooHorizontal.
TEST(ParseOrientation, KnowsItsWordsInAnyCase) {
    const std::pair<const char*, TOSDOrientation> cases[] = {
        {"VERTICAL", ooVertical},           {"horizontal", ooHorizontal},
        {"BitStrip", ooBitStripBottom},     {"BITSTRIPBOTTOM", ooBitStripBottom},
        {"bitStripRight", ooBitStripRight}, {"BITMOVERIGHT", ooBitMoveRight},
        {"bitmoveup", ooBitMoveUp},         {"", ooHorizontal},
        {"DIAGONAL", ooHorizontal},         {" VERTICAL", ooHorizontal},
        {"vertıcal", ooHorizontal}, // only a–z fold: a dotless i is not an I
    };
    // Converting from UTF-8 makes the dotless i reach the parser as one real non-ASCII character,
    // not as two stray bytes.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseOrientation(QString::fromUtf8(text)), expected) << text;
}

class SkinImagesTest : public TestEnv {
protected:
    // The red channel of a frame's top-left pixel: the source row or column it came from.
    static int Origin(const QImage& frame) { return qRed(frame.pixel(0, 0)); }
};

// A 10 x 105 strip asked for a count of 20 gives count + 1 = 21 frames of 105 / 21 = 5 rows each.
// Frame i therefore starts at row 5i, and its top-left red value is 5i. Frames keep the file's
// 3780 dots per meter.
TEST_F(SkinImagesTest, StripsAreCutIntoTruncatedFrames) {
    const QString strip = Path("cwd/meter.png");
    WriteIndexedPng(strip, 10, 105);
    FrameList frames;

    LoadImageStrip(strip, ooBitStripBottom, frames, 20);
    ASSERT_EQ(frames.size(), 21);
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].size(), QSize(10, 5));
        EXPECT_EQ(Origin(frames[i]), i * 5);
        EXPECT_EQ(frames[i].dotsPerMeterX(), 3780);
    }
    // Reusing the same list shows that it is replaced, not appended to: 20 frames, not 41. Each
    // frame is 105 / 20 = 5 rows by integer division, so the last one starts at row 19 × 5 = 95.
    LoadImageStrip(strip, ooBitStripBottom, frames, 19); // 105 / 20: rows 100–104 unused
    ASSERT_EQ(frames.size(), 20);
    EXPECT_EQ(frames.last().size(), QSize(10, 5));
    EXPECT_EQ(Origin(frames.last()), 95);

    // The same strip laid out sideways and indexed by column. ooBitStripRight cuts columns, so
    // frame 3 is 5 columns wide and starts at column 15.
    WriteIndexedPng(strip, 105, 10, true);
    LoadImageStrip(strip, ooBitStripRight, frames, 20);
    ASSERT_EQ(frames.size(), 21);
    EXPECT_EQ(frames[3].size(), QSize(5, 10));
    EXPECT_EQ(Origin(frames[3]), 15);
}

// The list starts with one image, so every case that expects zero frames shows the call emptied
// it. Only the BitStrip orientations cut. A count of 0 yields one frame holding the whole image. A
// count of 200 still cuts 201 frames of 105 / 201 = 0 rows each.
TEST_F(SkinImagesTest, StripCountsAndOrientationsThatGiveNoFrames) {
    const QString strip = Path("cwd/meter.png");
    WriteIndexedPng(strip, 10, 105);
    FrameList frames{QImage(1, 1, QImage::Format_ARGB32)};
    struct Case {
        TOSDOrientation orientation;
        qint32 count;
        qsizetype frames;
    };
    const Case cases[] = {
        {ooHorizontal, 20, 0},
        {ooVertical, 20, 0},
        {ooBitMoveUp, 20, 0},
        {ooBitStripBottom, -1, 0},
        {ooBitStripBottom, -7, 0},
        {ooBitStripBottom, 0, 1},
        {ooBitStripBottom, 2147483647, 0}, // count + 1 wraps to a negative number
        {ooBitStripBottom, 200000, 0},     // refused: far more frames than pixels
        {ooBitStripBottom, 200, 201},      // frames of zero height, as the rule gives
    };
    for (const Case& c : cases) {
        LoadImageStrip(strip, c.orientation, frames, c.count);
        EXPECT_EQ(frames.size(), c.frames) << c.orientation << " " << c.count;
    }
    // With a count of 0 the single frame is the full 10 x 105 image, not a cut piece.
    LoadImageStrip(strip, ooBitStripBottom, frames, 0);
    EXPECT_EQ(frames.first().size(), QSize(10, 105));
    // A path where no file exists empties the list instead of leaving the earlier frames in it.
    LoadImageStrip(Path("cwd/missing.png"), ooBitStripBottom, frames, 3);
    EXPECT_TRUE(frames.isEmpty());
}

// A path with no file leaves the slot without a value, even though it held an image before. A file
// that exists but does not decode still gives the slot a value. The loop checks that such a value
// is no larger than the 64 x 64 source, and that a strip with a count of 2 gives at most count + 1
// = 3 frames.
TEST_F(SkinImagesTest, BadImageFilesNeverFailTheLoad) {
    Bitmap slot = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    LoadImage(Path("cwd/missing.png"), slot);
    EXPECT_FALSE(slot.has_value());

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Half the bytes of a valid 64 x 64 PNG: the header and size survive, but the pixel data ends
    // early.
    QByteArray truncated;
    {
        WriteIndexedPng(Path("cwd/good.png"), 64, 64);
        truncated = ReadBytes(Path("cwd/good.png"));
        truncated.truncate(truncated.size() / 2);
    }
    const Case cases[] = {
        {"garbage.png", QByteArray("not an image at all")},
        {"empty.png", QByteArray()},
        {"truncated.png", truncated},
        {"huge.png", PngHeaderClaiming(60000, 60000)},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("cwd/") + c.name, c.bytes);
        LoadImage(Path("cwd/") + c.name, slot);
        ASSERT_TRUE(slot.has_value()) << c.name; // a file that does not decode: zero size
        EXPECT_LE(slot->width() * slot->height(), 64 * 64) << c.name;
        FrameList frames;
        LoadImageStrip(Path("cwd/") + c.name, ooBitStripBottom, frames, 2);
        EXPECT_LE(frames.size(), 3) << c.name;
    }
    // The header that claims 60000 x 60000 with no pixel data loads as a null image.
    LoadImage(Path("cwd/huge.png"), slot);
    EXPECT_TRUE(slot->isNull());
}

// The limits are MaxSkinImageSize for each side and MaxImagePixels for the area; the log text
// shows them as 32768 and 16777216. edge.png is 32768 x 512 = 16777216 pixels, exactly the limit,
// and loads. long.png is one pixel too wide. many.png is 16384 x 1025 = 16793600 pixels, 16384 too
// many.
TEST_F(SkinImagesTest, ImagesBeyondTheLimitsCountAsMissingWithOneLogLine) {
    // Each log entry ends in CRLF, so counting '\n' counts entries.
    const auto logLines = [&] { return ReadBytes(Path("cwd/Errors.log")).count('\n'); };
    // A long strip of many frames fits as long as its pixels do.
    const int side = MaxSkinImageSize.width();
    WriteSolidPng(Path("cwd/edge.png"), side, int(MaxImagePixels / side), qRgba(1, 2, 3, 255));
    WriteSolidPng(Path("cwd/long.png"), side + 1, 2, qRgba(1, 2, 3, 255));
    WriteSolidPng(Path("cwd/many.png"), side / 2, int(MaxImagePixels / (side / 2)) + 1,
                  qRgba(1, 2, 3, 255));
    Bitmap slot;
    LoadImage(Path("cwd/edge.png"), slot);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->width(), side);
    EXPECT_EQ(logLines(), 0);
    for (const char* name : {"long.png", "many.png"}) {
        LoadImage(Path("cwd/") + name, slot);
        EXPECT_FALSE(slot.has_value()) << name;
    }
    // Each rejected image wrote exactly one line, with the path quoted and the measured size
    // against the limit it broke.
    const QByteArray log = ReadBytes(Path("cwd/Errors.log"));
    EXPECT_EQ(log.count('\n'), 2);
    EXPECT_TRUE(
        log.contains(" Error LoadImage: \"" + Path("cwd/long.png").toUtf8() +
                     "\" is 32769 x 2 pixels, larger than the 32768 x 32768 it may have\r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains(" Error LoadImage: \"" + Path("cwd/many.png").toUtf8() +
                             "\" is 16384 x 1025 pixels, more than the 16777216 pixels it may "
                             "have\r\n"))
        << log.toStdString();

    // A file of more bytes than any skin image has is not even read.
    WriteBytes(Path("cwd/heavy.png"),
               ReadBytes(Path("cwd/edge.png")) + QByteArray(MaxImageFileBytes, '\0'));
    // The heavy file is edge.png followed by MaxImageFileBytes zero bytes. Its size alone breaks
    // the byte limit, whatever its pixels, and it still adds one log line, the third.
    LoadImage(Path("cwd/heavy.png"), slot);
    EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(logLines(), 3);
}

// A FIFO, a folder and a symlink to the /dev/zero character device, each named like an image. Each
// slot starts with a 1x1 image, so an empty slot shows the call cleared it. No Errors.log may
// appear: these are refused without a log line.
TEST_F(SkinImagesTest, OnlyRegularFilesAreRead) {
    // Opening a pipe would wait for a writer for good; a folder or device is no image.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("cwd/back.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(Path("cwd")).mkdir("glass.png"));
    ASSERT_TRUE(QFile::link("/dev/zero", Path("cwd/meter.png")));
    for (const char* name : {"back.png", "glass.png", "meter.png"}) {
        Bitmap slot = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        LoadImage(Path("cwd/") + name, slot);
        EXPECT_FALSE(slot.has_value()) << name;
        FrameList frames;
        LoadImageStrip(Path("cwd/") + name, ooBitStripBottom, frames, 2);
        EXPECT_TRUE(frames.isEmpty()) << name;
    }
    EXPECT_FALSE(QFile::exists(Path("cwd/Errors.log")));
}

// The file is written as Back.PNG and asked for as back.png. The image comes back in premultiplied
// ARGB32 and keeps its 7874 dots per meter.
TEST_F(SkinImagesTest, ImagesAreFoundWhateverTheirCaseAndKeepTheirResolution) {
    WriteIndexedPng(Path("cwd/Back.PNG"), 3, 2, false, 7874);
    Bitmap slot;
    LoadImage(Path("cwd/back.png"), slot);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->size(), QSize(3, 2));
    EXPECT_EQ(slot->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(slot->dotsPerMeterY(), 7874);
}

// Only the final dot of the last path part counts. A dot in a folder name is ignored, a name with
// no extension gets @2x at its end, and with two dots the suffix goes before the last one only.
TEST(DoubleImageName, PutsTheSuffixBeforeTheExtension) {
    EXPECT_EQ(DoubleImageName("/s/Green Glow/back.png"), "/s/Green Glow/back@2x.png");
    EXPECT_EQ(DoubleImageName("/s/a.b/glass"), "/s/a.b/glass@2x");
    EXPECT_EQ(DoubleImageName("meter_all.tar.png"), "meter_all.tar@2x.png");
}

// Every @2x file is exactly twice its 1x size. The pixel values differ between the two scales (low
// byte 0x01–0x03 at 1x, 0x11–0x13 at @2x), so Colour tells which file was loaded. meter_all serves
// both channels.
class DoubleImagesTest : public SkinImagesTest {
protected:
    // A stereo skin with one level image for both channels and its full @2x set.
    QString Skin() {
        const QString skin = Path("cwd/skin/");
        EXPECT_TRUE(QDir().mkpath(skin));
        WriteSolidPng(skin + "back.png", 40, 10, 0xFF000001);
        WriteSolidPng(skin + "meter_all.png", 20, 4, 0xFF000002);
        WriteSolidPng(skin + "glass.png", 40, 10, 0x80000003);
        WriteSolidPng(skin + "back@2x.png", 80, 20, 0xFF000011);
        WriteSolidPng(skin + "meter_all@2x.png", 40, 8, 0xFF000012);
        WriteSolidPng(skin + "glass@2x.png", 80, 20, 0x80000013);
        return skin;
    }
    // The 1x set is loaded first and handed to LoadDoubleImageSet, which returns no value when the
    // @2x files cannot take the place of that set.
    static std::optional<AudioMeterImages> Load(const QString& skin) {
        const AudioMeterFiles files = AudioMeterFilesIn(skin);
        return LoadDoubleImageSet(files, LoadAudioMeterImageSet(files));
    }
    // Gives 0 for an absent or null bitmap, so a test can compare colours without checking the
    // bitmap first.
    static QRgb Colour(const Bitmap& b) { return b && !b->isNull() ? b->pixel(0, 0) : 0; }
};

// With every @2x file present at twice the size, Scale is 2 and each image is the @2x one. The
// shared level image fills both MeterLeft and MeterRight, and nothing is logged.
TEST_F(DoubleImagesTest, AWholeSetOfTwiceTheSizeIsUsed) {
    const QString skin = Skin();
    const auto set = Load(skin);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Scale, 2);
    EXPECT_EQ(set->Background->size(), QSize(80, 20));
    EXPECT_EQ(Colour(set->Background), 0xFF000011u);
    EXPECT_EQ(Colour(set->MeterLeft), 0xFF000012u);
    EXPECT_EQ(Colour(set->MeterRight), 0xFF000012u);
    EXPECT_EQ(set->Glass->size(), QSize(80, 20));
    EXPECT_FALSE(QFile::exists(Path("cwd/Errors.log")));

    // Found in any letter case, as the 1x names are; a channel's own image takes its own @2x.
    QFile::rename(skin + "back@2x.png", skin + "BACK@2X.Png");
    WriteSolidPng(skin + "Meter_Left.png", 20, 4, 0xFF000004);
    WriteSolidPng(skin + "meter_left@2x.PNG", 40, 8, 0xFF000014);
    const auto folded = Load(skin);
    ASSERT_TRUE(folded);
    EXPECT_EQ(Colour(folded->Background), 0xFF000011u);
    EXPECT_EQ(Colour(folded->MeterLeft), 0xFF000014u);
    EXPECT_EQ(Colour(folded->MeterRight), 0xFF000012u);
}

// An @2x file that is not exactly twice its 1x size, or that does not decode, is logged. An @2x
// file that does not exist, or a folder in its place, drops the set without a log.
TEST_F(DoubleImagesTest, AMissingOrMisfitImageDropsTheWholeSet) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        bool logged;
    };
    const Case cases[] = {
        {"glass missing", [](const QString& s) { QFile::remove(s + "glass@2x.png"); }, false},
        {"level image missing", [](const QString& s) { QFile::remove(s + "meter_all@2x.png"); },
         false},
        {"one pixel short",
         [](const QString& s) { WriteSolidPng(s + "back@2x.png", 79, 20, 0xFF000011); }, true},
        {"larger", [](const QString& s) { WriteSolidPng(s + "glass@2x.png", 120, 30, 0); }, true},
        {"the 1x size", [](const QString& s) { WriteSolidPng(s + "back@2x.png", 40, 10, 0); },
         true},
        {"not an image", [](const QString& s) { WriteBytes(s + "glass@2x.png", "text"); }, true},
        {"a folder",
         [](const QString& s) {
             QFile::remove(s + "back@2x.png");
             QDir().mkpath(s + "back@2x.png");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The skin and the log are rebuilt before each case, so one case's spoiled file or log
        // line cannot leak into the next.
        QDir(Path("cwd/skin")).removeRecursively();
        QFile::remove(Path("cwd/Errors.log"));
        const QString skin = Skin();
        c.spoil(skin);
        EXPECT_FALSE(Load(skin));
        EXPECT_EQ(QFile::exists(Path("cwd/Errors.log")), c.logged);
    }
}

// The @2x set is checked only against images the 1x set has.
TEST_F(DoubleImagesTest, WhatTheSkinLacksAt1xItNeedsNotAt2x) {
    // No glass at all: the set is whole without one. An undecodable 1x glass draws nothing
    // at either scale, whatever its @2x file holds.
    const QString skin = Skin();
    QFile::remove(skin + "glass.png");
    QFile::remove(skin + "glass@2x.png");
    auto set = Load(skin);
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->Glass);

    WriteBytes(skin + "glass.png", "not a png");
    WriteSolidPng(skin + "glass@2x.png", 80, 20, 0x80000013);
    set = Load(skin);
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->Glass);
    EXPECT_TRUE(set->Glass->isNull());
}
