#include "ui/window/Unit1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <exception>

#include "countdown/CountOptionsStore.h"
#include "countdown/Countdown.h"
#include "display/ScreenModeSwitcher.h"
#include "settings/SettingsStore.h"
#include "sound/CuePlayer.h"
#include "texts/AppTexts.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/dialogs/ErrorText.h"
#include "ui/window/EventHooks.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/WindowLook.h"
#include "wakelock/ScreenWakeLock.h"

namespace {

std::string AboutText()
{
    const std::string site = WebPages::SiteBase;
    std::string text;
    for (const char* line : AppTexts::AboutLines)
        text += std::string(line) + "\r\n";
    text += AppTexts::AboutForum + site + "\r\n";
    text += AppTexts::AboutMail + site + WebPages::ContactPath + "\r\n";
    text += AppTexts::AboutChat + site + WebPages::ChatPath;
    return text;
}

}

TForm1::TForm1(const TFormServices& services)
    : services_(services), wall_(services.wallClock ? *services.wallClock : SystemWallClock()),
      keeper_(services.countStatePath), threshold_(TOptionsPanel::DesignedThreshold)
{
    CreateControls();
    CreateMenu();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::FormCreate()
{
    // The sound layer takes the native window's handle as an opaque pointer.
    services_.cues.Open(reinterpret_cast<void*>(winId()), // NOLINT(performance-no-int-to-ptr)
                        [this](const std::string& text) { services_.dialogs.ShowMessage(text); });

    WindowLook::SetBackgroundColor(this, Qt::black);
    // Qt composes every repaint off-screen already: no flicker to switch off.

    settings_ = TSettingsStore::Open(services_.configPath);
    if (settings_)
        lbl7->setText(QString::fromStdString(settings_->ReadText(SettingsKeys::Section, SettingsKeys::Title, "")));
    countdown_ = std::make_unique<TCountdown>(*this, settings_.get(), BootClock(), wall_);
    if (settings_)
        RunShowingErrorBox([this] { countOptions_ = ReadCountOptions(*settings_); });
    countdown_->SetOptions(countOptions_);
    // A logout or a Windows shutdown may end the program before its event
    // loop returns: it ends as it was asked to, with nothing left to ask.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { keeper_.Forget(); });
    TDurationHost& host = *this;
    apply_ = std::make_unique<TDurationApply>(*countdown_, settings_.get(), host);

    // A logout or a shutdown asks the application to quit before it closes
    // the window; the close box and a person's keys do not.
    OnApplicationEvent(this, QEvent::Quit, [this] { applicationQuitting_ = true; });

    FollowScreen(StartScreen());
    services_.screenModes.SwitchAtStart();
    DecideScaleToFill();
}

void TForm1::FormDestroy()
{
    // Whatever ended the program as it was asked to: nothing to go on with.
    keeper_.Forget();
    services_.screenModes.RestoreAtExit();
}

void TForm1::RunShowingErrorBox(const std::function<void()>& handler)
{
    const std::string error = RunReturningErrorText(handler);
    if (!error.empty())
        services_.dialogs.ShowError(error);
}

std::string TForm1::RunReturningErrorText(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EProgramEnding&) {
        // Ending: the interrupted command stops here, silently.
    } catch (const std::exception& error) {
        return ErrorBoxText(error.what());
    }
    return {};
}

void TForm1::SetBigText(const std::string& text)
{
    lbl1->setText(QString::fromStdString(text));
    lbl5->setText(lbl1->text());
    ColourDigits();
    FitDigitsOfNewShape();
    ShownStateChanged();
}

void TForm1::ColourDigits()
{
    // Past the end the digits are red from "+1" on; the end's "〇" keeps its
    // designed yellow, as the stage's colour is gone with the count.
    QColor colour = WindowLook::Yellow;
    if (lbl1->text().startsWith(QString::fromUtf8(CountdownTexts::OvertimeSign)))
        colour = WindowLook::OvertimeRed;
    else if (stage_)
        colour = QColor::fromRgb(static_cast<QRgb>(stage_->colour));
    WindowLook::SetTextColor(lbl1, colour);
}

void TForm1::SetClockText(const std::string& text)
{
    lbl2->setText(QString::fromStdString(text));
    ShowTimesLine();
    ShownStateChanged();
}

