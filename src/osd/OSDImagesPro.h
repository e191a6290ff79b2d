#pragma once

#include "AudioMeterComposer.h"
#include "AudioMeterPainter.h"
#include "IconsList.h"
#include "ImageOSDComposer.h"
#include "ImageOSDPainter.h"
#include "MeterColouring.h"
#include "OSDImagesOptions.h"
#include "OSDText.h"
#include "OSDTypes.h"
#include "SkinImages.h"
#include "SkinImagesAtScale.h"
#include "TimerStateMachine.h"

#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QMenu;
class QPainter;
class QTimer;
class QWidget;

namespace quintar {

class OSDWindow;

// The on-screen display object: one borderless, per-pixel-transparent top-level window
// showing a skinned image display, a progress bar or an audio peak meter. This class holds
// the display's data (properties, the skin's images and parameters); the window, its timer
// and its painting are attached to it and read these values on every frame.
class TOSDImagesPro {
public:
    TOSDImagesPro();
    ~TOSDImagesPro(); // stops the timer and destroys the window first
    TOSDImagesPro(const TOSDImagesPro&) = delete;
    TOSDImagesPro& operator=(const TOSDImagesPro&) = delete;

    // Creates the hidden window and starts the display timer (TimerInterval as it is now).
    // Until then the show calls act on no window. Call once, after assigning the callbacks.
    void Start();

    // Show operations. The audio meter: orientation and mono/stereo from the skin, the
    // window placed and shown without activation, and the current properties painted; the
    // owner calls it again whenever they change (the update cycle does, every 40 ms).
    void ShowAudioMeter();
    // The image and text displays: fade in, hold ATimeOut ms, fade out and hide.
    void ShowTextOSD(qint32 ATimeOut);
    void ShowImageOSD(qint32 ATimeOut);
    // The same at full opacity until further notice.
    void ShowTextOSDPreview();
    void ShowImageOSDPreview();
    // Hides the window; nothing else changes.
    void Hide();
    bool IsVisible() const;

    // Skin images (file names below Path, which ends with a separator).
    void LoadImage(const QString& fileName, Bitmap& slot) const;
    void LoadAudioMeterImages(const QString& Path);
    void LoadOSDImages(const QString& Path);
    void LoadTraySkinImages(const QString& Path);
    // Copies the skin's text and fade parameters into the properties; the image display's
    // show operations call it.
    void ApplySkinOptions();

    // Tray icons, from the tray images (LoadTraySkinImages) and the skin's parameters
    // (LoadParamsFromXML), which must be loaded first. The 16 × 16 icon for a level 0–100,
    // normal or muted; the caller owns it. A skin whose Count is −1 or less has no meter
    // frames: its icons show no meter. Levels above 100 draw their digits by the same rules.
    QIcon GetIconFromPngSkin(quint8 Index, LongBool IsMuted) const;
    // Appends the 101 normal icons (level 0 first) to ILOn, then the 101 muted ones to ILOff;
    // the lists are not emptied first. An icon that cannot be made is left out, moving the
    // later ones one place down. Path is not read: the images are already loaded.
    void LoadIconsFromPngSkin(const QString& Path, TIconsList& ILOn, TIconsList& ILOff) const;
    // The icon's pixels, as GetIconFromPngSkin wraps them.
    QImage TrayIconImage(quint8 Index, LongBool IsMuted) const;

    // Set by the owner so that the next show call places the window again although it is
    // visible; cleared by the placement.
    LongBool FUpdateWindowPosition = 0;

    // Properties ------------------------------------------------------------------------
    QWidget* Handle() const { return FHandle; }

    TOSDImagesOptions& OsdOptions() { return *FOsdOptions; }
    const TOSDImagesOptions& OsdOptions() const { return *FOsdOptions; }
    void SetOsdOptions(std::unique_ptr<TOSDImagesOptions> value);

