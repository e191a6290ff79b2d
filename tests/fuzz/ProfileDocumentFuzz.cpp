// Feeds arbitrary bytes to the settings-file reader and writer and checks what must hold for
// any file: nothing crashes, untouched files come back byte for byte, a written value reads
// back, and a write changes no other value.

#include "ProfileDocument.h"

#include <cstdint>
#include <cstdlib>

using namespace quintar;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ProfileDocument doc = ProfileDocument::Parse(bytes);
    Require(doc.Serialize() == bytes);

    const QStringList sections = doc.Sections();
    QString section = sections.isEmpty() ? QStringLiteral("PeakMeter") : sections.first();
    section.remove(u']'); // such a name cannot be written as a header
    const QStringList keys = doc.Keys(section);
    for (const QString& key : keys) {
        const std::optional<QString> value = doc.Value(section, key);
        Require(!value || value->size() <= ProfileDocument::ValueLimit);
    }

    // Write one key of the section (or a new one) and check the rest is as it was.
    const QString key = keys.isEmpty() ? QStringLiteral("SkinName") : keys.last();
    // Names that cannot be written back as they are (NULs become blanks on a write).
    if (key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';') ||
        key.contains(QChar(0)) || section.contains(QChar(0)))
        return 0;
    QList<std::optional<QString>> before;
    for (const QString& other : keys)
        before.append(doc.Value(section, other));

    doc.SetValue(section, key, u"Green Glow");
    const ProfileDocument reread = ProfileDocument::Parse(doc.Serialize());
    if (section.trimmed().isEmpty() || section.contains(u'\r') || section.contains(u'\n'))
        return 0;
    Require(reread.Value(section, key) == QStringLiteral("Green Glow"));
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].compare(key, Qt::CaseInsensitive) != 0)
            Require(reread.Value(section, keys[i]) == before[i]);
    }
    return 0;
}
