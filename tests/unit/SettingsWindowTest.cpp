// The settings window as a user works it, on three offscreen screens of 1920 × 1080 side by
// side (the first primary). The sound server is out of reach, so the meter never loads a
// skin: its size is 0 × 0, which keeps the drag arithmetic plain.

#include "Autostart.h"
#include "FmMainPM.h"
#include "ListItemHeights.h"
#include "SkinImageFiles.h"
#include "TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace quintar;
using namespace quintar::test;

namespace {

// SetUp makes one skin folder per name, and the list shows them in this order, so row 2 is Gamma.
const char* const SkinNames[] = {"Alpha", "Beta", "Gamma"};

// What a question box said and which button answered it.
struct Answered {
    // The text and title of the box that Answering clicked.
    QString text;
    QString title;
};

} // namespace

class SettingsWindowTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        // The caller's value is kept, null when unset, so TearDown can restore it exactly.
        savedPulse_ = qgetenv("PULSE_SERVER");
        // A socket that cannot exist, so no test ever reaches a sound server.
        qputenv("PULSE_SERVER", "unix:/nonexistent/qpm-no-server");
        for (const char* name : SkinNames) {
            const QString folder = ProgramDir() + "Meter Skins/" + name + "/";
            ASSERT_TRUE(QDir().mkpath(folder));
            WriteSolidPng(folder + "preview.png", 60, 30, 0xFF3366AA);
            WriteSolidPng(folder + "back.png", 40, 10, 0xFF102030);
            WriteBytes(folder + "skin.xml", QByteArray("<skin><info><author>Author of ") + name +
                                                "</author><website>example.org</website></info>"
                                                "<METERMAX>10</METERMAX></skin>");
        }
    }
    void TearDown() override {
        // The window goes first, while the environment and the scratch folders it may still use
        // are in place.
        window_.reset();
        // A null saved value means the variable was unset before, so it is removed rather than set
        // to an empty value.
        savedPulse_.isNull() ? qunsetenv("PULSE_SERVER") : qputenv("PULSE_SERVER", savedPulse_);
        TestEnv::TearDown();
    }

    // Config.ini beside the program, where the program then keeps it.
    void WriteConfig(const QString& peakMeter, const QString& more = {}) {
        // UTF-16 like the program's own files; callers separate their keys with CRLF.
        WriteBytes(ProgramDir() + "Config.ini",
                   Utf16("[PeakMeter]\r\n" + peakMeter + "\r\n" + more + "\r\n"));
    }
    QString Config() const {
        const QByteArray bytes = ReadBytes(ProgramDir() + "Config.ini");
        // Skips the two leading bytes that Utf16 and the program put first, then reads the rest as
        // 16-bit units; an odd trailing byte is lost in the division.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }

    TFmMainPM& Start() {
        // Replaces any earlier window, so a loop can start afresh from the config it just wrote.
        window_ = std::make_unique<TFmMainPM>();
        EXPECT_TRUE(window_->StartupCompleted());
        return *window_;
    }
    TFmMainPM& Shown() {
        TFmMainPM& w = Start();
        // The same command the program receives from outside opens the settings window.
        w.HandleWindowCommand(CmdShowSettings);
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    template <class T> T& Child(const char* name) {
        T* child = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }
    QListView& SkinList() { return Child<QListView>("LBMeterSkins"); }
    QString SelectedSkin() {
        // The first selected row's text, or a null string when nothing is selected.
        const QModelIndexList rows = SkinList().selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.front().data().toString();
    }
    void SelectSkin(int row) {
        // Goes through the selection model as a click would, replacing any earlier selection and
        // moving the current row.
        SkinList().selectionModel()->setCurrentIndex(SkinList().model()->index(row, 0),
                                                     QItemSelectionModel::ClearAndSelect);
    }

    // Runs `action` while answering the question box it opens with `button`; what the box
    // said, or nothing when no box opened.
    std::optional<Answered> Answering(QMessageBox::StandardButton button,
                                      const std::function<void()>& action) {
        std::optional<Answered> answered;
        QTimer poll;
        poll.setInterval(10);
        // A modal box runs its own event loop inside action(), so this timer keeps firing there
        // every 10 ms and clicks the given button once the box is the active modal widget.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answered = Answered{box->text(), box->windowTitle()};
                box->button(button)->click();
            }
        });
        poll.start();
        action();
        // The timer is destroyed on return; if no box opened, answered stays empty.
        return answered;
    }

    // Settings as the program stores them when the session ends.
    QString Saved() {
        // Stores the applied settings the way the session's end does, then reads the file back.
        window_->SaveForSession();
        return Config();
    }

    std::unique_ptr<TFmMainPM> window_;
    QByteArray savedPulse_;
};

