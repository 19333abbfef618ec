// The line of the count's start and end, under the title: as the count
// tells it, renewed at every tick and, while the count is held, every second.
#include <QLabel>
#include <QTimer>

#include "countdown/Countdown.h"
#include "ui/window/Unit1.h"

void TForm1::ShowTimesLine()
{
    const QString line = countdown_ ? QString::fromStdString(countdown_->TimesLine()) : QString();
    if (line == lbl10->text() && lbl10->isHidden() == line.isEmpty())
        return;
    const bool wasHidden = lbl10->isHidden();
    lbl10->setText(line);
    lbl10->setHidden(line.isEmpty());
    // The mark of a held count goes under the line, or back up.
    if (wasHidden != lbl10->isHidden())
        pnl1Resize();
    ShownStateChanged();
}

void TForm1::FollowTimesLine(TCountPhase phase)
{
    if (phase == TCountPhase::Paused && countOptions_.timesLine != TTimesLine::Off)
        tmr3->start();
    else
        tmr3->stop();
    ShowTimesLine();
}
