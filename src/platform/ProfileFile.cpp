#include "ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quintar {
namespace {

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWhole(const QString& path, QByteArray& bytes) {
    if (path.isEmpty())
        return ReadResult::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? ReadResult::Failed : ReadResult::Missing;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? ReadResult::Ok : ReadResult::Failed;
}

} // namespace

QString ResolveFileCase(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() || info.fileName().isEmpty())
        return path;
    const QDir dir = info.dir();
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return path;
}

bool FileExistsAnyCase(const QString& path) {
    return QFileInfo::exists(ResolveFileCase(path));
}

ProfileDocument LoadProfileDocument(const QString& path) {
    QByteArray bytes;
    return ReadWhole(ResolveFileCase(path), bytes) == ReadResult::Ok ? ProfileDocument::Parse(bytes)
                                                                     : ProfileDocument();
}

std::optional<ProfileDocument> OpenProfileDocument(const QString& path,
                                                   TextEncoding encodingIfNew) {
    QByteArray bytes;
    switch (ReadWhole(ResolveFileCase(path), bytes)) {
    case ReadResult::Ok:
        return ProfileDocument::Parse(bytes);
    case ReadResult::Missing:
        return ProfileDocument(encodingIfNew);
    case ReadResult::Failed:
        break;
    }
    return std::nullopt;
}

bool SaveProfileDocument(const QString& path, const ProfileDocument& document) {
    QSaveFile file(ResolveFileCase(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = document.Serialize();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ReadProfileString(const QString& path, QStringView section, QStringView key,
                          const QString& defaultValue) {
    return LoadProfileDocument(path).Value(section, key).value_or(defaultValue);
}

QStringList ReadProfileKeys(const QString& path, QStringView section) {
    return LoadProfileDocument(path).Keys(section);
}

bool WriteProfileString(const QString& path, QStringView section, QStringView key,
                        QStringView value) {
    std::optional<ProfileDocument> document = OpenProfileDocument(path);
    if (!document)
        return false;
    document->SetValue(section, key, value);
    return SaveProfileDocument(path, *document);
}

} // namespace quintar
