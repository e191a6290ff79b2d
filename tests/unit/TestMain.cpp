#include <QApplication>
#include <gtest/gtest.h>

// One application object for the whole run, as the program has. Widget tests run on the
// offscreen platform; window tests ask for xcb and fall back to offscreen (and skip) when
// there is no display.
int main(int argc, char** argv) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || (platform == "xcb" && qgetenv("DISPLAY").isEmpty()))
        platform = "offscreen";
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
