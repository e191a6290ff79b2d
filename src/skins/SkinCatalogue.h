#pragma once

#include "SkinInfo.h"

#include <QAbstractListModel>
#include <QImage>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace quintar {

// The installed meter skins as the settings window lists them: one row per skin with its
// name (display role), its preview (decoration role) and its record (SkinInfoRole).
class TSkinCatalogue : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SkinInfoRole = Qt::UserRole + 1 };

    explicit TSkinCatalogue(QObject* parent = nullptr);
    ~TSkinCatalogue() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int Count() const { return static_cast<int>(items_.size()); }
    const QString& Text(int index) const { return items_.at(size_t(index)).text; }
    TSkinInfo* Info(int index) const { return items_.at(size_t(index)).info; }
    const QImage& Preview(int index) const { return items_.at(size_t(index)).preview; }
    // Row of the record, −1 when it is not listed.
    int IndexOf(const TSkinInfo* info) const;
    // The listed skin of that name: the first of exactly that name, else the first whose
    // name differs only in letter case (folder names on Windows match so); null when none.
    TSkinInfo* Find(QStringView name) const;

    // Empties the list. Records handed out stay valid: the current skin may still refer to
    // one, and records live as long as the catalogue.
    void Clear();
    // Lists one more skin under its Name; the catalogue keeps the record.
    TSkinInfo* Append(std::unique_ptr<TSkinInfo> info, QImage preview);

private:
    struct Item {
        QString text;
        TSkinInfo* info;
        QImage preview;
    };
    std::vector<Item> items_;
    std::vector<std::unique_ptr<TSkinInfo>> records_;
};

// Fills the catalogue from programFolder + "Meter Skins", then from the user's own
// UserDataFolder() + "Meter Skins": every folder holding a skin.xml and a preview.png, in
// any letter case. A listed skin whose Name equals currentSkin's Name exactly becomes the
// current skin; failing that, the first whose name differs only in letter case. A skin.xml
// or preview.png that cannot be read ends the scan with an Error; the skins listed before
// it stay listed.
void ScanMeterSkins(TSkinCatalogue& catalogue, TSkinInfo*& currentSkin,
                    const QString& programFolder);

// One folder of skin folders, appended to the catalogue as ScanMeterSkins does.
void ListMeterSkins(TSkinCatalogue& catalogue, TSkinInfo*& currentSkin, const QString& skinsFolder);

// Author and web site of a skin: the texts of `author` and `website` elements whose parent is
// `info`, anywhere in the document, names matched exactly; the last one wins. Raises Error
// when the document cannot be read or parsed.
struct SkinInfoTexts {
    QString Author;
    QString WebSite;
};
SkinInfoTexts ReadSkinInfo(const QString& documentPath);

// Orders folder names as Windows lists them on NTFS: each UTF-16 unit upper-cased on its own,
// then compared as numbers; names that differ only in case (possible here, not there) keep a
// fixed order among themselves.
bool SkinFolderNameLess(QStringView a, QStringView b);

} // namespace quintar
