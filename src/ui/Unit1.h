#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AnchorLayout.h"
#include "CountdownView.h"
#include "DurationChoices.h"
#include "IntegerText.h"
#include "TickTimer.h"
#include "RemoteCommands.h"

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
    void ShowOptions() override;
    std::int32_t Threshold() override;
    bool AlwaysSound() override;

    // Covers the screen's work area with the fixed single border: the window
    // manager may refuse to maximize a window that cannot be resized.
    void ShowMaximized();

    // The remote control's commands (Unit1Remote.cpp): what the keys and
    // the panel run, with an error given back as its box's text.
    std::string Start() override;
    std::string Stop() override;
    std::string ApplyChoice(const std::string& choice) override;
    std::string ApplySeconds(const std::string& seconds) override;
    std::string SetTitle(const std::string& title) override;
    // What the viewers repeat; the watcher hears of every change.
    TRemoteState ShownState() const;
    void WatchShownState(std::function<void()> watcher);

    static constexpr QSize DesignedClientSize{984, 690};

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the designed window.
    void CreateControls();
    void CreateOptionsPanel();
    void CreateMenu();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption);
    void FormCreate();

    // Events and commands.
    void FormClose();
    void FormDestroy();
    void FormResize();
    void tmr1Timer();
    void tmr2Timer();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void N1Click(bool checked);
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N8Click();
    void N10Click(bool checked);
    void N11Click(bool checked);
    void ResolutionItemClick(const TResolutionItem& item);
    void lbl7Click();
    void lbl3MouseMove();
    void lbl3MouseLeave();
    void ShowBadgeAndRestartTimer();
    void img1Click();
    void ScrollBar1Change(int position);

    // Runs a handler; an error it raises is shown in the error box.
    void Guarded(const std::function<void()>& handler);
    // Runs a handler; returns the error box's text for an error it raises.
    std::string Attempt(const std::function<void()>& handler);
    void WriteTitle(const QString& title);
    void ShownStateChanged();

    // TDurationHost
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& initial) override;
    void HideOptions() override;

    void FitWindowToPlacement();
    void FollowFrameChanges();
    void PlaceDigitPanelForScreen();
    void MovePanel(QWidget* panel, QPoint topLeft);

    TFormServices services_;
    std::unique_ptr<TSettingsStore> settings_;
    std::unique_ptr<TCountdown> countdown_;
    std::unique_ptr<TDurationApply> apply_;
    TWholeNumberField threshold_;
    TAnchorLayout anchors_{DesignedClientSize};
    bool closed_ = false;
    // A remote custom duration answers the seconds box with this.
    std::optional<std::string> typedSeconds_;
    std::function<void()> shownWatcher_;
    // Free until the window is first shown maximized: then the program, not
    // the user, decides the window's size.
    enum class TWindowPlacement { Free, Maximized, FullScreen, Normal } placement_ = TWindowPlacement::Free;

    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl5 = nullptr;
    QLabel* lbl7 = nullptr;
    QLabel* img1 = nullptr;
    QWidget* pnl1 = nullptr;
    TOptionsPanel* pnl2 = nullptr;
    THatchShape* shp1 = nullptr;
    QPushButton* Button1 = nullptr;
    TTickTimer* tmr1 = nullptr;
    QTimer* tmr2 = nullptr;
    QMenu* pm1 = nullptr;
    QAction* N1 = nullptr;
};