TEST_F(SettingsWindowTest, ShowingLoadsTheAppliedSettingsIntoTheControls) {
    WriteConfig("SkinName=beta\r\nPositionX=42.57\r\nPositionY=10\r\nMeterTransparent=95\r\n"
                "InScreenCenter=0\r\nMonitorIndex=1\r\nStayOnTop=1");
    TFmMainPM& w = Shown();
    EXPECT_EQ(SelectedSkin(), "Beta"); // the stored name in another letter case
    // 42.57 is shown with one decimal as 42.6, and the spin box text uses the current locale's
    // decimal sign.
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("SEMeterPosX").value(), 42.6);
    EXPECT_EQ(Child<QDoubleSpinBox>("SEMeterPosX").text(), QLocale().toString(42.6, 'f', 1));
    EXPECT_EQ(Child<QSpinBox>("SEMeterTransparent").value(), 90); // brought into 0–90
    EXPECT_EQ(Child<QComboBox>("CBScreenList").currentIndex(), 1);
    EXPECT_TRUE(Child<QAction>("actnStayOnTop").isChecked());
    // 42.57 shows as 42.6 and so counts as a change at once.
    EXPECT_TRUE(w.HasChanges());
    EXPECT_TRUE(Child<QAction>("actnApply").isEnabled());
    EXPECT_TRUE(Child<QPushButton>("SBApply").isEnabled());

    // The exact position is editable until the centre box is ticked.
    QCheckBox& centre = Child<QCheckBox>("CBMeterInScreenCenter");
    // For each name: enabled, disabled once the box is ticked, then re-enabled by a second click
    // before the next name.
    for (const char* name :
         {"SEMeterPosX", "SEMeterPosY", "LOSDLeft", "LOSDTop", "LPercent1", "LPercent2"}) {
        EXPECT_TRUE(Child<QWidget>(name).isEnabled()) << name;
        centre.click();
        EXPECT_FALSE(Child<QWidget>(name).isEnabled()) << name;
        centre.click();
    }
}

