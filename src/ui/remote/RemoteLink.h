#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

class TForm1;
struct TConnectionLimits;
class TPairPrompt;
class TRemoteHost;

// The window's count served to other screens, the prompt that lets a phone
// steer it, and the menu items that turn it on and show where to find it,
// and that take every phone's control back.
class TRemoteLink {
public:
    // Serves at once when the command line or config.ini turns remote on;
    // when its port cannot be opened one line on stderr says why. When on,
    // the viewer's and the control page's addresses go to stdout; with
    // --show-remote the dialog shows them too.
    static std::unique_ptr<TRemoteLink> Start(TForm1& form, const QStringList& arguments,
                                              const std::string& configPath);

    // Serves at once on a free loopback port, with key for scripts: for
    // tests and benches.
    TRemoteLink(TForm1& form, const std::string& key);
    TRemoteLink(TForm1& form, const std::string& key, const TConnectionLimits& limits);
    ~TRemoteLink();
    TRemoteLink(const TRemoteLink&) = delete;
    TRemoteLink& operator=(const TRemoteLink&) = delete;

    // Turns the server on when it is off, without a restart, and shows the
    // viewer's addresses with their QR codes.
    void ShowAddresses();
    // Every phone let in so far loses its control; scripts keep the key.
    void RevokeDevices();
    // Phones may ask to steer the timer for a while, and the window says
    // so; turns the server on first when it is off.
    void OpenPairing();
    // The port served; 0 when off.
    quint16 Port() const;

private:
    TRemoteLink(TForm1& form, QStringList arguments, std::string configPath);
    // Opens the port, or leaves the server off and remembers it was taken.
    bool TurnOn(quint16 port);
    // Turns the server on as config.ini says, unless its port was taken.
    void TurnOnIfOff();
    void HandleMenuItems();
    void Serve(std::unique_ptr<TRemoteHost> server);

    TForm1& form_;
    // The window's child: gone before this when the window goes first.
    QPointer<TPairPrompt> prompt_;
    QStringList arguments_;
    std::string configPath_;
    std::string key_;
    QString devicesPath_;
    std::unique_ptr<TRemoteHost> server_;
    quint16 takenPort_ = 0;
    std::chrono::milliseconds pairWindow_;
    QTimer publish_;
};
