/*
 * Tests MeterUpdateCycle, whose ShowAudioMeterInfo tick reads a peak pair from a PeakLevelSource,
 * loads the current skin into a TOSDImagesPro once per skin change, and then hands it levels,
 * opacity and placement from PeakMeterSettings, reporting the outcome as a MeterTick. The cycle
 * shares the skin pointer and the loaded flag with its owner, so the tests steer it by changing
 * those fields between ticks. Failures go to Errors.log in the working directory, and the tests
 * count its lines to tell one-off reports from ones repeated on each tick.
 */
#include "MeterUpdate.h"
#include "OSDImagesPro.h"
#include "PeakLevelSource.h"
#include "RegularFile.h"
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QDir>
#include <deque>
#include <stdexcept>

using namespace quintar;
using namespace quintar::test;

// The expected values are the peak times 100 with halves rounded to the even neighbour (12.5 gives
// 12, 37.5 gives 38), clamped to 0..100.
TEST(MeterUpdate, LevelsAndOpacityRoundAsTheSettingsExpect) {
    const std::pair<float, int> levels[] = {{0.125f, 12}, {0.375f, 38}, {1.0f, 100}, {0.0f, 0},
                                            {0.5f, 50},   {1.5f, 100},  {-0.2f, 0}};
    for (const auto& [peak, percent] : levels)
        EXPECT_EQ(LevelPercent(peak), percent) << peak;
    // The expected alphas equal 255 minus transparency*255/100 in whole-number division: 10 gives
    // 255-25=230, and above 100 the result turns negative, with 101 giving 255-257=-2.
    const std::pair<int, int> opacity[] = {{0, 255}, {10, 230}, {50, 128},  {90, 26},
                                           {100, 0}, {101, -2}, {255, -395}};
    for (const auto& [transparency, alpha] : opacity)
        EXPECT_EQ(OpacityFromTransparency(static_cast<quint8>(transparency)), alpha);
}

namespace {

// Readings given in advance: a peak pair, a refusal (nullopt), or an error.
class ScriptedSource : public PeakLevelSource {
public:
    void Open() override {}
    // Throws while fail is set; otherwise returns next, where nullopt stands for a refusal.
    std::optional<StereoPeak> Read() override {
        if (fail)
            throw std::runtime_error("device lost");
        return next;
    }
    // Reported apart from Read, so a test can pair a refusal with a lost device.
    bool Lost() const override { return lost; }
    std::optional<StereoPeak> next;
    bool fail = false;
    bool lost = false;
};

} // namespace

class MeterUpdateTest : public TestEnv {
protected:
    // Builds a skin folder with a 40x10 background, a meter image and a lower-case skin.xml, and
    // primes the source with peaks of 0.125 and 0.375.
    void SetUp() override {
        TestEnv::SetUp();
        skin_.Name = "Test";
        skin_.FullPath = Path("cwd/Test/");
        ASSERT_TRUE(QDir().mkpath(skin_.FullPath));
        WriteSolidPng(skin_.FullPath + "back.png", 40, 10, 0xFF102030);
        WriteSolidPng(skin_.FullPath + "meter_all.png", 20, 4, 0xFF00FF00);
        WriteBytes(skin_.FullPath + "skin.xml", // found although the cycle asks for Skin.xml
                   "<skin><METERMAX>10</METERMAX><METERSTYLE>mono</METERSTYLE></skin>");
        source_.next = StereoPeak{0.125f, 0.375f};
    }
    QByteArray Log() const { return ReadBytes(Path("cwd/Errors.log")); }

    TSkinInfo skin_;
    TSkinInfo* current_ = &skin_;
    ScriptedSource source_;
    TOSDImagesPro meter_;
    PeakMeterSettings settings_;
    LongBool loaded_ = 0;
    // Declared last so that every member it refers to already exists; it follows current_ itself,
    // so pointing current_ elsewhere switches the skin between ticks.
    MeterUpdateCycle cycle_{&source_, meter_, settings_, current_, loaded_};
};

