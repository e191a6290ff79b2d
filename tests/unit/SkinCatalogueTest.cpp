/*
 * Checks the start-up scan of meter skins against folder trees built in a temporary test
 * environment: which folders are listed, in what order, which author and web site each record
 * gets, which record becomes the current skin, and how a bad or oversized file is handled. Each
 * test builds folders with MakeSkin, runs Scan, and reads the result back through Names, Find or
 * the catalogue's model roles. The fixture's current_ pointer starts at startup_, and a scan may
 * move it onto a catalogue record, so tests that scan again reset or re-check it. The last two
 * tests run the qpmctl tool's skins command and check its JSON output and exit status.
 */
#include "SkinCatalogue.h"

#include "Error.h"
#include "RegularFile.h"
#include "SkinImages.h"
#include "SkinParams.h"
#include "TestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <sys/stat.h>

namespace {

using namespace quintar;

// Skins are looked for in two places: the program's own folder and the user's data folder under
// the test's "data" path.
class SkinCatalogueTest : public test::TestEnv {
protected:
    QString ProgramSkins() const { return ProgramDir() + "Meter Skins/"; }
    QString UserSkins() const { return Path("data") + "/quintar-peakmeter/Meter Skins/"; }

    // A skin folder under skinsFolder; a preview of the given width (0: none).
    static void MakeSkin(const QString& skinsFolder, const QString& name, const QByteArray& xml,
                         int previewWidth = 8, const QString& xmlName = "skin.xml",
                         const QString& previewName = "preview.png") {
        // A null xml writes no document and a previewWidth of 0 writes no preview, so one call can
        // add a preview to a folder made earlier, as the second "Eta" call does.
        const QString folder = skinsFolder + name + u'/';
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!xml.isNull())
            WriteBytes(folder + xmlName, xml);
        if (previewWidth > 0) {
            // Three rows high, so only the width tells previews apart when the tests check which
            // preview belongs to which row.
            QImage preview(previewWidth, 3, QImage::Format_ARGB32);
            preview.fill(Qt::green);
            ASSERT_TRUE(preview.save(folder + previewName, "PNG"));
        }
    }

    // The scan as the program runs it at start-up, with the configured skin name.
    QStringList Scan(TSkinCatalogue& catalogue, TSkinInfo*& current) {
        // current is passed by reference because the scan may point it at the record whose folder
        // matches the configured name.
        ScanMeterSkins(catalogue, current, ProgramDir());
        return Names(catalogue);
    }
    static QStringList Names(const TSkinCatalogue& catalogue) {
        // Also checks that each row's text is its record's Name, so every test that lists names
        // checks this too.
        QStringList names;
        for (int i = 0; i < catalogue.Count(); ++i) {
            EXPECT_EQ(catalogue.Text(i), catalogue.Info(i)->Name);
            names << catalogue.Text(i);
        }
        return names;
    }
    // Exact, case-sensitive match; returns the first such record, or null.
    static const TSkinInfo* Find(const TSkinCatalogue& catalogue, const QString& name) {
        for (int i = 0; i < catalogue.Count(); ++i) {
            if (catalogue.Info(i)->Name == name)
                return catalogue.Info(i);
        }
        return nullptr;
    }

    TSkinInfo startup_; // the record the settings reader fills at start-up
    TSkinInfo* current_ = &startup_;
};

// Gives every skin built from it the author "Ann" and a web site, so tests can tell these skins
// from those built with a bare document.
const QByteArray kInfo = "<skin><info><author>Ann</author><website>https://ann.example</website>"
                         "<skinVersion>1</skinVersion></info></skin>";

