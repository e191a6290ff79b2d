#include "ProfileDocument.h"

#include <QHash>

namespace quintar {
namespace {

// Ctrl-Z counts as a blank, as it does for the profile functions.
bool IsBlank(QChar c) {
    return c.isSpace() || c == QChar(0x1A);
}

QStringView Trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString WithoutLineBreaks(QStringView s) {
    QString out = s.toString();
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    return out;
}

} // namespace

ProfileDocument::ProfileDocument(TextEncoding encoding) {
    text_.encoding = encoding;
}

ProfileDocument ProfileDocument::Parse(const QByteArray& bytes) {
    ProfileDocument doc;
    doc.text_ = SplitTextLines(bytes);
    doc.entries_.reserve(doc.text_.lines.size());
    for (const TextLine& line : doc.text_.lines)
        doc.entries_.append(Classify(line.text));
    // New lines end the way the file's first line does, so that a file written with LF
    // alone stays so.
    // A lone CR is the exception: followed by a line that starts with LF it would read as one
    // CR LF, and the line after it would be lost.
    for (const TextLine& line : doc.text_.lines) {
        if (line.end != LineEnd::None) {
            doc.newline_ = line.end == LineEnd::Cr ? LineEnd::CrLf : line.end;
            break;
        }
    }
    return doc;
}

QByteArray ProfileDocument::Serialize() const {
    return JoinTextLines(text_);
}

ProfileDocument::Entry ProfileDocument::Classify(const QString& line) {
    const QStringView text = Trimmed(line);
    // Where a part of the line lies, as offsets into it (lines hold at most what a file of
    // the size limit can).
    const auto span = [&](QStringView part, qint32& from, qint32& length) {
        from = static_cast<qint32>(part.data() - line.data());
        length = static_cast<qint32>(part.size());
    };
    Entry entry;
    if (text.isEmpty() || text.front() == u';')
        return entry;
    if (text.front() == u'[') {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            entry.kind = Entry::Section;
            span(Trimmed(text.sliced(1, close - 1)), entry.nameFrom, entry.nameLength);
            return entry;
        }
    }
    entry.kind = Entry::Key;
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) {
        span(text, entry.nameFrom, entry.nameLength);
        return entry;
    }
    span(Trimmed(text.first(eq)), entry.nameFrom, entry.nameLength);
    span(Trimmed(text.sliced(eq + 1)), entry.valueFrom, entry.valueLength);
    entry.hasValue = true;
    return entry;
}

QStringView ProfileDocument::Name(int line) const {
    const Entry& e = entries_[line];
    return QStringView(text_.lines[line].text).sliced(e.nameFrom, e.nameLength);
}

QStringView ProfileDocument::RawValue(int line) const {
    const Entry& e = entries_[line];
    return QStringView(text_.lines[line].text).sliced(e.valueFrom, e.valueLength);
}

int ProfileDocument::FindSection(QStringView section) const {
    const QStringView name = Trimmed(section);
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Entry::Section && SameName(Name(i), name))
            return i;
    }
    return -1;
}

int ProfileDocument::SectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < entries_.size() && entries_[i].kind != Entry::Section)
        ++i;
    return i;
}

int ProfileDocument::FindKey(int sectionLine, QStringView key) const {
    const QStringView name = Trimmed(key);
    if (sectionLine < 0 || name.isEmpty())
        return -1;
    const int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (entries_[i].kind == Entry::Key && SameName(Name(i), name))
            return i;
    }
    return -1;
}

QString ProfileDocument::ValueOf(int line) const {
    QStringView value = RawValue(line);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    // The value is handed over as a C string would be: it ends at a NUL.
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value = value.first(nul);
    return value.first(std::min<qsizetype>(value.size(), ValueLimit)).toString();
}

std::optional<QString> ProfileDocument::Value(QStringView section, QStringView key) const {
    const int line = FindKey(FindSection(section), key);
    if (line < 0 || !entries_[line].hasValue)
        return std::nullopt;
    return ValueOf(line);
}

QStringList ProfileDocument::SectionValues(QStringView section) const {
    QStringList values;
    const int start = FindSection(section);
    if (start < 0)
        return values;
    const int end = SectionEnd(start);
    // One pass: each name is looked up among the names seen before it, so that a key given
    // twice reads the first one's value, as a lookup by name does.
    QHash<QString, QString> first;
    for (int i = start + 1; i < end; ++i) {
        const Entry& entry = entries_[i];
        if (entry.kind != Entry::Key || entry.nameLength == 0)
            continue;
        const QString folded = Name(i).toString().toCaseFolded();
        auto seen = first.constFind(folded);
        if (seen == first.constEnd())
            seen = first.insert(folded, entry.hasValue ? ValueOf(i) : QString());
        values.append(*seen);
    }
    return values;
}

QStringList ProfileDocument::Keys(QStringView section) const {
    QStringList keys;
    const int start = FindSection(section);
    if (start < 0)
        return keys;
    const int end = SectionEnd(start);
    for (int i = start + 1; i < end; ++i) {
        if (entries_[i].kind == Entry::Key && entries_[i].nameLength > 0)
            keys.append(Name(i).toString());
    }
    return keys;
}

bool ProfileDocument::HasKey(QStringView section, QStringView key) const {
    return FindKey(FindSection(section), key) >= 0;
}

QStringList ProfileDocument::Sections() const {
    QStringList sections;
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Entry::Section)
            sections.append(Name(i).toString());
    }
    return sections;
}

void ProfileDocument::InsertLine(int at, const QString& text) {
    // The line before the new one may be a last line without a line end; give it one.
    if (at > 0 && text_.lines[at - 1].end == LineEnd::None)
        text_.lines[at - 1].end = newline_;
    text_.lines.insert(at, MakeTextLine(text, newline_));
    entries_.insert(at, Classify(text));
}

void ProfileDocument::SetValue(QStringView section, QStringView key, QStringView value) {
    const QString sectionName = WithoutLineBreaks(Trimmed(section));
    const QString keyName = WithoutLineBreaks(Trimmed(key));
    const QString line = keyName + u'=' + WithoutLineBreaks(value);

    const int start = FindSection(sectionName);
    if (start < 0) {
        InsertLine(text_.lines.size(), u'[' + sectionName + u']');
        InsertLine(text_.lines.size(), line);
        return;
    }
    const int existing = FindKey(start, keyName);
    if (existing >= 0) {
        TextLine& changed = text_.lines[existing];
        QString text = Name(existing).toString() + u'=' + WithoutLineBreaks(value);
        changed.text = std::move(text);
        changed.raw = QByteArray();
        entries_[existing] = Classify(changed.text);
        return;
    }
    // After the section's last non-blank line, so that a blank line before the next
    // section stays where it is.
    int at = SectionEnd(start);
    while (at > start + 1 && Trimmed(text_.lines[at - 1].text).isEmpty())
        --at;
    InsertLine(at, line);
}

} // namespace quintar
