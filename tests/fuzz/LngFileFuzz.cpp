// Feeds arbitrary bytes to the language component as a .lng file in the program folder and
// checks what must hold for any file: opening it (write pass, then read pass) never crashes;
// a write keeps every line that was there, byte for byte and in order, so every key keeps its
// value, and adds the texts the file lacked; the read pass applies what the file holds; and
// the message section reads as an independent reading of the same rules says.

#include "Error.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "LngINISupp.h"
#include "Locations.h"
#include "ProfileDocument.h"
#include "TextLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

using namespace quintar;
using fuzz::Require;

namespace {

const QString kOwner = QStringLiteral("FmMainPM");
const QString kMessages = QStringLiteral("Adv_Translate");

QString& LngPath() {
    static QString path;
    return path;
}

// The texts of a small window: its title and font, and components in creation order, one
// of them ignored and one after the first menu item.
struct Texts {
    QString title = QStringLiteral("Quintar Peak Meter - Настройки");
    QString fontName = QStringLiteral("Tahoma");
    int fontSize = 9;
    std::map<QString, QString> text{
        {QStringLiteral("LOSDLeft_Caption"), QStringLiteral("По горизонтали")},
        {QStringLiteral("LOSDLeft_Hint"), QString()},
        {QStringLiteral("LIgnored_Caption"), QStringLiteral("Не переводится")},
        {QStringLiteral("actnApply_Caption"), QStringLiteral("Применить")},
        {QStringLiteral("LAfterMenu_Caption"), QStringLiteral("После меню")},
    };
    QStringList items{QStringLiteral("Ничего"), QString(), QStringLiteral("Пауза")};
    friend bool operator==(const Texts&, const Texts&) = default;
};

LngComponent Component(Texts& t, const QString& name, const QStringList& properties) {
    LngComponent c;
    c.name = name;
    for (const QString& property : properties) {
        const QString key = name + u'_' + property;
        c.texts.append({property, [&t, key] { return t.text.at(key); },
                        [&t, key](const QString& v) { t.text[key] = v; }});
    }
    return c;
}

LngOwner Table(Texts& t) {
    LngOwner owner;
    owner.name = kOwner;
    owner.hasTitle = true;
    owner.title = [&t] { return t.title; };
    owner.setTitle = [&t](const QString& v) { t.title = v; };
    owner.fontName = [&t] { return t.fontName; };
    owner.setFontName = [&t](const QString& v) { t.fontName = v; };
    owner.fontSize = [&t] { return t.fontSize; };
    owner.setFontSize = [&t](int v) { t.fontSize = v; };
    owner.components.append(Component(t, QStringLiteral("LOSDLeft"), {"Caption", "Hint"}));
    owner.components.append(Component(t, QStringLiteral("LIgnored"), {"Caption"}));
    owner.components.append(Component(t, QStringLiteral("actnApply"), {"Caption"}));
    LngComponent list;
    list.name = QStringLiteral("CBMButtonClick");
    list.lists.append({QStringLiteral("Items"), LngListKind::Texts,
                       [&t] { return int(t.items.size()); }, [&t](int i) { return t.items[i]; },
                       [&t](int i, const QString& v) { t.items[i] = v; }});
    owner.components.append(list);
    LngComponent menu;
    menu.name = QStringLiteral("MIExit");
    menu.isMenuItem = true;
    owner.components.append(menu);
    owner.components.append(Component(t, QStringLiteral("LAfterMenu"), {"Caption"}));
    return owner;
}

// Every key the write pass may add, with the text it adds.
QList<std::pair<QString, QString>> OwnKeys(const Texts& t, bool ignoreEmpty) {
    QList<std::pair<QString, QString>> keys{{kOwner + "_Caption", t.title},
                                            {kOwner + "_FontName", t.fontName},
                                            {kOwner + "_FontSize", QString::number(t.fontSize)}};
    for (const char* key : {"LOSDLeft_Caption", "LOSDLeft_Hint", "actnApply_Caption"})
        keys.append({key, t.text.at(key)});
    for (int i = 0; i < t.items.size(); ++i)
        keys.append({QStringLiteral("CBMButtonClick_Items[%1]").arg(i), t.items[i]});
    keys.removeIf([ignoreEmpty](const auto& k) { return ignoreEmpty && k.second.isEmpty(); });
    return keys;
}

// The profile rules read another way: the whole text decoded first, then cut into lines,
// each line sorted as blank or comment, section header or key.
bool IsBlank(QChar c) {
    return c.isSpace() || c == QChar(0x1A);
}

QString Trim(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Lines end at CR LF, LF or a lone CR. (An empty last line is left out; empty lines mean
// nothing anyway.)
QStringList ReferenceLines(const QByteArray& bytes) {
    QStringList lines;
    if (bytes.startsWith(
            "\xFF\xFE")) { // UTF-16LE: units as they stand; an odd last byte is no unit
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'\r' && text[i] != u'\n')
                continue;
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        lines.append(text.mid(start));
    } else {
        // UTF-8, after a mark if there is one. Line ends are single bytes here; each line
        // decodes on its own, so that a broken sequence spoils only its own line.
        // A mark at the start of a line after the first is text (fromUtf8 would drop it).
        const auto decode = [](const QByteArray& line) {
            const QString text = QString::fromUtf8(line);
            return line.startsWith("\xEF\xBB\xBF") ? QChar(0xFEFF) + text : text;
        };
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        qsizetype start = 0;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != '\r' && body[i] != '\n')
                continue;
            lines.append(decode(body.mid(start, i - start)));
            if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        lines.append(decode(body.mid(start)));
    }
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

struct ReferenceKey {
    QString name;
    std::optional<QString> value; // none without '='
};

// The keys of the first section of that name, in file order, empty names left out.
QList<ReferenceKey> ReferenceSection(const QByteArray& bytes, const QString& section) {
    QList<ReferenceKey> keys;
    bool inside = false, found = false;
    for (const QString& raw : ReferenceLines(bytes)) {
        const QString line = Trim(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.contains(u']')) {
            if (inside)
                break;
            const QString name = Trim(line.mid(1, line.indexOf(u']') - 1));
            inside = !found && name.compare(section, Qt::CaseInsensitive) == 0;
            found = found || inside;
            continue;
        }
        if (!inside)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        ReferenceKey key{Trim(eq < 0 ? line : line.left(eq)), std::nullopt};
        if (eq >= 0)
            key.value = Trim(line.mid(eq + 1));
        if (!key.name.isEmpty())
            keys.append(key);
    }
    return keys;
}

// A value as the profile rules hand it over: one pair of matching quotes off, up to a NUL,
// at most ValueLimit characters.
QString Handed(QString value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value.truncate(nul);
    value.truncate(ProfileDocument::ValueLimit);
    return value;
}

// The messages: Keys and Value of the section agree with the reference reading; a key's
// value is that of the first key of its name.
void CheckMessages(const QByteArray& bytes) {
    const ProfileDocument doc = ProfileDocument::Parse(bytes);
    const QList<ReferenceKey> reference = ReferenceSection(bytes, kMessages);
    const QStringList keys = doc.Keys(kMessages);
    Require(keys.size() == reference.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        Require(keys[i] == reference[i].name);
        const ReferenceKey* first = &reference[i];
        for (const ReferenceKey& k : reference) {
            if (k.name.compare(keys[i], Qt::CaseInsensitive) == 0) {
                first = &k;
                break;
            }
        }
        const std::optional<QString> value = doc.Value(kMessages, keys[i]);
        Require(value.has_value() == first->value.has_value());
        Require(!value || *value == Handed(*first->value));
    }
}

// Every line of `before` is in `after`, in order and byte for byte; only a last line without
// a line end may have gained one.
bool KeepsEveryLine(const QByteArray& before, const QByteArray& after) {
    const TextLines old = SplitTextLines(before), now = SplitTextLines(after);
    if (old.encoding != now.encoding || old.trailing != now.trailing)
        return false;
    qsizetype j = 0;
    for (qsizetype i = 0; i < old.lines.size(); ++i) {
        const TextLine& line = old.lines[i];
        const bool last = i + 1 == old.lines.size();
        const auto same = [&](const TextLine& other) {
            return other.text == line.text && other.raw == line.raw &&
                   (other.end == line.end || (last && line.end == LineEnd::None));
        };
        while (j < now.lines.size() && !same(now.lines[j]))
            ++j;
        if (j == now.lines.size())
            return false;
        ++j;
    }
    return true;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The program folder and the per-user data folder lie in a temporary folder of the fuzzer's
// own, which is also its working directory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QTemporaryDir dir;
    Require(dir.isValid());
    fuzz::WorkIn(dir.path(), argc, argv);
    Require(QDir(dir.path()).mkpath(QStringLiteral("program")));
    SetProgramFolder(dir.filePath(QStringLiteral("program")));
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    LngPath() = dir.filePath(QStringLiteral("program/Fuzz.lng"));
    static int appArgc = 1;
    static char appName[] = "fuzz_lng_file";
    static char* appArgv[] = {appName, nullptr};
    new QCoreApplication(appArgc, appArgv); // the read pass lets pending events run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(LngPath());
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(bytes) == bytes.size());
    }
    CheckMessages(bytes);