TEST_F(SettingsWindowTest, AnEditTurnedBackIsNoChange) {
    WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50\r\nMonitorIndex=0");
    TFmMainPM& w = Shown();
    EXPECT_FALSE(w.HasChanges());
    EXPECT_FALSE(Child<QPushButton>("SBApply").isEnabled());
    // Each edit moves one control away and back; the pairs show that HasChanges compares the
    // fields with the applied settings, not a history of edits.
    const std::function<void(bool)> edits[] = {
        [&](bool on) { Child<QDoubleSpinBox>("SEMeterPosX").setValue(on ? 50.1 : 50.0); },
        [&](bool on) { Child<QDoubleSpinBox>("SEMeterPosY").setValue(on ? 0 : 50); },
        [&](bool on) { Child<QSpinBox>("SEMeterTransparent").setValue(on ? 1 : 0); },
        [&](bool on) { Child<QCheckBox>("CBMeterInScreenCenter").setChecked(on); },
        [&](bool on) { Child<QComboBox>("CBScreenList").setCurrentIndex(on ? 2 : 0); },
        [&](bool on) { SelectSkin(on ? 2 : 0); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        edits[i](true);
        EXPECT_TRUE(w.HasChanges()) << i;
        EXPECT_TRUE(Child<QPushButton>("SBApply").isEnabled()) << i;
        edits[i](false);
        EXPECT_FALSE(w.HasChanges()) << i;
        EXPECT_FALSE(Child<QPushButton>("SBApply").isEnabled()) << i;
    }
}

TEST_F(SettingsWindowTest, ApplyPutsTheChoicesIntoEffectAndWritesNothing) {
    WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50");
    const QString before = Config();
    TFmMainPM& w = Shown();
    // Row 2 is Gamma, and screen index 2 is the third display.
    SelectSkin(2);
    Child<QDoubleSpinBox>("SEMeterPosX").setValue(12.3);
    Child<QSpinBox>("SEMeterTransparent").setValue(40);
    Child<QComboBox>("CBScreenList").setCurrentIndex(2);
    // Apply puts the choices into effect and clears the change marker, yet the file stays exactly
    // as before.
    Child<QAction>("actnApply").trigger();
    EXPECT_FALSE(w.HasChanges());
    EXPECT_FALSE(Child<QPushButton>("SBApply").isEnabled());
    EXPECT_EQ(Config(), before);
    // Only the session's end writes them; PositionY keeps its stored 50.
    const QString saved = Saved();
    for (const char* line : {"SkinName=Gamma", "PositionX=12.3", "MeterTransparent=40",
                             "MonitorIndex=2", "PositionY=50"})
        EXPECT_TRUE(saved.contains(QLatin1String(line))) << line << "\n" << saved.toStdString();
}

TEST_F(SettingsWindowTest, CloseAsksOnlyAboutUnappliedChoices) {
    struct Case {
        const char* name;
        bool edit;
        QMessageBox::StandardButton answer;
        bool asked;
        bool hidden;
        const char* savedX; // what the session's end stores
    };
    // Cancel alone keeps the window open and the edit; No hides the window and drops the edit; Yes
    // applies it, so only then does 70 reach the file.
    const Case cases[] = {
        {"no changes", false, QMessageBox::Yes, false, true, "PositionX=50"},
        {"answer no", true, QMessageBox::No, true, true, "PositionX=50"},
        {"answer yes", true, QMessageBox::Yes, true, true, "PositionX=70"},
        {"answer cancel", true, QMessageBox::Cancel, true, false, "PositionX=50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50");
        TFmMainPM& w = Shown();
        if (c.edit)
            Child<QDoubleSpinBox>("SEMeterPosX").setValue(70);
        // actnCancel closes the window; without changes no box appears and asked stays empty.
        const auto asked = Answering(c.answer, [&] { Child<QAction>("actnCancel").trigger(); });
        EXPECT_EQ(asked.has_value(), c.asked);
        if (asked) {
            EXPECT_EQ(asked->title, "Quintar Peak Meter");
        }
        EXPECT_EQ(w.isVisible(), !c.hidden);
        if (c.answer == QMessageBox::Cancel) {
            EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("SEMeterPosX").value(), 70); // edit kept
        }
        if (c.hidden) {
            // Shown again, the window has the applied values.
            w.HandleWindowCommand(CmdShowSettings);
            EXPECT_FALSE(w.HasChanges());
        }
        EXPECT_TRUE(Saved().contains(QLatin1String(c.savedX)));
        // Each case starts from a new window, so earlier answers leave nothing behind.
        window_.reset();
    }
}

