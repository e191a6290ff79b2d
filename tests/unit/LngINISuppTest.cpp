/*
 * Checks TLngINISupp, which keeps a window's texts in a sectioned key=value language file. Open
 * first runs a write pass that adds each missing key from the widgets' current texts, then a read
 * pass that applies the file's values back onto the widgets. Each test builds an owner table with
 * BindWindow, BindComponent and BindMenuItem, and the table's order is the order in which keys are
 * written and read. LngTest configures the object as the settings window does and supplies helpers
 * that decode the file into lines and tell whether it was replaced. Other cases test the
 * item-exclusion and file-route rules directly.
 */
#include "LngINISupp.h"
#include "Error.h"
#include "Locations.h"
#include "TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <memory>
#include <sys/stat.h>

namespace quintar {
namespace {

// Expected as the first key's value in a new file, and as the title that stays when the file's
// caption is empty.
const QString kTitle = QStringLiteral("Quintar Peak Meter - Настройки");

// A small stand-in for the settings window: its components in creation order, one of
// them a menu item with a label declared after it.
struct TestWindow {
    // Declared first so the window exists before the members below are constructed as its
    // children; destroying it through the unique_ptr destroys the children with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel* left = new QLabel(QStringLiteral("По горизонтали"), window.get());
    QLabel* top = new QLabel(QStringLiteral("По вертикали"), window.get());
    // Has no text, so with empty strings ignored by default it gets no line in a new file.
    QLabel* blank = new QLabel(window.get());
    QCheckBox* center = new QCheckBox(QStringLiteral("В центре экрана"), window.get());
    QAction* apply = new QAction(QStringLiteral("Применить"), window.get());
    QComboBox* click = new QComboBox(window.get());
    // Bound as a menu item in Table, so it marks where both passes stop, leaving out the label
    // declared after it.
    QAction* exit = new QAction(QStringLiteral("Выход"), window.get());
    QLabel* after = new QLabel(QStringLiteral("После меню"), window.get());

    TestWindow() {
        window->setObjectName(QStringLiteral("FmMainPM"));
        window->setWindowTitle(kTitle);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(9);
        window->setFont(font);
        left->setObjectName(QStringLiteral("LOSDLeft"));
        top->setObjectName(QStringLiteral("LOSDTop"));
        blank->setObjectName(QStringLiteral("LBlank"));
        center->setObjectName(QStringLiteral("CBMeterInScreenCenter"));
        center->setToolTip(QStringLiteral("Метр в центре"));
        apply->setObjectName(QStringLiteral("actnApply"));
        click->setObjectName(QStringLiteral("CBMButtonClick"));
        // Each item carries data i*10, so item 1 holds 10; a test checks that translating the text
        // leaves this data alone.
        for (int i = 0; i < 6; ++i)
            click->addItem(QStringLiteral("Пункт %1").arg(i), i * 10);
        exit->setObjectName(QStringLiteral("MIExit"));
        after->setObjectName(QStringLiteral("LAfterMenu"));
    }

    // Builds a fresh table from the current widget pointers on each call; the append order is the
    // key order of a new file, and the components from the menu item on are never reached.
    LngOwner Table() const {
        LngOwner owner = BindWindow(window.get());
        for (QObject* c : std::initializer_list<QObject*>{left, top, blank, center, apply, click})
            owner.components.append(BindComponent(c));
        owner.components.append(BindMenuItem(exit));
        owner.components.append(BindComponent(after));
        return owner;
    }
};

class LngTest : public test::TestEnv {
protected:
    // Configured as the settings window configures its own.
    TLngINISupp* MakeLng(const QStringList& ignore = {}) {
        auto* lng = new TLngINISupp(w.window.get());
        lng->SetFileName(QStringLiteral("Russian.lng"));
        lng->SetIgnoreControls(ignore);
        // Adds Hint to the default Caption-only list, so tooltips such as CBMeterInScreenCenter's
        // get keys too.
        lng->SetStringProperties({QStringLiteral("Caption"), QStringLiteral("Hint")});
        lng->SetStringsProperties({QStringLiteral("Tabs"), QStringLiteral("Items"),
                                   QStringLiteral("TitleCaptions"), QStringLiteral("Columns")});
        lng->SetOwnerTable(w.Table());
        return lng;
    }

    QString LngPath() const { return ProgramDir() + QStringLiteral("Russian.lng"); }

