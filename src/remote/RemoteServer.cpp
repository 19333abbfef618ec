#include "remote/RemoteServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWebSocket>

#include "countdown/DurationChoices.h"
#include "remote/RemoteKey.h"

namespace {

using TStatus = QHttpServerResponder::StatusCode;
using TMethod = QHttpServerRequest::Method;

const QString LivePath = QStringLiteral("/live");
const QString CommandPath = QStringLiteral("/command");
// The page sends this now and then so that an idle count keeps its viewers.
const QString KeepAlive = QStringLiteral("ping");
// Where the control page's list of durations goes.
const QByteArray ChoicesMark = QByteArrayLiteral("/*choices*/[]");

struct TPage {
    const char* path;
    const char* resource;
    const char* mimeType;
    bool needsKey;
};

const TPage Pages[] = {
    {"/", ":/remote/viewer.html", "text/html; charset=utf-8", false},
    {"/control", ":/remote/control.html", "text/html; charset=utf-8", true},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8", false},
    {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8", false},
};

const TPage* FindPage(const QString& path)
{
    for (const TPage& page : Pages)
        if (path == QLatin1String(page.path))
            return &page;
    return nullptr;
}

QByteArray Resource(const char* name)
{
    QFile file(QString::fromLatin1(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The durations the control page offers, as "确定" knows them.
QByteArray ChoicesJson()
{
    QJsonArray choices;
    for (const TDurationChoice& choice : DurationChoices())
        if (choice.seconds)
            choices.append(QString::fromStdString(choice.text));
    return QJsonDocument(choices).toJson(QJsonDocument::Compact);
}

bool IsChoice(const std::string& text)
{
    for (const TDurationChoice& choice : DurationChoices())
        if (choice.seconds && choice.text == text)
            return true;
    return false;
}

QString StateJson(const TRemoteState& state)
{
    const QJsonObject object{{QStringLiteral("title"), QString::fromStdString(state.title)},
                             {QStringLiteral("digits"), QString::fromStdString(state.digits)},
                             {QStringLiteral("clock"), QString::fromStdString(state.clock)}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}

struct TRemoteServer::TReply {
    TStatus status;
    std::string error;

    QByteArray Json() const
    {
        const QJsonObject object{{QStringLiteral("status"), static_cast<int>(status)},
                                 {QStringLiteral("error"), QString::fromStdString(error)}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
};

TRemoteServer::TRemoteServer(TRemoteCommands& commands, std::string key, TConnectionLimits limits)
    : commands_(commands), key_(std::move(key)), limits_(limits)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &TRemoteServer::AcceptWebSockets);
}

TRemoteServer::~TRemoteServer() = default;

std::string TRemoteServer::Listen(const QHostAddress& address, quint16 port)
{
    auto* tcp = new TGuardedTcpServer(limits_, this);
    if (!tcp->listen(address, port)) {
        std::string why = tcp->errorString().toStdString();
        delete tcp;
        return why;
    }
    tcp_ = tcp;
    bind(tcp_);
    return {};
}

quint16 TRemoteServer::Port() const
{
    return tcp_ ? tcp_->serverPort() : 0;
}

void TRemoteServer::Publish(const TRemoteState& state)
{
    if (state == state_)
        return;
    state_ = state;
    const QString message = StateJson(state_);
    for (const auto& viewer : viewers_)
        viewer->sendTextMessage(message);
}

bool TRemoteServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    // An upgrade goes ahead when this answers true and writes nothing.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return path == LivePath && request.method() == TMethod::Get;
    QHttpServerResponder responder = makeResponder(request, socket);
    const TMethod method = request.method();
    if (const TPage* page = FindPage(path)) {
        if (method != TMethod::Get) {
            responder.write({{"Allow", "GET"}}, TStatus::MethodNotAllowed);
            return true;
        }
        const std::string key =
            request.query().queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded).toStdString();
        if (page->needsKey && !SameKey(key_, key)) {
            responder.write(TStatus::Forbidden);
            return true;
        }
        QByteArray body = Resource(page->resource);
        body.replace(ChoicesMark, ChoicesJson());
        responder.write(body, page->mimeType);
    } else if (path == CommandPath) {
        if (method != TMethod::Post) {
            responder.write({{"Allow", "POST"}}, TStatus::MethodNotAllowed);
            return true;
        }
        const TReply reply = Command(request.body());
        responder.write(reply.Json(), "application/json", reply.status);
    } else {
        responder.write(TStatus::NotFound);
    }
    return true;
}

void TRemoteServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(TStatus::NotFound);
}

// {"key": …, "command": "start" | "stop" | "choice" | "seconds" | "title", "text": …}
TRemoteServer::TReply TRemoteServer::Command(const QByteArray& message)
{
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    if (!SameKey(key_, object.value(QStringLiteral("key")).toString().toStdString()))
        return {TStatus::Forbidden, {}};
    const QString command = object.value(QStringLiteral("command")).toString();
    const std::string text = object.value(QStringLiteral("text")).toString().toStdString();
    if (command == QLatin1String("start"))
        return {TStatus::Ok, commands_.Start()};
    if (command == QLatin1String("stop"))
        return {TStatus::Ok, commands_.Stop()};
    if (command == QLatin1String("choice") && IsChoice(text))
        return {TStatus::Ok, commands_.ApplyChoice(text)};
    if (command == QLatin1String("seconds"))
        return {TStatus::Ok, commands_.ApplySeconds(text)};
    if (command == QLatin1String("title"))
        return {TStatus::Ok, commands_.SetTitle(text)};
    return {TStatus::BadRequest, {}};
}

void TRemoteServer::AcceptWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        QWebSocket* viewer = socket.get();
        // A dropped viewer is deleted later; should the server go first, it
        // takes the viewer with it.
        viewer->setParent(this);
        connect(viewer, &QWebSocket::textMessageReceived, this,
                [this, viewer](const QString& message) { Received(viewer, message); });
        connect(viewer, &QWebSocket::disconnected, this, [this, viewer] { Dropped(viewer); });
        viewers_.push_back(std::move(socket));
        viewer->sendTextMessage(StateJson(state_));
    }
}

void TRemoteServer::Received(QWebSocket* socket, const QString& message)
{
    if (message == KeepAlive)
        return;
    socket->sendTextMessage(QString::fromUtf8(Command(message.toUtf8()).Json()));
}

void TRemoteServer::Dropped(QWebSocket* socket)
{
    for (auto it = viewers_.begin(); it != viewers_.end(); ++it) {
        if (it->get() == socket) {
            it->release()->deleteLater();
            viewers_.erase(it);
            return;
        }
    }
}
