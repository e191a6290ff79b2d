// qpmctl render-osd SKIN_DIR -o OUT.png --type KIND --level N [--mute] [--text T]:
// the frame an image-display skin shows for one event, as a PNG with straight alpha, at full
// opacity.

#include "Commands.h"

#include "OSDImagesPro.h"
#include "SkinParams.h"

#include <QDir>
#include <QTextStream>
#include <array>
#include <utility>

using namespace quintar;

namespace {

const char kUsage[] =
    "usage: qpmctl render-osd SKIN_DIR -o OUT.png\n"
    "                         --type volume|balance|eject|usbin|usbout|bright|battery\n"
    "                         --level N [--mute] [--text T]\n"
    "  N: level 0-100 (volume and balance, brightness, battery; the others ignore it)\n"
    "  --mute: the muted volume or balance display\n"
    "  T: the display's text, drawn where the skin shows text\n";

// The kinds by their names on the command line, with the image each one is drawn on.
struct Kind {
    const char* name;
    TOSDType type;
    const char* base;
};
constexpr std::array<Kind, 7> kKinds{{
    {"volume", otVolume, "back.png"},
    {"balance", otBalance, "back.png"},
    {"eject", otCDEject, "eject.png"},
    {"usbin", otUSBIn, "usb.png"},
    {"usbout", otUSBOut, "usb.png"},
    {"bright", otBrigth, "bright.png"},
    {"battery", otBattery, "battery.png"},
}};

const Kind* FindKind(const QString& name) {
    for (const Kind& k : kKinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

} // namespace

int RunRenderOSDCommand(const QStringList& args) {
    QTextStream err(stderr);
    QString skin, out, text;
    const Kind* kind = nullptr;
    int level = -1;
    bool mute = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"-o" && hasValue) {
            out = args[++i];
        } else if (a == u"--type" && hasValue) {
            if (!(kind = FindKind(args[++i])))
                return err << kUsage, 2;
        } else if (a == u"--level" && hasValue) {
            bool ok = false;
            level = args[++i].toInt(&ok);
            if (!ok || level < 0 || level > 100)
                return err << kUsage, 2;
        } else if (a == u"--mute") {
            mute = true;
        } else if (a == u"--text" && hasValue) {
            text = args[++i];
        } else if (skin.isEmpty() && !a.startsWith(u'-')) {
            skin = a;
        } else {
            return err << kUsage, 2;
        }
    }
    if (skin.isEmpty() || out.isEmpty() || !kind || level < 0)
        return err << kUsage, 2;

    // Parameters first: the meter strips are cut by the skin's orientation and Count.
    const QString folder = QDir(skin).absolutePath() + u'/';
    TOSDImagesPro osd;
    LongBool loaded = 0;
    LoadParamsFromXML(folder + QStringLiteral("Skin.xml"), osd.OsdOptions(), loaded);
    osd.LoadOSDImages(folder);
    osd.ApplySkinOptions(); // as the show calls do
    osd.SetOsdStyle(osImage);
    osd.SetOsdType(kind->type);
    const auto percent = static_cast<quint8>(level);
    osd.SetVolumePercent(percent);
    osd.SetBrightPercent(percent);
    osd.SetBatteryLifePercent(percent);
    osd.SetVolumeMute(mute ? LongTrue : 0);
    osd.SetText(text);

    const std::optional<QImage> frame = osd.ImageOSDFrame();
    if (!frame) {
        err << "The skin in " << skin << " has no " << kind->base << " for the " << kind->name
            << " display\n";
        return 1;
    }
    if (!frame->convertToFormat(QImage::Format_RGBA8888).save(out, "PNG")) {
        err << "Unable to write to " << out << '\n';
        return 1;
    }
    return 0;
}