    // What the file says before: every key's value, the first section of each name.
    const ProfileDocument before = ProfileDocument::Parse(bytes);
    QList<std::tuple<QString, QString, std::optional<QString>>> values;
    for (const QString& section : before.Sections()) {
        for (const QString& key : before.Keys(section))
            values.append({section, key, before.Value(section, key)});
    }

    // The last byte picks the options that change what the passes do.
    const quint8 flags = size > 0 ? data[size - 1] : 0;
    const bool autoCreate = !(flags & 1), ignoreEmpty = !(flags & 2);
    Texts texts;
    const Texts builtIn = texts;
    TLngINISupp lng;
    lng.SetFileName(QStringLiteral("Fuzz.lng"));
    lng.SetAutoCreate(autoCreate);
    lng.SetIgnoreEmptyString(ignoreEmpty);
    lng.SetIgnoreControls({QStringLiteral("LIgnored")});
    lng.SetStringProperties({QStringLiteral("Caption"), QStringLiteral("Hint")});
    lng.SetOwnerTable(Table(texts));
    bool refused = false;
    try {
        lng.Open();
    } catch (const Error&) {
        refused = true;
    }
    const QByteArray after = ReadFile(LngPath());
    if (refused) { // the file and the texts stay as they were
        Require(after == bytes && texts == builtIn);
        return 0;
    }

