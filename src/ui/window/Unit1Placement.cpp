// Where the window and its digit panel sit: maximized at start, full screen
// and back, on the screen the count is shown on, and again after that
// screen changed or the window was put on another one.
//
// Each placement is made once, for one cause: start-up, F4, a screen chosen
// from the menu, a change of the screen's geometry or work area, the window
// put on another screen, the window manager's frame becoming known. The
// window's own moves and resizes are never a cause, so two screens can never
// bounce the window between them; a move is looked at only once moves have
// stopped, and within a second of a placement of ours whatever the window
// manager made of it is its answer, which is not fought.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "display/ScreenModeSwitcher.h"
#include "ui/platform/ScreenName.h"
#include "ui/window/DesignScale.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/Unit1.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds SettleTime = 250ms;
constexpr std::chrono::milliseconds WindowManagerAnswerTime = 1000ms;
constexpr std::chrono::milliseconds AnswerCheckTime = 700ms;

// The two screen heights the full-screen digits were laid out for: the
// 1024 x 768 the window was designed on, and the taller 1280 x 1024. On any
// other height the panel keeps the top it has.
constexpr int DesignedScreenWidth = 1024;
constexpr int DesignedScreenHeight = 768;
constexpr int TallScreenHeight = 1024;

// A Wayland compositor places every window itself: a client can only ask
// for a state (maximized, full screen) and, for full screen, an output.
bool CompositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

QMargins TForm1::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void TForm1::ShowMaximized()
{
    placement_ = TWindowPlacement::Maximized;
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(SettleTime);
    connect(settle_, &QTimer::timeout, this, &TForm1::WindowSettled);
    connect(qApp, &QGuiApplication::screenRemoved, this, &TForm1::ScreenRemoved);
    PlaceOn(countScreen_ ? countScreen_.data() : StartScreen(), TPlaceCause::Start);
    show();
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
    // The compositor or the window manager put the window on another screen.
    connect(windowHandle(), &QWindow::screenChanged, settle_, qOverload<>(&QTimer::start));
}

// The count's screen is followed: its new mode, its new work area.
void TForm1::FollowScreen(QScreen* screen)
{
    if (countScreen_ == screen)
        return;
    if (countScreen_)
        disconnect(countScreen_, nullptr, this, nullptr);
    countScreen_ = screen;
    services_.screenModes.SetScreen(ScreenName(screen).toStdString());
    const auto changed = [this] {
        if (placement_ != TWindowPlacement::Free)
            PlaceOn(countScreen_, TPlaceCause::ScreenChanged);
    };
    connect(screen, &QScreen::geometryChanged, this, changed);
    connect(screen, &QScreen::availableGeometryChanged, this, changed);
}

// Where the start-up switch to 1024 x 768 was wanted and did not happen, the
// designed window is drawn larger (or smaller), as it would fill the screen
// at 1024 x 768. Decided once, after the switch.
void TForm1::DecideScaleToFill()
{
    const QSize pixels = countScreen_->geometry().size() * countScreen_->devicePixelRatio();
    scaleToFill_ = pixels.width() != DesignedScreenWidth && !services_.screenModes.StartSwitchTookPlace();
}

double TForm1::ScaleFor(const QScreen* screen) const
{
    if (!scaleToFill_)
        return 1;
    const QSize area = screen->geometry().size();
    return std::min(static_cast<double>(area.width()) / DesignedScreenWidth,
                    static_cast<double>(area.height()) / DesignedScreenHeight);
}

void TForm1::PlaceOn(QScreen* screen, TPlaceCause cause)
{
    FollowScreen(screen);
    if (const double scale = ScaleFor(screen); scale != DesignScale()) {
        SetDesignScale(scale);
        // The scale lays the panels out from the design again.
        if (pnl2->isVisible())
            CentreOptionsPanel();
    }
    placedFor_ = cause;
    ownMoveUntil_.setRemainingTime(WindowManagerAnswerTime);
    if (CompositorPlacesWindows())
        PlaceWithState(screen);
    else
        PlaceWithGeometry(screen, cause);
    placedFrame_ = FrameMargins();
    PlaceDigitPanelForScreen();
    // The window manager answers a placement some time later, with no event
    // of its own for its frame: see then what it made of it, and once its
    // time is over, whether the window has been put elsewhere meanwhile.
    QTimer::singleShot(AnswerCheckTime, this, &TForm1::TakeWindowManagersAnswer);
    QTimer::singleShot(WindowManagerAnswerTime + SettleTime, this, &TForm1::WindowSettled);
}

// A frame that became known since the placement changes what covering the
// work area or being centred means: place again, for the same cause, on the
// screen the window is on by now. Else what the window manager made of the
// placement is where the window is.
void TForm1::TakeWindowManagersAnswer()
{
    if (countScreen_ && !CompositorPlacesWindows() && FrameMargins() != placedFrame_) {
        PlaceOn(ScreenUnderWindow(), placedFor_);
        return;
    }
    settledFrame_ = frameGeometry();
}

