// Pairing: a device asks while the teacher has pairing open, the window
// shows its code, and the answer goes once to the address that asked.
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>

#include "remote/AddressGroups.h"
#include "remote/RemoteKey.h"
#include "remote/RemoteServer.h"

namespace {
// An answer to a pairing request the device does not fetch by then is dropped.
constexpr auto PairAnswerKept = std::chrono::seconds(60);
constexpr std::size_t MaxPairAnswers = 16;
// Addresses whose last request is remembered; more are forgotten all at once.
constexpr std::size_t MaxAskers = 1024;
constexpr int CodeDigits = 4;
// Must stay ten to the power of CodeDigits: bounded(10'000) yields 0 to 9999, and 42 is padded to
// "0042".
constexpr quint32 Codes = 10'000;

std::string PairingCode()
{
    return QStringLiteral("%1")
        .arg(QRandomGenerator::system()->bounded(Codes), CodeDigits, 10, QLatin1Char('0'))
        .toStdString();
}
}

// The checks run from the general to the particular, and a request turned away by one of them uses
// up neither the address's interval nor its prefix's prompts.
THttpAnswer TRemoteServer::AskToPair(const QHostAddress& from)
{
    if (pairingOpen_.hasExpired())
        return PrivateJson(403, {});
    pairRequests_.erase(std::remove_if(pairRequests_.begin(), pairRequests_.end(),
                                       [](const TPairRequest& request) { return request.kept.hasExpired(); }),
                        pairRequests_.end());
    // One question at a time: while a request is still unanswered, every further one gets 409,
    // from whatever address.
    if (std::any_of(pairRequests_.begin(), pairRequests_.end(),
                    [](const TPairRequest& request) { return request.state == TPairRequest::TState::Asked; }))
        return PrivateJson(409, {});
    if (!quiet_.hasExpired())
        return PrivateJson(429, {});
    const std::string address = TDeviceKeys::Shown(from);
    // Has to come before the reference below is taken, which clearing the map would leave
    // dangling.
    if (pairAsked_.size() > MaxAskers)
        pairAsked_.clear();
    // An address not seen before gets a default QDeadlineTimer, which counts as expired, so its
    // first request passes the interval check.
    QDeadlineTimer& next = pairAsked_[address];
    int& prompts = promptsFrom_[AddressPrefix(from)];
    if (!next.hasExpired() || prompts >= limits_.maxPromptsPerPrefix)
        return PrivateJson(429, {});
    next = QDeadlineTimer(limits_.pairInterval);
    ++prompts;
    // No request is in the Asked state here, so the oldest one given up has already been answered.
    if (pairRequests_.size() >= MaxPairAnswers)
        pairRequests_.erase(pairRequests_.begin());
    TPairRequest request;
    request.id = MakeRemoteKey();
    request.from = from;
    // Stored before the question is put, so that Answered finds the request even if the answer
    // comes back during the call.
    pairRequests_.push_back(request);
    const std::string code = PairingCode();
    log_.Line(address + ": asks to pair");
    // The callback holds a copy of the id, not a reference or an index, since entries move when
    // others are erased or added.
    pairing_.AskToPair(address, code, [this, id = request.id](TPairAnswer answer) { Answered(id, answer); });
    return PrivateJson(202, {{QStringLiteral("id"), QString::fromStdString(request.id)},
                             {QStringLiteral("code"), QString::fromStdString(code)}});
}

// An id that is gone, or a request already answered, changes nothing, so a second answer has no
// effect.
void TRemoteServer::Answered(const std::string& id, TPairAnswer answer)
{
    for (TPairRequest& request : pairRequests_) {
        if (request.id != id || request.state != TPairRequest::TState::Asked)
            continue;
        const bool allowed = answer != TPairAnswer::Refused;
        request.state = allowed ? TPairRequest::TState::Allowed : TPairRequest::TState::Refused;
        const std::string when = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
        if (allowed) {
            request.device = keys_.Pair(request.from, answer == TPairAnswer::Remembered, request.token);
            log_.Always(when + " " + request.device.address + ": allowed to steer, as " + request.device.id);
            for (const std::string& problem : keys_.TakeProblems())
                log_.Line(problem);
        } else {
            log_.Always(when + " " + TDeviceKeys::Shown(request.from) + ": refused");
            // A refusal quiets pairing for every address: until this runs out, AskToPair gives
            // 429.
            quiet_ = QDeadlineTimer(limits_.quietAfterRefusal);
        }
        // The time to fetch runs from the answer, not from the request.
        request.kept = QDeadlineTimer(PairAnswerKept);
        return;
    }
}

// The answer goes once, to the address that asked and knows the id.
THttpAnswer TRemoteServer::PairAnswer(const QString& id, const QHostAddress& from)
{
    // Expiry is tested here too, because old entries are removed only when someone next asks to
    // pair. An unknown id, another address and a late fetch all get the same 404.
    const auto request = std::find_if(pairRequests_.begin(), pairRequests_.end(), [&](const TPairRequest& r) {
        return !r.kept.hasExpired() && r.from.isEqual(from) && SameKey(r.id, id.toStdString());
    });
    if (request == pairRequests_.end())
        return PrivateJson(404, {});
    QJsonObject answer;
    switch (request->state) {
    case TPairRequest::TState::Asked:
        // Returns ahead of the erase, so the device can keep polling until there is an answer.
        return PrivateJson(200, {{QStringLiteral("state"), QStringLiteral("asked")}});
    case TPairRequest::TState::Refused:
        answer = {{QStringLiteral("state"), QStringLiteral("refused")}};
        break;
    case TPairRequest::TState::Allowed:
        answer = {{QStringLiteral("state"), QStringLiteral("allowed")},
                  {QStringLiteral("device"), QString::fromStdString(request->device.id)},
                  {QStringLiteral("token"), QString::fromStdString(request->token)}};
        break;
    }
    // A second fetch finds nothing and gets 404. The reply is built before this, as erasing
    // invalidates the iterator.
    pairRequests_.erase(request);
    return PrivateJson(200, answer);
}
