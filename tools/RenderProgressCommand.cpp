// qpmctl render-progress -o OUT.png --level N [options]: the progress display's frame, drawn
// from its properties alone, as a PNG with straight alpha.

#include "Commands.h"

#include "ProgressPainter.h"

#include <QTextStream>
#include <cmath>
#include <limits>

using namespace quintar;

namespace {

// Printed to stdout for `--help` (exit 0), and to stderr for bad arguments (exit 2).
const char kUsage[] =
    "usage: qpmctl render-progress -o OUT.png --level N [--text T] [--step W --space S]\n"
    "                              [--border] [--border-width B] [--back] [--width W --height H]\n"
    "                              [--position X,Y] [--contour N] [--font NAME] [--font-size PX]\n"
    "                              [--bold] [--italic] [--back-color C] [--back-color-to C]\n"
    "                              [--border-color C] [--text-color C] [--contour-color C]\n"
    "  N: level 0-100; W, S, B: 0-255 pixels; W, H: the display's size (default 700 x 200)\n"
    "  X,Y: the text's top-left corner; -1 in either centres it (the default)\n"
    "  --contour N: outline width (default 3; 0: plain text)\n"
    "  C: ARGB colour in hexadecimal, alpha first (AARRGGBB)\n";

// Both bounds are inclusive; empty or non-numeric text fails in toLongLong.
bool ReadInt(const QString& text, qint64 min, qint64 max, qint64& out) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return false;
    out = value;
    return true;
}

// For example, "256" with max 255 fails, and "-1" fails the lower bound of 0.
bool ReadByte(const QString& text, int max, quint8& out) {
    qint64 v = 0;
    if (!ReadInt(text, 0, max, v))
        return false;
    out = static_cast<quint8>(v);
    return true;
}

// Any finite number is accepted, negatives included; "inf" and "nan" are rejected. A size that is
// too small only shows up later as a null frame.
bool ReadSize(const QString& text, double& out) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// An optional 0x prefix, then 1 to 8 hex digits: "FF1E5AA8" gives 0xFF1E5AA8. "0x" alone leaves
// empty text and fails.
bool ReadColour(QString text, quint32& out) {
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.isEmpty() || text.size() > 8)
        return false;
    out = value;
    return true;
}

// Exactly two comma-separated integers within the qint32 range, so the casts below keep the
// values: "10,-5" gives {10, -5}.
bool ReadPoint(const QString& text, TPoint& out) {
    const QStringList parts = text.split(u',');
    qint64 x = 0, y = 0;
    constexpr qint64 min = std::numeric_limits<qint32>::min();
    constexpr qint64 max = std::numeric_limits<qint32>::max();
    if (parts.size() != 2 || !ReadInt(parts[0], min, max, x) || !ReadInt(parts[1], min, max, y))
        return false;
    out = {qint32(x), qint32(y)};
    return true;
}

} // namespace

int RunRenderProgressCommand(const QStringList& args) {
    QTextStream err(stderr);
    // The properties' own colours are all 0 (fully transparent) and their font size 0 (no
    // text): a picture of them would show nothing, so this tool starts from visible ones.
    OSDTextProperties p;
    // The style is set to progress here; there is no option to change it.
    p.Style = osProgress;
    p.BackColor = 0xFF1E5AA8;
    p.BackColorTo = 0xFF4FC3F7;
    p.BorderColor = 0xFFFFFFFF;
    p.TextColor = 0xFFFFFFFF;
    p.ContourColor = 0xFF000000;
    p.FontSize = 48;
    // -1 in either coordinate centres the text.
    p.TextPosition = {-1, -1};
    QString out;
    quint8 level = 0;
    bool levelGiven = false;
    // Flags without values come first and use `continue`. Every other word must be followed by a
    // value, which `++i` consumes even for an unknown option. Positional words are never accepted.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const QString value = hasValue ? args[i + 1] : QString();
        qint64 n = 0;
        bool ok = true;
        // `--help` ends the command with 0 wherever it appears, even after options that would have
        // failed.
        if (a == u"--help") {
            QTextStream(stdout) << kUsage;
            return 0;
        }
        if (a == u"--border") {
            p.ShowBorder = true;
            continue;
        }
        if (a == u"--back") {
            p.ShowBack = true;
            continue;
        }
        if (a == u"--bold" || a == u"--italic") {
            (a == u"--bold" ? p.FontBold : p.FontItalic) = true;
            continue;
        }
        // A last word that is not a flag has no value, so it gives usage and exit 2.
        if (!hasValue)
            return err << kUsage, 2;
        ++i;
        if (a == u"-o") {
            out = value;
        } else if (a == u"--level") {
            // `levelGiven` is set even when the value is bad, but then `ok` is false and the
            // command returns first.
            ok = ReadByte(value, 100, level);
            levelGiven = true;
        } else if (a == u"--text") {
            p.Text = value;
            // Giving text also turns on formatted text; without `--text`, none is shown.
            p.ShowFormatedText = true;
        } else if (a == u"--step") {
            ok = ReadByte(value, 255, p.StepWidth);
        } else if (a == u"--space") {
            ok = ReadByte(value, 255, p.SpaceWidth);
        } else if (a == u"--border-width") {
            ok = ReadByte(value, 255, p.BorderWidth);
        } else if (a == u"--width") {
            ok = ReadSize(value, p.ProgressWidth);
        } else if (a == u"--height") {
            ok = ReadSize(value, p.ProgressHeight);
        } else if (a == u"--position") {
            ok = ReadPoint(value, p.TextPosition);
        } else if (a == u"--contour") {
            // Contour and font size share `n`; both accept 0 up to the qint32 maximum, and 0 means
            // plain text for the contour.
            ok = ReadInt(value, 0, std::numeric_limits<qint32>::max(), n);
            p.ContourSize = qint32(n);
        } else if (a == u"--font") {
            p.FontName = value;
        } else if (a == u"--font-size") {
            ok = ReadInt(value, 0, std::numeric_limits<qint32>::max(), n);
            p.FontSize = qint32(n);
        } else if (a == u"--back-color") {
            ok = ReadColour(value, p.BackColor);
        } else if (a == u"--back-color-to") {
            ok = ReadColour(value, p.BackColorTo);
        } else if (a == u"--border-color") {
            ok = ReadColour(value, p.BorderColor);
        } else if (a == u"--text-color") {
            ok = ReadColour(value, p.TextColor);
        } else if (a == u"--contour-color") {
            ok = ReadColour(value, p.ContourColor);
        } else {
            ok = false;
        }
        if (!ok)
            return err << kUsage, 2;
    }
    // `-o` and `--level` are required; every other option has a default set above.
    if (out.isEmpty() || !levelGiven)
        return err << kUsage, 2;

    const QImage frame = ProgressFrame(p, level);
    // A null frame is reported as a size problem, as the message says.
    if (frame.isNull()) {
        err << "The display has no size: width and height must be at least 0.5 pixels\n";
        return 1;
    }
    if (!frame.convertToFormat(QImage::Format_RGBA8888).save(out, "PNG")) {
        err << "Unable to write to " << out << '\n';
        return 1;
    }
    return 0;
}
