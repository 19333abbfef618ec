#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "wakelock/ScreenWakeLock.h"

// A desktop service on the session bus that answers an inhibit call with a
// cookie and lets go when the cookie is handed back.
struct TInhibitService {
    QString service;
    QString interface;
    // Tried in turn until one answers.
    QStringList objectPaths;
    QString inhibitMethod;
    QVariantList inhibitArguments;
    QString releaseMethod;
};

// Null when the session bus does not have the service.
std::unique_ptr<TScreenWakeLock> CreateDBusInhibitLock(const TInhibitService& service);
