#pragma once

#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>

class TForm1;
class TRemoteHost;

// The window's count served to other screens, for as long as this lives.
class TRemoteLink {
public:
    // Nothing when neither the command line nor config.ini turns remote on,
    // or when its port cannot be opened (one line on stderr says why). When
    // on, the viewer's and the control page's addresses go to stdout.
    static std::unique_ptr<TRemoteLink> Start(TForm1& form, const QStringList& arguments,
                                              const std::string& configPath);

    TRemoteLink(TForm1& form, std::unique_ptr<TRemoteHost> server);
    ~TRemoteLink();
    TRemoteLink(const TRemoteLink&) = delete;
    TRemoteLink& operator=(const TRemoteLink&) = delete;

private:
    TForm1& form_;
    std::unique_ptr<TRemoteHost> server_;
    QTimer publish_;
};
