#include "SkinCatalogue.h"

#include "Error.h"
#include "ErrorLog.h"
#include "Locations.h"
#include "ProfileFile.h"
#include "SkinImages.h"
#include "SkinParams.h"
#include "SkinXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace quintar {

TSkinCatalogue::TSkinCatalogue(QObject* parent) : QAbstractListModel(parent) {}

TSkinCatalogue::~TSkinCatalogue() = default;

int TSkinCatalogue::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant TSkinCatalogue::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= Count())
        return {};
    const Item& item = items_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case Qt::DecorationRole:
        return item.preview;
    case SkinInfoRole:
        return QVariant::fromValue(static_cast<void*>(item.info));
    default:
        return {};
    }
}

int TSkinCatalogue::IndexOf(const TSkinInfo* info) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].info == info)
            return static_cast<int>(i);
    }
    return -1;
}

TSkinInfo* TSkinCatalogue::Find(QStringView name) const {
    for (const Item& item : items_) {
        if (item.info->Name == name)
            return item.info;
    }
    for (const Item& item : items_) {
        if (item.info->Name.compare(name, Qt::CaseInsensitive) == 0)
            return item.info;
    }
    return nullptr;
}

void TSkinCatalogue::Clear() {
    beginResetModel();
    items_.clear();
    endResetModel();
}

TSkinInfo* TSkinCatalogue::Append(std::unique_ptr<TSkinInfo> info, QImage preview) {
    TSkinInfo* record = info.get();
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    records_.push_back(std::move(info));
    items_.push_back({record->Name, record, std::move(preview)});
    endInsertRows();
    return record;
}

bool SkinFolderNameLess(QStringView a, QStringView b) {
    // NTFS orders a folder by its upcase table: a one-to-one map of single UTF-16 units, so
    // "ß" stays "ß" and a surrogate stays itself. Qt's simple upper-case mapping of one unit
    // is that table to within the Unicode version.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = QChar::toUpper(a[i].unicode());
        const char16_t y = QChar::toUpper(b[i].unicode());
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

SkinInfoTexts ReadSkinInfo(const QString& documentPath) {
    const SkinXmlDocument document(documentPath);
    SkinInfoTexts texts;
    // Depth-first in document order, without recursion: any depth is possible.
    const pugi::xml_node root = document.Root();
    int depthChange = 0;
    for (pugi::xml_node element = root; element;
         element = NextElement(element, root, depthChange)) {
        if (std::strcmp(element.parent().name(), "info") != 0)
            continue;
        if (std::strcmp(element.name(), "author") == 0)
            texts.Author = ElementQText(element);
        else if (std::strcmp(element.name(), "website") == 0)
            texts.WebSite = ElementQText(element);
    }
    return texts;
}

namespace {

// The preview, or nothing when it counts as missing (too large: one line in the error log).
std::optional<QImage> LoadPreview(const QString& path) {
    // A preview.png must be a PNG, whatever else it is.
    DecodedImage decoded = DecodeImage(path, MaxPreviewSize, "png");
    switch (decoded.status) {
    case DecodedImage::Ok:
        return std::move(decoded.image);
    case DecodedImage::Missing:
        return std::nullopt;
    case DecodedImage::TooLarge:
        AddToErrorLog(QStringLiteral("Error ScanMeterSkins: ") + decoded.message);
        return std::nullopt;
    case DecodedImage::Unreadable:
        throw Error(decoded.message);
    case DecodedImage::Undecodable:
        break;
    }
    throw Error(QStringLiteral("The preview picture \"%1\" is not a valid PNG image: %2")
                    .arg(QDir::toNativeSeparators(path), decoded.message));
}

QString CanonicalFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

void ListMeterSkins(TSkinCatalogue& catalogue, TSkinInfo*& currentSkin,
                    const QString& skinsFolder) {
    // Windows lists every entry, hidden ones included; entries that are not skin folders
    // drop out at the skin.xml test below.
    QStringList names =
        QDir(skinsFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Unsorted);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return SkinFolderNameLess(a, b); });
    for (const QString& name : names) {
        const QString folder = skinsFolder + u'/' + name;
        const QString document = ResolveSkinFile(folder + QStringLiteral("/skin.xml"));
        if (document.isEmpty())
            continue;
        if (const QString tooLarge = SkinDocumentSizeProblem(document); !tooLarge.isEmpty()) {
            AddToErrorLog(QStringLiteral("Error ScanMeterSkins: ") + tooLarge);
            continue;
        }
        SkinInfoTexts texts = ReadSkinInfo(document);
        // The document is read before the preview is looked for, so a skin without a preview
        // still fails the scan when its document is bad.
        const QString previewPath = ResolveSkinFile(folder + QStringLiteral("/preview.png"));
        if (previewPath.isEmpty())
            continue;
        std::optional<QImage> preview = LoadPreview(previewPath);
        if (!preview)
            continue;

        auto info = std::make_unique<TSkinInfo>();
        info->Name = name;
        info->FullPath = folder + u'/';
        info->Author = std::move(texts.Author);
        info->WebSite = std::move(texts.WebSite);
        TSkinInfo* record = catalogue.Append(std::move(info), std::move(*preview));
        if (currentSkin && record->Name == currentSkin->Name)
            currentSkin = record;
        // Keeps the windows answering while a long list loads.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
}

void ScanMeterSkins(TSkinCatalogue& catalogue, TSkinInfo*& currentSkin,
                    const QString& programFolder) {
    catalogue.Clear();
    const QString shipped =
        ResolveFileCase(WithTrailingSeparator(programFolder) + QStringLiteral("Meter Skins"));
    ListMeterSkins(catalogue, currentSkin, shipped);

    // Installed under a read-only prefix, the user adds skins in a folder of their own; they
    // come after the shipped ones.
    const QString own = UserDataFolder() + QStringLiteral("Meter Skins");
    if (CanonicalFolder(own) != CanonicalFolder(shipped))
        ListMeterSkins(catalogue, currentSkin, own);

    // A name that differs from a folder's only in letter case names that folder, as on
    // Windows.
    if (currentSkin && catalogue.IndexOf(currentSkin) < 0) {
        if (TSkinInfo* listed = catalogue.Find(currentSkin->Name))
            currentSkin = listed;
    }
}

} // namespace quintar
