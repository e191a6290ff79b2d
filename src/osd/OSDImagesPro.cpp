/*
 * Drives the on-screen display object: it creates the window and timer, places and shows the
 * window, loads the skin's images and paints the frame of the current style. Show calls set the
 * timer state and start the timer; each tick lets the timer state machine update that state, then
 * repaints or hides and clears. The audio meter and image painters compose through cached
 * composers and, once the window shows their frame, send only what changed. FShownKey and
 * FImageShown record which of them the window shows, and any whole frame resets both.
 */
#include "OSDImagesPro.h"

#include "OSDText.h"

#include "FrameScale.h"
#include "OSDWindow.h"
#include "Placement.h"
#include "ProfileFile.h"
#include "ProgressGeometry.h"
#include "ProgressPainter.h"
#include "Rounding.h"
#include "TrimWorkingSet.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUuid>

namespace quintar {
namespace {

// A GUID in braces, 32 upper-case hexadecimal digits, no dashes.
QString NewGuid() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().remove(u'-');
}

// Every screen's full bounds, in the system's order.
QList<QRect> MonitorAreas() {
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->geometry());
    return monitors;
}

QRect PrimaryArea() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

} // namespace

// FOsdOptions is created here and SetOsdOptions ignores null, so OsdOptions() and the painters can
// always dereference it.
TOSDImagesPro::TOSDImagesPro()
    : FGuid(NewGuid()), FOsdOptions(std::make_unique<TOSDImagesOptions>()) {}

TOSDImagesPro::~TOSDImagesPro() {
    FState.Destroy = true; // a tick that still arrives does nothing
    // The timer goes first so that no tick can reach the window while it is being destroyed;
    // FHandle is cleared before the window it points to is freed.
    FTimer.reset();
    FHandle = nullptr;
    FWindow.reset();
}

void TOSDImagesPro::Start() {
    if (FWindow)
        return;
    FWindow = std::make_unique<OSDWindow>();
    FHandle = FWindow.get();
    FWindow->setCursor(FCursor); // created above other windows, taking mouse input

    const auto at = [](const QMouseEvent& e) { return e.position().toPoint(); };
    OSDWindow::Handlers handlers;
    // On a fixed window a left press is neither reported nor starts a drag; on a movable one the
    // press is reported first, then the drag starts from its screen position.
    handlers.leftPressed = [this, at](QMouseEvent& e) {
        if (!FMovable)
            return;
        if (FOnMouseDown)
            FOnMouseDown(this, Qt::LeftButton, e.modifiers(), at(e).x(), at(e).y());
        FWindow->StartMove(e.globalPosition().toPoint());
    };
    handlers.rightReleased = [this, at](QMouseEvent& e) {
        if (FOnMouseUp)
            FOnMouseUp(this, Qt::RightButton, e.modifiers(), at(e).x(), at(e).y());
    };
    handlers.contextMenu = [this](QPoint globalPos) {
        bool handled = false;
        if (FOnContextPopup)
            FOnContextPopup(this, globalPos, handled);
        return handled;
    };
    handlers.middlePressed = [this, at](QMouseEvent& e) {
        // Reported as the left button, as the owner expects.
        if (FOnMouseDblClick)
            FOnMouseDblClick(this, Qt::LeftButton, e.modifiers(), at(e).x(), at(e).y());
    };
    handlers.moved = [this](QPoint topLeft) {
        if (FMovable && FOnMove)
            FOnMove(topLeft.x(), topLeft.y());
    };
    FWindow->SetHandlers(std::move(handlers));
    FWindow->winId(); // created hidden, ready to be placed

    FTimer = std::make_unique<QTimer>();
    FTimer->setTimerType(Qt::PreciseTimer);
    FTimer->setInterval(FTimerInterval);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { TimerTick(); });
    FTimer->start();
}

bool TOSDImagesPro::Dragging() const {
    return FWindow && FWindow->Dragging();
}

bool TOSDImagesPro::IsVisible() const {
    return FWindow && FWindow->isVisible();
}

