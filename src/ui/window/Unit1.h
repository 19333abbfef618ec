#pragma once

#include <QDeadlineTimer>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "countdown/CountdownView.h"
#include "countdown/DurationChoices.h"
#include "countdown/WallClock.h"
#include "recovery/CountKeeper.h"
#include "remote/RemoteCommands.h"
#include "tick/TickTimer.h"
#include "ui/window/AnchorLayout.h"
#include "ui/window/WholeNumberField.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TCountdown;
class TCuePlayer;
class TDialogs;
class THatchShape;
class TOptionsPanel;
class TScreenModeSwitcher;
class TScreenWakeLock;
class TSettingsStore;
struct TResolutionItem;

// What the main window is given rather than making itself.
struct TFormServices {
    TDialogs& dialogs;
    TCuePlayer& cues;
    TScreenModeSwitcher& screenModes;
    std::string configPath;
    // Held while a count runs; none in tests.
    TScreenWakeLock* wakeLock = nullptr;
    // Where the running count is kept for the next start after a crash;
    // empty keeps nothing.
    QString countStatePath = {};
    // What the count's start and end are read on; none is the system's.
    const TWallClock* wallClock = nullptr;
};

// The timer's one window: huge digits on black, the title, the clock, the
// help line, the sponsor badge, the options panel and the context menu.
// Its handlers only hand over to the countdown, the settings, the sound and
// the screen modes.
class TForm1 : public QWidget, public TCountdownView, public TRemoteCommands, private TDurationHost {
public:
    explicit TForm1(const TFormServices& services);
    ~TForm1() override;

    // The count's view of the window.
    void SetBigText(const std::string& text) override;
    void SetClockText(const std::string& text) override;
    void SetTicking(bool on) override;
    void PlayCue(TCue cue) override;
    void KeepSoundReady(bool ready) override;
    void ShowOptions() override;
    void ShowState(const TCountState& state) override;
    std::int32_t Threshold() override;
    bool AlwaysSound() override;

    // After an unexpected end (a crash, a power cut) with a count left: asks
    // whether to go on with it by the wall clock, or says when it ended.
    void GoOnWithLastCount();

    // Covers the work area of the count's screen with the fixed single
    // border: the window manager may refuse to maximize a window that cannot
    // be resized.
    void ShowMaximized();
    // The screen the count is shown on.
    QScreen* CountScreen() const { return countScreen_; }

    // The remote control's commands (Unit1Remote.cpp): what the keys and
    // the panel run, with an error given back as its box's text.
    std::string Run(TRemoteCommand command, const std::string& text) override;
    // What the viewers repeat; the watcher hears of every change.
    TRemoteState ShownState() const;
    void WatchShownState(std::function<void()> watcher);
    // What the menu's remote items run: showing the addresses, taking the
    // phones' control back, opening pairing for a while.
    struct TRemoteItems {
        std::function<void()> show;
        std::function<void()> revoke;
        std::function<void()> openPairing;
    };
    void HandleRemoteItems(TRemoteItems items);

    // Locked against a stray key or click (Unit1Lock.cpp): the window's keys,
    // the title, the menu's commands and the options panel do nothing, and
    // a phone asking to pair is turned away. The remote's commands and the
    // system's ending go on as ever. Not kept: every start is unlocked.
    bool Locked() const { return locked_; }

    static constexpr QSize DesignedClientSize{984, 690};
    // Lays the designed window out again, every length and font this many
    // times the design (1: as designed), in logical pixels on top of Qt's
    // own scaling. Where the window is larger than the scaled design the
    // anchors keep the scaled distances to its edges. The program's own
    // moves of the panels are undone: place them again after a change.
    void SetDesignScale(double scale);
    double DesignScale() const { return designScale_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Building the designed window (Unit1Design.cpp, Unit1Menu.cpp).
    void CreateControls();
    void CreateOptionsPanel();
    void CreateMenu();
    void AddResolutionItems(QMenu* menu);
    void FormCreate();

    // Events and commands, under the designed names. F1 to F5 are N3, N4,
    // N5, N1 and N6.
    void FormClose();                                      // farewell page, sound off
    void FormDestroy();                                    // screen mode back
    void FormResize();                                     // places the badge
    void tmr1Timer();                                      // a tick of the count
    void tmr2Timer();                                      // hides the badge
    void Button1Click();                                   // starts the count
    void Button2Click();                                   // options: applies the chosen duration
    void Button3Click();                                   // options: cancel
    void N1Click(bool checked);                            // full screen on/off
    void N3Click();                                        // start
    void N4Click();                                        // stop
    void N5Click();                                        // shows the options panel
    void N6Click();                                        // about box
    void N8Click();                                        // quits
    void N20Click();                                       // holds the count or goes on with it
    void N21Click();                                       // the choices beyond the designed count
    void N15Click();                                       // the remote view's addresses
    void N16Click();                                       // revokes every phone's control
    void N17Click();                                       // opens pairing for a while
    void N22Click();                                       // locks or unlocks
    void N10Click(bool checked);                           // shows/hides the title
    void N11Click(bool checked);                           // shows/hides the small clock
    void ResolutionItemClick(const TResolutionItem& item); // a screen mode
    void lbl7Click();                                      // asks for a new title
    void lbl3MouseMove();                                  // help line lit, badge shown
    void lbl3MouseLeave();                                 // help line dark
    void ShowBadgeAndRestartTimer();
    void img1Click();                    // sponsor page
    void pnl1Resize();                   // stacks digits, rim and hatching
    void ScrollBar1Change(int position); // digit size
    // With a choice beyond the design, the digits shrink to fit the panel.
    bool DigitsMayBeLonger() const;
    // Fits the digits to the panel again when their text took another shape.
    void FitDigitsOfNewShape();
    // The digits' colour for what they show: overtime's red, else the
    // warning stage's, else the designed yellow.
    void ColourDigits();
    void SetLocked(bool locked);
    // False when the close is to be refused: a locked window asks first,
    // unless the system is ending the program.
    bool MayClose();

    // Runs a handler; an error it raises is shown in the error box.
    void RunShowingErrorBox(const std::function<void()>& handler);
    // Runs a handler; returns the error box's text for an error it raises,
    // showing no box (the remote answers with the text).
    std::string RunReturningErrorText(const std::function<void()>& handler);
    void WriteTitle(const QString& title);
    // The state file follows the count (Unit1Resume.cpp).
    void KeepCount();
    void ReportEndedMeanwhile(std::int64_t endUtcMs);
    void ShownStateChanged();
    // The start and end line as the count tells it now (Unit1TimesLine.cpp).
    void ShowTimesLine();
    void FollowTimesLine(TCountPhase phase);

    // TDurationHost
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& initial) override;
    void HideOptions() override;

