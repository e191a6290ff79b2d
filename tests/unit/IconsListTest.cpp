// The owning icon list: icons from files, from icons and from the program's resources.

#include "IconsList.h"
#include "Error.h"
#include "SkinImageFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quintar;
using namespace quintar::test;

namespace {

// The ASSERT needs a void function. A failed open returns from this helper with a fatal failure
// recorded.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QSize IconSize(const QIcon& icon) {
    const QList<QSize> sizes = icon.availableSizes();
    // Gives the icon's only size, or an invalid QSize when it has none or several, so callers also
    // check that there is exactly one.
    return sizes.size() == 1 ? sizes.first() : QSize();
}

} // namespace

TEST(IconsList, AddsIconFilesAndReportsWhatItCannot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("a.png");
    WriteSolidPng(png, 16, 16, 0xFF102030);
    WriteFile(dir.filePath("text.ico"), "not an icon");
    WriteFile(dir.filePath("huge.png"), PngHeaderClaiming(100000, 100000));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ico"));

    TIconsList list;
    EXPECT_EQ(list.AddIcon(png), 0);
    // Adding the same file twice gives two entries, at indexes 0 and 1.
    EXPECT_EQ(list.AddIcon(png), 1);
    EXPECT_EQ(IconSize(list.Items(1)), QSize(16, 16));
    EXPECT_EQ(list.Items(1).pixmap(QSize(16, 16), 1.0).toImage().pixel(3, 3), 0xFF102030);

    // Missing files and folders give −1. Files that exist but cannot be decoded, or claim a huge
    // size, throw Error. None of these add an entry.
    EXPECT_EQ(list.AddIcon(dir.filePath("missing.ico")), -1);
    EXPECT_EQ(list.AddIcon(dir.filePath("folder.ico")), -1);
    for (const char* bad : {"text.ico", "huge.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(list.AddIcon(dir.filePath(bad)), Error);
    }
    EXPECT_EQ(list.Count(), 2);

    EXPECT_EQ(list.AddIcon(QIcon()), -1);
    // Adding an existing icon appends a new entry, and Delete then removes one of the three.
    EXPECT_EQ(list.AddIcon(list.Items(0)), 2);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(IconsList, AddsIconsFromTheProgramsResources) {
    TIconsList list;
    // Scaled to the size asked for; 0 keeps the image's own.
    EXPECT_EQ(list.AddIconFromResource(":/ui/logo32.png", 16), 0);
    EXPECT_EQ(IconSize(list.Items(0)), QSize(16, 16));
    // The ":/" prefix is optional.
    EXPECT_EQ(list.AddIconFromResource("ui/logo24.png", 0), 1);
    EXPECT_EQ(IconSize(list.Items(1)), QSize(24, 24));
    EXPECT_EQ(list.AddIconFromResource(":/ui/no-such-icon.png", 16), -1);
    EXPECT_EQ(list.AddIconFromResource(":/ui", 16), -1); // a resource folder
    EXPECT_EQ(list.Count(), 2);
}