void TOSDImagesPro::ShowWindowNoActivate() {
    if (FWindow && !FWindow->isVisible())
        FWindow->show(); // the window never takes the focus
}

void TOSDImagesPro::Hide() {
    if (FWindow)
        FWindow->hide();
}

void TOSDImagesPro::ShowAudioMeter() {
    SetMeterOrientation(ParseOrientation(FOsdOptions->MeterOrientation));
    // Any Style other than the word MONO gives a stereo meter.
    SetMeterStyle(IsSkinWord(FOsdOptions->Style, u"MONO") ? omsMono : omsStereo);
    UpdatePosition();
    SetFadeSteps(25);
    SetShowSteps(-1);
    ShowWindowNoActivate();
    FState.WaitClose = WaitRepaint;
    FState.Close = false;
    // In repaint mode a tick only repaints from the current properties, and the owner calls
    // this on every change of them: paint now and let the timer rest, rather than wake up
    // 40 times a second to find nothing changed.
    if (FTimer)
        FTimer->stop();
    // This paints the audio meter only if FOsdStyle is already osAudioMeter; the style is not set
    // here.
    PaintOSD();
}

void TOSDImagesPro::RunTimer() {
    // Starting only an inactive timer keeps a running one's phase, since QTimer::start restarts an
    // active timer.
    if (FTimer && !FTimer->isActive())
        FTimer->start();
}

void TOSDImagesPro::ShowTextOSD(qint32 ATimeOut) {
    FState.Close = false;
    // Only a hidden window is placed again and given its starting opacity: 0 when ShowSteps asks
    // for a fade-in, else TransparentMax at once. A visible window keeps its opacity, so a
    // repeated show continues a fade already under way.
    if (!IsVisible()) {
        UpdatePosition();
        FState.Transparent = FShowSteps > 0 ? 0 : FTransparentMax;
        ShowWindowNoActivate();
    }
    // Paint now unless a fade-in is still to come; then the timer's ticks are left to paint it as
    // the opacity rises.
    if (FShowSteps <= 0 || FState.Transparent == FTransparentMax)
        PaintOSD();
    FState.WaitClose = WaitCloseFor(ATimeOut, FTimerInterval);
    FState.Close = false;
    RunTimer();
}

void TOSDImagesPro::ShowImageOSD(qint32 ATimeOut) {
    // Skin options go first so that the skin's text, fade and show steps apply to this show.
    ApplySkinOptions();
    ShowTextOSD(ATimeOut);
}

void TOSDImagesPro::ShowTextOSDPreview() {
    // The frame is painted before the window is shown, so it appears with its new content; a
    // visible window still stays where it is unless FUpdateWindowPosition is set.
    UpdatePosition();
    FState.Transparent = FTransparentMax;
    FState.WaitClose = WaitStay;
    FState.Close = false;
    RunTimer();
    PaintOSD();
    ShowWindowNoActivate();
}

void TOSDImagesPro::ShowImageOSDPreview() {
    // ApplySkinOptions runs first because it sets ShowSteps from the skin, which the next line
    // overrides.
    ApplySkinOptions();
    FShowSteps = -1; // the preview shows at full opacity at once, and after it too
    ShowTextOSDPreview();
}

void TOSDImagesPro::TimerTick() {
    // The state machine updates FState (opacity, waits, animation index) from these inputs and
    // returns how many repaints the tick called for and whether the display has ended.
    TimerInputs in;
    in.Visible = IsVisible();
    in.ShowSteps = FShowSteps;
    in.FadeSteps = FFadeSteps;
    in.TransparentMax = FTransparentMax;
    in.AnimationFrames = static_cast<qint32>(FAnimation.size());
    in.AnimationSpeed = FOsdOptions->AnimationSpeed;
    const TickResult result = quintar::TimerTick(FState, in);
    if (result.Paints > 0)
        PaintOSD(); // the last frame of a tick is the one that shows
    // The window is hidden before it is cleared, so the emptied frame is never on screen; the next
    // show starts from a transparent frame with no text.
    if (result.HideAndClear) {
        Hide();
        ClearWindow();
        TrimWorkingSet();
    }
}

