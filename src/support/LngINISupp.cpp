/*
 * Keeps a window's texts and a language file in step. Route decides where the file is read and
 * written. Save adds the keys the file lacks, taking their values from the current texts through
 * the owner table, and ReadPass applies the file's non-empty values through the table's setters.
 * Open runs Save first when needed, then ReadPass. Keys sit in the section named after the owner
 * as Owner_Caption, Component_Property or Component_Property[i], and both passes skip ignored
 * components and stop at the first menu item.
 */
#include "LngINISupp.h"

#include "Error.h"
#include "IniFile.h"
#include "Locations.h"
#include "ProfileFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace quintar {
namespace {

const QString kDefaultFileName = QStringLiteral("Default.lng");
const QString kDefaultFontName = QStringLiteral("Tahoma");
constexpr int kDefaultFontSize = 8;

QString NamePart(const QString& path) {
    // Language file names may come from settings written on Windows.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString ItemKey(const QString& component, const QString& property, int index) {
    // For example, ("CBM", "Items", 2) gives "CBM_Items[2]".
    return component + u'_' + property + u'[' + QString::number(index) + u']';
}

// Collects the keys a file lacks; every existence test sees the keys added before it.
class MissingKeys {
public:
    MissingKeys(ProfileDocument& document, const QString& section)
        : document_(document), section_(section) {}

    void Add(const QString& key, const QString& value) {
        // HasKey also sees keys added earlier in the pass, so two components with the same name
        // write a key once, and the first one's value is kept.
        if (document_.HasKey(section_, key))
            return;
        document_.SetValue(section_, key, value);
        added_ = true;
    }
    bool Added() const { return added_; }

private:
    ProfileDocument& document_;
    QString section_;
    bool added_ = false;
};

} // namespace

QString LanguageFileInProgramFolder(const QString& programFolder, const QString& fileName) {
    return programFolder + (fileName.isEmpty() ? kDefaultFileName : NamePart(fileName));
}

LanguageFileRoute RouteLanguageFile(const QString& programFile, const QString& userFolder,
                                    bool programFolderWritable, bool userCopyExists) {
    // userFolder is joined without a separator, so it must end with one.
    const QString userCopy = userFolder + QFileInfo(programFile).fileName();
    if (userCopyExists)
        return {userCopy, userCopy};
    // Without a user copy the program's file is read; a write goes to the user copy when the
    // program folder is not writable.
    return {programFile, programFolderWritable ? programFile : userCopy};
}

bool IsItemExcluded(const QStringList& ignoreControls, const QString& component,
                    const QString& property, int index) {
    if (component.isEmpty() || property.isEmpty())
        return false;
    for (const QString& line : ignoreControls) {
        // A substring test with case, so component "Btn" also matches a line naming "Btn2". The
        // first line holding both names decides, and a different index there returns false without
        // trying later lines.
        if (!line.contains(component))
            continue;
        // For line "CBM.Items=5" with component "CBM", rest is "Items=5"; skipping "Items" and one
        // separator leaves "5", which matches index 5.
        const QString rest = line.mid(component.size() + 1);
        if (!rest.contains(property))
            continue;
        return ParseIniInteger(QStringView(rest).mid(property.size() + 1)) == index;
    }
    return false;
}

TLngINISupp::TLngINISupp(QObject* owner)
    : QObject(owner),
      FFileName(kDefaultFileName), FStringsProperties{QStringLiteral("Items"),
                                                      QStringLiteral("Tabs"),
                                                      QStringLiteral("TitleCaptions"),
                                                      QStringLiteral("Columns")},
      FStringProperties{QStringLiteral("Caption")} {}

void TLngINISupp::SetFileName(const QString& value) {
    FFileName = LanguageFileInProgramFolder(ProgramFolder(), value);
}

void TLngINISupp::SetSaveToFile(bool value) {
    if (value)
        Save();
}

bool TLngINISupp::IsIgnored(const QString& component) const {
    // A whole-entry match without regard to case, unlike the substring test IsItemExcluded uses.
    return FIgnoreControls.contains(component, Qt::CaseInsensitive);
}

LanguageFileRoute TLngINISupp::Route() const {
    const QFileInfo program(FFileName);
    const QString userFolder = UserDataFolder();
    return RouteLanguageFile(FFileName, userFolder, ProgramFolderTakesWrites(program.path()),
                             FileExistsAnyCase(userFolder + program.fileName()));
}

