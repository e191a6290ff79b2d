/*
 * Reads and writes profile files by path. Each entry point first maps the path through
 * ResolveFileCase, reads through ReadRegularFile under MaxProfileFileBytes, and hands the bytes to
 * ProfileDocument. Reads give an empty document on failure. WriteProfileString goes through
 * OpenProfileDocument, so a file that exists but cannot be read stops the write instead of being
 * replaced.
 */
#include "ProfileFile.h"

#include "FileReplace.h"
#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace quintar {

QString ResolveFileCase(const QString& path) {
    const QFileInfo info(path);
    // An existing path needs no search, and a path ending in a separator has no file name to
    // match, so both come back as they are.
    if (info.exists() || info.fileName().isEmpty())
        return path;
    const QDir dir = info.dir();
    // Hidden and system entries are listed too, so a file with such attributes still matches; a
    // folder that cannot be listed gives an empty list and the unchanged path.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The first match in the list's order wins, so with both Config.ini and CONFIG.INI present, a
    // lookup of config.ini gets whichever is listed first.
    for (const QString& entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return path;
}

bool FileExistsAnyCase(const QString& path) {
    return QFileInfo::exists(ResolveFileCase(path));
}

ProfileDocument LoadProfileDocument(const QString& path, QString* problem) {
    const QString file = ResolveFileCase(path);
    const FileRead read = ReadRegularFile(file, MaxProfileFileBytes);
    if (read.status == FileReadStatus::Ok)
        return ProfileDocument::Parse(read.bytes);
    // Missing gives no message, since a file that is not there yet is an ordinary empty profile.
    if (problem && read.status != FileReadStatus::Missing)
        *problem = CannotReadMessage(file, read);
    return ProfileDocument();
}

std::optional<ProfileDocument> OpenProfileDocument(const QString& path,
                                                   TextEncoding encodingIfNew) {
    const FileRead read = ReadRegularFile(ResolveFileCase(path), MaxProfileFileBytes);
    switch (read.status) {
    case FileReadStatus::Ok:
        return ProfileDocument::Parse(read.bytes);
    case FileReadStatus::Missing:
        return ProfileDocument(encodingIfNew);
    default:
        return std::nullopt;
    }
}

bool SaveProfileDocument(const QString& path, const ProfileDocument& document) {
    return ReplaceFileContents(ResolveFileCase(path), document.Serialize());
}

QString ReadProfileString(const QString& path, QStringView section, QStringView key,
                          const QString& defaultValue) {
    // An absent key and an unreadable file both give defaultValue; the reason for a failed read is
    // not asked for.
    return LoadProfileDocument(path).Value(section, key).value_or(defaultValue);
}

QStringList ReadProfileKeys(const QString& path, QStringView section) {
    return LoadProfileDocument(path).Keys(section);
}

bool WriteProfileString(const QString& path, QStringView section, QStringView key,
                        QStringView value) {
    std::optional<ProfileDocument> document = OpenProfileDocument(path);
    // A file that exists but could not be read whole refuses the write and stays as it was.
    if (!document)
        return false;
    document->SetValue(section, key, value);
    return SaveProfileDocument(path, *document);
}

} // namespace quintar