void TOSDImagesPro::PaintOSD() {
    // FPainting blocks nested calls: a PaintOSD reached while painting returns at once. The Reset
    // guard clears the flag on every way out, exceptions included.
    if (FPainting)
        return;
    FPainting = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FPainting};
    if (FOsdStyle == osAudioMeter)
        PaintAudioMeter();
    else if (FOsdStyle == osImage)
        PaintImageOSD();
    else if (FOsdStyle == osProgress)
        PaintProgressOSD();
}

ImageOSDScene TOSDImagesPro::ImageScene() {
    // Not const because the meter colouring may make new adjusted copies. The scene points into
    // members and into FMeterColouring, so it holds only until the next call or image load.
    ImageOSDScene scene;
    scene.Options = FOsdOptions.get();
    scene.Background = &FBackground;
    scene.BackgroundMute = &FBackgroundMute;
    // Only the four meter images take the hue, saturation and brightness; the other images pass as
    // loaded.
    scene.Meter = FMeterColouring.Adjusted({&FMeter, &FMeterMute, &FMeters, &FMetersMute}, FHue,
                                           FSaturation, FBrightness);
    scene.Animation = &FAnimation;
    scene.DigitalMeter = &FDigitalMeter;
    scene.Eject = &FEject;
    scene.USB = &FUSB;
    scene.Bright = &FBright;
    scene.Battery = &FBattery;
    scene.Glass = &FGlass;
    scene.OsdType = FOsdType;
    scene.MeterOrientation = FMeterOrientation;
    scene.DigitalMeterOrientation = FDigitalMeterOrientation;
    scene.VolumePercent = FVolumePercent;
    scene.BrightPercent = FBrightPercent;
    scene.BatteryLifePercent = FBatteryLifePercent;
    scene.VolumeMute = FVolumeMute != 0;
    scene.ShowText = FShowText != 0;
    scene.AnimationIndex = FState.AnimationIndex;
    return scene;
}

std::optional<QImage> TOSDImagesPro::ImageOSDFrame() {
    return PaintImageOSDFrame(ImageScene(),
                              [this](QPainter& graphics) { DrawImageText(graphics); });
}

void TOSDImagesPro::PaintImageOSD() {
    // A kind without its base image paints nothing: the window keeps what it showed.
    const auto text = [this](QPainter& graphics) { DrawImageText(graphics); };
    // Only Transparent's low byte becomes the alpha: 300 & 0xFF gives 44, and 255 gives 255.
    const std::optional<QList<QRect>> changed = FImageComposer.Compose(
        ImageScene(), static_cast<quint8>(FState.Transparent & 0xFF), text, ImageTextProperties());
    if (!changed || !FWindow)
        return;
    // The constant alpha is applied. Only what changed goes to the window while it shows
    // the composer's frames.
    if (FImageShown) {
        // While the window already shows this composer's frame only the changed rectangles are
        // sent; otherwise, as after any other kind's frame, a copy of the whole frame is shown.
        FWindow->UpdateFrame(FImageComposer.Frame(), *changed);
    } else {
        ShowFrame(FImageComposer.Frame().copy());
        FImageShown = true;
    }
}

OSDTextProperties TOSDImagesPro::ImageTextProperties() const {
    // The image display passes level 0, which the text alone does not use.
    OSDTextProperties properties = TextProperties();
    properties.Style = osImage;
    return properties;
}

void TOSDImagesPro::DrawImageText(QPainter& graphics) {
    DrawOSDText(graphics, ImageTextProperties(), 0);
}

const std::optional<AudioMeterImages>& TOSDImagesPro::DoubleImages() {
    // The pending file set is dropped after one attempt, so whatever LoadDoubleImageSet returned,
    // an empty result too, is kept until the next LoadAudioMeterImages.
    if (FDoubleFiles) {
        FDouble =
            LoadDoubleImageSet(*FDoubleFiles, {FBackground, FMeterLeft, FMeterRight, FGlass, 1});
        FDoubleFiles.reset();
    }
    return FDouble;
}