TEST_F(SkinCatalogueTest, ListsFoldersWithADocumentAndAPreview) {
    // Only Alpha, Eta and Gamma have both a document and a preview. Beta lacks a preview, Epsilon
    // a document, Zeta's skin.xml is a folder and Delta is a file. Eta passes only because
    // "Skin.XML" and "PREVIEW.png" match in any letter case.
    MakeSkin(ProgramSkins(), "Alpha", kInfo, 5);
    MakeSkin(ProgramSkins(), "Beta", kInfo, 0); // no preview
    MakeSkin(ProgramSkins(), "Gamma", "<skin><METERMAX>3</METERMAX></skin>", 7);
    MakeSkin(ProgramSkins(), "Epsilon", QByteArray(), 6); // no document
    MakeSkin(ProgramSkins(), "Zeta", QByteArray(), 6);
    ASSERT_TRUE(QDir().mkpath(ProgramSkins() + "Zeta/skin.xml")); // a folder is no document
    WriteBytes(ProgramSkins() + "Delta", kInfo);                  // a file, not a folder
    MakeSkin(ProgramSkins(), "Eta", "<skin/>", 0, "Skin.XML");
    MakeSkin(ProgramSkins(), "Eta", QByteArray(), 9, {}, "PREVIEW.png");

    TSkinCatalogue catalogue;
    EXPECT_EQ(Scan(catalogue, current_), (QStringList{"Alpha", "Eta", "Gamma"}));
    // Widths in listed order: Alpha 5, Eta 9, Gamma 7. This also shows that each preview belongs
    // to its own row.
    const int widths[] = {5, 9, 7};
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TSkinInfo& info = *catalogue.Info(i);
        EXPECT_EQ(catalogue.Preview(i).width(), widths[i]) << info.Name.toStdString();
        EXPECT_EQ(info.FullPath, ProgramSkins() + info.Name + '/');
        EXPECT_TRUE(QFileInfo::exists(info.FullPath + "preview.png") ||
                    QFileInfo::exists(info.FullPath + "PREVIEW.png"));
        // No scan sets Version, Size or Styles, so they keep these values for every listed skin.
        EXPECT_EQ(info.Version, tstLSK);
        EXPECT_EQ(info.Size, 0u);
        EXPECT_EQ(info.Styles, 0u);
    }
    // Author and web site start empty for each skin.
    EXPECT_EQ(catalogue.Info(0)->Author, "Ann");
    EXPECT_EQ(catalogue.Info(0)->WebSite, "https://ann.example");
    EXPECT_EQ(catalogue.Info(1)->Author, "");
    EXPECT_EQ(catalogue.Info(2)->WebSite, "");
    // startup_.Name is empty here, so no folder matches and the pointer stays on the start-up
    // record.
    EXPECT_EQ(current_, &startup_);

    // The same rows through the model the settings window shows.
    ASSERT_EQ(catalogue.rowCount(), 3);
    // The model gives the name for display, the preview as decoration and the record itself as a
    // void pointer under SkinInfoRole.
    const QModelIndex second = catalogue.index(1);
    EXPECT_EQ(catalogue.data(second, Qt::DisplayRole).toString(), "Eta");
    EXPECT_EQ(catalogue.data(second, Qt::DecorationRole).value<QImage>().width(), 9);
    EXPECT_EQ(catalogue.data(second, TSkinCatalogue::SkinInfoRole).value<void*>(),
              catalogue.Info(1));
    EXPECT_EQ(catalogue.IndexOf(catalogue.Info(2)), 2);
}

TEST_F(SkinCatalogueTest, ListsInTheOrderOfAWindowsFileSystem) {
    // Upper-cased unit by unit, then compared as numbers: "_" sorts after the letters, "é"
    // after "~", "ß" stays itself, and a surrogate pair sorts by its first unit.
    const QStringList expected = {
        "10",
        "9",
        "ABC",
        "abc",
        "Alpha",
        "alpha2",
        "beta",
        "Zed",
        "[br",
        "_under",
        "~tilde",
        QString::fromUtf8("éclair"),
        QString::fromUtf8("ßeta"),
        QString::fromUtf8("\xF0\x9D\x92\x9C"), // U+1D49C
        QString::fromUtf8("\xEF\xBF\x9A"),     // U+FFDA
    };
    // Reversed, then two entries swapped, so the listing cannot pass by following creation order.
    // After reversing, index 2 holds "ßeta" and index 9 holds "alpha2".
    QStringList creation = expected;
    std::reverse(creation.begin(), creation.end());
    std::swap(creation[2], creation[9]);
    for (const QString& name : creation)
        MakeSkin(ProgramSkins(), name, "<skin/>");

    TSkinCatalogue catalogue;
    EXPECT_EQ(Scan(catalogue, current_), expected);
}

