// LoadParamsFromXML as the meter update cycle calls it: once per skin change with the flag
// cleared, and on every other 40 ms tick with the flag set.

#include "ProfileFile.h"
#include "SkinParams.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quintar;

namespace {

// A skin.xml of the size and shape skins have: every block and key, with indentation.
const char kRepresentativeSkin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin>
  <info>
    <author>Quintar</author>
    <website>https://quintar.example/skins</website>
    <skinVersion>1.0</skinVersion>
  </info>
  <MeterOrientation>BitStripBottom</MeterOrientation>
  <MeterStyle>Stereo</MeterStyle>
  <MeterMax>20</MeterMax>
  <MeterPosition><X>10</X><Y>10</Y></MeterPosition>
  <MeterLeftPosition><X>14</X><Y>9</Y></MeterLeftPosition>
  <MeterRightPosition><X>14</X><Y>31</Y></MeterRightPosition>
  <DigitalMeterOrientation>Horizontal</DigitalMeterOrientation>
  <DigitalMeterPositionUnits><X>120</X><Y>12</Y></DigitalMeterPositionUnits>
  <DigitalMeterPositionTens><X>110</X><Y>12</Y></DigitalMeterPositionTens>
  <DigitalMeterPositionHundreds><X>100</X><Y>12</Y></DigitalMeterPositionHundreds>
  <DigitalMeterPositionUnits1><X>115</X><Y>12</Y></DigitalMeterPositionUnits1>
  <DigitalMeterPositionTens1><X>105</X><Y>12</Y></DigitalMeterPositionTens1>
  <DigitalMeterPositionUnits2><X>110</X><Y>12</Y></DigitalMeterPositionUnits2>
  <DigitalMeterHideZeroUnits>0</DigitalMeterHideZeroUnits>
  <DigitalMeterHideZeroTens>1</DigitalMeterHideZeroTens>
  <DigitalMeterHideZeroHundreds>1</DigitalMeterHideZeroHundreds>
  <AnimationMax>11</AnimationMax>
  <AnimationPosition><X>2</X><Y>2</Y></AnimationPosition>
  <AnimationSpeed>3</AnimationSpeed>
  <TextPosition><X>40</X><Y>50</Y></TextPosition>
  <Text>
    <Size>12</Size>
    <Color>$FFE0FFE0</Color>
    <Align>Center</Align>
    <FontName>DejaVu Sans</FontName>
    <FontBold>1</FontBold>
    <FontItalic>0</FontItalic>
    <HideTextOnMute>0</HideTextOnMute>
  </Text>
  <HideMeterOnMute>0</HideMeterOnMute>
  <FadeSteps>15</FadeSteps>
  <ShowSteps>25</ShowSteps>
</skin>
)";

QString WriteRepresentative(QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("skin.xml"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(kRepresentativeSkin);
    return path;
}

// The shipped "Green Glow" when it is there, else the representative document.
QString SkinDocument(QTemporaryDir& dir) {
    const QString shipped =
        ResolveFileCase(QStringLiteral(QPM_SHIPPED_SKINS "/Green Glow/skin.xml"));
    return QFileInfo(shipped).isFile() ? shipped : WriteRepresentative(dir);
}

// Argument 0: the shipped skin (or the fallback); 1: the representative document, which
// uses every key.
void BM_LoadParamsFromXML(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = state.range(0) == 0 ? SkinDocument(dir) : WriteRepresentative(dir);
    state.SetLabel(path.startsWith(QStringLiteral(QPM_SHIPPED_SKINS)) ? "Green Glow" : "every key");
    TOSDImagesOptions options;
    for (auto _ : state) {
        LongBool loaded = 0;
        benchmark::DoNotOptimize(LoadParamsFromXML(path, options, loaded));
        if (!loaded) {
            state.SkipWithError("the document did not load");
            break;
        }
    }
}
BENCHMARK(BM_LoadParamsFromXML)->Arg(0)->Arg(1);

void BM_LoadParamsFromXMLFlagSet(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = SkinDocument(dir);
    TOSDImagesOptions options;
    LongBool loaded = LongTrue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadParamsFromXML(path, options, loaded));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadParamsFromXMLFlagSet);

} // namespace
