/*
 * Reads a skin.xml into TOSDImagesOptions. LoadParamsFromXML resolves the file, parses it through
 * SkinXmlDocument, resets the per-skin fields and hands the root to ReadParamsElement.
 * ReadParamsElement walks every element in document order. Classify turns each element's name into
 * a Key, and the element is then offered to ReadBlockChild (with its parent's Key as the block)
 * and to ReadFreeKey, so a free key counts at any depth. ValueReader turns an element's text into
 * a string, a 32-bit integer through ParseSkinInteger, or a flag. Read and parse errors are caught
 * once, at the top, and become one error-log line.
 */
#include "SkinParams.h"

#include "Error.h"
#include "ErrorLog.h"
#include "RegularFile.h"
#include "SkinXml.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

namespace quintar {

namespace {

// Every element name the reader knows, blocks and their children as well as free keys.
enum class Key : quint8 {
    // Classify returns this for any name not in kKeyNames, and neither reader acts on it.
    None,
    // blocks
    INFO,
    METERPOSITION,
    ANIMATIONPOSITION,
    DIGITALMETERPOSITIONUNITS,
    DIGITALMETERPOSITIONUNITS1,
    DIGITALMETERPOSITIONUNITS2,
    DIGITALMETERPOSITIONTENS,
    DIGITALMETERPOSITIONTENS1,
    DIGITALMETERPOSITIONHUNDREDS,
    METERLEFTPOSITION,
    METERRIGHTPOSITION,
    TEXTPOSITION,
    TEXT,
    // block children
    AUTHOR,
    WEBSITE,
    X,
    Y,
    SIZE,
    COLOR,
    ALIGN,
    FONTNAME,
    FONTBOLD,
    FONTITALIC,
    HIDETEXTONMUTE,
    // free keys
    HIDEMETERONMUTE,
    FADESTEPS,
    SHOWSTEPS,
    METERMAX,
    ANIMATIONMAX,
    ANIMATIONSPEED,
    METERORIENTATION,
    DIGITALMETERORIENTATION,
    METERSTYLE,
    DIGITALMETERHIDEZEROUNITS,
    DIGITALMETERHIDEZEROTENS,
    DIGITALMETERHIDEZEROHUNDREDS,
};

struct KeyName {
    std::string_view name;
    Key key;
};

// Holds every Key except None, spelled in upper case. Classify scans it linearly, so a name is
// recognised only if it appears here.
constexpr std::array kKeyNames{
    KeyName{"INFO", Key::INFO},
    KeyName{"METERPOSITION", Key::METERPOSITION},
    KeyName{"ANIMATIONPOSITION", Key::ANIMATIONPOSITION},
    KeyName{"DIGITALMETERPOSITIONUNITS", Key::DIGITALMETERPOSITIONUNITS},
    KeyName{"DIGITALMETERPOSITIONUNITS1", Key::DIGITALMETERPOSITIONUNITS1},
    KeyName{"DIGITALMETERPOSITIONUNITS2", Key::DIGITALMETERPOSITIONUNITS2},
    KeyName{"DIGITALMETERPOSITIONTENS", Key::DIGITALMETERPOSITIONTENS},
    KeyName{"DIGITALMETERPOSITIONTENS1", Key::DIGITALMETERPOSITIONTENS1},
    KeyName{"DIGITALMETERPOSITIONHUNDREDS", Key::DIGITALMETERPOSITIONHUNDREDS},
    KeyName{"METERLEFTPOSITION", Key::METERLEFTPOSITION},
    KeyName{"METERRIGHTPOSITION", Key::METERRIGHTPOSITION},
    KeyName{"TEXTPOSITION", Key::TEXTPOSITION},
    KeyName{"TEXT", Key::TEXT},
    KeyName{"AUTHOR", Key::AUTHOR},
    KeyName{"WEBSITE", Key::WEBSITE},
    KeyName{"X", Key::X},
    KeyName{"Y", Key::Y},
    KeyName{"SIZE", Key::SIZE},
    KeyName{"COLOR", Key::COLOR},
    KeyName{"ALIGN", Key::ALIGN},
    KeyName{"FONTNAME", Key::FONTNAME},
    KeyName{"FONTBOLD", Key::FONTBOLD},
    KeyName{"FONTITALIC", Key::FONTITALIC},
    KeyName{"HIDETEXTONMUTE", Key::HIDETEXTONMUTE},
    KeyName{"HIDEMETERONMUTE", Key::HIDEMETERONMUTE},
    KeyName{"FADESTEPS", Key::FADESTEPS},
    KeyName{"SHOWSTEPS", Key::SHOWSTEPS},
    KeyName{"METERMAX", Key::METERMAX},
    KeyName{"ANIMATIONMAX", Key::ANIMATIONMAX},
    KeyName{"ANIMATIONSPEED", Key::ANIMATIONSPEED},
    KeyName{"METERORIENTATION", Key::METERORIENTATION},
    KeyName{"DIGITALMETERORIENTATION", Key::DIGITALMETERORIENTATION},
    KeyName{"METERSTYLE", Key::METERSTYLE},
    KeyName{"DIGITALMETERHIDEZEROUNITS", Key::DIGITALMETERHIDEZEROUNITS},
    KeyName{"DIGITALMETERHIDEZEROTENS", Key::DIGITALMETERHIDEZEROTENS},
    KeyName{"DIGITALMETERHIDEZEROHUNDREDS", Key::DIGITALMETERHIDEZEROHUNDREDS},
};

// Computed at compile time from the table, it sizes Classify's buffer: a name longer than every
// entry cannot match and is rejected without being copied.
constexpr size_t kLongestKeyName = [] {
    size_t longest = 0;
    for (const KeyName& k : kKeyNames)
        longest = std::max(longest, k.name.size());
    return longest;
}();

// Names are matched folding a–z only: the name arrives as UTF-8, whose multi-byte sequences
// never hold ASCII bytes, so no other letter can fold into a match.
Key Classify(const char* name) {
    char folded[kLongestKeyName];
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        // The check runs only when another character follows, so a name exactly as long as the
        // longest entry still fits.
        if (length == kLongestKeyName)
            return Key::None;
        const char c = name[length];
        // Example: "meterMax" folds to "METERMAX"; bytes outside a–z are copied unchanged.
        folded[length] = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
    }
    const std::string_view upper(folded, length);
    for (const KeyName& k : kKeyNames) {
        if (k.name == upper)
            return k.key;
    }
    return Key::None;
}

// Maps each block whose X and Y children set a TPoint to that member. It returns null for every
// other Key, so ReadBlockChild ignores X and Y under such parents.
TPoint TOSDImagesOptions::*PointOfBlock(Key block) {
    switch (block) {
    case Key::METERPOSITION:
        return &TOSDImagesOptions::MeterPos;
    case Key::ANIMATIONPOSITION:
        return &TOSDImagesOptions::AnimationPos;
    case Key::DIGITALMETERPOSITIONUNITS:
        return &TOSDImagesOptions::DigitalUMeterPos;
    case Key::DIGITALMETERPOSITIONUNITS1:
        return &TOSDImagesOptions::DigitalUMeterPos1;
    case Key::DIGITALMETERPOSITIONUNITS2:
        return &TOSDImagesOptions::DigitalUMeterPos2;
    case Key::DIGITALMETERPOSITIONTENS:
        return &TOSDImagesOptions::DigitalTMeterPos;
    case Key::DIGITALMETERPOSITIONTENS1:
        return &TOSDImagesOptions::DigitalTMeterPos1;
    case Key::DIGITALMETERPOSITIONHUNDREDS:
        return &TOSDImagesOptions::DigitalHMeterPos;
    case Key::METERLEFTPOSITION:
        return &TOSDImagesOptions::MeterLeftPos;
    case Key::METERRIGHTPOSITION:
        return &TOSDImagesOptions::MeterRightPos;
    default:
        return nullptr;
    }
}

// Gives the value 0–15 of a hex digit in either case, or −1 for any other byte. ParseSkinInteger
// separately rejects digits that are not below its base.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one element's value in the three kinds of the document.
class ValueReader {
public:
    explicit ValueReader(pugi::xml_node element) : element_(element) {}

