/*
 * Builds the remote view's dialog in one go, in the constructor, from content that is not kept
 * afterwards. The upper part is one of three: a taken port, a line that there is no address, or a
 * grid of addresses with their QR codes. The device list and the pairing button follow unless a
 * port was taken. The caller learns what was chosen only from the result of exec: Accepted,
 * OpenPairing or Rejected.
 */
#include "ui/remote/RemoteDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/AppTexts.h"
#include "ui/remote/QrImage.h"

namespace {
// Pixels per module: large enough for a phone across a classroom.
constexpr int QrScale = 5;
}

TRemoteDialog::TRemoteDialog(QWidget* parent, const TRemoteDialogContent& content) : QDialog(parent)
{
    setObjectName(QStringLiteral("remoteDialog"));
    setWindowTitle(QString::fromUtf8(AppTexts::RemoteDialogTitle));
    auto* layout = new QVBoxLayout(this);
    if (content.takenPort != 0) {
        layout->addWidget(new QLabel(QString::fromUtf8(AppTexts::RemotePortTaken).arg(content.takenPort), this));
        // With no free port found there is nothing to offer, and the dialog can only be closed.
        if (content.freePort != 0) {
            auto* other = new QPushButton(QString::fromUtf8(AppTexts::RemoteUsePort).arg(content.freePort), this);
            other->setObjectName(QStringLiteral("otherPort"));
            // This only ends the dialog: the caller still holds freePort and opens it itself.
            connect(other, &QPushButton::clicked, this, &QDialog::accept);
            layout->addWidget(other);
        }
    } else if (content.viewers.empty()) {
        layout->addWidget(new QLabel(QString::fromUtf8(AppTexts::RemoteNoAddress), this));
    } else {
        layout->addWidget(new QLabel(QString::fromUtf8(AppTexts::RemoteDialogHint), this));
        auto* grid = new QGridLayout;
        int row = 0;
        for (const QString& viewer : content.viewers) {
            auto* code = new QLabel(this);
            // A text too long for a code gives a null image and so an empty label; the address
            // beside it can still be read and copied.
            code->setPixmap(QPixmap::fromImage(QrImage(viewer, QrScale)));
            auto* address = new QLabel(viewer, this);
            address->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(code, row, 0);
            grid->addWidget(address, row, 1);
            ++row;
        }
        layout->addLayout(grid);
    }
    // A taken port means that no server runs, so there are no devices to list and no pairing to
    // open.
    if (content.takenPort == 0) {
        const QStringList& devices = content.devices;
        auto* paired = new QLabel(devices.isEmpty() ? QString::fromUtf8(AppTexts::NoPairedDevices)
                                                    : QString::fromUtf8(AppTexts::PairedDevicesHeading) +
                                                          QLatin1Char('\n') + devices.join(QLatin1Char('\n')),
                                  this);
        paired->setObjectName(QStringLiteral("pairedDevices"));
        layout->addWidget(paired);
        auto* pair = new QPushButton(QString::fromUtf8(AppTexts::OpenPairingCaption), this);
        pair->setObjectName(QStringLiteral("openPairing"));
        // Only a deliberate click or key opens pairing: Enter closes.
        pair->setAutoDefault(false);
        // The result is 2, apart from Rejected (0) and Accepted (1), so the caller can tell the
        // three endings apart.
        connect(pair, &QPushButton::clicked, this, [this] { done(OpenPairing); });
        layout->addWidget(pair, 0, Qt::AlignLeft);
    }
    auto* close = new QPushButton(QString::fromUtf8(AppTexts::RemoteCloseCaption), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    if (content.takenPort == 0) {
        close->setDefault(true);
        close->setFocus();
    }
}
