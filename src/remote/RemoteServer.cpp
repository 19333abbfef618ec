/*
 * Answers the HTTP requests of viewers, control pages and scripts, and pushes the timer's state to
 * the open streams. Requests arrive in Answer, which first turns some away for load, origin or
 * content type and then chooses by path: the live stream, a page held in memory, a nonce, pairing
 * or a command. A command must pass its signature, its form and its rate before commands_ sees it.
 * Publish keeps the latest state in state_, which also greets each new stream. The members have no
 * locks, so calls must come on the thread that owns the server.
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
#include "remote/AddressGroups.h"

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
const QByteArray JsonType = QByteArrayLiteral("application/json");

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

// The request's path is only compared with the table, never used as a file name. Null when no page
// has it.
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
    for (const TDurationChoice& choice : DurationChoices())
        if (choice.seconds)
            choices.append(QString::fromStdString(choice.text));
    return QJsonDocument(choices).toJson(QJsonDocument::Compact);
}

// The same test on seconds as in ChoicesJson, so an entry the page does not offer is not accepted
// either.
bool IsPreset(const std::string& text)
{
    const TDurationChoice* choice = FindDurationChoice(text);
    return choice && choice->seconds;
}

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

// accepts judges only what can be told from the text here. A text AnyText lets through may still
// be turned down by commands_, whose error then travels back in the reply.
const TCommandRow Commands[] = {
    {"start", TRemoteCommand::Start, AnyText},    {"stop", TRemoteCommand::Stop, AnyText},
    {"choice", TRemoteCommand::Choice, IsPreset}, {"seconds", TRemoteCommand::Seconds, AnyText},
    {"title", TRemoteCommand::Title, AnyText},    {"pause", TRemoteCommand::Pause, AnyText},
};

const TCommandRow* FindCommand(const QString& name)
{
    for (const TCommandRow& row : Commands)
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// One event of a viewer's stream: the state as one line of JSON; the mark,
// the colour and the start and end line only while there is one.
QByteArray StateEvent(const TRemoteState& state)
{
    // For example title "Quiz", digits "05:00" and clock "10:15", with the rest empty, give data:
    // {"clock":"10:15","digits":"05:00","title":"Quiz"}.
    QJsonObject object{{QStringLiteral("title"), QString::fromStdString(state.title)},
                       {QStringLiteral("digits"), QString::fromStdString(state.digits)},
                       {QStringLiteral("clock"), QString::fromStdString(state.clock)}};
    if (!state.mark.empty())
        object.insert(QStringLiteral("mark"), QString::fromStdString(state.mark));
    if (!state.colour.empty())
        object.insert(QStringLiteral("colour"), QString::fromStdString(state.colour));
    if (!state.times.empty())
        object.insert(QStringLiteral("times"), QString::fromStdString(state.times));
    // The empty line ends the event. JSON writes a line break inside a title as an escape, so the
    // text cannot end the event early.
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

// A missing member or one that is not a string, such as a number, gives an empty text.
std::string Text(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString().toStdString();
}

// Whether a POST comes from this server's own pages, as far as a browser
// tells: its Origin (or, without one, its Referer) is the server itself,
// named by the Host already checked. A script sends neither.
bool SentFromOurPages(const THttpRequest& request)
{
    const QByteArray ours = "http://" + request.Header("host");
    // An Origin has no path, so the whole value must match; "null", which browsers send for some
    // pages, is refused.
    if (request.HasHeader("origin"))
        return request.Header("origin").compare(ours, Qt::CaseInsensitive) == 0;
    if (request.HasHeader("referer"))
        return request.Header("referer").startsWith(ours + '/');
    return true;
}

// A form of another site can send text/plain without asking first; JSON
// makes a browser ask (a preflight), which this server never allows.
bool SendsJson(const THttpRequest& request)
{
    // Drops parameters, so "application/json; charset=utf-8" passes. A missing header splits into
    // one empty piece, which does not match.
    const QByteArray bare = request.Header("content-type").split(';').front().trimmed();
    return bare.compare(JsonType, Qt::CaseInsensitive) == 0;
}

}

// The outcome of a command. status serves both as the HTTP status and inside the JSON; error is
// the timer's own message and may be filled although status is 200.
struct TRemoteServer::TReply {
    int status;
    std::string error;
    // The device is not paired (any more): the page pairs again rather
    // than retrying.
    bool unknownDevice = false;

    QByteArray Json() const
    {
        QJsonObject object{{QStringLiteral("status"), status},
                           {QStringLiteral("error"), QString::fromStdString(error)}};
        if (unknownDevice)
            object.insert(QStringLiteral("device"), QStringLiteral("unknown"));
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
};

// limits_ is declared before the rate tables, which are built from it. A deadline of 0 has already
// expired, so pairing starts closed.
TRemoteServer::TRemoteServer(TRemoteCommands& commands, TRemotePairing& pairing, TDeviceKeys keys,
                             TConnectionLimits limits)
    : commands_(commands), pairing_(pairing), keys_(std::move(keys)), limits_(limits),
      commandRates_(limits_.maxCommandsPerSecond), nonceRates_(limits_.maxNoncesPerSecond),
      noncePrefixRates_(limits_.maxNoncesPerPrefixPerSecond), pairingOpen_(0), quiet_(0)
{
    // Pages are read once and served from memory, with the list of durations put in at this point.
    // A page without the mark stays as it is.
    for (const TPage& page : Pages) {
        QFile file(QString::fromLatin1(page.resource));
        file.open(QIODevice::ReadOnly);
        pages_.insert(QString::fromLatin1(page.path), file.readAll().replace(ChoicesMark, ChoicesJson()));
    }
    // The timer belongs to the server and needs the event loop of the thread the server is made
    // on.
    auto* keepAlive = new QTimer(this);
    connect(keepAlive, &QTimer::timeout, this, [this] { PushToAll(KeepAliveEvent); });
    keepAlive->start(limits_.viewerKeepAlive);
}

TRemoteServer::~TRemoteServer()
{
    // QObject's destructor deletes the child sockets only after this class's members are gone; a
    // signal from a dying socket would then reach a handler that uses them.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        socket->disconnect(this);
}

std::string TRemoteServer::Listen(const QHostAddress& address, quint16 port)
{
    // The new port is opened before the old one is closed, so a failure leaves the server
    // listening where it was.
    auto* tcp = new QTcpServer(this);
    if (!tcp->listen(address, port)) {
        // Copied out before the delete, as the text belongs to the object.
        std::string why = tcp->errorString().toStdString();
        delete tcp;
        return why;
    }
    delete tcp_;
    tcp_ = tcp;
    connect(tcp_, &QTcpServer::newConnection, this, &TRemoteServer::Accept);
    return {};
}

quint16 TRemoteServer::Port() const
{
    // 0 until a Listen has succeeded.
    return tcp_ ? tcp_->serverPort() : 0;
}

void TRemoteServer::OpenPairing()
{
    // Opening again restarts the full window and gives each prefix its prompts anew, but the
    // waiting times in pairAsked_ go on.
    pairingOpen_ = QDeadlineTimer(limits_.pairWindow);
    promptsFrom_.clear();
}

void TRemoteServer::Publish(const TRemoteState& state)
{
    // An unchanged state sends nothing, so the caller may publish as often as it likes.
    if (state == state_)
        return;
    state_ = state;
    PushToAll(StateEvent(state_));
}

void TRemoteServer::RevokeDevices()
{
    keys_.RevokeAll();
    for (const std::string& problem : keys_.TakeProblems())
        log_.Line(problem);
}

THttpAnswer TRemoteServer::Answer(const THttpRequest& request, QTcpSocket& socket)
{
    // Comes before all other work: with too much already waiting to be sent, even a small page is
    // refused and the connection closed.
    if (UnsentInAll() > limits_.maxUnsentInAll) {
        THttpAnswer full = HttpStatus(503);
        full.close = true;
        return full;
    }
    // Tested before the path is looked at, so a foreign page's POST gets 403 whatever it asks for.
    if (request.method == "POST" && !SentFromOurPages(request))
        return HttpStatus(403);
    // Pairing needs the type too although its body is not passed on: it is what makes a foreign
    // page's browser ask first.
    if (request.method == "POST" && (request.path == PairPath || request.path == CommandPath) &&
        !SendsJson(request))
        return HttpStatus(415);
    if (request.path == LivePath) {
        if (request.method != "GET")
            return HttpStatus(405, "Allow: GET\r\n");
        THttpAnswer answer = HttpStatus(200, "Cache-Control: no-store\r\n");
        answer.contentType = "text/event-stream";
        // The first event carries the current state, so a new viewer shows the count without
        // waiting for a change. The retry line sets the browser's own reconnect delay.
        answer.body = "retry: " + ReconnectAfter + "\n" + StateEvent(state_);
        answer.stream = true;
        return answer;
    }
    if (const TPage* page = FindPage(request.path)) {
        if (request.method != "GET")
            return HttpStatus(405, "Allow: GET\r\n");
        THttpAnswer answer;
        answer.contentType = page->mimeType;
        answer.body = pages_.value(request.path);
        // The browser may store the page but must ask again before using it, so a changed page is
        // picked up.
        answer.headers = "Cache-Control: no-cache\r\n";
        return answer;
    }
    if (request.path == NoncePath) {
        if (request.method != "GET")
            return HttpStatus(405, "Allow: GET\r\n");
        return NonceAnswer(socket.peerAddress());
    }
    if (request.path == PairPath) {
        // The POST does not wait for the person at the window; the page asks for the outcome with
        // GET and the request's id.
        if (request.method == "POST")
            return AskToPair(socket.peerAddress());
        if (request.method == "GET")
            return PairAnswer(request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded),
                              socket.peerAddress());
        return HttpStatus(405, "Allow: GET, POST\r\n");
    }
    if (request.path == CommandPath) {
        if (request.method != "POST")
            return HttpStatus(405, "Allow: POST\r\n");
        const TReply reply = Command(request.body, socket.peerAddress());
        THttpAnswer answer = HttpStatus(reply.status, "Cache-Control: no-store\r\n");
        answer.contentType = JsonType;
        answer.body = reply.Json();
        return answer;
    }
    return HttpStatus(404);
}

// A crowd of strangers draws no more than its share: limited per group and
// per prefix, and the pool keeps room for paired devices.
THttpAnswer TRemoteServer::NonceAnswer(const QHostAddress& from)
{
    const bool paired = keys_.IsPaired(from);
    // The order matters: a group over its limit is turned away before the prefix is charged. A
    // paired device skips only the prefix's limit, not its group's.
    if (!nonceRates_.Take(AddressGroup(from)) || (!paired && !noncePrefixRates_.Take(AddressPrefix(from))))
        return PrivateJson(429, {});
    // No nonce to give is answered like a rate limit, so the client sees the same 429.
    const std::optional<std::string> nonce = keys_.Nonce(from);
    if (!nonce)
        return PrivateJson(429, {});
    return PrivateJson(200, {{QStringLiteral("nonce"), QString::fromStdString(*nonce)}});
}

void TRemoteServer::Refused(QTcpSocket& socket, const char* why)
{
    log_.Line(socket.peerAddress().toString().toStdString() + ": " + why);
}

// {"device": …, "nonce": …, "command": "start" | "stop" | "choice" | "seconds" | "title" | "pause", "text": …,
//  "mac": …}
TRemoteServer::TReply TRemoteServer::Command(const QByteArray& message, const QHostAddress& from)
{
    // Broken JSON gives an empty object and so empty texts, which go to Verify like any others.
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    const QString command = object.value(QStringLiteral("command")).toString();
    const std::string text = Text(object, "text");
    // The signature is checked over the command and text as received and before the command is
    // looked up, so an unsigned request gets 403 whether or not its command exists.
    const TDeviceKeys::TVerdict verdict = keys_.Verify(from, Text(object, "device"), Text(object, "nonce"),
                                                       command.toStdString(), text, Text(object, "mac"));
    if (verdict != TDeviceKeys::TVerdict::Signed)
        return {403, {}, verdict == TDeviceKeys::TVerdict::UnknownDevice};
    const TCommandRow* row = FindCommand(command);
    if (!row || !row->accepts(text))
        return {400, {}};
    // Charged only for signed, well-formed commands, so junk from the same group does not use up
    // its allowance.
    if (!commandRates_.Take(AddressGroup(from)))
        return {429, {}};
    // Under TRemoteHost this holds the server's thread until the window answers or the bridge
    // stops waiting; other requests and pushes wait meanwhile.
    return {200, commands_.Run(row->command, text)};
}
