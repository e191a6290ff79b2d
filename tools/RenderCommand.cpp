// qpmctl render SKIN_DIR -o OUT.png [--left N] [--right N] [--alpha A | --transparency P]
//               [--scale S]:
// the frame the meter window shows for the given levels and opacity, as a PNG with straight
// alpha; at scale 2 as a screen of device pixel ratio 2 shows it.

#include "Commands.h"

#include "AudioMeterPainter.h"
#include "FrameScale.h"
#include "MeterUpdate.h"
#include "OSDImagesPro.h"
#include "SkinParams.h"

#include <QDir>
#include <QTextStream>

using namespace quintar;

namespace {

const char kUsage[] =
    "usage: qpmctl render SKIN_DIR -o OUT.png [--left N] [--right N]\n"
    "                     [--alpha A | --transparency P] [--scale S]\n"
    "  N: level 0-100 (default 0)\n"
    "  A: the window's opacity 0-255 (default 255, opaque)\n"
    "  P: transparency in percent 0-100, as the settings hold it (MeterTransparent)\n"
    "  S: 1 (default) or 2: twice the size, from the skin's @2x images when it has them\n";

bool ReadByte(const QString& text, int max, quint8& out) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > max)
        return false;
    out = static_cast<quint8>(value);
    return true;
}

} // namespace

int RunRenderCommand(const QStringList& args) {
    QTextStream err(stderr);
    QString skin, out;
    quint8 left = 0, right = 0, alpha = 255, transparency = 0, scale = 1;
    bool alphaGiven = false, transparencyGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"-o" && hasValue) {
            out = args[++i];
        } else if (a == u"--left" && hasValue) {
            if (!ReadByte(args[++i], 100, left))
                return err << kUsage, 2;
        } else if (a == u"--right" && hasValue) {
            if (!ReadByte(args[++i], 100, right))
                return err << kUsage, 2;
        } else if (a == u"--alpha" && hasValue) {
            if (!ReadByte(args[++i], 255, alpha))
                return err << kUsage, 2;
            alphaGiven = true;
        } else if (a == u"--transparency" && hasValue) {
            if (!ReadByte(args[++i], 100, transparency))
                return err << kUsage, 2;
            transparencyGiven = true;
        } else if (a == u"--scale" && hasValue) {
            if (!ReadByte(args[++i], 2, scale) || scale < 1)
                return err << kUsage, 2;
        } else if (skin.isEmpty() && !a.startsWith(u'-')) {
            skin = a;
        } else {
            return err << kUsage, 2;
        }
    }
    if (skin.isEmpty() || out.isEmpty() || (alphaGiven && transparencyGiven))
        return err << kUsage, 2;
    if (transparencyGiven) // as the meter update turns the setting into the window's opacity
        alpha = static_cast<quint8>(OpacityFromTransparency(transparency) & 0xFF);

    // As the update cycle loads a skin: images first, then the parameters; then what
    // ShowAudioMeter takes from them.
    const QString folder = QDir(skin).absolutePath() + u'/';
    TOSDImagesPro osd;
    osd.LoadAudioMeterImages(folder);
    LongBool loaded = 0;
    LoadParamsFromXML(folder + QStringLiteral("Skin.xml"), osd.OsdOptions(), loaded);
    osd.ShowAudioMeter(); // no window: orientation and mono/stereo only
    osd.SetAudioMeteLeftPercent(left);
    osd.SetAudioMeteRightPercent(right);

    std::optional<QImage> frame = ComposeAudioMeterFrame(osd.Scene(scale));
    if (!frame || frame->isNull()) {
        err << "The skin in " << skin << " has no background image (back.png)\n";
        return 1;
    }
    ApplyConstantAlpha(*frame, alpha);
    *frame = FrameAtScale(*frame, scale);
    if (!frame->convertToFormat(QImage::Format_RGBA8888).save(out, "PNG")) {
        err << "Unable to write to " << out << '\n';
        return 1;
    }
    return 0;
}
