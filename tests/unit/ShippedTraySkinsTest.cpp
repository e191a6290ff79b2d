// The tray-icon skins under data/Tray Skins and their documentation pictures are what the
// skin generator draws: a change to the drawing code that is not re-run, or a file edited by
// hand, shows here.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString SourceDir = QStringLiteral(QPM_SOURCE_DIR);

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Same pixels, whatever the PNG encoder made of them.
void ExpectSamePicture(const QString& drawn, const QString& committed) {
    SCOPED_TRACE(committed.toStdString());
    const QImage a(drawn), b(committed);
    ASSERT_FALSE(b.isNull()) << "missing or not a PNG";
    EXPECT_EQ(a.convertToFormat(QImage::Format_ARGB32), b.convertToFormat(QImage::Format_ARGB32));
}

} // namespace

TEST(ShippedTraySkins, CommittedFilesAreWhatTheGeneratorDraws) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString skins = out.filePath("skins"), docs = out.filePath("docs");
    QProcess skingen;
    skingen.start(QStringLiteral(SKINGEN_PATH), {"--tray", skins, docs});
    ASSERT_TRUE(skingen.waitForFinished(60000));
    ASSERT_EQ(skingen.exitCode(), 0) << skingen.readAllStandardError().toStdString();

    const QDir shipped(SourceDir + "/data/Tray Skins");
    const QStringList names = QDir(skins).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), names);
    for (const QString& name : names) {
        const QDir drawn(QDir(skins).filePath(name)), committed(shipped.filePath(name));
        const QStringList files = drawn.entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(committed.entryList(QDir::Files, QDir::Name), files) << name.toStdString();
        for (const QString& file : files) {
            if (file.endsWith(".png"))
                ExpectSamePicture(drawn.filePath(file), committed.filePath(file));
            else
                EXPECT_EQ(Bytes(drawn.filePath(file)), Bytes(committed.filePath(file)))
                    << file.toStdString();
        }
    }
    for (const QString& picture : QDir(docs).entryList(QDir::Files))
        ExpectSamePicture(QDir(docs).filePath(picture), SourceDir + "/docs/images/" + picture);
}
