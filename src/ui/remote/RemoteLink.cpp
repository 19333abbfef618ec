/*
 * Ties the form, the pairing prompt and the remote server together: it decides when the server
 * starts, hands it the form's state and answers the form's remote menu items. TurnOn keeps a
 * server only once its port has opened, so an empty server_ means remote is off, and a takenPort_
 * other than 0 means the last try failed. Showing the addresses and opening pairing both go
 * through TurnOnIfOff first. Once Serve has run, changes of the form's state start a timer that
 * publishes them.
 */
#include "ui/remote/RemoteLink.h"

#include <QTcpServer>
#include <cstdio>

#include "remote/RemoteHost.h"
#include "remote/RemoteKeyFile.h"
#include "remote/RemoteOptions.h"
#include "settings/SettingsStore.h"
#include "texts/AppTexts.h"
#include "ui/remote/PairPrompt.h"
#include "ui/remote/RemoteDialog.h"
#include "ui/window/Unit1.h"

namespace {

// How far past a taken port another is looked for.
constexpr int PortsTried = 100;

// Finds a free port by listening on each for a moment, on all addresses as TurnOn does; 0 when
// none is found. After 65500 it tries 65501 to 65535 and stops there. The probe closes before the
// caller gets the number, so another program may still take the port first and TurnOn must be
// ready to fail.
quint16 NextFreePort(quint16 taken)
{
    // An int, because a quint16 would wrap from 65535 to 0 and the loop could run on without end.
    for (int port = taken + 1; port <= taken + PortsTried && port <= 65535; ++port) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, static_cast<quint16>(port)))
            return static_cast<quint16>(port);
    }
    return 0;
}

TPairPrompt* MakePrompt(TForm1& form)
{
    return new TPairPrompt(&form, [&form] { return form.Locked(); });
}

// The settings are opened afresh for each call and let go on return. Problems are only printed;
// the options are used all the same.
TRemoteOptions ReadOptions(const QStringList& arguments, const std::string& configPath)
{
    const std::unique_ptr<TSettingsStore> settings = TSettingsStore::Open(configPath);
    TRemoteOptions options = ReadRemoteOptions(arguments, settings.get(), RemoteKeyPath());
    for (const std::string& problem : options.problems)
        std::fprintf(stderr, "kelvo-timer: %s\n", problem.c_str());
    return options;
}

}

// The link is returned even when remote is off or its port did not open, because the menu items
// need it to turn the server on later.
std::unique_ptr<TRemoteLink> TRemoteLink::Start(TForm1& form, const QStringList& arguments,
                                                const std::string& configPath)
{
    std::unique_ptr<TRemoteLink> link(new TRemoteLink(form, arguments, configPath));
    const TRemoteOptions options = ReadOptions(arguments, configPath);
    if (options.on) {
        link->key_ = options.key;
        link->devicesPath_ = options.devicesPath;
        link->TurnOn(options.port);
    }
    // The dialog blocks until it is closed, so it waits for the event loop and Start can return
    // first. With the form as context the call is dropped if the form is gone by then.
    if (options.show)
        QTimer::singleShot(0, &form, [shown = link.get()] { shown->ShowAddresses(); });
    return link;
}

// Takes the same default limits as TurnOn gives the server, so the line about open pairing is
// timed by the same pairWindow.
TRemoteLink::TRemoteLink(TForm1& form, QStringList arguments, std::string configPath)
    : form_(form), prompt_(MakePrompt(form)), arguments_(std::move(arguments)), configPath_(std::move(configPath)),
      pairWindow_(TConnectionLimits{}.pairWindow)
{
    HandleMenuItems();
}

void TRemoteLink::HandleMenuItems()
{
    form_.HandleRemoteItems({[this] { ShowAddresses(); }, [this] { RevokeDevices(); }, [this] { OpenPairing(); }});
}

TRemoteLink::TRemoteLink(TForm1& form, const std::string& key) : TRemoteLink(form, key, TConnectionLimits{}) {}

TRemoteLink::TRemoteLink(TForm1& form, const std::string& key, const TConnectionLimits& limits)
    : form_(form), prompt_(MakePrompt(form)), key_(key), pairWindow_(limits.pairWindow)
{
    auto server = std::make_unique<TRemoteHost>(form_, *prompt_, key_, limits);
    // Port 0 lets the system choose a free port; Port() then tells which.
    server->Listen(QHostAddress::LocalHost, 0);
    Serve(std::move(server));
    HandleMenuItems();
}

