#pragma once

#include <QString>
#include <optional>
#include <string>

#include "countdown/CountState.h"
#include "countdown/CountTimes.h"

// Keeps the state file in step with the count when the options ask for it
// (keepCount), at its changes only: written
// when what the record holds changed (a start or a restart, a pause, a
// resume, a restore, other options), removed when the count is over (its
// end, a stop). A file this run did not write is left alone until then.
class TCountKeeper {
public:
    // With an empty path nothing is kept.
    explicit TCountKeeper(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }
    // After every change of the count; times are none while it is idle.
    void Follow(TCountPhase phase, const std::optional<TCountTimes>& times, const std::string& durationText,
                const TCountOptions& options);
    // Nothing is left to go on with: the count was given up, or the program
    // ends as it was asked to.
    void Forget();

private:
    QString path_;
    // The record's text as this run last kept it.
    std::optional<std::string> kept_;
};