// Transparency 10 becomes alpha 230, the 0.125 and 0.375 peaks become 12 and 38 percent, and the
// width comes from back.png.
TEST_F(MeterUpdateTest, ATickHandsTheMeterLevelsOpacityAndPlace) {
    settings_.MeterTransparent = 10;
    settings_.PositionX = 12.5;
    settings_.PositionY = 40.0;
    settings_.MonitorIndex = 1;
    cycle_.ShowAudioMeterInfo();
    EXPECT_EQ(loaded_, LongTrue);
    EXPECT_EQ(meter_.OsdStyle(), osAudioMeter);
    EXPECT_EQ(meter_.AudioMeteLeftPercent(), 12);
    EXPECT_EQ(meter_.AudioMeteRightPercent(), 38);
    EXPECT_EQ(meter_.Transparent(), 230);
    EXPECT_EQ(meter_.Monitor(), 1);
    EXPECT_EQ(meter_.Location(), olExact);
    EXPECT_EQ(meter_.ExactLocation(), (TPointEx{12.5, 40.0}));
    EXPECT_EQ(meter_.Movable(), LongTrue);
    EXPECT_EQ(meter_.MeterStyle(), omsMono); // ShowAudioMeter took the skin's style
    EXPECT_EQ(meter_.WaitClose(), WaitRepaint);
    EXPECT_EQ(meter_.Width(), 40);

    // Centring overrides PositionX: the location becomes olCenter, the meter can no longer be
    // moved, and the exact point keeps its old value.
    settings_.InScreenCenter = true;
    settings_.PositionX = 99.0;
    cycle_.ShowAudioMeterInfo();
    EXPECT_EQ(meter_.Location(), olCenter);
    EXPECT_EQ(meter_.ExactLocation(), (TPointEx{12.5, 40.0})); // not touched
    EXPECT_EQ(meter_.Movable(), 0);
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(MeterUpdateTest, TheSkinIsLoadedOncePerSkinChange) {
    cycle_.ShowAudioMeterInfo();
    ASSERT_EQ(meter_.Width(), 40);
    WriteSolidPng(skin_.FullPath + "back.png", 60, 10, 0xFF102030); // not read again...
    cycle_.ShowAudioMeterInfo();
    EXPECT_EQ(meter_.Width(), 40);
    loaded_ = 0; // ...until the skin changes
    cycle_.ShowAudioMeterInfo();
    EXPECT_EQ(meter_.Width(), 60);
}

TEST_F(MeterUpdateTest, TicksEndEarlyWithoutReadingOrDocument) {
    source_.next.reset(); // a refusal: nothing is loaded or shown
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::NoReading);
    EXPECT_EQ(loaded_, 0);
    EXPECT_FALSE(meter_.Background().has_value());

    source_.next = StereoPeak{1.0f, 0.0f};
    TSkinInfo nameOnly; // a stored skin name that matched no folder
    nameOnly.Name = "Missing";
    current_ = &nameOnly;
    // Looks for Skin.xml in the working directory: none.
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::NoDocument);
    EXPECT_FALSE(meter_.Background().has_value());
    current_ = &skin_;
    // Back on the real skin the reading is shown: 1.0 and 0.0 give 100 and 0.
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::Shown);
    EXPECT_EQ(meter_.AudioMeteLeftPercent(), 100);
    EXPECT_EQ(meter_.AudioMeteRightPercent(), 0);
    EXPECT_TRUE(Log().isEmpty());
}

// A refusal alone keeps the last levels; a refusal while the source reports itself lost draws both
// channels at zero.
TEST_F(MeterUpdateTest, ALostDeviceReadsAsSilence) {
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::Shown);
    ASSERT_EQ(meter_.AudioMeteRightPercent(), 38);
    source_.next.reset();
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::NoReading); // nothing new: as it was
    EXPECT_EQ(meter_.AudioMeteRightPercent(), 38);
    source_.lost = true; // the sound server went: what played is not playing any more
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::Shown);
    EXPECT_EQ(meter_.AudioMeteLeftPercent(), 0);
    EXPECT_EQ(meter_.AudioMeteRightPercent(), 0);
}

// The document name is matched without regard to case and looked for again on each tick, so a
// SKIN.xml put in place later is found.
TEST_F(MeterUpdateTest, ADocumentThatAppearsIsFoundAndOneTooLargeIsLoggedOnce) {
    ASSERT_TRUE(QFile::rename(skin_.FullPath + "skin.xml", Path("cwd/kept.xml")));
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::NoDocument);
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::NoDocument);
    ASSERT_TRUE(QFile::rename(Path("cwd/kept.xml"), skin_.FullPath + "SKIN.xml"));
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::Shown);

    // Beyond the size limit a document counts as missing, with one line in the log.
    WriteBytes(skin_.FullPath + "SKIN.xml", "<skin>" + QByteArray(MaxSkinDocumentBytes, ' '));
    loaded_ = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::NoDocument);
    EXPECT_EQ(Log().count('\n'), 1);
    EXPECT_TRUE(Log().contains(" Error ShowAudioMeterInfo: \"" + skin_.FullPath.toUtf8() +
                               "SKIN.xml\" is larger than 1048576 bytes"))
        << Log().toStdString();
    WriteBytes(skin_.FullPath + "SKIN.xml", "<skin><METERMAX>10</METERMAX></skin>");
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::Shown);
}

// Three ticks give one log line: the missing background is reported at the single load, not on
// each tick.
TEST_F(MeterUpdateTest, ASkinWithoutBackgroundIsLoggedOncePerLoad) {
    ASSERT_TRUE(QFile::remove(skin_.FullPath + "back.png"));
    for (int i = 0; i < 3; ++i)
        cycle_.ShowAudioMeterInfo();
    EXPECT_EQ(Log().count('\n'), 1);
    EXPECT_TRUE(Log().contains("Error ShowAudioMeterInfo: The meter skin in \"" +
                               skin_.FullPath.toUtf8() + "\" has no background image"));
}

// A malformed document fails on each tick: two ticks give two LoadParamsFromXML lines, and loaded_
// stays 0, so each tick tries the load again.
TEST_F(MeterUpdateTest, FailuresAreLoggedOnEveryTick) {
    WriteBytes(skin_.FullPath + "skin.xml", "<skin><METERMAX>10</skin>");
    cycle_.ShowAudioMeterInfo();
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::CutShort);
    EXPECT_EQ(Log().count("Error LoadParamsFromXML: "), 2);
    EXPECT_EQ(loaded_, 0);

    source_.fail = true;
    // An exception from the source is caught, logged with its message and a CRLF line end, and
    // reported as CutShort.
    EXPECT_EQ(cycle_.ShowAudioMeterInfo(), MeterTick::CutShort);
    EXPECT_TRUE(Log().endsWith(" Error ShowAudioMeterInfo: device lost\r\n"))
        << Log().toStdString();
}
