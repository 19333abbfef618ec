// Who gets a connection, and the viewers' event streams: a full house still
// lets a newcomer in, and a viewer that does not read loses its place.
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

#include "remote/AddressGroups.h"
#include "remote/RemoteServer.h"

bool TRemoteServer::HasRoomFor(const QHostAddress& address) const
{
    const auto found = openFrom_.find(AddressGroup(address));
    const int mine = found == openFrom_.end() ? 0 : found->second;
    const bool paired = keys_.IsPaired(address);
    const int open = static_cast<int>(counted_.size());
    const int room = limits_.maxConnections + (paired ? limits_.keptForPaired : 0);
    return mine < limits_.maxPerAddress && open < room &&
           (mine == 0 || paired || open < limits_.maxConnections - limits_.keptForNewcomers);
}

bool TRemoteServer::MakeRoom()
{
    QTcpSocket* dropped = nullptr;
    int most = 0;
    // Oldest first: the first of the most crowded group is its oldest.
    for (QTcpSocket* viewer : viewers_) {
        const auto group = counted_.find(viewer);
        if (group == counted_.end() || keys_.IsPaired(viewer->peerAddress()))
            continue;
        const int holds = openFrom_[group->second];
        if (holds > most) {
            most = holds;
            dropped = viewer;
        }
    }
    if (!dropped)
        return false;
    Refused(*dropped, "viewer dropped for a newcomer");
    Uncount(dropped);
    dropped->abort();
    return true;
}

void TRemoteServer::Count(QTcpSocket* socket)
{
    const std::string group = AddressGroup(socket->peerAddress());
    counted_.emplace(socket, group);
    ++openFrom_[group];
    connect(socket, &QObject::destroyed, this, [this, socket] { Uncount(socket); });
}

void TRemoteServer::Uncount(QTcpSocket* socket)
{
    const auto counted = counted_.find(socket);
    if (counted == counted_.end())
        return;
    const auto group = openFrom_.find(counted->second);
    if (--group->second == 0)
        openFrom_.erase(group);
    counted_.erase(counted);
}

qint64 TRemoteServer::UnsentInAll() const
{
    qint64 unsent = 0;
    for (const auto& [socket, group] : counted_)
        unsent += socket->bytesToWrite();
    return unsent;
}

void TRemoteServer::Accept()
{
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        const QHostAddress from = socket->peerAddress();
        const bool newcomer = openFrom_.count(AddressGroup(from)) == 0;
        if (!HasRoomFor(from) && !(newcomer && MakeRoom())) {
            Refused(*socket, "too many connections");
            THttpAnswer full = HttpStatus(503);
            full.close = true;
            socket->setReadBufferSize(1);
            socket->write(HttpAnswerBytes(full));
            socket->disconnectFromHost();
            continue;
        }
        Count(socket);
        new THttpConnection(socket, *this, limits_);
    }
}

void TRemoteServer::Stream(QTcpSocket* socket)
{
    connect(socket, &QObject::destroyed, this, [this, socket] {
        viewers_.erase(std::remove(viewers_.begin(), viewers_.end(), socket), viewers_.end());
        progress_.erase(socket);
    });
    viewers_.push_back(socket);
    progress_[socket].start();
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { progress_[socket].restart(); });
    // What waits in the kernel for a viewer that does not read is little,
    // so that its stall soon shows here.
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, limits_.viewerSendBuffer);
    // A viewer only listens: anything it sends ends its stream.
    socket->setReadBufferSize(1);
    const auto refuse = [this, socket] {
        Refused(*socket, "sent on an event stream");
        socket->abort();
    };
    connect(socket, &QTcpSocket::readyRead, socket, refuse);
    if (socket->bytesAvailable() > 0)
        refuse();
}

void TRemoteServer::PushToAll(const QByteArray& event)
{
    const qint64 unsentInAll = UnsentInAll();
    // A copy: a viewer dropped on the way leaves the list.
    const std::vector<QTcpSocket*> viewers = viewers_;
    for (QTcpSocket* viewer : viewers)
        Push(*viewer, event, unsentInAll);
}

void TRemoteServer::Push(QTcpSocket& viewer, const QByteArray& event, qint64 unsentInAll)
{
    if (viewer.state() != QAbstractSocket::ConnectedState)
        return;
    const qint64 unsent = viewer.bytesToWrite();
    QElapsedTimer& progress = progress_[&viewer];
    if (unsent == 0) {
        progress.restart();
    } else if (progress.hasExpired(limits_.viewerStall.count()) || unsent > limits_.maxUnsentBytes ||
               unsentInAll > limits_.maxUnsentInAll) {
        Refused(viewer, "pushes not read");
        viewer.abort();
        return;
    }
    viewer.write(event);
    // Out now rather than when the loop comes round: the last of many
    // viewers would otherwise wait for all the others.
    viewer.flush();
}