TEST_F(SkinCatalogueTest, InfoNamesMatchExactlyAnywhereAndTheLastWins) {
    const struct {
        const char* name;
        const char* xml;
        const char* author;
        const char* webSite;
    } cases[] = {
        {"s01", "<skin><INFO><AUTHOR>Up</AUTHOR><WEBSITE>w</WEBSITE></INFO></skin>", "", ""},
        {"s02", "<skin><Info><author>x</author></Info></skin>", "", ""},
        {"s03", "<skin><info><Author>x</Author></info></skin>", "", ""},
        {"s04",
         "<skin><a><b><info><author>A1</author><website>W1</website></info></b></a>"
         "<info><author>A2</author></info><info><x><author>deep</author></x></info></skin>",
         "A2", "W1"},
        {"s05", "<info><author>root</author></info>", "root", ""},
        {"s06", "<skin><author>loose</author><info author='attr'/></skin>", "", ""},
        {"s07", "<skin><info><author> spaced </author><website/></info></skin>", " spaced ", ""},
        {"s08", "<skin><info><website>W</website></info><info><website></website></info></skin>",
         "", ""},
    };
    // s04 shows that an info block at any depth counts and the last author wins ("A2"). The web
    // site stays "W1" because no later block sets one. In s08 the later empty website overwrites
    // "W".
    for (const auto& c : cases)
        MakeSkin(ProgramSkins(), c.name, c.xml);
    TSkinCatalogue catalogue;
    Scan(catalogue, current_);
    ASSERT_EQ(catalogue.Count(), int(std::size(cases)));
    for (int i = 0; i < catalogue.Count(); ++i) {
        EXPECT_EQ(catalogue.Info(i)->Author, cases[i].author) << cases[i].xml;
        EXPECT_EQ(catalogue.Info(i)->WebSite, cases[i].webSite) << cases[i].xml;
    }

    // The parameter reader folds the case the catalogue keeps.
    TOSDImagesOptions options;
    // s01's upper-case names give the catalogue nothing, yet the parameter reader still finds the
    // author "Up".
    LongBool loaded = 0;
    ASSERT_EQ(LoadParamsFromXML(catalogue.Info(0)->FullPath + "skin.xml", options, loaded),
              LongTrue);
    EXPECT_EQ(options.SkinAuthor, "Up");
}

TEST_F(SkinCatalogueTest, TheCurrentSkinIsTheFolderOfItsNameInAnyLetterCase) {
    // "Green Glow 2" is not the configured name, so nothing matches and the stored name and empty
    // path stay as they were.
    MakeSkin(ProgramSkins(), "Green Glow 2", kInfo);
    startup_.Name = "Green Glow";
    TSkinCatalogue catalogue;
    Scan(catalogue, current_);
    EXPECT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(current_, &startup_); // no such folder: the name stays as it was stored
    EXPECT_TRUE(current_->FullPath.isEmpty());

    // Folder names match without regard to case, as on Windows...
    MakeSkin(ProgramSkins(), "green glow", kInfo);
    // A folder that differs only in letter case is taken as the current skin.
    Scan(catalogue, current_);
    EXPECT_EQ(current_, Find(catalogue, "green glow"));
    // Reset so the next scan starts from the stored name again.
    current_ = &startup_;
    // ...but the folder of exactly that name comes first, wherever it is listed.
    MakeSkin(ProgramSkins(), "Green Glow", kInfo);
    // With both "green glow" and "Green Glow" present, the exact spelling wins.
    Scan(catalogue, current_);
    ASSERT_EQ(catalogue.Count(), 3);
    EXPECT_EQ(current_, Find(catalogue, "Green Glow"));
    EXPECT_EQ(current_->FullPath, ProgramSkins() + "Green Glow/");
    EXPECT_EQ(current_->Author, "Ann");

    // Records outlive a second scan: the old current record is still there to read.
    const TSkinInfo* first = current_;
    // A rescan makes new records, so current_ moves. The old record is still readable but the
    // catalogue no longer knows it (IndexOf gives -1).
    Scan(catalogue, current_);
    EXPECT_NE(current_, first);
    EXPECT_EQ(first->Name, "Green Glow");
    EXPECT_EQ(catalogue.IndexOf(first), -1);
}

