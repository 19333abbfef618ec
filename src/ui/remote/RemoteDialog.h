#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

// What the remote view's dialog shows: where the viewer is, or why not.
struct TRemoteDialogContent {
    std::vector<QString> viewers;
    // The phones let in to steer the timer, one line each.
    QStringList devices;
    // When the port asked for is taken: it and the next free one.
    quint16 takenPort = 0;
    quint16 freePort = 0;
};

// The viewer's address on each network address with its QR code: the
// viewer is public, so the projector may show it; below it the phones let
// in to steer the timer, and a button that opens pairing (ending the
// dialog with OpenPairing: a prompt never shows over a dialog). When the
// port was taken it says so; its button offers the next free one and ends
// the dialog with Accepted.
class TRemoteDialog : public QDialog {
public:
    static constexpr int OpenPairing = 2;

    TRemoteDialog(QWidget* parent, const TRemoteDialogContent& content);
};