TRemoteLink::~TRemoteLink()
{
    // The form's callbacks hold this link, so they are taken back before the members they use go
    // away.
    form_.WatchShownState(nullptr);
    form_.HandleRemoteItems({});
    // The server asks the prompt: it goes first.
    server_.reset();
    delete prompt_;
}

quint16 TRemoteLink::Port() const
{
    return server_ ? server_->Port() : 0;
}

void TRemoteLink::RevokeDevices()
{
    if (server_)
        server_->RevokeDevices();
}

bool TRemoteLink::TurnOn(quint16 port)
{
    prompt_->OfferToRemember(!devicesPath_.isEmpty());
    auto server = std::make_unique<TRemoteHost>(form_, *prompt_, key_, TConnectionLimits{}, devicesPath_);
    // The new server stays local until its port opens; on failure it is destroyed here and server_
    // stays empty.
    if (const std::string why = server->Listen(QHostAddress::Any, port); !why.empty()) {
        std::fprintf(stderr, "kelvo-timer: remote control off: port %u: %s\n", port, why.c_str());
        // Kept so that ShowAddresses can offer another port and TurnOnIfOff does not try this one
        // again.
        takenPort_ = port;
        return false;
    }
    takenPort_ = 0;
    for (const std::string& line : RemoteAddressLines(port, key_))
        std::printf("%s\n", line.c_str());
    // Output to a pipe is held back in a buffer, so a script reading the addresses would otherwise
    // wait for them.
    std::fflush(stdout);
    Serve(std::move(server));
    return true;
}

// Must run only once for a link, since each call adds a connection to the timer; its callers reach
// it only while server_ is empty. The last line publishes the present state, so the server need
// not wait for the first change.
void TRemoteLink::Serve(std::unique_ptr<TRemoteHost> server)
{
    server_ = std::move(server);
    // A tick changes the clock and then the digits: one push for both.
    publish_.setSingleShot(true);
    publish_.setInterval(0);
    QObject::connect(&publish_, &QTimer::timeout, [this] { server_->Publish(form_.ShownState()); });
    form_.WatchShownState([this] { publish_.start(); });
    server_->Publish(form_.ShownState());
}

void TRemoteLink::OpenPairing()
{
    TurnOnIfOff();
    // TurnOnIfOff may have failed or declined to try, and then the window must not say that
    // pairing is open.
    if (!server_)
        return;
    server_->OpenPairing();
    prompt_->ShowPairingOpen(pairWindow_);
}

void TRemoteLink::TurnOnIfOff()
{
    if (server_ || takenPort_ != 0)
        return;
    // Being asked is enough here: options.on is not looked at, and the key and port are taken
    // either way.
    const TRemoteOptions options = ReadOptions(arguments_ + QStringList{ShowRemoteSwitch()}, configPath_);
    key_ = options.key;
    devicesPath_ = options.devicesPath;
    TurnOn(options.port);
}

void TRemoteLink::ShowAddresses()
{
    TurnOnIfOff();
    // Goes round again only after a try at another port. With 8080 taken and 8081 free, accepting
    // opens 8081 and the next pass shows its addresses; if that fails too, the pass offers a port
    // after 8081.
    for (;;) {
        TRemoteDialogContent content;
        if (server_) {
            for (const std::string& viewer : RemoteViewerUrls(server_->Port()))
                content.viewers.push_back(QString::fromStdString(viewer));
            for (const TPairedDevice& device : server_->Devices())
                content.devices.push_back(QString::fromUtf8(AppTexts::PairedDeviceLine)
                                              .arg(QString::fromStdString(device.address),
                                                   device.paired.toString(QStringLiteral("HH:mm"))));
        } else {
            content.takenPort = takenPort_;
            content.freePort = NextFreePort(takenPort_);
        }
        TRemoteDialog dialog(&form_, content);
        const int result = dialog.exec();
        if (result == TRemoteDialog::OpenPairing) {
            OpenPairing();
            return;
        }
        // freePort stays 0 while a server runs, so TurnOn is never called here over a running one.
        if (result != QDialog::Accepted || !content.freePort)
            return;
        TurnOn(content.freePort);
    }
}