    TOSDOrientation DigitalMeterOrientation() const { return FDigitalMeterOrientation; }
    void SetDigitalMeterOrientation(TOSDOrientation v) { FDigitalMeterOrientation = v; }
    TOSDOrientation MeterOrientation() const { return FMeterOrientation; }
    void SetMeterOrientation(TOSDOrientation v) { FMeterOrientation = v; }
    TOSDMeterStyle MeterStyle() const { return FMeterStyle; }
    void SetMeterStyle(TOSDMeterStyle v) { FMeterStyle = v; }

    quint8 VolumePercent() const { return FVolumePercent; }
    void SetVolumePercent(quint8 v) { FVolumePercent = v; }
    LongBool VolumeMute() const { return FVolumeMute; }
    void SetVolumeMute(LongBool v) { FVolumeMute = v; }
    quint8 BrightPercent() const { return FBrightPercent; }
    void SetBrightPercent(quint8 v) { FBrightPercent = v; }
    quint8 AudioMeteLeftPercent() const { return FAudioMeterPercent; }
    void SetAudioMeteLeftPercent(quint8 v) { FAudioMeterPercent = v; }
    quint8 AudioMeteRightPercent() const { return FAudioMeteRightPercent; }
    void SetAudioMeteRightPercent(quint8 v) { FAudioMeteRightPercent = v; }
    quint8 BatteryLifePercent() const { return FBatteryLifePercent; }
    void SetBatteryLifePercent(quint8 v) { FBatteryLifePercent = v; }
    const QString& USBDeviceName() const { return FUSBDeviceName; }
    void SetUSBDeviceName(const QString& v) { FUSBDeviceName = v; }

    LongBool ShowText() const { return FShowText; }
    void SetShowText(LongBool v) { FShowText = v; }
    LongBool ShowFormatedText() const { return FShowFormatedText; }
    void SetShowFormatedText(LongBool v) { FShowFormatedText = v; }
    const QString& Text() const { return FText; }
    void SetText(const QString& v) { FText = v; }
    TPoint TextPosition() const { return FTextPosition; }
    void SetTextPosition(TPoint v) { FTextPosition = v; }
    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& v) { FFontName = v; }
    qint32 FontSize() const { return FFontSize; }
    void SetFontSize(qint32 v) { FFontSize = v; }
    bool FontBold() const { return FFontBold; }
    void SetFontBold(bool v) { FFontBold = v; }
    bool FontItalic() const { return FFontItalic; }
    void SetFontItalic(bool v) { FFontItalic = v; }
    quint32 TextColor() const { return FTextColor; }
    void SetTextColor(quint32 v) { FTextColor = v; }
    quint32 BackColor() const { return FBackColor; }
    void SetBackColor(quint32 v) { FBackColor = v; }
    quint32 BackColorTo() const { return FBackColorTo; }
    void SetBackColorTo(quint32 v) { FBackColorTo = v; }
    quint32 BorderColor() const { return FBorderColor; }
    void SetBorderColor(quint32 v) { FBorderColor = v; }
    quint32 ContourColor() const { return FContourColor; }
    void SetContourColor(quint32 v) { FContourColor = v; }
    qint32 ContourSize() const { return FContourSize; }
    void SetContourSize(qint32 v) { FContourSize = v; }
    LongBool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(LongBool v) { FShowBorder = v; }
    quint8 BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(quint8 v) { FBorderWidth = v; }
    LongBool ShowBack() const { return FShowBack; }
    void SetShowBack(LongBool v) { FShowBack = v; }
    quint8 SpaceWidth() const { return FSpaceWidth; }
    void SetSpaceWidth(quint8 v) { FSpaceWidth = v; }
    quint8 StepWidth() const { return FStepWidth; }
    void SetStepWidth(quint8 v) { FStepWidth = v; }