    QString Text() const { return ElementQText(element_); }
    // Keeps the low 32 bits of the 64-bit value: "4294967295" parses to 0xFFFFFFFF and becomes −1,
    // and unparsable text's −1 stays −1.
    qint32 Integer() { return static_cast<qint32>(static_cast<quint32>(Integer64())); }
    // Only a value of exactly 1 is true, also when written "$1" or "+1"; "2", "yes" or unparsable
    // text give 0.
    LongBool Flag() { return Integer64() == 1 ? LongTrue : 0; }

private:
    // scratch_ holds the joined text only when the element has more than one text or CDATA part.
    qint64 Integer64() { return ParseSkinInteger(ElementText(element_, scratch_)); }

    pugi::xml_node element_;
    std::string scratch_;
};

// block is the parent element's Key, whatever the depth. Children of unknown or non-block parents
// change nothing, and neither do unknown children of known blocks, except under TEXT.
void ReadBlockChild(Key block, Key key, pugi::xml_node element, TOSDImagesOptions& o) {
    ValueReader value(element);
    switch (block) {
    case Key::None:
        return;
    case Key::INFO:
        if (key == Key::AUTHOR)
            o.SkinAuthor = value.Text();
        else if (key == Key::WEBSITE)
            o.SkinWebSite = value.Text();
        return;
    case Key::TEXTPOSITION:
        if (key == Key::X)
            o.TextPosX = value.Integer();
        else if (key == Key::Y)
            o.TextPosY = value.Integer();
        return;
    case Key::TEXT:
        switch (key) {
        case Key::SIZE:
            o.TextSize = value.Integer();
            break;
        case Key::COLOR:
            o.TextColor = value.Integer();
            break;
        case Key::ALIGN:
            o.TextAlign = value.Text();
            break;
        case Key::FONTNAME:
            o.TextFontName = value.Text();
            break;
        case Key::FONTBOLD:
            o.TextFontBold = value.Flag();
            break;
        case Key::FONTITALIC:
            o.TextFontItalic = value.Flag();
            break;
        case Key::HIDETEXTONMUTE:
            o.HideTextOnMute = value.Flag();
            break;
        default:
            break;
        }
        // Any child element of TEXT, known or not, switches the text on.
        o.ShowText = LongTrue;
        return;
    default:
        // The remaining blocks are the positioned ones. X or Y writes the matching coordinate of
        // the TPoint that PointOfBlock selects, e.g. <METERPOSITION><X>5</X></METERPOSITION> sets
        // MeterPos.X to 5.
        if (TPoint TOSDImagesOptions::*point = PointOfBlock(block)) {
            if (key == Key::X)
                (o.*point).X = value.Integer();
            else if (key == Key::Y)
                (o.*point).Y = value.Integer();
        }
        return;
    }
}

// Acts on the element's own name only, so a free key is read wherever it sits, inside a block or
// not. A key met twice keeps the later value, since the walk goes in document order.
void ReadFreeKey(Key key, pugi::xml_node element, TOSDImagesOptions& o) {
    ValueReader value(element);
    switch (key) {
    case Key::HIDEMETERONMUTE:
        o.HideMeterOnMute = value.Flag();
        break;
    case Key::FADESTEPS:
        o.FadeSteps = value.Integer();
        break;
    case Key::SHOWSTEPS:
        o.ShowSteps = value.Integer();
        break;
    case Key::METERMAX:
        o.Count = value.Integer();
        break;
    case Key::ANIMATIONMAX:
        o.AnimationCount = value.Integer();
        break;
    case Key::ANIMATIONSPEED:
        o.AnimationSpeed = value.Integer();
        break;
    case Key::METERORIENTATION:
        o.MeterOrientation = value.Text();
        break;
    case Key::DIGITALMETERORIENTATION:
        o.DigitalMeterOrientation = value.Text();
        break;
    case Key::METERSTYLE:
        o.Style = value.Text();
        break;
    case Key::DIGITALMETERHIDEZEROUNITS:
        o.HideZeroUnits = value.Flag();
        break;
    case Key::DIGITALMETERHIDEZEROTENS:
        o.HideZeroTens = value.Flag();
        break;
    case Key::DIGITALMETERHIDEZEROHUNDREDS:
        o.HideZeroHundreds = value.Flag();
        break;
    default:
        break;
    }
}

// Depth-first over the whole tree in document order, without recursion: a document may nest
// elements as deep as its size allows. Memory grows with the depth only. No window events
// are processed here; one skin.xml is read once per skin change and takes microseconds.
void ReadParamsElement(pugi::xml_node root, TOSDImagesOptions& options) {
    std::vector<Key> ancestors; // the names above the element; its parent's last
    for (pugi::xml_node element = root; element;) {
        const Key own = Classify(element.name());
        // The root element has no parent, so it is read with block None and only a free-key name
        // of its own can count.
        ReadBlockChild(ancestors.empty() ? Key::None : ancestors.back(), own, element, options);
        ReadFreeKey(own, element, options);
        int depthChange = 0;
        element = NextElement(element, root, depthChange);
        // The step tells how the parent chain changes: 1 means the element becomes the new parent;
        // −n drops n entries. Example: going from a grandchild of root to root's next child gives
        // −1, and the stack shrinks from two entries to one.
        if (depthChange > 0)
            ancestors.push_back(own);
        else
            ancestors.resize(ancestors.size() - size_t(-depthChange));
    }
}

} // namespace

