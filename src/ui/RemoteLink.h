#pragma once

#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>

class TForm1;
class TRemoteHost;

// The window's count served to other screens, and the menu item that turns
// it on and shows where to find it.
class TRemoteLink {
public:
    // Serves at once when the command line or config.ini turns remote on;
    // when its port cannot be opened one line on stderr says why. When on,
    // the viewer's and the control page's addresses go to stdout; with
    // --show-remote the dialog shows them too.
    static std::unique_ptr<TRemoteLink> Start(TForm1& form, const QStringList& arguments,
                                              const std::string& configPath);

    TRemoteLink(TForm1& form, std::unique_ptr<TRemoteHost> server);
    ~TRemoteLink();
    TRemoteLink(const TRemoteLink&) = delete;
    TRemoteLink& operator=(const TRemoteLink&) = delete;

    // Turns the server on when it is off, without a restart, and shows the
    // viewer's addresses with their QR codes.
    void ShowAddresses();

private:
    TRemoteLink(TForm1& form, QStringList arguments, std::string configPath);
    // Opens the port, or leaves the server off and remembers it was taken.
    bool TurnOn(quint16 port);
    void Serve(std::unique_ptr<TRemoteHost> server);

    TForm1& form_;
    QStringList arguments_;
    std::string configPath_;
    std::string key_;
    std::unique_ptr<TRemoteHost> server_;
    quint16 takenPort_ = 0;
    QTimer publish_;
};
