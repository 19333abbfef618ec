#include "recovery/CountKeeper.h"

#include <QDir>
#include <cstdio>

#include "recovery/CountRecordText.h"
#include "recovery/CountStateFile.h"

void TCountKeeper::Follow(TCountPhase phase, const std::optional<TCountTimes>& times,
                          const std::string& durationText, const TCountOptions& options)
{
    if (path_.isEmpty())
        return;
    // Past its end there is nothing to go on with after a crash; and nothing
    // is kept unless it was asked for.
    if (!options.keepCount || !times || phase == TCountPhase::Idle || phase == TCountPhase::Overtime) {
        if (kept_)
            Forget();
        return;
    }
    const TCountRecord record{*times, durationText, options};
    std::string text = CountRecordText(record);
    if (text == kept_)
        return;
    // Said once per change: the count goes on, only a crash would lose it.
    if (!KeepCountState(path_, record))
        std::fprintf(stderr, "kelvo-timer: cannot keep the count's state in %s\n",
                     QDir::toNativeSeparators(path_).toLocal8Bit().constData());
    kept_ = std::move(text);
}

void TCountKeeper::Forget()
{
    kept_.reset();
    if (!path_.isEmpty() && !RemoveCountState(path_))
        std::fprintf(stderr, "kelvo-timer: cannot remove %s\n",
                     QDir::toNativeSeparators(path_).toLocal8Bit().constData());
}
