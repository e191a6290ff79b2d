// The skins under data/Meter Skins, checked as the program will use them: each is listed by
// the catalogue, its parameters read, and its level images cut by the meter's rules. A skin
// that fails here would be missing from the list, draw no meter, or show a cut frame.

#include "SkinImages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString SkinsDir = QStringLiteral(QPM_SHIPPED_SKINS);

struct Element {
    QString name;
    QString text;
    Element* parent = nullptr;
    std::vector<std::unique_ptr<Element>> children;
};

std::unique_ptr<Element> ReadXml(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    QXmlStreamReader xml(&file);
    std::unique_ptr<Element> root;
    Element* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            auto element = std::make_unique<Element>();
            element->name = xml.name().toString();
            element->parent = current;
            Element* raw = element.get();
            if (current)
                current->children.push_back(std::move(element));
            else
                root = std::move(element);
            current = raw;
        } else if (xml.isCharacters() && current) {
            current->text += xml.text();
        } else if (xml.isEndElement() && current) {
            current = current->parent;
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        return nullptr;
    }
    return root;
}

// Element names match the way the meter reads them: letters A–Z in any case.
QString Folded(const QString& name) {
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return folded;
}

// The values the meter takes from skin.xml: free keys anywhere, X and Y of a position block
// only as its direct children. The last one in document order wins, as in the meter.
struct Params {
    std::map<QString, QString> keys;
    std::map<QString, QString> positions; // "BLOCK/X" -> text
};

void Collect(const Element& e, Params& params) {
    const QString name = Folded(e.name);
    params.keys[name] = e.text;
    if (e.parent && (name == u"X" || name == u"Y"))
        params.positions[Folded(e.parent->name) + u'/' + name] = e.text;
    for (const auto& child : e.children)
        Collect(*child, params);
}

// The catalogue reads author and web site from an exact lower-case info block.
void CollectInfo(const Element& e, QString& author, QString& website) {
    if (e.parent && e.parent->name == u"info") {
        if (e.name == u"author")
            author = e.text;
        if (e.name == u"website")
            website = e.text;
    }
    for (const auto& child : e.children)
        CollectInfo(*child, author, website);
}

int Nearest(double v) {
    return int(std::nearbyint(v));
}