TEST_F(SettingsWindowTest, EnterAppliesAndEscapeClosesWhileTheWindowIsActive) {
    WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50");
    TFmMainPM& w = Shown();
    w.activateWindow();
    // Enter and Escape act only while the window is active, so the test waits for activation
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QDoubleSpinBox& x = Child<QDoubleSpinBox>("SEMeterPosX");
    x.setFocus();
    x.setValue(20);
    // Enter applies the pending 20, which Saved then shows in effect.
    QTest::keyClick(&x, Qt::Key_Return);
    EXPECT_FALSE(w.HasChanges());
    EXPECT_TRUE(Saved().contains(QLatin1String("PositionX=20")));
    // Escape then closes with no question, since nothing is left unapplied.
    QTest::keyClick(&x, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SettingsWindowTest, TheCloseQuestionFollowsTheLanguage) {
    const QString question19 = QStringLiteral("Apply what you changed?");
    QString messages;
    // M0 to M18 fill message indexes 0 to 18; the question is index 19, which the first two cases
    // lack and the third adds.
    for (int i = 0; i < 19; ++i)
        messages += QStringLiteral("M%1=text %1\r\n").arg(i);
    struct Case {
        const char* name;
        QString languageFile; // written beside the program and named by LangFileName
        QString expected;
    };
    // Without a language file the built-in question appears; a file with an English [FmMainPM]
    // section but no index 19 gets the English question; the third file's own text wins.
    const Case cases[] = {
        {"built-in texts", QString(),
         QStringLiteral("Настройки изменены, но не применены. "
                        "Применить изменения?")},
        {"an English window without message 19",
         "[FmMainPM]\r\nFmMainPM_Caption=Quintar Peak Meter - Settings\r\n[Adv_Translate]\r\n" +
             messages,
         QStringLiteral("The settings have changed but are not applied yet. Apply the changes?")},
        {"message 19", "[Adv_Translate]\r\n" + messages + "M19=" + question19 + "\r\n", question19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString languages;
        if (!c.languageFile.isNull()) {
            WriteBytes(ProgramDir() + "Test.lng", Utf16(c.languageFile));
            // An absolute path to the file just written beside the program.
            languages = "[Languages]\r\nLangFileName=" + ProgramDir() + "Test.lng";
        }
        WriteConfig("SkinName=Alpha\r\nPositionX=50", languages);
        Shown();
        Child<QDoubleSpinBox>("SEMeterPosX").setValue(60);
        const auto asked =
            Answering(QMessageBox::No, [&] { Child<QAction>("actnCancel").trigger(); });
        // A change is pending, so a box must appear; ASSERT stops the case when none does.
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->text, c.expected);
        window_.reset();
    }
}

TEST_F(SettingsWindowTest, ADoubleClickSwitchesTheSkinAndStoresOnlyItsName) {
    WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50");
    TFmMainPM& w = Shown();
    Child<QDoubleSpinBox>("SEMeterPosX").setValue(33);
    QListView& list = SkinList();
    const QRect gamma = list.visualRect(list.model()->index(2, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, gamma.center());
    // The click selects Gamma; the double click applies the skin and writes SkinName at once,
    // while the file keeps PositionX=50 though the field shows 33.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, gamma.center());
    const QString stored = Config();
    EXPECT_TRUE(stored.contains(QLatin1String("SkinName=Gamma"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QLatin1String("PositionX=50")));
    // The skin is applied; the position edit is still pending.
    EXPECT_TRUE(w.HasChanges());
    // Back to the applied 50 nothing is pending, because the skin was already applied.
    Child<QDoubleSpinBox>("SEMeterPosX").setValue(50);
    EXPECT_FALSE(w.HasChanges());
}

TEST_F(SettingsWindowTest, WithNoSkinSelectedTheCurrentSkinStays) {
    WriteConfig("SkinName=Vanished\r\nPositionX=50\r\nPositionY=50");
    TFmMainPM& w = Shown();
    // The stored name matches no folder, so no row is selected and nothing counts as changed.
    EXPECT_EQ(SelectedSkin(), QString());
    EXPECT_FALSE(w.HasChanges());
    QListView& list = SkinList();
    // Below the last entry: nothing is selected, and the stored name is written again.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, list.height() - 3));
    EXPECT_TRUE(Config().contains(QLatin1String("SkinName=Vanished")));
    Child<QSpinBox>("SEMeterTransparent").setValue(10);
    // Apply with no skin selected keeps the stored name instead of clearing it.
    Child<QAction>("actnApply").trigger();
    EXPECT_TRUE(Saved().contains(QLatin1String("SkinName=Vanished")));
}

TEST_F(SettingsWindowTest, ThreeDisplaysAndAStoredIndexPastThem) {
    WriteConfig("SkinName=Alpha\r\nMonitorIndex=5");
    Shown();
    QComboBox& screens = Child<QComboBox>("CBScreenList");
    // One entry per offscreen display, named by index from DISPLAY1 up.
    ASSERT_EQ(screens.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screens.itemText(i), QStringLiteral("\\\\.\\DISPLAY%1").arg(i + 1));
    // MonitorIndex 5 lies past the three entries, so the box shows none.
    EXPECT_EQ(screens.currentIndex(), -1);
}

TEST_F(SettingsWindowTest, ALanguageFileTranslatesTextsWithoutChangingItemHeights) {
    WriteConfig("SkinName=Alpha");
    Start();
    // Row height without a language file, the baseline for the second start.
    const int skinRow = SkinList().visualRect(SkinList().model()->index(0, 0)).height();
    window_.reset();

    // A language file with a larger serif font and longer captions.
    WriteBytes(ProgramDir() + "Big.lng",
               Utf16("[FmMainPM]\r\nFmMainPM_Caption=Peak Meter Settings\r\n"
                     "FmMainPM_FontName=DejaVu Serif\r\nFmMainPM_FontSize=14\r\n"
                     "LOSDLeft_Caption=Horizontal\r\nactnApply_Caption=Apply\r\n"));
    WriteConfig("SkinName=Alpha", "[Languages]\r\nLangFileName=Big.lng");
    TFmMainPM& w = Start();
    EXPECT_EQ(w.windowTitle(), "Peak Meter Settings");
    EXPECT_EQ(w.font().family(), "DejaVu Serif");
    EXPECT_EQ(w.font().pointSize(), 14);
    EXPECT_EQ(Child<QLabel>("LOSDLeft").text(), "Horizontal");
    EXPECT_EQ(Child<QPushButton>("SBApply").text(), "Apply");
    // Skin rows keep the height that ScaleForDpi derives from the fixed default font, whatever
    // font the language file sets.
    EXPECT_EQ(SkinList().visualRect(SkinList().model()->index(0, 0)).height(), skinRow);
    EXPECT_EQ(skinRow, ScaleForDpi(QFont(QStringLiteral("Tahoma"), 8)).skins);
    // The label grew with its text; nothing of it is cut off.
    EXPECT_GE(Child<QLabel>("LOSDLeft").width(),
              QFontMetrics(Child<QLabel>("LOSDLeft").font()).horizontalAdvance("Horizontal"));
}

TEST_F(SettingsWindowTest, ADraggedMeterStoresItsCentreInPercent) {
    WriteConfig("SkinName=Alpha\r\nPositionX=85\r\nPositionY=85");
    TFmMainPM& w = Shown();
    struct Case {
        QPoint topLeft;
        double x, y;
    };
    // The meter is 0 × 0, so its top-left is its centre, and percentages are of the primary 1920 ×
    // 1080 display. 960/1920 and 540/1080 give 50. x = -40 is raised to 0, and y = 10 gives
    // 10/1080 = 0.926, shown as 0.9. x = 2420 is on the second display and is bounded to 100.
    // 191/1920 and 1079/1080 give 9.948 and 99.907.
    const Case cases[] = {
        {{960, 540}, 50.0, 50.0},
        {{-40, 10}, 0.0, 0.9},         // partly off the left edge: not negative
        {{1920 + 500, 0}, 100.0, 0.0}, // on the second display: bounded to the primary one
        {{191, 1079}, 9.9, 99.9},      // 9.948 and 99.907, one decimal kept
    };
    for (const Case& c : cases) {
        // The meter reports its new top-left; the window turns it into percent and applies it at
        // once.
        w.AudioMeterMove(c.topLeft.x(), c.topLeft.y());
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("SEMeterPosX").value(), c.x);
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("SEMeterPosY").value(), c.y);
        EXPECT_FALSE(w.HasChanges()); // fields and settings agree
    }
    const QString saved = Saved();
    // The last drag's values are what the session's end stores.
    EXPECT_TRUE(saved.contains(QLatin1String("PositionX=9.9")));
    EXPECT_TRUE(saved.contains(QLatin1String("PositionY=99.9")));
}

TEST_F(SettingsWindowTest, WindowCommands) {
    WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50\r\nStayOnTop=0");
    TFmMainPM& w = Start();
    EXPECT_FALSE(w.isVisible());
    // A no-op command and an unknown number both leave the window hidden.
    w.HandleWindowCommand(CmdMenuNothing);
    w.HandleWindowCommand(4242);
    EXPECT_FALSE(w.isVisible());

    // Stay-on-top toggles without showing the window, and the action's check mark follows.
    w.HandleWindowCommand(CmdStayOnTop);
    EXPECT_TRUE(Child<QAction>("actnStayOnTop").isChecked());
    EXPECT_TRUE(Saved().contains(QLatin1String("StayOnTop=1")));
    w.HandleWindowCommand(0x10000 | CmdStayOnTop); // only the low 16 bits count
    EXPECT_TRUE(Saved().contains(QLatin1String("StayOnTop=0")));

    w.HandleWindowCommand(CmdShowSettings);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.HasChanges());
    // Another program changed the settings: the open window's fields stay as they were and
    // now differ; shown again, it shows the new values.
    WriteConfig("SkinName=Alpha\r\nPositionX=25\r\nPositionY=50\r\nStayOnTop=0");
    // CmdReload re-reads the file into the applied settings but leaves the open window's fields
    // alone, so the field's 50 now differs from the applied 25.
    w.HandleWindowCommand(CmdReload);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("SEMeterPosX").value(), 50);
    EXPECT_TRUE(w.HasChanges());
    w.hide();
    // Showing again fills the fields from the applied settings.
    w.HandleWindowCommand(CmdShowSettings);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("SEMeterPosX").value(), 25);
    EXPECT_FALSE(w.HasChanges());
}

