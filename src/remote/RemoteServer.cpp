/*
 * Serves the count's pages over HTTP, streams state changes to viewers and passes verified
 * commands and pairing requests on. Accept turns sockets away or gives them to a THttpConnection
 * with this server as handler; Answer picks the reply by path, and Stream enlists a socket as a
 * viewer. Pairing takes three steps: AskToPair records a request and asks the window, Answered
 * stores the outcome, and PairAnswer hands it out. These steps share pairRequests_, and no member
 * is locked, so calls must come on the server's thread.
 */
#include "remote/RemoteServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "countdown/DurationChoices.h"
#include "remote/RemoteKey.h"

namespace {

const QString LivePath = QStringLiteral("/live");
const QString CommandPath = QStringLiteral("/command");
const QString PairPath = QStringLiteral("/pair");
const QString NoncePath = QStringLiteral("/nonce");
// A viewer that lost its connection tries again this soon (milliseconds).
const QByteArray ReconnectAfter = QByteArrayLiteral("1000");
// A comment line: the browser reads past it.
const QByteArray KeepAliveEvent = QByteArrayLiteral(":\n\n");
// Where the control page's list of durations goes.
const QByteArray ChoicesMark = QByteArrayLiteral("/*choices*/[]");
// Addresses whose command rate is kept; more are forgotten all at once.
constexpr std::size_t MaxRatedAddresses = 1024;
// An answer to a pairing request the device does not fetch by then is dropped.
constexpr auto PairAnswerKept = std::chrono::seconds(60);
constexpr std::size_t MaxPairAnswers = 16;

struct TPage {
    const char* path;
    const char* resource;
    const char* mimeType;
};

const TPage Pages[] = {
    {"/", ":/remote/viewer.html", "text/html; charset=utf-8"},
    {"/control", ":/remote/control.html", "text/html; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    {"/pair.js", ":/remote/pair.js", "text/javascript; charset=utf-8"},
    {"/control.js", ":/remote/control.js", "text/javascript; charset=utf-8"},
    {"/hmac-sha256.js", ":/remote/hmac-sha256.js", "text/javascript; charset=utf-8"},
    {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
};

const TPage* FindPage(const QString& path)
{
    for (const TPage& page : Pages)
        if (path == QLatin1String(page.path))
            return &page;
    return nullptr;
}

// The durations the control page offers, as "确定" knows them.
QByteArray ChoicesJson()
{
    QJsonArray choices;
    // Leaves out choices without seconds, the same test IsPreset makes, so the page offers nothing
    // that Command would refuse.
    for (const TDurationChoice& choice : DurationChoices())
        if (choice.seconds)
            choices.append(QString::fromStdString(choice.text));
    return QJsonDocument(choices).toJson(QJsonDocument::Compact);
}

bool IsPreset(const std::string& text)
{
    const TDurationChoice* choice = FindDurationChoice(text);
    return choice && choice->seconds;
}

// For commands whose text is not checked here: it reaches commands_.Run as it was sent.
bool AnyText(const std::string& /*text*/)
{
    return true;
}

// The commands by the names the pages send, and the texts each takes.
struct TCommandRow {
    const char* name;
    TRemoteCommand command;
    bool (*accepts)(const std::string& text);
};

const TCommandRow Commands[] = {
    {"start", TRemoteCommand::Start, AnyText},    {"stop", TRemoteCommand::Stop, AnyText},
    {"choice", TRemoteCommand::Choice, IsPreset}, {"seconds", TRemoteCommand::Seconds, AnyText},
    {"title", TRemoteCommand::Title, AnyText},
};

const TCommandRow* FindCommand(const QString& name)
{
    for (const TCommandRow& row : Commands)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// One event of a viewer's stream: the state as one line of JSON.
QByteArray StateEvent(const TRemoteState& state)
{
    const QJsonObject object{{QStringLiteral("title"), QString::fromStdString(state.title)},
                             {QStringLiteral("digits"), QString::fromStdString(state.digits)},
                             {QStringLiteral("clock"), QString::fromStdString(state.clock)}};
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

THttpAnswer Status(int status, QByteArray headers = {})
{
    THttpAnswer answer;
    answer.status = status;
    answer.headers = std::move(headers);
    return answer;
}

// A secret, or what leads to one: no cache keeps it.
THttpAnswer Private(int status, const QJsonObject& object)
{
    THttpAnswer answer = Status(status, "Cache-Control: no-store\r\n");
    answer.contentType = "application/json";
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return answer;
}

std::string Text(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString().toStdString();
}

}

// The outcome of one command. The status goes out twice, as the HTTP status and inside the JSON
// body; error stays empty when the command never reached Run.
struct TRemoteServer::TReply {
    int status;
    std::string error;

    QByteArray Json() const
    {
        const QJsonObject object{{QStringLiteral("status"), status},
                                 {QStringLiteral("error"), QString::fromStdString(error)}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
};

// A pairing request from the asking until its answer is fetched or dropped. device and token are
// filled only when the state becomes Allowed.
struct TRemoteServer::TPairRequest {
    std::string id;
    QHostAddress from;
    enum class TState { Asked, Allowed, Refused } state = TState::Asked;
    TPairedDevice device;
    std::string token;
    // No time limit while the window has not answered; Answered then sets a real one.
    QDeadlineTimer kept = QDeadlineTimer::Forever;
};

TRemoteServer::TRemoteServer(TRemoteCommands& commands, TRemotePairing& pairing, TDeviceKeys keys,
                             TConnectionLimits limits)
    : commands_(commands), pairing_(pairing), keys_(std::move(keys)), limits_(limits)
{
    // Each page is read into memory once, so requests touch no files; the durations replace the
    // mark where a page has it, and other pages stay as they are.
    for (const TPage& page : Pages) {
        QFile file(QString::fromLatin1(page.resource));
        file.open(QIODevice::ReadOnly);
        pages_.insert(QString::fromLatin1(page.path), file.readAll().replace(ChoicesMark, ChoicesJson()));
    }
    auto* keepAlive = new QTimer(this);
    // Going through Push, this also finds viewers that stopped reading while the state stands
    // still.
    connect(keepAlive, &QTimer::timeout, this, [this] { PushToAll(KeepAliveEvent); });
    keepAlive->start(limits_.viewerKeepAlive);
}

TRemoteServer::~TRemoteServer()
{
    // The lambdas connected to destroyed change open_, openFrom_ and viewers_. Cutting them here,
    // while those members still exist, means that no socket dying later calls back into them.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        socket->disconnect(this);
}

std::string TRemoteServer::Listen(const QHostAddress& address, quint16 port)
{
    auto* tcp = new QTcpServer(this);
    if (!tcp->listen(address, port)) {
        std::string why = tcp->errorString().toStdString();
        delete tcp;
        return why;
    }
    // Dropped only after the new port is open: when listen fails above, the earlier one keeps
    // serving.
    delete tcp_;
    tcp_ = tcp;
    connect(tcp_, &QTcpServer::newConnection, this, &TRemoteServer::Accept);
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
    // Stored before the push, because Answer builds a new viewer's first event from it.
    state_ = state;
    PushToAll(StateEvent(state_));
}

void TRemoteServer::PushToAll(const QByteArray& event)
{
    // A copy: a viewer dropped on the way leaves the list.
    const std::vector<QTcpSocket*> viewers = viewers_;
    for (QTcpSocket* viewer : viewers)
        Push(*viewer, event);
}

void TRemoteServer::Push(QTcpSocket& viewer, const QByteArray& event)
{
    // A viewer stays in viewers_ until its socket is destroyed, which comes some time after it
    // disconnects, so closed ones are passed over.
    if (viewer.state() != QAbstractSocket::ConnectedState)
        return;
    // Unsent bytes pile up when a viewer does not read as fast as events come. Past the limit it
    // is dropped, which bounds the memory one slow viewer can hold.
    if (viewer.bytesToWrite() > limits_.maxUnsentBytes) {
        Refused(viewer, "pushes not read");
        viewer.abort();
        return;
    }
    viewer.write(event);
    // Out now rather than when the loop comes round: the last of many
    // viewers would otherwise wait for all the others.
    viewer.flush();
}

void TRemoteServer::RevokeDevices()
{
    keys_.RevokeAll();
    for (const std::string& problem : keys_.TakeProblems())
        log_.Line(problem);
}

// Total places depend on who asks. Were maxConnections 20, keptForPaired 4 and keptForNewcomers 5,
// a paired address would get in while fewer than 24 are open, an unpaired one with no connection
// yet while fewer than 20 are, and an unpaired one that already has some while fewer than 15 are.
// maxPerAddress caps all three.
bool TRemoteServer::HasRoomFor(const QHostAddress& address) const
{
    const int mine = openFrom_.value(address);
    const bool paired = keys_.IsPaired(address);
    const int room = limits_.maxConnections + (paired ? limits_.keptForPaired : 0);
    return mine < limits_.maxPerAddress && open_ < room &&
           (mine == 0 || paired || open_ < limits_.maxConnections - limits_.keptForNewcomers);
}

void TRemoteServer::Accept()
{
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        // A pending socket belongs to its QTcpServer; taking it over lets the client outlive that
        // server when Listen replaces it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        const QHostAddress from = socket->peerAddress();
        if (!HasRoomFor(from)) {
            Refused(*socket, "too many connections");
            THttpAnswer full = Status(503);
            full.close = true;
            socket->setReadBufferSize(1);
            socket->write(HttpAnswerBytes(full));
            // Unlike abort, this waits until the 503 has been written out. A socket turned away
            // was never counted, so nothing has to be subtracted for it.
            socket->disconnectFromHost();
            continue;
        }
        ++open_;
        ++openFrom_[from];
        // Bound to destruction, which happens once per socket, so each count is taken back exactly
        // once. The address is captured by value because the socket can no longer be asked for it.
        connect(socket, &QObject::destroyed, this, [this, from] {
            --open_;
            // Without the removal, openFrom_ would keep an entry for every address that ever
            // connected.
            if (--openFrom_[from] == 0)
                openFrom_.remove(from);
        });
        new THttpConnection(socket, *this, limits_);
    }
}

THttpAnswer TRemoteServer::Answer(const THttpRequest& request, QTcpSocket& socket)
{
    if (request.path == LivePath) {
        if (request.method != "GET")
            return Status(405, "Allow: GET\r\n");
        THttpAnswer answer = Status(200, "Cache-Control: no-store\r\n");
        answer.contentType = "text/event-stream";
        // The present state goes along at once, so a new viewer need not wait for the next change
        // to show something.
        answer.body = "retry: " + ReconnectAfter + "\n" + StateEvent(state_);
        answer.stream = true;
        return answer;
    }
    if (const TPage* page = FindPage(request.path)) {
        if (request.method != "GET")
            return Status(405, "Allow: GET\r\n");
        THttpAnswer answer;
        answer.contentType = page->mimeType;
        answer.body = pages_.value(request.path);
        // no-cache lets a browser store the page but makes it check with the server before using
        // it again.
        answer.headers = "Cache-Control: no-cache\r\n";
        return answer;
    }
    if (request.path == NoncePath) {
        if (request.method != "GET")
            return Status(405, "Allow: GET\r\n");
        // The nonce is requested for the client's address, the same address that Command later
        // gives to Verify.
        return Private(200,
                       {{QStringLiteral("nonce"), QString::fromStdString(keys_.Nonce(socket.peerAddress()))}});
    }
    if (request.path == PairPath) {
        if (request.method == "POST")
            return AskToPair(socket.peerAddress());
        if (request.method == "GET")
            return PairAnswer(request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded));
        return Status(405, "Allow: GET, POST\r\n");
    }
    if (request.path == CommandPath) {
        if (request.method != "POST")
            return Status(405, "Allow: POST\r\n");
        const TReply reply = Command(request.body, socket.peerAddress());
        THttpAnswer answer = Status(reply.status, "Cache-Control: no-store\r\n");
        answer.contentType = "application/json";
        answer.body = reply.Json();
        return answer;
    }
    return Status(404);
}

void TRemoteServer::Stream(QTcpSocket* socket)
{
    // The socket is already being torn down when this runs; its pointer is only compared, not
    // followed.
    connect(socket, &QObject::destroyed, this, [this, socket] {
        viewers_.erase(std::remove(viewers_.begin(), viewers_.end(), socket), viewers_.end());
    });
    viewers_.push_back(socket);
    // A viewer only listens: anything it sends ends its stream.
    socket->setReadBufferSize(1);
    const auto refuse = [this, socket] {
        Refused(*socket, "sent on an event stream");
        socket->abort();
    };
    connect(socket, &QTcpSocket::readyRead, socket, refuse);
    // Bytes that came in before the connect above may raise no further readyRead, so they are
    // looked for by hand.
    if (socket->bytesAvailable() > 0)
        refuse();
}

void TRemoteServer::Refused(QTcpSocket& socket, const char* why)
{
    log_.Line(socket.peerAddress().toString().toStdString() + ": " + why);
}

// {"device": …, "nonce": …, "command": "start" | "stop" | "choice" | "seconds" | "title", "text": …,
//  "mac": …}
TRemoteServer::TReply TRemoteServer::Command(const QByteArray& message, const QHostAddress& from)
{
    // Text that is no JSON object parses to an empty one, and a missing or non-string field reads
    // as empty, so malformed messages go through Verify like the rest.
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    const QString command = object.value(QStringLiteral("command")).toString();
    const std::string text = Text(object, "text");
    // Checked before all else: an unverified message gets 403 whatever command it names, and uses
    // up none of its address's rate.
    if (!keys_.Verify(from, Text(object, "device"), Text(object, "nonce"), command.toStdString(), text,
                      Text(object, "mac")))
        return {403, {}};
    const TCommandRow* row = FindCommand(command);
    // A 400 costs nothing of the rate either, since the window is touched only further down.
    if (!row || !row->accepts(text))
        return {400, {}};
    // The size is tested before the insertion below, so the table can reach 1025 entries before it
    // is emptied. Emptying it also starts every address's rate afresh.
    if (commandRates_.size() > MaxRatedAddresses)
        commandRates_.clear();
    // try_emplace makes a window only for an address without one; otherwise the existing window,
    // with what it has counted, is used.
    if (!commandRates_.try_emplace(from.toString().toStdString(), limits_.maxCommandsPerSecond)
             .first->second.Take())
        return {429, {}};
    // Text returned by Run goes out as error under status 200, so a client has to look at both.
    return {200, commands_.Run(row->command, text)};
}

THttpAnswer TRemoteServer::AskToPair(const QHostAddress& from)
{
    // Expired answers are removed only when someone asks to pair; until then PairAnswer passes
    // over them by itself.
    pairRequests_.erase(std::remove_if(pairRequests_.begin(), pairRequests_.end(),
                                       [](const TPairRequest& request) { return request.kept.hasExpired(); }),
                        pairRequests_.end());
    // One question at a time: while the window has not answered, further requests get 409, from
    // the same device too.
    if (std::any_of(pairRequests_.begin(), pairRequests_.end(),
                    [](const TPairRequest& request) { return request.state == TPairRequest::TState::Asked; }))
        return Private(409, {});
    const std::string address = TDeviceKeys::Shown(from);
    if (pairAsked_.size() > MaxRatedAddresses)
        pairAsked_.clear();
    // An address seen for the first time gets a default QDeadlineTimer, which counts as expired,
    // so it passes the test below.
    QDeadlineTimer& next = pairAsked_[address];
    if (!next.hasExpired())
        return Private(429, {});
    // Set only for a request that goes ahead, so attempts turned away with 409 or 429 do not
    // lengthen the wait.
    next = QDeadlineTimer(limits_.pairInterval);
    // No request is in state Asked at this point, so the one given up, the oldest, is an answer
    // its device has not fetched.
    if (pairRequests_.size() >= MaxPairAnswers)
        pairRequests_.erase(pairRequests_.begin());
    TPairRequest request;
    request.id = MakeRemoteKey();
    request.from = from;
    // Recorded before the window is asked, because the answer may come before AskToPair returns
    // and Answered must find the request. The local copy keeps the id at hand for the reply,
    // whatever happens to the list meanwhile.
    pairRequests_.push_back(request);
    log_.Line(address + ": asks to pair");
    pairing_.AskToPair(address, [this, id = request.id](TPairAnswer answer) { Answered(id, answer); });
    return Private(202, {{QStringLiteral("id"), QString::fromStdString(request.id)}});
}

void TRemoteServer::Answered(const std::string& id, TPairAnswer answer)
{
    for (TPairRequest& request : pairRequests_) {
        // An answer to a request that is gone or already answered changes nothing.
        if (request.id != id || request.state != TPairRequest::TState::Asked)
            continue;
        const bool allowed = answer != TPairAnswer::Refused;
        request.state = allowed ? TPairRequest::TState::Allowed : TPairRequest::TState::Refused;
        if (allowed) {
            // Only Remembered sets the second argument; Allowed pairs the device without it. The
            // request's token is what PairAnswer later sends.
            request.device = keys_.Pair(request.from, answer == TPairAnswer::Remembered, request.token);
            for (const std::string& problem : keys_.TakeProblems())
                log_.Line(problem);
        }
        // Counted from the answer, not from the asking, so the time the person took to decide is
        // not held against the device.
        request.kept = QDeadlineTimer(PairAnswerKept);
        return;
    }
}

// The answer goes once, to whoever knows the request's id: the device that asked.
THttpAnswer TRemoteServer::PairAnswer(const QString& id)
{
    const auto request = std::find_if(pairRequests_.begin(), pairRequests_.end(), [&](const TPairRequest& r) {
        // An unknown id and an expired request look alike to the caller: both end in 404.
        return !r.kept.hasExpired() && SameKey(r.id, id.toStdString());
    });
    if (request == pairRequests_.end())
        return Private(404, {});
    QJsonObject answer;
    switch (request->state) {
    case TPairRequest::TState::Asked:
        // Returns without erasing, so the device can keep asking until the window has answered.
        return Private(200, {{QStringLiteral("state"), QStringLiteral("asked")}});
    case TPairRequest::TState::Refused:
        answer = {{QStringLiteral("state"), QStringLiteral("refused")}};
        break;
    case TPairRequest::TState::Allowed:
        answer = {{QStringLiteral("state"), QStringLiteral("allowed")},
                  {QStringLiteral("device"), QString::fromStdString(request->device.id)},
                  {QStringLiteral("token"), QString::fromStdString(request->token)}};
        break;
    }
    // The answer has been copied out by now, as erasing ends the request; asking again with the
    // same id gives 404.
    pairRequests_.erase(request);
    return Private(200, answer);
}