void TLngINISupp::Open() {
    // AutoCreate is true by default, so Save runs on every Open; it writes only when some key is
    // missing.
    if (FAutoCreate || !FileExistsAnyCase(Route().read))
        Save();
    ReadPass();
}

void TLngINISupp::Save() {
    const LanguageFileRoute route = Route();
    // A file that exists but cannot be read must not be replaced by the little that could be
    // seen of it; its keys all count as missing, so any write then fails.
    const std::optional<ProfileDocument> opened =
        OpenProfileDocument(route.read, TextEncoding::Utf16LE);
    ProfileDocument document = opened.value_or(ProfileDocument(TextEncoding::Utf16LE));

    // A copy, so that a getter running handlers cannot change the table during the pass.
    const LngOwner owner = ownerTable_;
    MissingKeys keys(document, owner.name);
    if (owner.hasTitle) {
        keys.Add(owner.name + QStringLiteral("_Caption"), owner.title());
        keys.Add(owner.name + QStringLiteral("_FontName"), owner.fontName());
        keys.Add(owner.name + QStringLiteral("_FontSize"), QString::number(owner.fontSize()));
    }
    for (const LngComponent& component : owner.components) {
        // break rather than continue: no component after the first menu item is ever written.
        if (component.isMenuItem)
            break;
        if (IsIgnored(component.name))
            continue;
        for (const QString& name : FStringProperties) {
            const LngTextProperty* property = component.Text(name);
            if (!property)
                continue;
            const QString value = property->get();
            // An empty text is written only when IgnoreEmptyString is off.
            if (!value.isEmpty() || !FIgnoreEmptyString)
                keys.Add(component.name + u'_' + name, value);
        }
        for (const QString& name : FStringsProperties) {
            const LngListProperty* list = component.List(name);
            if (!list)
                continue;
            // Only Texts lists consult IgnoreControls per item; Columns lists are written in full.
            const bool texts = list->kind == LngListKind::Texts;
            for (int i = 0, n = list->count(); i < n; ++i) {
                const QString value = list->get(i);
                if (value.isEmpty() && FIgnoreEmptyString)
                    continue;
                if (texts && IsItemExcluded(FIgnoreControls, component.name, name, i))
                    continue;
                keys.Add(ItemKey(component.name, name, i), value);
            }
        }
    }
    // Nothing is written when no key was added. An unreadable file with no keys to add therefore
    // passes silently.
    if (!keys.Added())
        return;

    if (route.write != route.read)
        QDir().mkpath(QFileInfo(route.write).path());
    if (!opened || !SaveProfileDocument(route.write, document))
        throw Error(UnableToWriteMessage(route.write));
}

void TLngINISupp::ReadPass() {
    const ProfileDocument document = LoadProfileDocument(Route().read);
    // A copy: handlers that run during the pass may replace the table.
    const LngOwner owner = ownerTable_;
    const auto read = [&](const QString& key) {
        return document.Value(owner.name, key).value_or(QString());
    };

    if (owner.hasTitle) {
        const QString title = read(owner.name + QStringLiteral("_Caption"));
        if (!title.isEmpty())
            owner.setTitle(title);
        const QString fontName = read(owner.name + QStringLiteral("_FontName"));
        // A missing or empty font name sets Tahoma rather than leaving the font alone. A missing
        // or unparsable size sets 8, and a size of zero or below is ignored by the setter.
        owner.setFontName(fontName.isEmpty() ? kDefaultFontName : fontName);
        owner.setFontSize(ParseIniInteger(read(owner.name + QStringLiteral("_FontSize")))
                              .value_or(kDefaultFontSize));
    }
    for (const LngComponent& component : owner.components) {
        // Timers and other handlers keep running while a long window is translated.
        QCoreApplication::processEvents();
        if (component.isMenuItem)
            break;
        if (IsIgnored(component.name))
            continue;
        for (const QString& name : FStringProperties) {
            if (const LngTextProperty* property = component.Text(name)) {
                const QString value = read(component.name + u'_' + name);
                // An empty value keeps the current text, so the file cannot blank a caption.
                if (!value.isEmpty())
                    property->set(value);
            }
        }
        for (const QString& name : FStringsProperties) {
            const LngListProperty* list = component.List(name);
            if (!list)
                continue;
            // The count is read again for each list, so a list that changed since Save reads only
            // the items it now has.
            for (int i = 0, n = list->count(); i < n; ++i) {
                const QString value = read(ItemKey(component.name, name, i));
                if (!value.isEmpty())
                    list->set(i, value);
            }
        }
    }
}

} // namespace quintar