std::optional<int> Integer(const std::map<QString, QString>& map, const QString& key) {
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    bool ok = false;
    const int value = it->second.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QStringList SkinFolders() {
    return QDir(SkinsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The size of the part of a level image the meter draws for one step.
QSize StepSize(const QString& orientation, const QImage& image, int count) {
    if (orientation == u"BITSTRIPBOTTOM" || orientation == u"BITSTRIP")
        return {image.width(), Nearest(double(image.height()) / (count + 1))};
    if (orientation == u"BITSTRIPRIGHT")
        return {Nearest(double(image.width()) / (count + 1)), image.height()};
    return image.size(); // a HORIZONTAL bar at full level
}

void CheckSkin(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    const QDir dir(QDir(SkinsDir).filePath(name));

    QString error;
    const auto root = ReadXml(dir.filePath(QStringLiteral("skin.xml")), &error);
    ASSERT_TRUE(root) << "skin.xml: " << error.toStdString();
    QString author, website;
    CollectInfo(*root, author, website);
    EXPECT_EQ(author, QStringLiteral("Quintar Peak Meter project"));
    EXPECT_FALSE(website.trimmed().isEmpty());

    const QImage preview(dir.filePath(QStringLiteral("preview.png")));
    ASSERT_FALSE(preview.isNull()) << "preview.png";
    // The settings list centres previews in a 94-pixel column of 54-pixel rows.
    EXPECT_LE(preview.width(), 94);
    EXPECT_LE(preview.height(), 54);

    const QImage back(dir.filePath(QStringLiteral("back.png")));
    ASSERT_FALSE(back.isNull()) << "back.png";
    EXPECT_TRUE(back.hasAlphaChannel()) << "the meter window is per-pixel transparent";

    Params params;
    Collect(*root, params);
    const QString orientation = Folded(params.keys[QStringLiteral("METERORIENTATION")]);
    const QStringList drawn = {QStringLiteral("HORIZONTAL"), QStringLiteral("BITSTRIP"),
                               QStringLiteral("BITSTRIPBOTTOM"), QStringLiteral("BITSTRIPRIGHT")};
    ASSERT_TRUE(drawn.contains(orientation))
        << "the meter draws no level for " << orientation.toStdString();
    const auto count = Integer(params.keys, QStringLiteral("METERMAX"));
    ASSERT_TRUE(count && *count >= 1) << "METERMAX";
    const bool mono = Folded(params.keys[QStringLiteral("METERSTYLE")]) == u"MONO";

    // The meter draws nothing at all unless both channels find an image.
    auto level = [&](const char* own) {
        const QString path = dir.filePath(QString::fromLatin1(own));
        return QImage(QFile::exists(path) ? path : dir.filePath(QStringLiteral("meter_all.png")));
    };
    const QImage left = level("meter_left.png");
    const QImage right = level("meter_right.png");
    ASSERT_FALSE(left.isNull()) << "no meter_left.png or meter_all.png";
    ASSERT_FALSE(right.isNull()) << "no meter_right.png or meter_all.png";

    const std::pair<const QImage*, const char*> channels[] = {{&left, "METERLEFTPOSITION"},
                                                              {&right, "METERRIGHTPOSITION"}};
    for (const auto& [image, block] : channels) {
        if (mono && image == &right)
            break;
        SCOPED_TRACE(block);
        EXPECT_TRUE(image->hasAlphaChannel());
        // Every step is a whole frame or segment: no pixels left over, none cut off.
        if (orientation == u"HORIZONTAL") {
            EXPECT_EQ(image->width(), *count * Nearest(double(image->width()) / *count));
        } else if (orientation == u"BITSTRIPRIGHT") {
            EXPECT_EQ(image->width(),
                      (*count + 1) * Nearest(double(image->width()) / (*count + 1)));
        } else {
            EXPECT_EQ(image->height(),
                      (*count + 1) * Nearest(double(image->height()) / (*count + 1)));
        }
        const auto x = Integer(params.positions, QString::fromLatin1(block) + QStringLiteral("/X"));
        const auto y = Integer(params.positions, QString::fromLatin1(block) + QStringLiteral("/Y"));
        ASSERT_TRUE(x && y) << "position missing";
        const QRect drawnAt(QPoint(*x, *y), StepSize(orientation, *image, *count));
        EXPECT_TRUE(back.rect().contains(drawnAt)) << "the level part leaves the background";
    }

    const QString glassPath = dir.filePath(QStringLiteral("glass.png"));
    if (QFile::exists(glassPath)) {
        const QImage glass(glassPath);
        ASSERT_FALSE(glass.isNull()) << "glass.png";
        // Drawn at the frame's origin unscaled: any other size would misplace it.
        EXPECT_EQ(glass.size(), back.size());
    }
}

TEST(ShippedSkins, DefaultSkinIsShipped) {
    EXPECT_TRUE(QFile::exists(SkinsDir + QStringLiteral("/Green Glow/skin.xml")));
}

TEST(ShippedSkins, EverySkinIsListedAndDrawsWhole) {
    const QStringList names = SkinFolders();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        CheckSkin(name);
}

TEST(ShippedSkins, EveryImageHasItsDoubleImage) {
    // Crisp on a 2x screen: each image the meter draws has an @2x image of exactly twice its
    // size (any other size and the meter ignores the whole set).
    for (const QString& name : SkinFolders()) {
        const QDir dir(QDir(SkinsDir).filePath(name));
        for (const char* base : {"back", "meter_left", "meter_right", "meter_all", "glass"}) {
            const QString own = dir.filePath(QString::fromLatin1(base) + QStringLiteral(".png"));
            const QString twice =
                dir.filePath(QString::fromLatin1(base) + QStringLiteral("@2x.png"));
            SCOPED_TRACE(twice.toStdString());
            EXPECT_EQ(QFile::exists(own), QFile::exists(twice));
            if (QFile::exists(own) && QFile::exists(twice)) {
                EXPECT_EQ(QImage(twice).size(), QImage(own).size() * 2);
            }
        }
    }
}

TEST(ShippedSkins, EveryImageIsWithinTheLoadersLimits) {
    // Within what the program loads: an image beyond a limit would be left out of the frame.
    for (const QString& name : SkinFolders()) {
        const QDir dir(QDir(SkinsDir).filePath(name));
        for (const QString& file : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            const quintar::DecodedImage decoded =
                quintar::DecodeImage(dir.filePath(file), quintar::MaxSkinImageSize);
            EXPECT_EQ(decoded.status, quintar::DecodedImage::Ok)
                << name.toStdString() << '/' << file.toStdString() << ": "
                << decoded.message.toStdString();
        }
    }
}

TEST(ShippedSkins, PreviewsShareOneSize) {
    std::optional<QSize> size;
    for (const QString& name : SkinFolders()) {
        const QImage preview(QDir(SkinsDir).filePath(name + QStringLiteral("/preview.png")));
        if (!size)
            size = preview.size();
        EXPECT_EQ(preview.size(), *size) << name.toStdString();
    }
}

} // namespace
