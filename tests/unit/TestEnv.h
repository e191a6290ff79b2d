#pragma once

#include "Locations.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
// Readable failure messages for Qt's texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << QString::fromLatin1(b.toPercentEncoding(" ;[]=,.$'\"")).toStdString() << '"';
}
QT_END_NAMESPACE

namespace quintar::test {

// A private world for one test: its own program folder, working directory and XDG folders
// inside a temporary folder, restored afterwards.
class TestEnv : public ::testing::Test {
public:
    // UTF-16LE with byte-order mark, as the settings file is stored.
    static QByteArray Utf16(const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        for (const char* sub : {"program", "config", "etc", "data", "state", "cwd"})
            ASSERT_TRUE(QDir(root_.path()).mkpath(sub));
        savedCwd_ = QDir::currentPath();
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"})
            saved_.append({name, qgetenv(name)});
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", Path("etc").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_STATE_HOME", Path("state").toUtf8());
        QDir::setCurrent(Path("cwd"));
        SetProgramFolder(Path("program"));
    }

    void TearDown() override {
        QDir::setCurrent(savedCwd_);
        for (const auto& [name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        SetProgramFolder(QString());
    }

    struct ProcessResult {
        int status;
        QByteArray out, err;
    };
    // Runs a program to its end in the test's working folder; it inherits the test's XDG
    // folders.
    ProcessResult RunProgram(const QString& program, const QStringList& args) const {
        QProcess p;
        p.setWorkingDirectory(Path("cwd"));
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    // Absolute path inside the test's folder.
    QString Path(const QString& relative) const { return root_.filePath(relative); }
    QString ProgramDir() const { return Path("program") + '/'; }

    static void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray ReadBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir root_;
    QString savedCwd_;
    QList<std::pair<const char*, QByteArray>> saved_;
};

} // namespace quintar::test
