// The count kept on disk while it runs, and taken up again at the next start
// after the program ended without warning.
#include <QString>

#include "countdown/Countdown.h"
#include "recovery/CountStateFile.h"
#include "texts/AppTexts.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/Unit1.h"

void TForm1::KeepCount()
{
    if (countdown_)
        keeper_.Follow(countdown_->State().phase, countdown_->Times(), countdown_->DurationText(), countOptions_);
}

void TForm1::GoOnWithLastCount()
{
    if (keeper_.Path().isEmpty() || !countOptions_.keepCount)
        return;
    const std::optional<TCountRecord> record = ReadCountState(keeper_.Path());
    // A file that is not a record is not trusted: the next count replaces it.
    if (!record)
        return;
    const std::int64_t now = wall_.NowUtcMs();
    const std::int64_t end = EndUtcMs(record->times, now);
    if (end <= now) {
        ReportEndedMeanwhile(end);
        return;
    }
    // A part of a second left is a second, as the digits count.
    const std::int64_t secondsLeft = (end - now + 999) / 1000;
    const QString question = QString::fromUtf8(AppTexts::GoOnQuestion).arg(secondsLeft);
    bool goOn = false;
    try {
        goOn = services_.dialogs.Ask(question.toStdString(), AppTexts::GoOnCaption, AppTexts::GiveUpCaption);
    } catch (const EProgramEnding&) {
        return;
    }
    if (!goOn) {
        keeper_.Forget();
        return;
    }
    // The count goes on as it was started, whatever config.ini says now.
    countOptions_ = record->options;
    // It was kept, so keeping it was chosen: it stays kept.
    countOptions_.keepCount = true;
    countdown_->SetOptions(countOptions_);
    ScrollBar1Change(pnl2->DigitPoints());
    // Its end may have come while the question waited.
    if (!countdown_->Restore(record->times, record->durationText))
        ReportEndedMeanwhile(EndUtcMs(record->times, wall_.NowUtcMs()));
}

void TForm1::ReportEndedMeanwhile(std::int64_t endUtcMs)
{
    keeper_.Forget();
    const TLocalTime local = wall_.ToLocal(endUtcMs);
    const QString at = QStringLiteral("%1:%2")
                           .arg(local.hour, 2, 10, QLatin1Char('0'))
                           .arg(local.minute, 2, 10, QLatin1Char('0'));
    services_.dialogs.ShowInformation(AppTexts::ApplicationTitle,
                                      QString::fromUtf8(AppTexts::EndedMeanwhile).arg(at).toStdString());
}