    // Where the window goes is decided once per cause, never in answer to
    // its own moves (Unit1Placement.cpp).
    enum class TPlaceCause { Start, Toggle, Chosen, ScreenChanged, Moved };
    QScreen* StartScreen() const;
    void PlaceOn(QScreen* screen, TPlaceCause cause);
    void PlaceWithState(QScreen* screen);
    void PlaceWithGeometry(QScreen* screen, TPlaceCause cause);
    void FollowScreen(QScreen* screen);
    void TakeWindowManagersAnswer();
    QScreen* ScreenUnderWindow() const;
    void WindowSettled();
    void ScreenRemoved(QScreen* screen);
    void ScreenItemClick(QScreen* screen); // puts the count on another screen
    void FillScreenItems(QMenu* menu);
    void RememberScreen(bool reportErrors);
    QMargins FrameMargins() const;
    void DecideScaleToFill();
    double ScaleFor(const QScreen* screen) const;
    QSize NormalClientSize() const;
    void CentreOptionsPanel();
    void PlaceDigitPanelForScreen();
    void MovePanel(QWidget* panel, QPoint topLeft);

    TFormServices services_;
    std::unique_ptr<TSettingsStore> settings_;
    std::unique_ptr<TCountdown> countdown_;
    std::unique_ptr<TDurationApply> apply_;
    TCountOptions countOptions_;
    const TWallClock& wall_;
    TCountKeeper keeper_;
    std::optional<TWarningStage> stage_;
    TWholeNumberField threshold_;
    TAnchorLayout anchors_{DesignedClientSize};
    double designScale_ = 1;
    // The digits' text, every digit as 0, as ScrollBar1Change last fitted it.
    QString fittedShape_;
    bool closed_ = false;
    bool locked_ = false;
    // The application was told to quit (a logout, a shutdown): its windows
    // close without a question.
    bool applicationQuitting_ = false;
    // Told of every change of what the viewers repeat.
    std::function<void()> shownWatcher_;
    TRemoteItems remoteItems_;
    // Free until the window is first shown maximized: then the program, not
    // the user, decides the window's size.
    enum class TWindowPlacement { Free, Maximized, FullScreen, Normal } placement_ = TWindowPlacement::Free;
    QPointer<QScreen> countScreen_;
    // What the last placement assumed of the window manager's frame, why it
    // was made, and until when what follows is the window manager answering
    // it rather than a person moving the window.
    QMargins placedFrame_;
    TPlaceCause placedFor_ = TPlaceCause::Start;
    QDeadlineTimer ownMoveUntil_;
    // The start-up switch was wanted and did not happen: the design is
    // drawn at the scale that fills the count's screen.
    bool scaleToFill_ = false;
    // Where the window manager left the window after our last placement.
    QRect settledFrame_;
    // Moves and screen changes are looked at once they have stopped.
    QTimer* settle_ = nullptr;

    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl5 = nullptr;
    QLabel* lbl7 = nullptr;
    QLabel* lbl8 = nullptr;  // the mark of a held count, over the digits
    QLabel* lbl9 = nullptr;  // the lock's mark, in the top left corner
    QLabel* lbl10 = nullptr; // the start and end line, under the title
    // Renews the line while the count is held: its suspend grows.
    QTimer* tmr3 = nullptr;
    QLabel* img1 = nullptr;
    QWidget* pnl1 = nullptr;
    TOptionsPanel* pnl2 = nullptr;
    THatchShape* shp1 = nullptr;
    QPushButton* Button1 = nullptr;
    TTickTimer* tmr1 = nullptr;
    QTimer* tmr2 = nullptr;
    QMenu* pm1 = nullptr;
    QMenu* pm2 = nullptr; // while locked: the unlock alone
    QAction* N1 = nullptr;
    QAction* N22 = nullptr;
};
