/*
 * Turns the command-line words of the image-display verbs into an `OSDRequest`, then loads that
 * request into a `TOSDImagesPro`. `ParseOSDRequest` finds the kind by name in the `kKinds` table
 * and copies its type, name and base image into the request. `PrepareOSD` relies on a request that
 * parsed successfully. It reads Skin.xml before the images, then sets style, type, level, mute and
 * text.
 */
#include "OSDRequest.h"

#include "SkinParams.h"

#include <QDir>
#include <array>

using namespace quintar;

namespace {

// The kinds by their names on the command line, with the image each one is drawn on.
struct Kind {
    // The word given after `--type`.
    const char* name;
    TOSDType type;
    // Only used to name the image in an error message when the skin lacks it.
    const char* base;
};
// Seven kinds; usbin and usbout share usb.png, and volume and balance share back.png.
constexpr std::array<Kind, 7> kKinds{{
    {"volume", otVolume, "back.png"},
    {"balance", otBalance, "back.png"},
    {"eject", otCDEject, "eject.png"},
    {"usbin", otUSBIn, "usb.png"},
    {"usbout", otUSBOut, "usb.png"},
    {"bright", otBrigth, "bright.png"},
    {"battery", otBattery, "battery.png"},
}};

// An exact, case-sensitive match; nullptr for an unknown name, which makes parsing fail.
const Kind* FindKind(const QString& name) {
    for (const Kind& k : kKinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

} // namespace

bool ParseOSDRequest(const QStringList& args, bool withOutput, OSDRequest& request) {
    const Kind* kind = nullptr;
    // An option only takes a value when one follows. Otherwise it matches no branch and, since it
    // starts with '-', ends in the final else and fails. Options given twice keep the last value.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        // `-o` is only accepted when an output is wanted and `--timeout` only when it is not, so
        // each verb rejects the other's option.
        if (withOutput && a == u"-o" && hasValue) {
            request.out = args[++i];
        } else if (!withOutput && a == u"--timeout" && hasValue) {
            request.timeoutMs = args[++i].toInt(&ok);
            // A non-numeric value clears `ok` in toInt; numbers must lie within 0 to 60000 ms.
            ok = ok && request.timeoutMs >= 0 && request.timeoutMs <= 60000;
        } else if (a == u"--type" && hasValue) {
            ok = (kind = FindKind(args[++i])) != nullptr;
        } else if (a == u"--level" && hasValue) {
            request.level = args[++i].toInt(&ok);
            ok = ok && request.level >= 0 && request.level <= 100;
        } else if (a == u"--mute") {
            request.mute = true;
        } else if (a == u"--text" && hasValue) {
            request.text = args[++i];
        } else if (request.skin.isEmpty() && !a.startsWith(u'-')) {
            request.skin = a;
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    // `level` starts at -1, so this rejects a request without `--level`. On any failure, the
    // fields set so far stay in `request`.
    if (request.skin.isEmpty() || (withOutput && request.out.isEmpty()) || !kind ||
        request.level < 0)
        return false;
    request.type = kind->type;
    request.kindName = QLatin1String(kind->name);
    request.baseImage = QLatin1String(kind->base);
    return true;
}

void PrepareOSD(TOSDImagesPro& osd, const OSDRequest& request) {
    // Parameters first: the meter strips are cut by the skin's orientation and Count.
    const QString folder = QDir(request.skin).absolutePath() + u'/';
    LongBool loaded = 0;
    LoadParamsFromXML(folder + QStringLiteral("Skin.xml"), osd.OsdOptions(), loaded);
    osd.LoadOSDImages(folder);
    osd.ApplySkinOptions(); // as the show calls do
    osd.SetOsdStyle(osImage);
    osd.SetOsdType(request.type);
    // Parsing keeps the level within 0 to 100, so it fits a quint8. The same percent goes to
    // volume, brightness and battery, and the chosen type decides which one is shown.
    const auto percent = static_cast<quint8>(request.level);
    osd.SetVolumePercent(percent);
    osd.SetBrightPercent(percent);
    osd.SetBatteryLifePercent(percent);
    osd.SetVolumeMute(request.mute ? LongTrue : 0);
    osd.SetText(request.text);
}