qint64 ParseSkinInteger(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    // Only spaces are skipped, and only in front, so " 12" reads 12 but "12 " reads −1.
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    // A lone "$", "x" or "X" after the sign switches to hex, so "-$FF" is −255 and "x10" is 16.
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // The same result follows for empty text, a bare sign or a bare prefix.
    if (i == n)
        return -1; // no digits
    // The magnitude may reach 2^63 only for a negative number.
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || unsigned(digit) >= base)
            return -1;
        // The check runs before multiplying, so the magnitude never wraps. "9223372036854775808"
        // fails on its last digit and gives −1, while the same digits after "-" are accepted.
        if (magnitude > (limit - unsigned(digit)) / base)
            return -1;
        magnitude = magnitude * base + unsigned(digit);
    }
    // Negating in unsigned arithmetic lets a magnitude of 2^63 come out as the most negative
    // qint64, which has no positive counterpart.
    return static_cast<qint64>(negative ? 0 - magnitude : magnitude);
}

QString FindSkinDocument(const QString& path) {
    return ResolveSkinFile(path);
}

// Takes the file's size by path. Only a file beyond MaxSkinDocumentBytes yields a message, the
// same text SkinXmlDocument raises for it.
QString SkinDocumentSizeProblem(const QString& file) {
    return StatFile(file).size > MaxSkinDocumentBytes ? TooLargeMessage(file) : QString();
}