    TOSDLocation Location() const { return FLocation; }
    void SetLocation(TOSDLocation v) { FLocation = v; }
    TPointEx ExactLocation() const { return FExactLocation; }
    void SetExactLocation(const TPointEx& v) { FExactLocation = v; }
    qint32 Monitor() const { return FMonitor; }
    void SetMonitor(qint32 v) { FMonitor = v; }
    Qt::CursorShape Cursor() const { return FCursor; }
    void SetCursor(Qt::CursorShape v);

    qint32 FadeSteps() const { return FFadeSteps; }
    void SetFadeSteps(qint32 v) { FFadeSteps = v; }
    qint32 ShowSteps() const { return FShowSteps; }
    void SetShowSteps(qint32 v) { FShowSteps = v; }
    // Read when the timer is created; later values only change how time-outs convert to
    // ticks.
    qint32 TimerInterval() const { return FTimerInterval; }
    void SetTimerInterval(qint32 v) { FTimerInterval = v; }
    // Opacity; its low byte is the constant alpha of each presented frame.
    qint32 Transparent() const { return FState.Transparent; }
    void SetTransparent(qint32 v) { FState.Transparent = v; }
    qint32 TransparentMax() const { return FTransparentMax; }
    void SetTransparentMax(qint32 v) { FTransparentMax = v; }

    LongBool Movable() const { return FMovable; }
    void SetMovable(LongBool v) { FMovable = v; }
    // Mouse input passes through the window while set; applied to the window at once.
    LongBool NoActivate() const { return FNoActivate; }
    void SetNoActivate(LongBool v);
    // Keeps the window above others while set; applied to the window at once.
    LongBool StayOnTop() const { return FStayOnTop; }
    void SetStayOnTop(LongBool v);

    // The screen the window is placed against: the one Monitor names, or the primary screen.
    // The placement keeps the whole window on it.
    QRect PlacementArea() const;
    // Whether the user is dragging the window now (or has just let it go). Only such moves
    // reach OnMove: where the program or the window manager puts the window is not the
    // user's choice.
    bool Dragging() const;

    // Size of the display: the background's for images and the audio meter, the progress
    // size bounded as its frame is (ProgressFrameSize) for the progress bar.
    qint32 Height() const;
    qint32 Width() const;

    // What the text and progress drawing reads of the properties.
    OSDTextProperties TextProperties() const;

    double ProgressWidth() const { return FProgressWidth; }
    void SetProgressWidth(double v) { FProgressWidth = v; }
    double ProgressHeight() const { return FProgressHeight; }
    void SetProgressHeight(double v) { FProgressHeight = v; }
    double Hue() const { return FHue; }
    void SetHue(double v) { FHue = v; }
    double Contrast() const { return FContrast; }
    void SetContrast(double v) { FContrast = v; }
    double Brightness() const { return FBrightness; }
    void SetBrightness(double v) { FBrightness = v; }
    double Saturation() const { return FSaturation; }
    void SetSaturation(double v) { FSaturation = v; }