    // Reads the text as UTF-16 when the bytes open with the two-byte order mark the writer puts
    // first, otherwise as UTF-8, then splits on CRLF and drops the empty piece the closing CRLF
    // leaves: "a\r\nb\r\n" gives a and b.
    static QStringList Lines(const QByteArray& bytes) {
        const QString text =
            bytes.startsWith("\xFF\xFE")
                ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                     (bytes.size() - 2) / 2)
                : QString::fromUtf8(bytes);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Builds a UTF-8 file without an order mark, each line ended by CRLF, so Lines(Crlf(x))
    // returns x and a byte comparison shows that nothing else changed.
    static QByteArray Crlf(const QStringList& lines) {
        return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    }
    // Returns 0 when stat fails; a test compares inodes before and after a second Open and takes
    // an unchanged number to mean the file was not rewritten.
    static ino_t Inode(const QString& path) {
        struct stat st {};
        return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
    }

    // A new TestWindow per test, so texts applied by one test never carry into the next.
    TestWindow w;
};

// With no file present, Open creates it as UTF-16 with the order mark; LBlank is absent because
// its text is empty, and MIExit and LAfterMenu because the pass stops at the menu item.
TEST_F(LngTest, NewFileHoldsBuiltInTextsInComponentOrder) {
    MakeLng()->Open();

    const QByteArray bytes = ReadBytes(LngPath());
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    EXPECT_EQ(Lines(bytes), QStringList({
                                "[FmMainPM]",
                                "FmMainPM_Caption=" + kTitle,
                                "FmMainPM_FontName=Tahoma",
                                "FmMainPM_FontSize=9",
                                "LOSDLeft_Caption=По горизонтали",
                                "LOSDTop_Caption=По вертикали",
                                "CBMeterInScreenCenter_Caption=В центре экрана",
                                "CBMeterInScreenCenter_Hint=Метр в центре",
                                "actnApply_Caption=Применить",
                                "CBMButtonClick_Items[0]=Пункт 0",
                                "CBMButtonClick_Items[1]=Пункт 1",
                                "CBMButtonClick_Items[2]=Пункт 2",
                                "CBMButtonClick_Items[3]=Пункт 3",
                                "CBMButtonClick_Items[4]=Пункт 4",
                                "CBMButtonClick_Items[5]=Пункт 5",
                            }));
    // The read pass found the same texts.
    EXPECT_EQ(w.window->windowTitle(), kTitle);
    EXPECT_EQ(w.top->text(), QStringLiteral("По вертикали"));
    // The size 9 set in TestWindow comes back through FmMainPM_FontSize.
    EXPECT_EQ(w.window->font().pointSize(), 9);
}

// The file is UTF-8 without an order mark and has a leading comment, a second section and a
// lower-case key; only LOSDTop_Caption is missing, and it is the only line added.
TEST_F(LngTest, ExistingKeysAreKeptAndMissingOnesAppended) {
    const QStringList original = {
        "; Translation",
        "[FmMainPM]",
        "FmMainPM_Caption=Quintar Peak Meter - Settings",
        "FmMainPM_FontName=Arial",
        "FmMainPM_FontSize=10",
        "LOSDLeft_Caption=",
        "CBMeterInScreenCenter_Caption=Centred",
        "cbmeterinscreencenter_hint=Meter in the centre",
        "actnApply_Caption=Apply",
        "CBMButtonClick_Items[0]=Nothing",
        "CBMButtonClick_Items[1]=Play",
        "CBMButtonClick_Items[2]=",
        "CBMButtonClick_Items[3]=Stop",
        "CBMButtonClick_Items[4]=Next",
        "CBMButtonClick_Items[5]=Previous",
        "",
        "[Adv_Translate]",
        "M0=Hello",
    };
    WriteBytes(LngPath(), Crlf(original));

    MakeLng()->Open();

    QStringList expected = original;
    // indexOf finds the blank line that ends the FmMainPM section, so the key lands after
    // CBMButtonClick_Items[5], the section's last key, and not at the end of the file.
    expected.insert(expected.indexOf(""), "LOSDTop_Caption=По вертикали");
    EXPECT_EQ(ReadBytes(LngPath()), Crlf(expected)) << "encoding and every other byte kept";

    EXPECT_EQ(w.window->windowTitle(), "Quintar Peak Meter - Settings");
    EXPECT_EQ(w.window->font().family(), "Arial");
    EXPECT_EQ(w.window->font().pointSize(), 10);
    EXPECT_EQ(w.left->text(), "По горизонтали") << "an empty value is not applied";
    EXPECT_EQ(w.top->text(), "По вертикали");
    EXPECT_EQ(w.center->text(), "Centred");
    // The lower-case key in the file still matched, so key lookup ignores case, and the write pass
    // did not add a second Hint line.
    EXPECT_EQ(w.center->toolTip(), "Meter in the centre");
    EXPECT_EQ(w.apply->text(), "Apply");
    EXPECT_EQ(w.click->itemText(1), "Play");
    // Items[2] is empty in the file, so the built-in item text stays.
    EXPECT_EQ(w.click->itemText(2), "Пункт 2");
    EXPECT_EQ(w.click->itemData(1).toInt(), 10) << "an item keeps its data";

    // The file is complete now: opening again writes nothing.
    const ino_t before = Inode(LngPath());
    MakeLng()->Open();
    EXPECT_EQ(Inode(LngPath()), before);
}

// Each case starts from a Courier 11 window, so a result of Tahoma or 8 shows a fallback taken by
// the read pass and not a value kept from the widget.
TEST_F(LngTest, ReadPassFallsBackForTitleAndFont) {
    struct Case {
        const char* lines;
        QString title;
        QString font;
        int size;
    };
    // An empty caption leaves the built-in title; an empty or missing font name gives Tahoma; a
    // size that is not a whole number gives 8, while a $-prefixed size is read as hexadecimal, so
    // $0C gives 12.
    const Case cases[] = {
        {"FmMainPM_Caption=T\nFmMainPM_FontName=Arial\nFmMainPM_FontSize=12", "T", "Arial", 12},
        {"FmMainPM_Caption=\nFmMainPM_FontName=\nFmMainPM_FontSize=", kTitle, "Tahoma", 8},
        {"FmMainPM_FontName=Verdana\nFmMainPM_FontSize=10pt", kTitle, "Verdana", 8},
        {"FmMainPM_FontSize=$0C", kTitle, "Tahoma", 12},
        {"", kTitle, "Tahoma", 8},
    };
    for (const Case& c : cases) {
        TestWindow fresh;
        QFont font(QStringLiteral("Courier"));
        font.setPointSize(11);
        fresh.window->setFont(font);
        // Written with bare LF line ends and no order mark, which the reader still accepts.
        WriteBytes(LngPath(), QByteArray("[FmMainPM]\n") + c.lines + "\n");

        TLngINISupp lng;
        lng.SetFileName(QStringLiteral("Russian.lng"));
        lng.SetAutoCreate(false); // otherwise the write pass fills in the current font first
        lng.SetOwnerTable(fresh.Table());
        lng.Open();

        SCOPED_TRACE(c.lines);
        EXPECT_EQ(fresh.window->windowTitle(), c.title);
        EXPECT_EQ(fresh.window->font().family(), c.font);
        EXPECT_EQ(fresh.window->font().pointSize(), c.size);
    }
}

// The first Open writes up to the combo box's last item and nothing from MIExit on.
TEST_F(LngTest, PassesStopAtTheFirstMenuItem) {
    MakeLng()->Open();
    QStringList lines = Lines(ReadBytes(LngPath()));
    EXPECT_TRUE(lines.contains("CBMButtonClick_Items[5]=Пункт 5"));
    EXPECT_TRUE(lines.filter("MIExit").isEmpty());
    EXPECT_TRUE(lines.filter("LAfterMenu").isEmpty());

    // Added by hand after the last key; the read pass skips them all the same, since it stops at
    // the menu item too.
    lines << "MIExit_Caption=Exit"
          << "LAfterMenu_Caption=After";
    WriteBytes(LngPath(), Crlf(lines));
    MakeLng()->Open();
    EXPECT_EQ(w.exit->text(), "Выход");
    EXPECT_EQ(w.after->text(), "После меню");
}

// AutoCreate is off, so only the read pass runs; the single-shot timer fires at the first point
// where the pass lets events run.
TEST_F(LngTest, ReadPassLetsPendingEventsRunBetweenComponents) {
    WriteBytes(LngPath(), Crlf({"[FmMainPM]", "FmMainPM_Caption=T", "LOSDLeft_Caption=L",
                                "LOSDTop_Caption=V", "actnApply_Caption=A"}));
    TLngINISupp* lng = MakeLng();
    lng->SetAutoCreate(false);
    QString titleSeen, leftSeen;
    // Records what is visible at that moment, then deletes w.top, which the pass has not yet
    // reached, to check that the pass goes on past a destroyed component.
    QTimer::singleShot(0, [&] {
        titleSeen = w.window->windowTitle();
        leftSeen = w.left->text();
        delete w.top; // a handler may remove a component while the pass runs
        w.top = nullptr;
    });
    lng->Open();

    EXPECT_EQ(titleSeen, "T") << "events run after the title, before the first component";
    EXPECT_EQ(leftSeen, "По горизонтали");
    // LOSDTop is gone, yet the components on either side of it still get their file values.
    EXPECT_EQ(w.left->text(), "L");
    EXPECT_EQ(w.apply->text(), "A");
}

// Both passes skip an ignored component: LOSDLeft keeps its built-in text although the file holds
// L.
TEST_F(LngTest, IgnoreControlsMatchesWholeNamesWithoutCase) {
    WriteBytes(LngPath(), Crlf({"[FmMainPM]", "LOSDLeft_Caption=L", "LOSDTop_Caption=V"}));
    // The lower-case entry still matches LOSDLeft, since whole names are compared without regard
    // to case.
    MakeLng({"losdleft", "LOSD"})->Open();

    const QStringList lines = Lines(ReadBytes(LngPath()));
    EXPECT_EQ(w.left->text(), "По горизонтали");
    EXPECT_EQ(w.top->text(), "V") << "\"LOSD\" names no component";
    // Components not on the ignore list are written as usual.
    EXPECT_TRUE(lines.contains("CBMeterInScreenCenter_Caption=В центре экрана"));
}

// An entry of the form Name.List=index keeps that one item out of the write pass but not out of
// the read pass.
TEST_F(LngTest, ItemExclusionKeepsAnItemOutOfTheFileOnly) {
    MakeLng({"CBMButtonClick.Items=5"})->Open();
    QStringList lines = Lines(ReadBytes(LngPath()));
    EXPECT_TRUE(lines.contains("CBMButtonClick_Items[4]=Пункт 4"));
    EXPECT_FALSE(lines.contains("CBMButtonClick_Items[5]=Пункт 5"));

    // A value present in the file is still applied.
    lines.append("CBMButtonClick_Items[5]=Previous");
    WriteBytes(LngPath(), Crlf(lines));
    MakeLng({"CBMButtonClick.Items=5"})->Open();
    EXPECT_EQ(w.click->itemText(5), "Previous");

    QFile::remove(LngPath());
    // Item 5 now holds Previous because the Open before applied it to the combo box; a non-integer
    // index excludes nothing, so the new file writes the item again.
    MakeLng({"CBMButtonClick.Items=five"})->Open();
    EXPECT_TRUE(Lines(ReadBytes(LngPath())).contains("CBMButtonClick_Items[5]=Previous"));
}

// IsItemExcluded takes the ignore lines, a component name, a list property and an item index; name
// and list are matched with regard to case, the index must be the whole rest of the line, and the
// first line that names the same component and list decides, even when a later line names the
// index.
TEST(LngItemExclusion, LineRules) {
    struct Case {
        QStringList lines;
        int index;
        bool excluded;
    };
    const Case cases[] = {
        {{"CBMButtonClick.Items=5"}, 5, true},
        {{"CBMButtonClick.Items=5"}, 4, false},
        {{"CBMButtonClick=Items:5"}, 5, true},  // any one-character separators
        {{"CBMButtonClick.Items=x"}, 5, false}, // not an integer
        {{"CBMButtonClick.Items=5 "}, 5, false},
        {{"cbmbuttonclick.items=5"}, 5, false}, // names with regard to case
        {{"CBMButtonClick.Tabs=5"}, 5, false},  // another list
        {{"CBMButtonClick"}, 0, false},
        {{"LOSD.Items=5", "CBMButtonClick.Items=5"}, 5, true},
        {{"CBMButtonClick.Items=4", "CBMButtonClick.Items=5"}, 5, false}, // first match decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        EXPECT_EQ(IsItemExcluded(c.lines, "CBMButtonClick", "Items", c.index), c.excluded);
    }
}

// Before any SetFileName the name is the bare Default.lng; after it, only the last path part is
// kept, split at either / or \, and placed in the program folder, and an empty name gives
// Default.lng.
TEST_F(LngTest, DefaultsAndFileNameRule) {
    TLngINISupp lng;
    EXPECT_EQ(lng.FileName(), "Default.lng");
    EXPECT_TRUE(lng.AutoCreate());
    EXPECT_TRUE(lng.IgnoreEmptyString());
    EXPECT_EQ(lng.StringProperties(), QStringList({"Caption"}));
    // Caption is the only default single-text property, which is why MakeLng adds Hint.
    EXPECT_EQ(lng.StringsProperties(), QStringList({"Items", "Tabs", "TitleCaptions", "Columns"}));
    const std::pair<QString, QString> cases[] = {
        {"Russian.lng", "Russian.lng"},
        {"/elsewhere/lang/English.lng", "English.lng"},
        {"C:\\Program Files\\Quintar\\German.lng", "German.lng"},
        {"", "Default.lng"},
    };
    for (const auto& [given, name] : cases) {
        lng.SetFileName(given);
        EXPECT_EQ(lng.FileName(), ProgramDir() + name) << given.toStdString();
    }

    // An empty name creates Default.lng in the program folder.
    lng.SetOwnerTable(w.Table());
    // The last SetFileName in the loop above was given the empty name.
    lng.Open();
    EXPECT_TRUE(
        Lines(ReadBytes(ProgramDir() + "Default.lng")).contains("LOSDTop_Caption=По вертикали"));
}

// Setting SaveToFile to true writes the file at once, yet the property reads back as false.
TEST_F(LngTest, SaveToFileRunsSaveAndStaysFalse) {
    TLngINISupp* lng = MakeLng();
    lng->SetSaveToFile(true);
    EXPECT_FALSE(lng->SaveToFile());
    EXPECT_TRUE(Lines(ReadBytes(LngPath())).contains("actnApply_Caption=Применить"));
}

// A folder at the file's path makes the write fail; Open and Save both throw Error naming the
// path, and Open throws before its read pass, so the Courier 11 font set below survives.
TEST_F(LngTest, RefusedWriteRaisesAndSkipsTheReadPass) {
    ASSERT_TRUE(QDir().mkpath(LngPath())); // a folder where the file should be
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(11);
    w.window->setFont(font);

    TLngINISupp* lng = MakeLng();
    // Runs Open and then Save against the same refusing path; each one must throw.
    for (const auto& run : {std::function<void()>([&] { lng->Open(); }),
                            std::function<void()>([&] { lng->Save(); })}) {
        try {
            run();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + LngPath());
        }
    }
    // A read pass would have set Tahoma 8 from the unreadable file.
    EXPECT_EQ(w.window->font().family(), "Courier");
    EXPECT_EQ(w.window->font().pointSize(), 11);
}

// RouteLanguageFile chooses where to read and write: an existing per-user copy wins for both,
// otherwise a writable program folder serves both, and otherwise the program's file is read while
// the copy is written.
TEST(LngRoute, PerUserCopyWhenTheProgramFolderIsReadOnly) {
    const QString prog = "/opt/qpm/Russian.lng";
    const QString user = "/home/u/.local/share/quintar-peakmeter/";
    const QString copy = user + "Russian.lng";
    struct Case {
        bool writable, copyExists;
        QString read, write;
    };
    const Case cases[] = {
        {true, false, prog, prog},
        {false, false, prog, copy}, // seeded from the program's file
        {false, true, copy, copy},
        {true, true, copy, copy},
    };
    for (const Case& c : cases) {
        const LanguageFileRoute route = RouteLanguageFile(prog, user, c.writable, c.copyExists);
        EXPECT_EQ(route.read, c.read) << c.writable << c.copyExists;
        EXPECT_EQ(route.write, c.write) << c.writable << c.copyExists;
    }
}

// A missing program folder counts as unwritable, so Open writes the per-user copy under
// UserDataFolder instead of throwing.
TEST_F(LngTest, UnwritableProgramFolderWritesThePerUserCopy) {
    SetProgramFolder(Path("missing"));
    TLngINISupp* lng = MakeLng();
    ASSERT_NO_THROW(lng->Open());
    const QString copy = UserDataFolder() + "Russian.lng";
    EXPECT_TRUE(Lines(ReadBytes(copy)).contains("LOSDTop_Caption=По вертикали"));

    // An installed folder is left alone even by a user who may write to it.
    QFile::remove(copy);
    ASSERT_TRUE(QDir().mkpath(Path("installed")));
    // The empty .installed marker makes the folder count as unwritable even though the test can
    // create files in it.
    WriteBytes(Path("installed/.installed"), {});
    SetProgramFolder(Path("installed"));
    lng->SetFileName(QStringLiteral("Russian.lng"));
    lng->Open();
    EXPECT_FALSE(QFile::exists(Path("installed/Russian.lng")));
    // The copy removed above exists again, because the write pass went there.
    EXPECT_TRUE(QFile::exists(copy));

    // The copy is read first from now on.
    WriteBytes(copy, Crlf({"[FmMainPM]", "LOSDTop_Caption=V"}));
    // With AutoCreate off, V can only come from the copy, which is now read in place of the
    // program folder's file.
    lng->SetAutoCreate(false);
    lng->Open();
    EXPECT_EQ(w.top->text(), "V");
}

// Shows which property each widget kind is bound to: tab texts as Tabs, list items as Items, tree
// and table headers as Columns, and an action's text as Caption.
TEST_F(LngTest, BindingsOfListsColumnsAndEmptyTexts) {
    QWidget window;
    window.setObjectName("FmOther");
    auto* tabs = new QTabWidget(&window);
    tabs->setObjectName("PCPages");
    tabs->addTab(new QWidget, "Общие");
    tabs->addTab(new QWidget, "Вид");
    auto* list = new QListWidget(&window);
    list->setObjectName("LBNames");
    list->addItems({"Один", ""});
    auto* tree = new QTreeWidget(&window);
    tree->setObjectName("TVList");
    tree->setHeaderLabels({"Имя", "Размер"});
    auto* table = new QTableWidget(0, 2, &window);
    table->setObjectName("TBGrid");
    table->setHorizontalHeaderItem(0, new QTableWidgetItem("Столбец"));
    auto* action = new QAction("Действие", &window);
    action->setObjectName("actnDo");

    LngOwner owner = BindWindow(&window);
    for (QObject* c : std::initializer_list<QObject*>{tabs, list, tree, table, action})
        owner.components.append(BindComponent(c));
    TLngINISupp lng;
    lng.SetFileName("Other.lng");
    // Empty texts are written here too, so LBNames_Items[1] and the unset header TBGrid_Columns[1]
    // appear with empty values.
    lng.SetIgnoreEmptyString(false);
    lng.SetIgnoreControls({"TVList.Columns=0"}); // excludes list items only, not columns
    lng.SetOwnerTable(owner);
    lng.Save();

    const QString path = ProgramDir() + "Other.lng";
    const QStringList lines = Lines(ReadBytes(path));
    for (const char* line :
         {"PCPages_Tabs[1]=Вид", "LBNames_Items[1]=", "TVList_Columns[0]=Имя",
          "TVList_Columns[1]=Размер", "TBGrid_Columns[1]=", "actnDo_Caption=Действие"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_TRUE(lines.filter("Hint").isEmpty()) << "Hint is not among the text properties";

    WriteBytes(path,
               Crlf({"[FmOther]", "PCPages_Tabs[0]=General", "LBNames_Items[1]=Two",
                     "TVList_Columns[1]=Size", "TBGrid_Columns[1]=Second", "actnDo_Caption=Do"}));
    // Only the read pass runs on the hand-written file; a key it lacks, such as TBGrid_Columns[0],
    // leaves that text as it was.
    lng.SetAutoCreate(false);
    lng.Open();
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(list->item(1)->text(), "Two");
    EXPECT_EQ(tree->headerItem()->text(1), "Size");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Second");
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Столбец");
    EXPECT_EQ(action->text(), "Do");
}

// BindComponent also accepts the name explicitly; Text finds a property without regard to case and
// returns an accessor whose get reads the widget's value.
TEST(LngBindings, ActionHintIsOnlyAToolTipSetOnPurpose) {
    QAction action("&Применить");
    const LngComponent c = BindComponent(&action, "actnApply");
    ASSERT_NE(c.Text(u"hint"), nullptr);
    // Although QAction's toolTip falls back to the action's text, the bound hint reads empty until
    // a tooltip is set.
    EXPECT_EQ(c.Text(u"hint")->get(), "");
    action.setToolTip("Применить настройки");
    // The accessor reads the live value, so a tooltip set after binding shows through.
    EXPECT_EQ(c.Text(u"Hint")->get(), "Применить настройки");
}

} // namespace
} // namespace quintar
