#pragma once

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <string>

#include <sys/types.h>

#include "Files.h"

class QWebSocket;

// Debian's chromium without a screen, in a fresh profile, steered over its
// DevTools protocol on a loopback port it picks itself. Needs a
// QCoreApplication: every call runs the event loop until its answer.
class THeadlessChromium {
public:
    // Empty when chromium can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // Opens url in the first tab; throws std::runtime_error when DevTools
    // does not answer in time.
    explicit THeadlessChromium(const QString& url);
    ~THeadlessChromium();
    THeadlessChromium(const THeadlessChromium&) = delete;
    THeadlessChromium& operator=(const THeadlessChromium&) = delete;

    // Opens url in a tab of its own; returns the tab's number.
    int Open(const QString& url);
    // The value of a JavaScript expression in a tab, or undefined.
    QJsonValue Evaluate(int tab, const QString& expression);
    // What the tab shows now, as chromium drew it; null when it did not answer.
    QImage Screenshot(int tab);

private:
    // The result of one DevTools method in a tab, or an empty object.
    QJsonObject Call(int tab, const QString& method, const QJsonObject& params);
    QByteArray DevTools(const QByteArray& method, const QString& path);
    std::unique_ptr<QWebSocket> Attach(const QString& debuggerUrl);

    TTempFolder profile_;
    pid_t pid_ = 0;
    int port_ = 0;
    int nextId_ = 0;
    std::vector<std::unique_ptr<QWebSocket>> tabs_;
};
