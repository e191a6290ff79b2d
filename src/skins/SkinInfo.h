#pragma once

#include <QString>

namespace quintar {

enum TTraySkinType { tstLSK, tstICO, tst3RVX, tstPNG, tstPNGEasy };
enum TSkinSize { ss16, ss24, ss32 };
enum TSkinStyle { ssVolume, ssEject, ssUsb, ssBattery, ssBright };

// Bit sets over TSkinSize and TSkinStyle: bit n stands for the value n.
using TSkinSizes = unsigned;
using TSkinStyles = unsigned;

// One listed meter skin. Version, Size and Styles are carried but never filled.
struct TSkinInfo {
    QString Name;
    QString FullPath; // skin folder with a trailing separator
    QString Author;
    QString WebSite;
    TTraySkinType Version = tstLSK;
    TSkinSizes Size = 0;
    TSkinStyles Styles = 0;
};

} // namespace quintar
