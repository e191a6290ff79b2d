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
    for (const TextLine& line : doc.text_.lines) {
        if (!line.terminator.isEmpty()) {
            doc.newline_ = line.terminator;
            break;
        }
    }
    return doc;
}

QByteArray ProfileDocument::NewLine() const {
    return newline_.isEmpty() ? EncodeText(QStringLiteral("\r\n"), text_.encoding) : newline_;
}

QByteArray ProfileDocument::Serialize() const {
    return JoinTextLines(text_);
}

ProfileDocument::Entry ProfileDocument::Classify(const QString& line) {
    const QStringView text = Trimmed(line);
    Entry entry;
    if (text.isEmpty() || text.front() == u';')
        return entry;
    if (text.front() == u'[') {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            entry.kind = Entry::Section;
            entry.name = Trimmed(text.sliced(1, close - 1)).toString();
            return entry;
        }
    }
    entry.kind = Entry::Key;
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) {
        entry.name = text.toString();
        return entry;
    }
    entry.name = Trimmed(text.first(eq)).toString();
    entry.value = Trimmed(text.sliced(eq + 1)).toString();
    entry.hasValue = true;
    return entry;
}

int ProfileDocument::FindSection(QStringView section) const {
    const QStringView name = Trimmed(section);
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Entry::Section && SameName(entries_[i].name, name))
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
        if (entries_[i].kind == Entry::Key && SameName(entries_[i].name, name))
            return i;
    }
    return -1;
}

QString ProfileDocument::ValueOf(const Entry& entry) {
    QStringView value = entry.value;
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
    return ValueOf(entries_[line]);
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
        if (entry.kind != Entry::Key || entry.name.isEmpty())
            continue;
        const QString folded = entry.name.toCaseFolded();
        auto seen = first.constFind(folded);
        if (seen == first.constEnd())
            seen = first.insert(folded, entry.hasValue ? ValueOf(entry) : QString());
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
        if (entries_[i].kind == Entry::Key && !entries_[i].name.isEmpty())
            keys.append(entries_[i].name);
    }
    return keys;
}

bool ProfileDocument::HasKey(QStringView section, QStringView key) const {
    return FindKey(FindSection(section), key) >= 0;
}

QStringList ProfileDocument::Sections() const {
    QStringList sections;
    for (const Entry& entry : entries_) {
        if (entry.kind == Entry::Section)
            sections.append(entry.name);
    }
    return sections;
}

void ProfileDocument::InsertLine(int at, const QString& text) {
    // The line before the new one may be a last line without a line end; give it one.
    if (at > 0 && text_.lines[at - 1].terminator.isEmpty())
        text_.lines[at - 1].terminator = NewLine();
    TextLine line = MakeTextLine(text, text_.encoding);
    line.terminator = NewLine();
    text_.lines.insert(at, std::move(line));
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
        const QString text = entries_[existing].name + u'=' + WithoutLineBreaks(value);
        text_.lines[existing].content = EncodeText(text, text_.encoding);
        text_.lines[existing].text = text;
        entries_[existing] = Classify(text);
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
