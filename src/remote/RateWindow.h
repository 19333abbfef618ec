#pragma once

#include <QElapsedTimer>
#include <string>
#include <unordered_map>

// Counts events in the current second; says when there are too many.
class TRateWindow {
public:
    explicit TRateWindow(int perSecond) : perSecond_(perSecond) { second_.start(); }

    // Counts one; false when it is over the rate.
    bool Take()
    {
        if (second_.hasExpired(1000)) {
            second_.restart();
            count_ = 0;
        }
        return ++count_ <= perSecond_;
    }

private:
    int perSecond_;
    int count_ = 0;
    QElapsedTimer second_;
};

// A rate per key (an address, a prefix). Keys seen are bounded: past that
// many the table is forgotten all at once, which can only let a few more
// through for a second.
class TRateTable {
public:
    explicit TRateTable(int perSecond) : perSecond_(perSecond) {}

    bool Take(const std::string& key)
    {
        if (rates_.size() > MaxKeys)
            rates_.clear();
        return rates_.try_emplace(key, perSecond_).first->second.Take();
    }

private:
    static constexpr std::size_t MaxKeys = 1024;
    int perSecond_;
    std::unordered_map<std::string, TRateWindow> rates_;
};
