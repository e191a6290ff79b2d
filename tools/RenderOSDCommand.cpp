// qpmctl render-osd SKIN_DIR -o OUT.png --type KIND --level N [--mute] [--text T]:
// the frame an image-display skin shows for one event, as a PNG with straight alpha, at full
// opacity.

#include "Commands.h"
#include "OSDRequest.h"

#include <QTextStream>

using namespace quintar;

namespace {

const char kUsage[] =
    "usage: qpmctl render-osd SKIN_DIR -o OUT.png\n"
    "                         --type volume|balance|eject|usbin|usbout|bright|battery\n"
    "                         --level N [--mute] [--text T]\n"
    "  N: level 0-100 (volume and balance, brightness, battery; the others ignore it)\n"
    "  --mute: the muted volume or balance display\n"
    "  T: the display's text, drawn where the skin shows text\n";

} // namespace

int RunRenderOSDCommand(const QStringList& args) {
    QTextStream err(stderr);
    OSDRequest request;
    if (!ParseOSDRequest(args, true, request))
        return err << kUsage, 2;
    TOSDImagesPro osd;
    PrepareOSD(osd, request);
    const std::optional<QImage> frame = osd.ImageOSDFrame();
    if (!frame) {
        err << "The skin in " << request.skin << " has no " << request.baseImage << " for the "
            << request.kindName << " display\n";
        return 1;
    }
    if (!frame->convertToFormat(QImage::Format_RGBA8888).save(request.out, "PNG")) {
        err << "Unable to write to " << request.out << '\n';
        return 1;
    }
    return 0;
}