    // The write pass: lines kept, values kept, missing texts added.
    const ProfileDocument now = ProfileDocument::Parse(after);
    bool missing = false;
    for (const auto& [key, value] : OwnKeys(builtIn, ignoreEmpty))
        missing = missing || !before.HasKey(kOwner, key);
    Require((autoCreate && missing) == (after != bytes));
    if (after != bytes) {
        Require(KeepsEveryLine(bytes, after));
        for (const auto& [section, key, value] : values)
            Require(now.Value(section, key) == value);
        for (const auto& [key, value] : OwnKeys(builtIn, ignoreEmpty)) {
            if (!before.HasKey(kOwner, key))
                Require(now.Value(kOwner, key) == value);
        }
        Require(!now.HasKey(kOwner, QStringLiteral("LIgnored_Caption")) ||
                before.HasKey(kOwner, QStringLiteral("LIgnored_Caption")));
        CheckMessages(after);
    }

    // The read pass: a non-empty value replaces the text; the ignored component and those
    // after the menu item keep theirs.
    const auto read = [&](const QString& key, const QString& otherwise) {
        const QString value = now.Value(kOwner, key).value_or(QString());
        return value.isEmpty() ? otherwise : value;
    };
    Require(texts.title == read(kOwner + "_Caption", builtIn.title));
    Require(texts.fontName == read(kOwner + "_FontName", QStringLiteral("Tahoma")));
    Require(
        texts.fontSize ==
        ParseIniInteger(now.Value(kOwner, kOwner + "_FontSize").value_or(QString())).value_or(8));
    for (const auto& [key, text] : texts.text) {
        const bool translated = key.startsWith(u"LOSDLeft") || key.startsWith(u"actnApply");
        Require(text == (translated ? read(key, builtIn.text.at(key)) : builtIn.text.at(key)));
    }
    for (int i = 0; i < texts.items.size(); ++i)
        Require(texts.items[i] ==
                read(QStringLiteral("CBMButtonClick_Items[%1]").arg(i), builtIn.items[i]));
    return 0;
}
