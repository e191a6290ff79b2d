#pragma once

#include <QByteArray>
#include <QString>

namespace quintar {

// Replaces a file's contents with `bytes`. Normally atomic: written beside it, then renamed
// over it, so that a reader or a crash sees the old file or the new one, never a part. When
// the folder refuses a new file but the file itself may be written (a locked folder), the
// file is written in place instead, carefully: the space is reserved first, so that a full
// disk stops the write before any byte changes. False when neither works; nothing is
// changed then.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes);

// The in-place write alone, for a regular file that exists.
bool WriteFileInPlace(const QString& path, const QByteArray& bytes);

} // namespace quintar