void TForm1::SetTicking(bool on)
{
    if (on)
        tmr1->start(); // a running tick timer keeps its phase
    else
        tmr1->stop();
}

void TForm1::ShowState(const TCountState& state)
{
    // The screen stays on exactly while there is a count, held ones too.
    if (services_.wakeLock) {
        if (state.phase == TCountPhase::Idle)
            services_.wakeLock->Release();
        else
            services_.wakeLock->Hold(windowHandle());
    }
    stage_ = state.stage;
    ColourDigits();
    // Held and in a stage, both are said in words above the digits.
    QStringList marks;
    if (state.phase == TCountPhase::Paused)
        marks << QString::fromUtf8(AppTexts::PausedMark);
    if (stage_ && !stage_->text.empty())
        marks << QString::fromStdString(stage_->text);
    lbl8->setText(marks.join(QLatin1Char(' ')));
    lbl8->setVisible(!marks.isEmpty());
    FollowTimesLine(state.phase);
    pnl1Resize();
    KeepCount();
    ShownStateChanged();
}

void TForm1::PlayCue(TCue cue)
{
    services_.cues.Play(cue);
}

void TForm1::KeepSoundReady(bool ready)
{
    services_.cues.KeepReady(ready);
}

void TForm1::ShowOptions()
{
    N5Click();
}

std::int32_t TForm1::Threshold()
{
    return threshold_.Value();
}

bool TForm1::AlwaysSound()
{
    return pnl2->AlwaysSound();
}

std::string TForm1::InputBox(const std::string& caption, const std::string& prompt, const std::string& initial)
{
    return services_.dialogs.InputBox(caption, prompt, initial);
}

void TForm1::HideOptions()
{
    const bool hadFocus = pnl2->isAncestorOf(focusWidget());
    pnl2->hide();
    // With the panel gone no control holds the keyboard, so ESC reaches the window.
    if (hadFocus)
        setFocus();
}

void TForm1::tmr1Timer()
{
    countdown_->Tick();
}

void TForm1::Button1Click()
{
    RunShowingErrorBox([this] { countdown_->Start(); });
}

void TForm1::Button2Click()
{
    RunShowingErrorBox([this] { apply_->Apply(pnl2->ChosenText().toStdString()); });
}

void TForm1::Button3Click()
{
    HideOptions();
}

void TForm1::N3Click()
{
    Button1->click();
}

void TForm1::N4Click()
{
    countdown_->Stop();
}

void TForm1::N20Click()
{
    countdown_->PauseOrResume();
}

void TForm1::N21Click()
{
    RunShowingErrorBox([this] {
        const std::optional<TCountOptions> chosen = services_.dialogs.MoreSettings(countOptions_);
        if (!chosen)
            return;
        // Kept first: a choice that cannot be kept is not taken.
        if (settings_)
            WriteCountOptions(*settings_, countOptions_, *chosen);
        countOptions_ = *chosen;
        countdown_->SetOptions(countOptions_);
        KeepCount();
        ScrollBar1Change(pnl2->DigitPoints());
        ShowTimesLine();
    });
}

void TForm1::N5Click()
{
    CentreOptionsPanel();
    pnl2->show();
}

void TForm1::CentreOptionsPanel()
{
    MovePanel(pnl2, QPoint(frameGeometry().width() / 2 - pnl2->width() / 2, pnl2->y()));
}

void TForm1::N6Click()
{
    services_.dialogs.ShowInformation(AppTexts::AboutCaption, AboutText());
}

void TForm1::N8Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!MayClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    services_.cues.Close();
    services_.dialogs.OpenUrl(std::string(WebPages::SiteBase) + WebPages::FarewellPath);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys typed into a control bubble up here; only a window without a
    // focused control closes on ESC.
    if (locked_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QWidget* focused = focusWidget();
    if (event->key() == Qt::Key_Escape && (focused == nullptr || focused == this)) {
        close();
        return;
    }
    // What a presenter's clicker sends: its two arrows and its blank key.
    // They come here only when no control took them.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown || event->key() == Qt::Key_B) {
        N20Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    (locked_ ? pm2 : pm1)->popup(event->globalPos());
}