    TOSDStyle OsdStyle() const { return FOsdStyle; }
    void SetOsdStyle(TOSDStyle v) { FOsdStyle = v; }
    TOSDType OsdType() const { return FOsdType; }
    void SetOsdType(TOSDType v) { FOsdType = v; }

    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent v) { FOnMouseDown = std::move(v); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent v) { FOnMouseUp = std::move(v); }
    const TMouseEvent& OnMouseDblClick() const { return FOnMouseDblClick; }
    void SetOnMouseDblClick(TMouseEvent v) { FOnMouseDblClick = std::move(v); }
    const TFormMove& OnMove() const { return FOnMove; }
    void SetOnMove(TFormMove v) { FOnMove = std::move(v); }
    const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
    void SetOnContextPopup(TContextPopupEvent v) { FOnContextPopup = std::move(v); }
    // Kept for the owner; the object never shows it.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* v) { FPopupMenu = v; }

    // Skin images and frames, as the painters read them.
    const Bitmap& Background() const { return FBackground; }
    const Bitmap& MeterLeft() const { return FMeterLeft; }
    const Bitmap& MeterRight() const { return FMeterRight; }
    const Bitmap& Glass() const { return FGlass; }
    const Bitmap& Meter() const { return FMeter; }
    const FrameList& Meters() const { return FMeters; }
    const Bitmap& MeterMute() const { return FMeterMute; }
    const FrameList& MetersMute() const { return FMetersMute; }
    const FrameList& Animation() const { return FAnimation; }
    const Bitmap& DigitalMeter() const { return FDigitalMeter; }
    const Bitmap& BackgroundMute() const { return FBackgroundMute; }
    const Bitmap& Eject() const { return FEject; }
    const Bitmap& USB() const { return FUSB; }
    const Bitmap& Bright() const { return FBright; }
    const Bitmap& Battery() const { return FBattery; }
    const Bitmap& TrayBack() const { return FTrayBack; }
    const Bitmap& TrayBackMute() const { return FTrayBackMute; }
    const Bitmap& TrayMeter() const { return FTrayMeter; }
    const Bitmap& TrayMeterMute() const { return FTrayMeterMute; }
    const Bitmap& TrayDigits() const { return FTrayDigits; }
    const Bitmap& TrayDigitsMute() const { return FTrayDigitsMute; }
    const Bitmap& TrayDigits100() const { return FTrayDigits100; }
    const Bitmap& TrayDigitsMute100() const { return FTrayDigitsMute100; }

    // Display state driven by the timer.
    bool Closing() const { return FState.Close; }
    qint32 WaitClose() const { return FState.WaitClose; }
    const QString& Guid() const { return FGuid; }

    // One timer step, as the display timer runs it every TimerInterval ms.
    void TimerTick();

    // The audio meter skin's @2x images, when it ships a whole set of them: read on the first
    // call after LoadAudioMeterImages, so that a standard screen never reads them.
    const std::optional<AudioMeterImages>& DoubleImages();

    // Everything the audio meter's next frame is made of, from the current properties; the
    // second at scale 2 from the @2x images when the skin has them, else at scale 1.
    AudioMeterScene Scene() const;
    AudioMeterScene Scene(qint32 scale);

    // Everything the image display's next frame is made of, from the current properties,
    // with the meter images in the colours Hue, Saturation and Brightness give them.
    ImageOSDScene ImageScene();
    // The image display's next frame, before the window's constant alpha: nothing when the
    // current kind's base image is missing.
    std::optional<QImage> ImageOSDFrame();