TEST_F(SettingsWindowTest, TheSessionsEndEndsTheProgramWhileTheWindowIsOpen) {
    // In a process of its own: the application's loop runs once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteConfig("SkinName=Alpha\r\nPositionX=50");
    EXPECT_EXIT(
        {
            TFmMainPM& w = Shown();
            Child<QDoubleSpinBox>("SEMeterPosX").setValue(60); // unapplied: no question now
            QTimer::singleShot(0, &w, [&w] { w.EndSession(); });
            // An open window that refused to close would cancel the quit.
            QTimer::singleShot(10000, [] { QApplication::exit(1); });
            std::exit(QApplication::exec());
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(SettingsWindowTest, TheShippedLanguageFilesAreComplete) {
    // Russian.lng holds exactly what the program writes into a new file from its built-in
    // texts, then the messages.
    WriteConfig("SkinName=Alpha", "[Languages]\r\nLangFileName=Fresh.lng");
    // Fresh.lng does not exist yet, so starting writes it from the built-in texts.
    Start();
    window_.reset();
    const QByteArray fresh = ReadBytes(ProgramDir() + "Fresh.lng");
    // QPM_DATA_DIR names the folder of the shipped language files.
    const QByteArray russian = ReadBytes(QStringLiteral(QPM_DATA_DIR "/Russian.lng"));
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_TRUE(russian.startsWith(fresh));
    // After that prefix come a blank line and [Adv_Translate], in the same UTF-16 form without a
    // second leading pair.
    EXPECT_TRUE(russian.mid(fresh.size()).startsWith(Utf16("\r\n[Adv_Translate]\r\n").mid(2)));

    struct Case {
        const char* file;
        const char* title;
        const char* question;
    };
    const Case cases[] = {
        {"Russian.lng", "Quintar Peak Meter - Настройки",
         "Настройки изменены, но не применены. Применить изменения?"},
        {"English.lng", "Quintar Peak Meter - Settings",
         "The settings have changed but are not applied yet. Apply the changes?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString copy = ProgramDir() + c.file;
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QPM_DATA_DIR "/") + c.file, copy));
        // The bytes before the start, so the later check can tell whether loading wrote to the
        // copy.
        const QByteArray shipped = ReadBytes(copy);
        WriteConfig("SkinName=Alpha\r\nPositionX=50", "[Languages]\r\nLangFileName=" + copy);
        TFmMainPM& w = Shown();
        EXPECT_EQ(ReadBytes(copy), shipped); // no key was missing
        // Both the title and the close question come from the copied file.
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
        Child<QDoubleSpinBox>("SEMeterPosX").setValue(60);
        const auto asked =
            Answering(QMessageBox::No, [&] { Child<QAction>("actnCancel").trigger(); });
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->text, QString::fromUtf8(c.question));
        window_.reset();
    }
}

