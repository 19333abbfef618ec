/*
 * Starts a chromium process and steers it through DevTools: HTTP requests list and open tabs, then
 * one web socket per tab carries JSON commands. Network waits run a nested Qt event loop, so calls
 * block their caller while other events are still handled. A tab's number is its index in the list
 * of sockets, which keeps its order until the destructor clears it.
 */
#include "HeadlessChromium.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QWebSocket>
#include <stdexcept>

#include "Processes.h"

namespace {

using namespace std::chrono_literals;

constexpr int AnswerMilliseconds = 10000;

// Runs the event loop until done() holds or the time is up.
bool Await(const std::function<bool()>& done, int milliseconds = AnswerMilliseconds)
{
    // The condition is tested first, then every 10 ms, and once more at the end, so the return
    // value tells success from a timeout.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

}

std::string THeadlessChromium::MissingPrerequisite()
{
    return OnPath("chromium") ? "" : "chromium is not installed (scripts/install-deps.sh)";
}

THeadlessChromium::THeadlessChromium(const QString& url)
{
    pid_ = Spawn({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1024,768", "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                  "--user-data-dir=" + profile_.Path().string(), url.toStdString()});
    // With port 0 chromium writes the port it took into the profile.
    const bool listening = PollUntil(
        [this] {
            // Only the leading digits count: "40123" and a newline give 40123, while an empty file
            // gives 0 and the poll goes on.
            port_ = std::atoi(FileBytes(profile_ / "DevToolsActivePort").c_str());
            return port_ > 0;
        },
        20s);
    if (!listening)
        throw std::runtime_error("chromium's DevTools did not start");
    const QJsonArray targets = QJsonDocument::fromJson(DevTools("GET", QStringLiteral("/json/list"))).array();
    // DevTools can list targets other than pages; the first page becomes tab 0.
    for (const QJsonValue& target : targets)
        if (target[QStringLiteral("type")] == QStringLiteral("page"))
            tabs_.push_back(Attach(target[QStringLiteral("webSocketDebuggerUrl")].toString()));
    if (tabs_.empty() || !tabs_.front())
        throw std::runtime_error("chromium has no page to steer");
}

THeadlessChromium::~THeadlessChromium()
{
    tabs_.clear();
    Stop(pid_, 5s);
}

QByteArray THeadlessChromium::DevTools(const QByteArray& method, const QString& path)
{
    QNetworkAccessManager network;
    // Declared after the manager, so destroyed before it; the other way round, the manager would
    // delete its child reply first and the pointer would delete it again.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path))), method));
    Await([&] { return reply->isFinished(); });
    return reply->readAll();
}

std::unique_ptr<QWebSocket> THeadlessChromium::Attach(const QString& debuggerUrl)
{
    auto socket = std::make_unique<QWebSocket>();
    socket->open(QUrl(debuggerUrl));
    if (!Await([&] { return socket->state() == QAbstractSocket::ConnectedState; }))
        return nullptr;
    return socket;
}

int THeadlessChromium::Open(const QString& url)
{
    // Encoding keeps the url's own ? and & out of the request's query: "a?b=1" travels as
    // "a%3Fb%3D1".
    const QJsonObject target =
        QJsonDocument::fromJson(
            DevTools("PUT", QStringLiteral("/json/new?") + QString::fromUtf8(QUrl::toPercentEncoding(url))))
            .object();
    tabs_.push_back(Attach(target[QStringLiteral("webSocketDebuggerUrl")].toString()));
    if (!tabs_.back())
        throw std::runtime_error("chromium opened no tab for " + url.toStdString());
    return static_cast<int>(tabs_.size()) - 1;
}

QJsonObject THeadlessChromium::Call(int tab, const QString& method, const QJsonObject& params)
{
    QWebSocket& socket = *tabs_.at(static_cast<std::size_t>(tab));
    // Ids start at 1, because an event carries no id and reads as 0, which must match no call.
    const int id = ++nextId_;
    QJsonObject result;
    bool answered = false;
    const QMetaObject::Connection answer =
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& message) {
            const QJsonObject reply = QJsonDocument::fromJson(message.toUtf8()).object();
            if (reply[QStringLiteral("id")].toInt() != id)
                return;
            result = reply[QStringLiteral("result")].toObject();
            answered = true;
        });
    const QJsonObject call{
        {QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
    Await([&] { return answered; });
    // The handler holds references to this call's locals, so it must be gone before they are, even
    // after a timeout.
    QObject::disconnect(answer);
    return result;
}

QJsonValue THeadlessChromium::Evaluate(int tab, const QString& expression)
{
    // Call strips the outer "result"; for 1+1 the rest is {"result":{"type":"number","value":2}}.
    // After a timeout the missing keys give undefined.
    return Call(tab, QStringLiteral("Runtime.evaluate"),
                {{QStringLiteral("expression"), expression},
                 {QStringLiteral("returnByValue"), true}})[QStringLiteral("result")][QStringLiteral("value")];
}

QImage THeadlessChromium::Screenshot(int tab)
{
    const QJsonObject shot =
        Call(tab, QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
    // Without an answer the data is empty, and decoding it gives a null image.
    return QImage::fromData(QByteArray::fromBase64(shot[QStringLiteral("data")].toString().toLatin1()), "PNG");
}
