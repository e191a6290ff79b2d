#pragma once

#include "OSDImagesOptions.h"

#include <QString>
#include <string_view>

namespace quintar {

// Reads a skin's skin.xml into options, unless loaded is already true (then nothing is
// touched and the result is true). A missing file gives false without a log line. A file that
// cannot be read or parsed gives false and one line "Error LoadParamsFromXML: <message>" in
// the error log, options unchanged. On success the seven per-skin fields (FadeSteps,
// ShowSteps, ShowText, DigitalUMeterPos1, DigitalTMeterPos1, DigitalUMeterPos2,
// HideMeterOnMute) start afresh; every other field keeps its value unless the document
// sets it. loaded ends as the result.
LongBool LoadParamsFromXML(const QString& path, TOSDImagesOptions& options, LongBool& loaded);

// The same, also handing back the message of the log line it wrote (left as it was when it
// wrote none).
LongBool LoadParamsFromXML(const QString& path, TOSDImagesOptions& options, LongBool& loaded,
                           QString& logMessage);

// The skin document at path, found in any letter case: the path of a regular file (or a link
// to one), or empty when there is none.
QString FindSkinDocument(const QString& path);
// Why a found document is not read: beyond MaxSkinDocumentBytes it counts as missing. Empty
// when its size is fine.
QString SkinDocumentSizeProblem(const QString& file);
// Whether a skin document is there to be read: found, and of a size that is fine; `problem`,
// when given, receives the size problem of one that is too large.
bool SkinDocumentPresent(const QString& path, QString* problem = nullptr);

// A skin.xml number: blanks (code 32 only), an optional sign, then decimal digits or hex
// digits after "$", "x", "X", "0x" or "0X", and nothing else. −1 for anything else and for
// values outside the signed 64-bit range. Fields take the low 32 bits of the result.
qint64 ParseSkinInteger(std::string_view text);

} // namespace quintar
