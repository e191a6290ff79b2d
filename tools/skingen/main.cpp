// skingen OUT_DIR [DOC_IMAGES_DIR]
// skingen --tray OUT_DIR [DOC_IMAGES_DIR]
// skingen --osd OUT_DIR
// skingen --ui RESOURCE_DIR
//
// Draws every shipped meter skin into OUT_DIR (one folder per skin, with its @2x images) and, when
// a second folder is given, the pictures of the skin documentation: each skin's frame as the meter
// shows it. With --tray it draws the shipped tray-icon skins (and their strips of sample icons)
// instead. With --osd it draws the shipped image-display skin. With --ui it draws the settings
// window's and the menu's artwork instead, with the resource file that lists it. The output depends
// on nothing but this code, so a re-run reproduces the committed files.

#include "OsdSkin.h"
#include "SkinFiles.h"
#include "Skins.h"
#include "TraySkin.h"
#include "UiArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

int WriteTraySkins(const QString& outDir, const QString& docDir) {
    using namespace skingen;
    QTextStream out(stdout), err(stderr);
    const TraySkin skins[] = {MakeSlate()};
    for (const TraySkin& skin : skins) {
        QString error;
        if (!WriteTraySkin(skin, outDir, &error)) {
            err << "skingen: " << error << "\n";
            return 1;
        }
        out << skin.name << "\n";
        if (docDir.isEmpty())
            continue;
        const QString path = QDir(docDir).filePath(skin.docImage);
        if (!QDir().mkpath(docDir) || !SavePng(TrayDocImage(skin), path)) {
            err << "skingen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen; the offscreen platform also runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    QTextStream err(stderr);
    const bool ui = args.size() > 1 && args.at(1) == u"--ui";
    if (ui && args.size() == 3) {
        QString error;
        if (!skingen::WriteUiArt(args.at(2), &error)) {
            err << "skingen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args.at(1) == u"--osd") {
        QString error;
        if (!skingen::WriteOsdSkin(skingen::MakeGraphite(), args.at(2), &error)) {
            err << "skingen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    const bool tray = args.size() > 1 && args.at(1) == u"--tray";
    if (tray && (args.size() == 3 || args.size() == 4))
        return WriteTraySkins(args.at(2), args.size() == 4 ? args.at(3) : QString());
    if (args.size() < 2 || args.size() > 3 || ui || tray) {
        err << "usage: skingen OUT_DIR [DOC_IMAGES_DIR]\n"
            << "       skingen --tray OUT_DIR [DOC_IMAGES_DIR]\n"
            << "       skingen --osd OUT_DIR\n"
            << "       skingen --ui RESOURCE_DIR\n";
        return 2;
    }
    const QString outDir = args.at(1);
    const QString docDir = args.size() > 2 ? args.at(2) : QString();

    using namespace skingen;
    using Maker = Skin (*)(int);
    const Maker makers[] = {MakeGreenGlow, MakeStudioLed, MakeVintageVu, MakeBlueRing};

    QTextStream out(stdout);
    for (const Maker make : makers) {
        const Skin skin = make(1);
        QString error;
        if (!WriteSkin(skin, outDir, &error) || !WriteDoubleImages(make(2), outDir, &error)) {
            err << "skingen: " << error << "\n";
            return 1;
        }
        out << skin.name << "\n";
        if (docDir.isEmpty())
            continue;
        if (!QDir().mkpath(docDir)) {
            err << "skingen: cannot create " << docDir << "\n";
            return 1;
        }
        const QString path = QDir(docDir).filePath(skin.docImage);
        if (!SavePng(ComposeFrame(skin, skin.sampleLeft, skin.sampleRight), path)) {
            err << "skingen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