QScreen* TForm1::ScreenUnderWindow() const
{
    QScreen* under =
        CompositorPlacesWindows() ? windowHandle()->screen() : QGuiApplication::screenAt(frameGeometry().center());
    return under ? under : countScreen_.data();
}

void TForm1::PlaceWithState(QScreen* screen)
{
    setScreen(screen);
    switch (placement_) {
    case TWindowPlacement::Maximized:
    case TWindowPlacement::FullScreen:
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState(placement_ == TWindowPlacement::FullScreen ? Qt::WindowFullScreen : Qt::WindowMaximized);
        break;
    case TWindowPlacement::Normal:
        setWindowState(Qt::WindowNoState);
        setFixedSize(NormalClientSize());
        break;
    case TWindowPlacement::Free:
        break;
    }
}

void TForm1::PlaceWithGeometry(QScreen* screen, TPlaceCause cause)
{
    const QMargins frame = FrameMargins();
    switch (placement_) {
    case TWindowPlacement::Maximized: {
        const QRect area = screen->availableGeometry();
        const QSize client = area.size().shrunkBy(frame);
        if (size() != client)
            setFixedSize(client);
        if (frameGeometry().topLeft() != area.topLeft())
            move(area.topLeft());
        break;
    }
    case TWindowPlacement::FullScreen:
        if (isFullScreen() && ScreenUnderWindow() == screen)
            break;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The window manager makes a window full screen on the screen it is on.
        if (isFullScreen())
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(screen->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
        break;
    case TWindowPlacement::Normal: {
        if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
            setWindowState(Qt::WindowNoState);
        if (size() != NormalClientSize())
            setFixedSize(NormalClientSize());
        // Centred when it comes; afterwards it stays wherever it is put.
        if (cause == TPlaceCause::ScreenChanged || cause == TPlaceCause::Moved)
            break;
        const QSize outer = NormalClientSize().grownBy(frame);
        const QPoint centred = screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        if (frameGeometry().topLeft() != centred)
            move(centred);
        break;
    }
    case TWindowPlacement::Free:
        break;
    }
}

// Moves have stopped. Within a second of our own placement they are the
// window manager's answer to it; later, a person put the window elsewhere.
void TForm1::WindowSettled()
{
    if (placement_ == TWindowPlacement::Free || !countScreen_)
        return;
    if (!ownMoveUntil_.hasExpired()) {
        TakeWindowManagersAnswer();
        return;
    }
    if (QScreen* under = ScreenUnderWindow(); under != countScreen_) {
        PlaceOn(under, TPlaceCause::Moved);
        RememberScreen(false);
        return;
    }
    if (frameGeometry() == settledFrame_ || CompositorPlacesWindows())
        return;
    // The normal window stays where it is put; the others cover their screen again.
    if (placement_ == TWindowPlacement::Normal)
        settledFrame_ = frameGeometry();
    else
        PlaceOn(countScreen_, TPlaceCause::Moved);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    anchors_.Apply(size());
    FormResize();
    PlaceDigitPanelForScreen();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (settle_)
        settle_->start();
}

void TForm1::N1Click(bool checked)
{
    // The check mark has already flipped: checked means "enter full screen".
    placement_ = checked ? TWindowPlacement::FullScreen : TWindowPlacement::Normal;
    PlaceOn(countScreen_ ? countScreen_.data() : QGuiApplication::primaryScreen(), TPlaceCause::Toggle);
}

void TForm1::PlaceDigitPanelForScreen()
{
    if (placement_ == TWindowPlacement::Normal) {
        MovePanel(pnl1, QPoint(pnl1->x(), frameGeometry().height() / 2 - pnl1->height() / 2));
        return;
    }
    if (placement_ != TWindowPlacement::FullScreen || !countScreen_)
        return;
    // A design drawn larger counts the screen heights larger alike.
    const int screenHeight = countScreen_->geometry().height();
    // Centred, the panel on the designed screen ends up just under the title;
    // the tall screen has room to spare, and there it sits a sixth of its
    // height lower, further from the title (a third of it above the middle).
    if (screenHeight == ScaledLength(TallScreenHeight, DesignScale()))
        MovePanel(pnl1, QPoint(pnl1->x(), height() / 2 - pnl1->height() / 3));
    else if (screenHeight == ScaledLength(DesignedScreenHeight, DesignScale()))
        MovePanel(pnl1, QPoint(pnl1->x(), height() / 2 - pnl1->height() / 2));
}

QSize TForm1::NormalClientSize() const
{
    return ScaledSize(DesignedClientSize, DesignScale());
}

void TForm1::MovePanel(QWidget* panel, QPoint topLeft)
{
    panel->move(topLeft);
    anchors_.Moved(panel, size());
}
