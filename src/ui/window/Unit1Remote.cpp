// The window's side of the remote control: the commands run what the keys
// and the options panel run, on this thread, and an error comes back as
// the text its box would show, never as a box on the projector.
#include <QAction>
#include <QColor>
#include <QLabel>
#include <QMenu>

#include "countdown/Countdown.h"
#include "countdown/DurationChoices.h"
#include "ui/window/Unit1.h"

std::string TForm1::Run(TRemoteCommand command, const std::string& text)
{
    return RunReturningErrorText([this, command, &text] {
        switch (command) {
        case TRemoteCommand::Start:
            countdown_->Start();
            break;
        case TRemoteCommand::Stop:
            N4Click();
            break;
        case TRemoteCommand::Choice:
            apply_->Apply(text);
            break;
        case TRemoteCommand::Seconds:
            apply_->ApplyCustom(text);
            break;
        case TRemoteCommand::Title:
            WriteTitle(QString::fromStdString(text));
            break;
        case TRemoteCommand::Pause:
            N20Click();
            break;
        }
    });
}

TRemoteState TForm1::ShownState() const
{
    return {lbl7->text().toStdString(),
            lbl1->text().toStdString(),
            lbl2->text().toStdString(),
            lbl8->isHidden() ? std::string() : lbl8->text().toStdString(),
            stage_ ? QColor::fromRgb(static_cast<QRgb>(stage_->colour)).name().toStdString() : std::string(),
            lbl10->isHidden() ? std::string() : lbl10->text().toStdString()};
}

void TForm1::WatchShownState(std::function<void()> watcher)
{
    shownWatcher_ = std::move(watcher);
}

void TForm1::ShownStateChanged()
{
    if (shownWatcher_)
        shownWatcher_();
}

void TForm1::HandleRemoteItems(TRemoteItems items)
{
    // Offered only while something answers them.
    for (const auto& [name, handler] :
         {std::pair{"N15", &items.show}, std::pair{"N16", &items.revoke}, std::pair{"N17", &items.openPairing}})
        if (QAction* item = pm1->findChild<QAction*>(QString::fromLatin1(name)))
            item->setVisible(static_cast<bool>(*handler));
    remoteItems_ = std::move(items);
}

void TForm1::N15Click()
{
    if (remoteItems_.show)
        remoteItems_.show();
}

void TForm1::N16Click()
{
    if (remoteItems_.revoke)
        remoteItems_.revoke();
}

void TForm1::N17Click()
{
    if (remoteItems_.openPairing)
        remoteItems_.openPairing();
}