private:
    void PaintOSD();
    void PaintAudioMeter();
    void PaintImageOSD();
    void DrawImageText(QPainter& graphics);
    // Everything the image display's text layer draws from, as one text.
    OSDTextProperties ImageTextProperties() const;
    void PaintProgressOSD();
    // Shows a frame with the constant alpha applied to it.
    void PresentFrame(quint8 Alpha, QImage Frame);
    void ShowFrame(QImage frame); // alpha already applied
    // Everything a composed frame is made of: the same key gives the same pixels.
    struct SceneKey {
        std::array<qint64, 4> Images;
        qint32 Orientation;
        qint32 Style;
        qint32 Count;
        TPoint LeftPos;
        TPoint RightPos;
        quint8 Left;
        quint8 Right;
        quint8 Alpha;
        friend bool operator==(const SceneKey&, const SceneKey&) = default;
    };
    void ClearWindow();
    void UpdatePosition();
    void ShowWindowNoActivate();
    void RunTimer(); // the display timer runs unless the meter repaints on each change

    // Timer state: opacity, fade-in done (Close), what follows the fade-in (WaitClose),
    // animation counters, and the flag that stops ticks once destruction has begun.
    TimerState FState;
    bool FPainting = false;
    QWidget* FHandle = nullptr; // the window, once it exists
    QString FGuid;              // identifies this object
    std::unique_ptr<OSDWindow> FWindow;
    std::unique_ptr<QTimer> FTimer;
    // What the window shows while it shows the composer's frame: an identical frame is
    // neither composed nor presented again, and a new one is presented where it changed.
    std::optional<SceneKey> FShownKey;
    AudioMeterComposer FComposer;
    MeterColouring FMeterColouring;
    ImageOSDComposer FImageComposer;
    bool FImageShown = false; // the window shows FImageComposer's frame

    Bitmap FBackground;
    Bitmap FMeterLeft;
    Bitmap FMeterRight;
    Bitmap FMeter;
    FrameList FMeters;
    FrameList FAnimation;
    Bitmap FMeterMute;
    FrameList FMetersMute;
    Bitmap FDigitalMeter;
    Bitmap FGlass;
    std::optional<AudioMeterFiles> FDoubleFiles; // the @2x images still to be read
    std::optional<AudioMeterImages> FDouble;
    Bitmap FEject;
    Bitmap FBackgroundMute;
    Bitmap FUSB;
    Bitmap FBright;
    Bitmap FBattery;
    Bitmap FTrayBack;
    Bitmap FTrayBackMute;
    Bitmap FTrayMeter;
    Bitmap FTrayMeterMute;
    Bitmap FTrayDigits;
    Bitmap FTrayDigitsMute;
    Bitmap FTrayDigits100;
    Bitmap FTrayDigitsMute100;

    quint8 FVolumePercent = 0;
    TOSDOrientation FMeterOrientation = ooHorizontal;
    TOSDLocation FLocation = olCenter;
    qint32 FMonitor = -1; // negative or out of range: the primary screen
    TPointEx FExactLocation;
    TMouseEvent FOnMouseDown;
    Qt::CursorShape FCursor = Qt::ArrowCursor;
    qint32 FFadeSteps = 0;
    qint32 FTimerInterval = 25; // ms
    QString FText;
    LongBool FVolumeMute = 0;
    TOSDStyle FOsdStyle = osImage;
    TOSDType FOsdType = otVolume;
    QString FUSBDeviceName;
    quint32 FTextColor = 0;
    qint32 FFontSize = 0;
    QString FFontName;
    quint32 FContourColor = 0;
    qint32 FContourSize = 3;
    bool FFontBold = false;
    bool FFontItalic = false;
    quint8 FBrightPercent = 0;
    quint8 FAudioMeterPercent = 0;
    quint8 FAudioMeteRightPercent = 0;
    TOSDMeterStyle FMeterStyle = omsMono;
    QMenu* FPopupMenu = nullptr;
    TMouseEvent FOnMouseUp;
    TContextPopupEvent FOnContextPopup;
    TFormMove FOnMove;
    TMouseEvent FOnMouseDblClick;
    LongBool FMovable = 0;
    quint8 FBatteryLifePercent = 0;
    TPoint FTextPosition;
    LongBool FNoActivate = 0;
    LongBool FStayOnTop = 0;
    LongBool FShowBorder = 0;
    LongBool FShowBack = 0;
    quint32 FBackColor = 0;
    quint32 FBorderColor = 0;
    quint8 FSpaceWidth = 0;
    quint8 FStepWidth = 0;
    quint8 FBorderWidth = 3;
    double FProgressWidth = 700.0;
    double FProgressHeight = 200.0;
    LongBool FShowText = 0;
    quint32 FBackColorTo = 0;
    TOSDOrientation FDigitalMeterOrientation = ooBitMoveUp;
    std::unique_ptr<TOSDImagesOptions> FOsdOptions;
    double FHue = 0.0;
    double FBrightness = 0.0;
    double FContrast = 1.0;
    double FSaturation = 1.0;
    qint32 FShowSteps = 0;
    LongBool FShowFormatedText = 0;
    qint32 FTransparentMax = 255;
};

} // namespace quintar
