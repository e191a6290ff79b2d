#pragma once

#include "LngBindings.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace quintar {

// The name part of fileName (after the last '/' or '\') in programFolder; an empty
// fileName gives "Default.lng". programFolder ends with a separator.
QString LanguageFileInProgramFolder(const QString& programFolder, const QString& fileName);

// Where a language file is read and where the write pass saves it. An installed program's
// folder is read-only, so its language file is then written to a per-user copy, seeded from
// the program's file, the way Windows redirects such writes to a per-user store. Once that
// copy exists it shadows the program's file for reading and writing alike.
struct LanguageFileRoute {
    QString read;
    QString write;
};
LanguageFileRoute RouteLanguageFile(const QString& programFile, const QString& userFolder,
                                    bool programFolderWritable, bool userCopyExists);

// Whether a line of ignoreControls keeps item index of list property of component out of
// a new language file: the first line that names the component and, after the component
// name and one separator, the property decides; what follows the property name and one
// separator must read as index ("CBMButtonClick.Items=5").
bool IsItemExcluded(const QStringList& ignoreControls, const QString& component,
                    const QString& property, int index);

// Translates a window's texts from a language file, an INI file with one section named
// after the window, and writes the texts the file lacks into it, so that a new file starts
// as a copy of the built-in texts for a translator to edit. Owned by the window it
// translates, which publishes its translatable parts with SetOwnerTable.
class TLngINISupp : public QObject {
public:
    explicit TLngINISupp(QObject* owner = nullptr);

    const QString& FileName() const { return FFileName; }
    // Keeps only the name part and puts it in the program folder.
    void SetFileName(const QString& value);

    bool SaveToFile() const { return FSaveToFile; }
    // True runs Save at once; the stored value stays false.
    void SetSaveToFile(bool value);

    bool AutoCreate() const { return FAutoCreate; }
    void SetAutoCreate(bool value) { FAutoCreate = value; }

    const QStringList& IgnoreControls() const { return FIgnoreControls; }
    void SetIgnoreControls(const QStringList& value) { FIgnoreControls = value; }

    bool IgnoreEmptyString() const { return FIgnoreEmptyString; }
    void SetIgnoreEmptyString(bool value) { FIgnoreEmptyString = value; }

    const QStringList& StringProperties() const { return FStringProperties; }
    void SetStringProperties(const QStringList& value) { FStringProperties = value; }

    const QStringList& StringsProperties() const { return FStringsProperties; }
    void SetStringsProperties(const QStringList& value) { FStringsProperties = value; }

    const LngOwner& OwnerTable() const { return ownerTable_; }
    void SetOwnerTable(LngOwner table) { ownerTable_ = std::move(table); }

    // Write pass when the file is missing or AutoCreate is set, then read pass. A refused
    // write throws Error("Unable to write to <path>") and the texts stay as they are.
    void Open();
    // Write pass: adds every missing key with the window's current text; existing keys are
    // never overwritten.
    void Save();

private:
    LanguageFileRoute Route() const;
    bool IsIgnored(const QString& component) const;
    void ReadPass();

    QString FFileName;
    bool FSaveToFile = false;
    QStringList FIgnoreControls;
    bool FIgnoreEmptyString = true;
    QStringList FStringsProperties;
    QStringList FStringProperties;
    bool FAutoCreate = true;

    LngOwner ownerTable_;
};

} // namespace quintar
