#pragma once

// What qpmctl's image-display verbs (render-osd, show-osd) are asked for, read from their
// command line, and the OSD object made ready to show it.

#include "OSDImagesPro.h"

#include <QStringList>

struct OSDRequest {
    QString skin, out, text;
    quintar::TOSDType type = quintar::otVolume;
    QString kindName, baseImage; // "volume", "back.png"
    int level = -1;
    bool mute = false;
    int timeoutMs = 2000; // how long show-osd holds the display
};

// Reads the arguments: SKIN_DIR --type KIND --level N [--mute] [--text T], and -o OUT.png
// when `withOutput`, --timeout MS otherwise. False on anything else, or when one is missing.
bool ParseOSDRequest(const QStringList& args, bool withOutput, OSDRequest& request);

// Loads the skin into `osd` and sets the display's properties as the request says, as the
// show calls would.
void PrepareOSD(quintar::TOSDImagesPro& osd, const OSDRequest& request);
