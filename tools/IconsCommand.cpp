// qpmctl icons SKIN_DIR -o DIR: the tray icons a tray-icon skin makes, 101 normal and 101
// muted, as PNG files named so that they sort by level.

#include "Commands.h"

#include "OSDImagesPro.h"
#include "SkinParams.h"
#include "TrayIconComposer.h"

#include <QDir>
#include <QTextStream>
#include <algorithm>

using namespace quintar;

namespace {

// Shown on stderr whenever the arguments do not parse; the command then returns 2.
const char kUsage[] =
    "usage: qpmctl icons SKIN_DIR -o DIR\n"
    "  writes DIR/normal-000.png ... normal-100.png and DIR/muted-000.png ... muted-100.png\n";

// Saves item i of the list as PREFIX-iii.png.
bool SaveIcons(const TIconsList& list, const QDir& dir, const char* prefix, QTextStream& err) {
    // One file per list item, numbered from 0, so 101 items give 000 through 100.
    for (qint32 i = 0; i < list.Count(); ++i) {
        // Zero-padding to 3 digits makes level 7 "normal-007.png", so names sort in level order.
        const QString path = dir.filePath(
            QStringLiteral("%1-%2.png").arg(QLatin1String(prefix)).arg(i, 3, 10, QLatin1Char('0')));
        const QImage image = list.Items(i).pixmap(QSize(TrayIconSize, TrayIconSize), 1.0).toImage();
        // Stops at the first file that cannot be written; files already written stay on disk.
        if (!image.convertToFormat(QImage::Format_RGBA8888).save(path, "PNG")) {
            err << "Unable to write to " << path << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int RunIconsCommand(const QStringList& args) {
    QTextStream err(stderr);
    QString skin, out;
    // `-o` takes the next word, and the first word without a dash becomes the skin. A second
    // positional word, an unknown option or a trailing `-o` gives usage and exit 2.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-o" && i + 1 < args.size())
            out = args[++i];
        else if (skin.isEmpty() && !a.startsWith(u'-'))
            skin = a;
        else
            return err << kUsage, 2;
    }
    if (skin.isEmpty() || out.isEmpty())
        return err << kUsage, 2;

    // Absolute, with a trailing slash, because the loaders below append file names directly.
    const QString folder = QDir(skin).absolutePath() + u'/';
    TOSDImagesPro osd;
    osd.LoadTraySkinImages(folder);
    const Bitmap* images[] = {&osd.TrayBack(),      &osd.TrayBackMute(),     &osd.TrayMeter(),
                              &osd.TrayMeterMute(), &osd.TrayDigits(),       &osd.TrayDigitsMute(),
                              &osd.TrayDigits100(), &osd.TrayDigitsMute100()};
    // Exit 1 only when all eight tray images are absent; any one of them is enough to continue.
    if (std::none_of(std::begin(images), std::end(images),
                     [](const Bitmap* b) { return b->has_value(); })) {
        err << "The folder " << skin
            << " holds no tray-icon images (back.png, meter.png, digits.png and their "
               "_mute variants)\n";
        return 1;
    }
    LongBool loaded = 0;
    // Skin.xml is read after the images and its result is ignored, so a skin without it still uses
    // the options' current values.
    LoadParamsFromXML(folder + QStringLiteral("Skin.xml"), osd.OsdOptions(), loaded);

    TIconsList on, off;
    osd.LoadIconsFromPngSkin(folder, on, off);
    // 101 icons per list cover levels 0 to 100; any other count is an error.
    if (on.Count() != 101 || off.Count() != 101) {
        err << "Only " << on.Count() << " normal and " << off.Count()
            << " muted icons could be made\n";
        return 1;
    }
    const QDir dir(out);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(dir.absolutePath())) {
        err << "Unable to create " << out << '\n';
        return 1;
    }
    // `&&` skips the muted set once writing a normal icon has failed.
    return SaveIcons(on, dir, "normal", err) && SaveIcons(off, dir, "muted", err) ? 0 : 1;
}