AudioMeterScene TOSDImagesPro::Scene(qint32 scale) {
    AudioMeterScene scene = Scene();
    // Any scale other than 2, or a skin without a whole @2x set, gives the 1x scene; the @2x
    // pointers hold until the next image load.
    if (scale != 2 || !DoubleImages())
        return scene;
    scene.Background = &FDouble->Background;
    scene.MeterLeft = &FDouble->MeterLeft;
    scene.MeterRight = &FDouble->MeterRight;
    scene.Glass = &FDouble->Glass;
    scene.Scale = 2;
    return scene;
}

AudioMeterScene TOSDImagesPro::Scene() const {
    AudioMeterScene scene;
    scene.Background = &FBackground;
    scene.MeterLeft = &FMeterLeft;
    scene.MeterRight = &FMeterRight;
    scene.Glass = &FGlass;
    scene.Orientation = FMeterOrientation;
    scene.Style = FMeterStyle;
    scene.Count = FOsdOptions->Count;
    scene.LeftPos = FOsdOptions->MeterLeftPos;
    scene.RightPos = FOsdOptions->MeterRightPos;
    scene.Left = FAudioMeterPercent;
    scene.Right = FAudioMeteRightPercent;
    return scene;
}

void TOSDImagesPro::PaintAudioMeter() {
    // Without a background the window keeps whatever it shows.
    if (!FBackground)
        return;
    // On a denser screen the frame is composed from the @2x images when the skin has them;
    // otherwise the window scales the 1x frame to the screen.
    const qreal ratio = FWindow ? FWindow->DevicePixelRatio() : 1.0;
    // A ratio of exactly 1.0 skips ComposeScale and never touches the @2x images.
    const AudioMeterScene scene = ratio == 1.0 ? Scene() : Scene(ComposeScale(ratio, true));
    const quint8 alpha = static_cast<quint8>(FState.Transparent & 0xFF);
    const auto imageKey = [](const Bitmap* b) { return *b ? (*b)->cacheKey() : 0; };
    // The right level counts only in stereo: on a mono meter a change of the right channel keeps
    // the key, so nothing is composed again.
    const SceneKey key{{imageKey(scene.Background), imageKey(scene.MeterLeft),
                        imageKey(scene.MeterRight), imageKey(scene.Glass)},
                       qint32(scene.Orientation),
                       qint32(scene.Style),
                       scene.Count,
                       scene.LeftPos,
                       scene.RightPos,
                       scene.Left,
                       scene.Style == omsMono ? quint8(0) : scene.Right,
                       alpha};
    // The same key means the window already shows these exact pixels at this alpha.
    if (key == FShownKey)
        return;
    const std::optional<QRect> changed = FComposer.Compose(scene, alpha);
    if (!changed)
        return;
    if (FWindow) {
        // A recorded key means the window holds the previous composed frame, so only the changed
        // rectangle is sent; otherwise the whole frame goes as a copy.
        if (FShownKey)
            FWindow->UpdateFrame(FComposer.Frame(), *changed);
        else
            FWindow->SetFrame(FComposer.Frame().copy());
    }
    // The key is recorded even without a window. The window no longer shows the image composer's
    // frame, so the next image frame goes whole.
    FShownKey = key;
    FImageShown = false;
}

void TOSDImagesPro::PaintProgressOSD() {
    const quint8 level =
        ProgressLevel(FOsdType, FVolumePercent, FBrightPercent, FBatteryLifePercent);
    QImage frame = ProgressFrame(TextProperties(), level);
    if (frame.isNull())
        return; // no size: the window keeps what it showed
    PresentFrame(static_cast<quint8>(FState.Transparent & 0xFF), std::move(frame));
}

OSDTextProperties TOSDImagesPro::TextProperties() const {
    OSDTextProperties p;
    p.Style = FOsdStyle;
    p.ProgressWidth = FProgressWidth;
    p.ProgressHeight = FProgressHeight;
    p.BorderWidth = FBorderWidth;
    p.ShowBack = FShowBack != 0;
    p.BackColor = FBackColor;
    p.BackColorTo = FBackColorTo;
    p.SpaceWidth = FSpaceWidth;
    p.StepWidth = FStepWidth;
    p.ShowBorder = FShowBorder != 0;
    p.BorderColor = FBorderColor;
    p.ShowFormatedText = FShowFormatedText != 0;
    p.Text = FText;
    p.TextPosition = FTextPosition;
    p.FontName = FFontName;
    p.FontSize = FFontSize;
    p.FontBold = FFontBold;
    p.FontItalic = FFontItalic;
    p.TextColor = FTextColor;
    p.ContourSize = FContourSize;
    p.ContourColor = FContourColor;
    return p;
}

