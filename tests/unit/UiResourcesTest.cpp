// The window's and the menu's artwork as the program finds it. This program links qpm_app
// and never initialises the resources itself, as the program does not: an image that is
// missing here is missing on screen.

#include <QDir>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* path;
    QSize size;
};

const Expected Images[] = {
    {":/ui/logo16.png", {16, 16}},    {":/ui/logo24.png", {24, 24}},
    {":/ui/logo32.png", {32, 32}},    {":/ui/logo48.png", {48, 48}},
    {":/ui/logo64.png", {64, 64}},    {":/ui/logo128.png", {128, 128}},
    {":/ui/logo256.png", {256, 256}}, {":/ui/band.png", {500, 34}},
    {":/ui/bottom.png", {498, 40}},   {":/ui/apply16.png", {16, 16}},
    {":/ui/close16.png", {16, 16}},   {":/ui/apply32.png", {32, 32}},
    {":/ui/close32.png", {32, 32}},
};

TEST(UiResources, EveryImageLoadsAtItsSize) {
    for (const Expected& expected : Images) {
        SCOPED_TRACE(expected.path);
        const QImage image(QString::fromLatin1(expected.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), expected.size);
        // Drawn over the window's own colour, which the settings may change.
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

// Nothing is shipped that the window does not use, and nothing it uses is left out.
TEST(UiResources, FolderHoldsExactlyTheseImages) {
    QSet<QString> expected;
    for (const Expected& image : Images)
        expected.insert(QString::fromLatin1(image.path).mid(int(qstrlen(":/ui/"))));
    const QStringList found = QDir(QStringLiteral(":/ui")).entryList(QDir::Files);
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), expected)
        << found.join(u' ').toStdString();
}

} // namespace