TEST_F(SkinCatalogueTest, ABadFileEndsTheScanAndKeepsWhatWasListed) {
    const struct {
        const char* xml;
        QByteArray preview; // replaces the PNG when not null
        const char* file;   // the file the message names
        const char* detail;
    } cases[] = {
        {"<skin><info>", QByteArray(), "skin.xml", "is not well-formed XML"},
        {"<skin/><skin/>", QByteArray(), "skin.xml", "second root element"},
        {"<skin/>", "not a picture", "preview.png", "is not a valid PNG image"},
        {"<skin/>", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), "preview.png", "not a valid PNG"},
        {"<skin/>", "BM", "preview.png", "not a valid PNG"},
    };
    // Each case starts from an empty folder. A is listed before B throws, and C, which sorts after
    // B, is never reached.
    for (const auto& c : cases) {
        QDir(ProgramSkins()).removeRecursively();
        MakeSkin(ProgramSkins(), "A", kInfo);
        MakeSkin(ProgramSkins(), "B", c.xml);
        MakeSkin(ProgramSkins(), "C", kInfo);
        // Writing over the PNG made by MakeSkin leaves a file with the right name but bytes the
        // scan must reject.
        if (!c.preview.isNull())
            WriteBytes(ProgramSkins() + "B/preview.png", c.preview);
        TSkinCatalogue catalogue;
        try {
            Scan(catalogue, current_);
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const Error& e) {
            EXPECT_TRUE(e.Message().contains(ProgramSkins() + "B/" + c.file))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.detail)) << e.Message().toStdString();
        }
        EXPECT_EQ(Names(catalogue), QStringList{"A"});
    }

    // A preview that is a picture of another kind is no PNG either.
    QDir(ProgramSkins()).removeRecursively();
    MakeSkin(ProgramSkins(), "B", "<skin/>");
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(ProgramSkins() + "B/preview.png", "BMP"));
    TSkinCatalogue catalogue;
    EXPECT_THROW(Scan(catalogue, current_), Error);

    // The document is read before the preview is looked for.
    QDir(ProgramSkins()).removeRecursively();
    // B has a broken document and no preview, yet the scan still throws, so the document is read
    // before the preview is looked for.
    MakeSkin(ProgramSkins(), "B", "<skin>", 0);
    EXPECT_THROW(Scan(catalogue, current_), Error);
}

TEST_F(SkinCatalogueTest, NoSkinsFolderGivesAnEmptyList) {
    TSkinCatalogue catalogue;
    EXPECT_TRUE(Scan(catalogue, current_).isEmpty());
    // An empty skins folder gives an empty list, just as a missing one does.
    ASSERT_TRUE(QDir().mkpath(ProgramSkins()));
    EXPECT_TRUE(Scan(catalogue, current_).isEmpty());

    // A folder unpacked from Windows may be named in another case.
    MakeSkin(ProgramDir() + "METER SKINS/", "A", kInfo);
    ASSERT_TRUE(QDir(ProgramSkins()).removeRecursively());
    EXPECT_EQ(Scan(catalogue, current_), QStringList{"A"});
    EXPECT_EQ(catalogue.Info(0)->FullPath, ProgramDir() + "METER SKINS/A/");
}

TEST_F(SkinCatalogueTest, TheUsersOwnSkinsComeAfterTheShippedOnes) {
    MakeSkin(ProgramSkins(), "Zulu", kInfo);
    MakeSkin(ProgramSkins(), "Mine", kInfo);
    MakeSkin(UserSkins(), "Aardvark", "<skin/>");
    MakeSkin(UserSkins(), "Mine", "<skin><info><author>me</author></info></skin>");
    startup_.Name = "Mine";
    TSkinCatalogue catalogue;
    // Each source is sorted on its own and the user's skins are appended, so "Aardvark" comes
    // after "Zulu".
    EXPECT_EQ(Scan(catalogue, current_), (QStringList{"Mine", "Zulu", "Aardvark", "Mine"}));
    EXPECT_EQ(catalogue.Info(2)->FullPath, UserSkins() + "Aardvark/");
    // Both copies match the name; the later, the user's own, is the one in use.
    EXPECT_EQ(current_, catalogue.Info(3));
    EXPECT_EQ(current_->Author, "me");
}

