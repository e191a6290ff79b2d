#pragma once

#include "TextLines.h"

#include <QStringList>
#include <QStringView>
#include <optional>

namespace quintar {

// An INI file held in memory with the conventions of the Windows profile functions, which
// the companion application uses to write the same files:
//  - section and key names match without regard to case; surrounding blanks are ignored;
//  - only the first section of a name is searched, and in it the first key of a name;
//  - a line whose first non-blank character is ';' is a comment;
//  - a line inside a section without '=' names a key that has no value;
//  - a value loses surrounding blanks, then one pair of matching quotes (' or ");
//  - a value reads as at most ValueLimit characters.
// Changing a value rewrites only that value's line; all other bytes stay as they were. New
// lines end as the file's first line does (CR LF in a new file, and after a lone CR).
class ProfileDocument {
public:
    static constexpr int ValueLimit = 2047;

    explicit ProfileDocument(TextEncoding encoding = TextEncoding::Utf8);
    static ProfileDocument Parse(const QByteArray& bytes);

    QByteArray Serialize() const;
    TextEncoding Encoding() const { return text_.encoding; }

    // The value of a key, or nothing when the section, the key or its '=' is missing.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    // Key names of the first section of that name, in file order (keys without value too).
    QStringList Keys(QStringView section) const;
    // For each of those keys, in the same order, what Value gives for its name (empty when
    // the key has no value): in one pass, whatever the section's size.
    QStringList SectionValues(QStringView section) const;
    bool HasKey(QStringView section, QStringView key) const;
    QStringList Sections() const;

    // Writes key=value: replaces the key's line, or appends the key at the end of its
    // section, or appends the section at the end of the file. Line breaks and NULs in the
    // names or the value become blanks, so a value can never add lines of its own.
    void SetValue(QStringView section, QStringView key, QStringView value);

private:
    // What one line means to the profile rules; names and values are parts of the line's
    // text, so that a large file costs no more than its lines.
    struct Entry {
        enum Kind : quint8 { Other, Section, Key } kind = Other; // Other: blank, comment, text
        bool hasValue = false;
        qint32 nameFrom = 0, nameLength = 0;
        qint32 valueFrom = 0, valueLength = 0;
    };
    static Entry Classify(const QString& line);
    QStringView Name(int line) const;
    QStringView RawValue(int line) const;
    QString ValueOf(int line) const; // quotes, NUL and length as Value gives it

    int FindSection(QStringView section) const; // line of the first header, or -1
    int FindKey(int sectionLine, QStringView key) const;
    int SectionEnd(int sectionLine) const; // line after the section's last line
    void InsertLine(int at, const QString& text);

    TextLines text_;
    QList<Entry> entries_;            // one per line of text_
    LineEnd newline_ = LineEnd::CrLf; // how the file's first ended line ends
};

} // namespace quintar