// problem is written only when the document is found: cleared for a fine size, or given the
// message for a large one. A missing document leaves it untouched and returns false.
bool SkinDocumentPresent(const QString& path, QString* problem) {
    const QString file = ResolveSkinFile(path);
    if (file.isEmpty())
        return false;
    const QString tooLarge = SkinDocumentSizeProblem(file);
    if (problem)
        *problem = tooLarge;
    return tooLarge.isEmpty();
}

LongBool LoadParamsFromXML(const QString& path, TOSDImagesOptions& options, LongBool& loaded) {
    // Receives the log line the full overload may write; it is then dropped.
    QString unused;
    return LoadParamsFromXML(path, options, loaded, unused);
}

LongBool LoadParamsFromXML(const QString& path, TOSDImagesOptions& options, LongBool& loaded,
                           QString& logMessage) {
    // Nothing is resolved or read while loaded is set, so a reload needs loaded cleared first.
    if (loaded)
        return LongTrue;
    const QString file = ResolveSkinFile(path);
    // A missing file is not an error here: the result is false and loaded is cleared, with no log
    // line and logMessage untouched.
    if (file.isEmpty()) {
        loaded = 0;
        return 0;
    }
    QString message;
    try {
        // The document is read and parsed here, before any field is reset, so a file that cannot
        // be read or parsed throws before options change.
        const SkinXmlDocument document(file);
        // Only these start afresh for each skin; a key the document lacks keeps the value the
        // previous skin left.
        options.FadeSteps = -1;
        options.ShowSteps = -1;
        options.ShowText = 0;
        options.DigitalUMeterPos1 = {-1, -1};
        options.DigitalTMeterPos1 = {-1, -1};
        options.DigitalUMeterPos2 = {-1, -1};
        options.HideMeterOnMute = 0;
        ReadParamsElement(document.Root(), options);
        loaded = LongTrue;
        return LongTrue;
    } catch (const Error& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    }
    // logMessage is set only on this path, and the same text goes to the error log.
    logMessage = QStringLiteral("Error LoadParamsFromXML: ") + message;
    AddToErrorLog(logMessage);
    loaded = 0;
    return 0;
}

} // namespace quintar
