// Feeds arbitrary bytes to the skin.xml reader as a file on disk and checks what must hold for
// any document: nothing crashes, a failed load leaves the record as it was and says why, a
// set flag reads nothing, and the number grammar agrees with an independent reading.

#include "OSDImagesOptions.h"
#include "SkinParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace quintar;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

QString& DocumentPath() {
    static QString path;
    return path;
}

// Every field away from what a fresh record or a reset holds, so that any write shows.
TOSDImagesOptions Sentinel() {
    TOSDImagesOptions o;
    o.SkinAuthor = o.SkinWebSite = o.MeterOrientation = o.DigitalMeterOrientation = o.TextAlign =
        o.TextFontName = o.Style = QStringLiteral("sentinel");
    o.Height = o.Width = o.AnimationCount = o.AnimationSpeed = o.TextPosX = o.TextPosY =
        o.TextColor = o.TextSize = o.Count = o.FadeSteps = o.ShowSteps = 0x5A5A5A5A;
    for (TPoint* p : {&o.MeterPos, &o.MeterLeftPos, &o.MeterRightPos, &o.DigitalUMeterPos,
                      &o.DigitalTMeterPos, &o.DigitalHMeterPos, &o.DigitalUMeterPos1,
                      &o.DigitalTMeterPos1, &o.DigitalUMeterPos2, &o.AnimationPos})
        *p = {0x5A5A5A5A, 0x5A5A5A5A};
    o.HideZeroUnits = o.HideZeroTens = o.HideZeroHundreds = o.ShowText = o.TextFontBold =
        o.TextFontItalic = o.HideMeterOnMute = o.HideTextOnMute = 7;
    return o;
}

bool IsFlagOrUntouched(LongBool b) {
    return b == 0 || b == LongTrue || b == 7;
}

// The number grammar read another way: prefix and sign taken off by hand, digits and range
// left to std::from_chars.
qint64 ReferenceInteger(std::string_view s) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return -1;
    s.remove_prefix(i);
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    int base = 10;
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (s.starts_with(prefix)) {
            s.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    if (s.empty())
        return -1;
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (error != std::errc() || end != s.data() + s.size())
        return -1;
    if (magnitude > (negative ? quint64(1) << 63 : (quint64(1) << 63) - 1))
        return -1;
    return static_cast<qint64>(negative ? 0 - magnitude : magnitude);
}

} // namespace

// The reader logs failures to Errors.log in the working directory, so the fuzzer works in a
// temporary folder of its own. libFuzzer reads its flags after this call and resolves
// corpus and artifact paths against the working directory: those are made absolute first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QTemporaryDir dir;
    Require(dir.isValid());
    const QDir caller = QDir::current();
    static std::vector<QByteArray> storage;
    bool artifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        QByteArray arg = (*argv)[i];
        if (i > 0 && !arg.startsWith('-')) {
            arg = caller.absoluteFilePath(QString::fromLocal8Bit(arg)).toLocal8Bit();
        } else {
            for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                     "-merge_control_file=", "-features_dir="}) {
                const QByteArray value = arg.mid(qstrlen(flag));
                if (!arg.startsWith(flag) || value.isEmpty())
                    continue;
                QByteArray absolute =
                    caller.absoluteFilePath(QString::fromLocal8Bit(value)).toLocal8Bit();
                if (value.endsWith('/'))
                    absolute += '/';
                arg = flag + absolute;
                artifactPrefix = artifactPrefix || qstrcmp(flag, "-artifact_prefix=") == 0;
            }
        }
        storage.push_back(arg);
    }
    if (!artifactPrefix) // the default prefix is the working directory
        storage.push_back("-artifact_prefix=" + caller.absolutePath().toLocal8Bit() + '/');
    static std::vector<char*> args;
    for (QByteArray& arg : storage)
        args.push_back(arg.data());
    args.push_back(nullptr);
    *argc = int(storage.size());
    *argv = args.data();

    QDir::setCurrent(dir.path());
    DocumentPath() = dir.filePath(QStringLiteral("skin.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(DocumentPath());
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    const TOSDImagesOptions before = Sentinel();
    TOSDImagesOptions options = before;
    LongBool loaded = 0;
    QString message;
    const LongBool result = LoadParamsFromXML(DocumentPath(), options, loaded, message);
    Require(result == loaded);
    if (result == 0) {
        Require(options == before);
        Require(message.startsWith(QStringLiteral("Error LoadParamsFromXML: ")));
    } else {
        Require(result == LongTrue);
        Require(message.isEmpty());
        for (LongBool b : {options.HideZeroUnits, options.HideZeroTens, options.HideZeroHundreds,
                           options.ShowText, options.TextFontBold, options.TextFontItalic,
                           options.HideMeterOnMute, options.HideTextOnMute})
            Require(IsFlagOrUntouched(b));
        Require(options.ShowText != 7 && options.HideMeterOnMute != 7); // both are reset
        Require(options.Height == before.Height && options.Width == before.Width);
    }

    // A set flag returns at once and touches nothing.
    const TOSDImagesOptions after = options;
    LongBool set = LongTrue;
    Require(LoadParamsFromXML(DocumentPath(), options, set) == LongTrue);
    Require(set == LongTrue && options == after);

    // The number grammar on the first bytes of the input.
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 40));
    Require(ParseSkinInteger(text) == ReferenceInteger(text));
    return 0;
}