TEST_F(SettingsWindowTest, StartWithTheSessionWritesTheAutostartEntryAtOnce) {
    WriteConfig("SkinName=Alpha\r\nPositionX=50\r\nPositionY=50");
    TFmMainPM& w = Shown();
    QCheckBox& box = Child<QCheckBox>("CBStartWithSession");
    // The entry lives in the autostart folder under the per-user config folder.
    const QString entry = Path("config/autostart/quintar-peakmeter.desktop");
    EXPECT_FALSE(box.isChecked()); // off until the user asks
    box.click();
    // Ticking writes the entry at once, not on Apply.
    const QString text = QString::fromUtf8(ReadBytes(entry));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n")) << text.toStdString();
    // Exec quotes the running program's own path.
    EXPECT_TRUE(text.contains("\nExec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));
    EXPECT_FALSE(w.HasChanges()); // not a choice for Apply
    // Unticking removes the file again.
    box.click();
    EXPECT_FALSE(QFile::exists(entry));

    // Shown again, the box tells whether the entry is there.
    WriteBytes(entry, AutostartEntry("/usr/bin/quintar-peakmeter").toUtf8());
    w.hide();
    w.HandleWindowCommand(CmdShowSettings);
    EXPECT_TRUE(box.isChecked());
}

TEST_F(SettingsWindowTest, AnAutostartEntryThatCannotBeWrittenIsShownAndNotTicked) {
    // A file where the autostart folder should be.
    WriteBytes(Path("config/autostart"), "not a folder");
    WriteConfig("SkinName=Alpha");
    Shown();
    QCheckBox& box = Child<QCheckBox>("CBStartWithSession");
    box.click();
    EXPECT_FALSE(box.isChecked());
    QStringList errors;
    // The error box is looked up among the visible top-level widgets, and exactly one message is
    // expected.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
            errors << box->text();
    }
    EXPECT_EQ(errors, QStringList{"Unable to write to " +
                                  Path("config/autostart/quintar-peakmeter.desktop")});
}

TEST(AutostartEntry, QuotesTheProgramsPathAsDesktopEntriesDo) {
    // Inside the quotes, dollar, backtick, double quote and backslash each get a backslash, and
    // those backslashes are doubled again for the entry's string value, while % becomes %%. So a
    // dollar ends up behind two backslashes and one backslash becomes four; spaces need nothing.
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/quintar-peakmeter", "Exec=\"/usr/bin/quintar-peakmeter\""},
        {"/opt/My Apps/qpm", "Exec=\"/opt/My Apps/qpm\""},
        {"/a$b`c\"d\\e%f", "Exec=\"/a\\\\$b\\\\`c\\\\\"d\\\\\\\\e%%f\""},
    };
    for (const auto& [program, line] : cases)
        EXPECT_TRUE(AutostartEntry(program).contains("\n" + line + "\n"))
            << AutostartEntry(program).toStdString();
}