void TOSDImagesPro::PresentFrame(quint8 Alpha, QImage Frame) {
    // Frame is a value parameter, so the alpha is applied in place on this method's own image.
    ApplyConstantAlpha(Frame, Alpha);
    ShowFrame(std::move(Frame));
}

void TOSDImagesPro::ShowFrame(QImage frame) {
    // The window's content is replaced whole, so both composers' records are forgotten and the
    // next meter or image paint presents a complete frame.
    FShownKey.reset();
    FImageShown = false;
    if (FWindow)
        FWindow->SetFrame(std::move(frame));
}

void TOSDImagesPro::ClearWindow() {
    // The text goes with every hide, also for the progress display, which has no images.
    FText.clear();
    if (!FBackground)
        return;
    // The cleared frame keeps the background's size and resolution, so the window keeps its size;
    // it is transparent, so alpha 255 changes nothing.
    QImage frame(FBackground->size(), QImage::Format_ARGB32_Premultiplied);
    frame.setDotsPerMeterX(FBackground->dotsPerMeterX());
    frame.setDotsPerMeterY(FBackground->dotsPerMeterY());
    frame.fill(Qt::transparent);
    PresentFrame(255, std::move(frame));
}

QRect TOSDImagesPro::PlacementArea() const {
    return quintar::PlacementArea(FMonitor, MonitorAreas(), PrimaryArea());
}

void TOSDImagesPro::UpdatePosition() {
    // A visible window stays put unless the owner set FUpdateWindowPosition; a hidden one is
    // always placed afresh.
    if (!FUpdateWindowPosition && IsVisible())
        return;
    // The size is the background's, or the progress frame's for the progress style; with no
    // background it is 0 × 0.
    const QSize frame(Width(), Height());
    const QList<QRect> monitors = MonitorAreas();
    const QRect primary = PrimaryArea();
    // A screen smaller than the place allows, or one that shrank, shows the whole window all
    // the same.
    const QPoint topLeft =
        KeepInside(PlaceWindow(FLocation, FExactLocation, FMonitor, monitors, primary, frame),
                   frame, quintar::PlacementArea(FMonitor, monitors, primary));
    if (FWindow)
        FWindow->Place(topLeft, frame);
    // The request is cleared even when there is no window to place.
    FUpdateWindowPosition = 0;
}

void TOSDImagesPro::SetOsdOptions(std::unique_ptr<TOSDImagesOptions> value) {
    if (value)
        FOsdOptions = std::move(value);
}

void TOSDImagesPro::SetNoActivate(LongBool v) {
    FNoActivate = v;
    if (FWindow)
        FWindow->SetClickThrough(v != 0);
}

void TOSDImagesPro::SetStayOnTop(LongBool v) {
    FStayOnTop = v;
    if (FWindow)
        FWindow->SetStayOnTop(v != 0);
}

void TOSDImagesPro::SetCursor(Qt::CursorShape v) {
    FCursor = v;
    if (FWindow)
        FWindow->setCursor(v);
}

qint32 TOSDImagesPro::Height() const {
    if (FOsdStyle == osProgress)
        return ProgressFrameSize(FProgressWidth, FProgressHeight).height();
    return FBackground ? FBackground->height() : 0;
}

qint32 TOSDImagesPro::Width() const {
    if (FOsdStyle == osProgress)
        return ProgressFrameSize(FProgressWidth, FProgressHeight).width();
    return FBackground ? FBackground->width() : 0;
}

void TOSDImagesPro::LoadImage(const QString& fileName, Bitmap& slot) const {
    quintar::LoadImage(fileName, slot);
}

