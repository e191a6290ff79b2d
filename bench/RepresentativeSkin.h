#pragma once

// A skin.xml of the size and shape skins have: every block and key, with indentation.
inline constexpr char kRepresentativeSkin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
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
