#pragma once

#include "SkinImages.h"

#include <QList>

namespace quintar {

// Keys that change whenever the images they stand for change (QImage's cache keys), for
// caches that must notice a new skin: 0 for a missing image; a list's size, or −1 for no
// list, followed by its frames' keys.
inline void AddImageKeys(QList<qint64>& keys, const Bitmap* b) {
    keys.append(b && *b ? (*b)->cacheKey() : 0);
}

inline void AddImageKeys(QList<qint64>& keys, const FrameList* list) {
    keys.append(list ? list->size() : -1);
    if (list)
        for (const QImage& frame : *list)
            keys.append(frame.cacheKey());
}

} // namespace quintar
