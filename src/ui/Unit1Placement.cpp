// Where the window and its digit panel sit: maximized at start, full screen
// and back, and again after the screen changed. The window manager applies
// each change later, so every size that arrives is fitted again.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "ui/Unit1.h"

namespace {

// The window manager tells the frame around the window only some time after
// a change of state, and with no event of its own: look again for a while.
constexpr int FrameCheckMilliseconds = 50;
constexpr int FrameChecks = 30;
constexpr std::chrono::milliseconds FrameFollowTime{FrameChecks * FrameCheckMilliseconds};

// The two screen heights the full-screen digits were laid out for: the
// 1024 x 768 the window was designed on, and the taller 1280 x 1024. On any
// other height the panel keeps the top it has.
constexpr int DesignedScreenHeight = 768;
constexpr int TallScreenHeight = 1024;

QSize FrameExtent(const QWidget* window)
{
    return window->frameGeometry().size() - window->size();
}

} // namespace

void TForm1::ShowMaximized()
{
    placement_ = TWindowPlacement::Maximized;
    FitWindowToPlacement();
    show();
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::ScreenChanged, Qt::UniqueConnection);
    ScreenChanged();
}

// A new mode, a projector plugged in, another screen: cover it again.
void TForm1::ScreenChanged()
{
    QScreen* screen = this->screen();
    connect(screen, &QScreen::geometryChanged, this, &TForm1::ScreenChanged, Qt::UniqueConnection);
    connect(screen, &QScreen::availableGeometryChanged, this, &TForm1::ScreenChanged, Qt::UniqueConnection);
    FitWindowToPlacement();
    PlaceDigitPanelForScreen();
    FollowFrameChanges();
}

void TForm1::FollowFrameChanges()
{
    for (int check = 1; check <= FrameChecks; ++check)
        QTimer::singleShot(check * FrameCheckMilliseconds, this, [this] {
            FitWindowToPlacement();
            // The outer height the normal window's panel is placed by includes the frame.
            PlaceDigitPanelForScreen();
        });
}

void TForm1::FitWindowToPlacement()
{
    const QScreen* screen = this->screen();
    switch (placement_) {
    case TWindowPlacement::Maximized: {
        const QRect area = screen->availableGeometry();
        const QSize client = area.size() - FrameExtent(this);
        if (size() != client)
            setFixedSize(client);
        if (frameGeometry().topLeft() != area.topLeft())
            move(area.topLeft());
        break;
    }
    case TWindowPlacement::Normal: {
        if (size() != DesignedClientSize)
            setFixedSize(DesignedClientSize);
        // Centred once; afterwards the person may put it anywhere.
        if (centreUntil_.hasExpired())
            break;
        const QSize outer = DesignedClientSize + FrameExtent(this);
        const QPoint centred = screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        if (frameGeometry().topLeft() != centred)
            move(centred);
        break;
    }
    case TWindowPlacement::Free:
    case TWindowPlacement::FullScreen:
        break;
    }
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    anchors_.Apply(size());
    FormResize();
    FitWindowToPlacement();
    PlaceDigitPanelForScreen();
}

// The frame around the window is known only once the window manager took
// it in, and arrives as a move.
void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FitWindowToPlacement();
}

void TForm1::N1Click(bool checked)
{
    // The check mark has already flipped: checked means "enter full screen".
    if (checked) {
        placement_ = TWindowPlacement::FullScreen;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState(Qt::WindowFullScreen);
    } else {
        placement_ = TWindowPlacement::Normal;
        centreUntil_.setRemainingTime(FrameFollowTime);
        setWindowState(Qt::WindowNoState);
        FitWindowToPlacement();
        FollowFrameChanges();
    }
    // A window manager that already gave the window this size reports none.
    PlaceDigitPanelForScreen();
}

void TForm1::PlaceDigitPanelForScreen()
{
    if (placement_ == TWindowPlacement::Normal) {
        MovePanel(pnl1, QPoint(pnl1->x(), frameGeometry().height() / 2 - pnl1->height() / 2));
        return;
    }
    if (placement_ != TWindowPlacement::FullScreen)
        return;
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // Centred, the panel on the designed screen ends up just under the title;
    // the tall screen has room to spare, and there it sits a sixth of its
    // height lower, further from the title (a third of it above the middle).
    if (screenHeight == TallScreenHeight)
        MovePanel(pnl1, QPoint(pnl1->x(), height() / 2 - pnl1->height() / 3));
    else if (screenHeight == DesignedScreenHeight)
        MovePanel(pnl1, QPoint(pnl1->x(), height() / 2 - pnl1->height() / 2));
}

void TForm1::MovePanel(QWidget* panel, QPoint topLeft)
{
    panel->move(topLeft);
    anchors_.Moved(panel, size());
}