// The document is MaxSkinDocumentBytes of spaces plus its tags, so it is over the limit. The
// preview is one pixel wider than allowed: 1025 by 3, as the log line shows.
TEST_F(SkinCatalogueTest, OversizedDocumentsAndPreviewsCountAsMissingWithALogLine) {
    MakeSkin(ProgramSkins(), "Big document",
             "<skin>" + QByteArray(MaxSkinDocumentBytes, ' ') + "</skin>");
    MakeSkin(ProgramSkins(), "Big preview", kInfo, MaxPreviewSize.width() + 1);
    MakeSkin(ProgramSkins(), "Fine", kInfo, MaxPreviewSize.width());
    // A named pipe called Skin.xml sits beside Fine's real skin.xml. If the scan opened it, the
    // read would block, so listing "Fine" shows it is left alone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ProgramSkins() + "Fine/Skin.xml").constData(), 0600),
              0); // a pipe beside the real document is never read
    TSkinCatalogue catalogue;
    EXPECT_EQ(Scan(catalogue, current_), QStringList{"Fine"});
    const QByteArray log = ReadBytes(Path("cwd/Errors.log"));
    // One log line for each rejected file. Unlike a bad file, these skins are skipped and the scan
    // goes on.
    EXPECT_EQ(log.count('\n'), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("Error ScanMeterSkins: \"" + ProgramSkins().toUtf8() +
                             "Big document/skin.xml\" is larger than 1048576 bytes"));
    EXPECT_TRUE(log.contains("Error ScanMeterSkins: \"" + ProgramSkins().toUtf8() +
                             "Big preview/preview.png\" is 1025 x 3 pixels"));
}

TEST_F(SkinCatalogueTest, ADocumentNested60000DeepIsRead) {
    // Sixty thousand nested info blocks, with the author in the innermost one, so the document
    // must be read at this depth without failing.
    QByteArray xml;
    for (int i = 0; i < 60000; ++i)
        xml += "<info>";
    xml += "<author>bottom</author>";
    for (int i = 0; i < 60000; ++i)
        xml += "</info>";
    MakeSkin(ProgramSkins(), "Deep", xml);
    TSkinCatalogue catalogue;
    Scan(catalogue, current_);
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue.Info(0)->Author, "bottom");
}

class QpmctlSkinsTest : public SkinCatalogueTest {
protected:
    using Result = ProcessResult;
    Result Run(const QStringList& args) {
        // Every run asks the tool for its "skins" command, followed by the test's own arguments.
        return RunProgram(QStringLiteral(QPMCTL_PATH), QStringList{"skins"} + args);
    }
};

TEST_F(QpmctlSkinsTest, PrintsTheListedSkinsInOrder) {
    MakeSkin(ProgramSkins(), "beta", "<skin/>");
    MakeSkin(ProgramSkins(), "Alpha", kInfo);
    MakeSkin(ProgramSkins(), "NoPreview", kInfo, 0);
    MakeSkin(UserSkins(), "Own", "<skin/>");
    // The tool prints skins in catalogue order: "Alpha" before "beta" regardless of case, then the
    // user's "Own". "NoPreview" has no preview, so it is left out.
    const Result r = Run({"--program-dir", Path("program")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const QJsonArray expected = {
        QJsonObject{{"Name", "Alpha"},
                    {"FullPath", ProgramSkins() + "Alpha/"},
                    {"Author", "Ann"},
                    {"WebSite", "https://ann.example"}},
        QJsonObject{{"Name", "beta"},
                    {"FullPath", ProgramSkins() + "beta/"},
                    {"Author", ""},
                    {"WebSite", ""}},
        QJsonObject{
            {"Name", "Own"}, {"FullPath", UserSkins() + "Own/"}, {"Author", ""}, {"WebSite", ""}},
    };
    EXPECT_EQ(QJsonDocument::fromJson(r.out).array(), expected) << r.out.toStdString();
}

TEST_F(QpmctlSkinsTest, AScanErrorEndsWithItsMessage) {
    MakeSkin(ProgramSkins(), "Bad", "<skin>");
    Result r = Run({"--program-dir", Path("program")});
    // On a scan error the tool prints nothing to standard output, exits with status 1 and puts the
    // scan's message on standard error.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith(
        "\"" + (ProgramSkins() + "Bad/skin.xml\" is not well-formed XML: ").toUtf8()))
        << r.err.toStdString();

    // --program-dir with no value is a usage error, status 2, not a scan error.
    r = Run({"--program-dir"});
    EXPECT_EQ(r.status, 2);
}

} // namespace