void TOSDImagesPro::LoadAudioMeterImages(const QString& Path) {
    // One image for both channels when a skin ships meter_all.png alone.
    const AudioMeterFiles files = AudioMeterFilesIn(Path);
    LoadImage(files.Background, FBackground);
    LoadImage(files.MeterLeft, FMeterLeft);
    LoadImage(files.MeterRight, FMeterRight);
    LoadImage(files.Glass, FGlass);
    // The previous @2x set is dropped so it never pairs with the new 1x images; the new one is
    // read only when DoubleImages is first asked for it.
    FDouble.reset();
    FDoubleFiles = files;
}

void TOSDImagesPro::LoadOSDImages(const QString& Path) {
    // The orientation and frame count are read from the options, so the skin's parameters must be
    // loaded before its images for the strips to be cut right.
    const TOSDOrientation orientation = ParseOrientation(FOsdOptions->MeterOrientation);
    const qint32 count = FOsdOptions->Count;
    FDouble.reset(); // the meter's @2x images belong to the meter's own skin
    FDoubleFiles.reset();
    LoadImage(Path + QStringLiteral("back.png"), FBackground);
    // meter.png and meter_mute.png are each loaded twice: whole, and cut into Count frames along
    // the meter orientation.
    LoadImage(Path + QStringLiteral("meter.png"), FMeter);
    LoadImageStrip(Path + QStringLiteral("meter.png"), orientation, FMeters, count);
    LoadImage(Path + QStringLiteral("meter_mute.png"), FMeterMute);
    LoadImageStrip(Path + QStringLiteral("meter_mute.png"), orientation, FMetersMute, count);
    // The animation is always a strip from top to bottom.
    LoadImageStrip(Path + QStringLiteral("animation.png"), ooBitStripBottom, FAnimation,
                   FOsdOptions->AnimationCount);
    LoadImage(Path + QStringLiteral("digital_meter.png"), FDigitalMeter);
    LoadImage(Path + QStringLiteral("mute.png"), FBackgroundMute);
    LoadImage(Path + QStringLiteral("eject.png"), FEject);
    LoadImage(Path + QStringLiteral("glass.png"), FGlass);
    LoadImage(Path + QStringLiteral("usb.png"), FUSB);
    LoadImage(Path + QStringLiteral("bright.png"), FBright);
    LoadImage(Path + QStringLiteral("battery.png"), FBattery);
}

void TOSDImagesPro::LoadTraySkinImages(const QString& Path) {
    LoadImage(Path + QStringLiteral("back.png"), FTrayBack);
    LoadImage(Path + QStringLiteral("back_mute.png"), FTrayBackMute);
    LoadImage(Path + QStringLiteral("meter.png"), FTrayMeter);
    LoadImage(Path + QStringLiteral("meter_mute.png"), FTrayMeterMute);
    LoadImage(Path + QStringLiteral("digits.png"), FTrayDigits);
    LoadImage(Path + QStringLiteral("digits_mute.png"), FTrayDigitsMute);
    LoadImage(Path + QStringLiteral("digits_100.png"), FTrayDigits100);
    LoadImage(Path + QStringLiteral("digits_mute_100.png"), FTrayDigitsMute100);
}

void TOSDImagesPro::ApplySkinOptions() {
    const TOSDImagesOptions& o = *FOsdOptions;
    SetMeterOrientation(ParseOrientation(o.MeterOrientation));
    SetDigitalMeterOrientation(ParseOrientation(o.DigitalMeterOrientation));
    SetFontName(o.TextFontName);
    SetFontSize(o.TextSize);
    SetFontBold(o.TextFontBold != 0);
    SetFontItalic(o.TextFontItalic != 0);
    SetTextColor(static_cast<quint32>(o.TextColor));
    SetTextPosition({o.TextPosX, o.TextPosY});
    // The contour size is set to 0 whatever the property held, and ShowText takes the skin's flag.
    SetContourSize(0);
    SetShowText(o.ShowText);
    SetFadeSteps(o.FadeSteps);
    SetShowSteps(o.ShowSteps);
}

} // namespace quintar
