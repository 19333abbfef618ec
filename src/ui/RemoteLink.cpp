/*
 * Reads the remote options, opens the port and then pushes the form's state to the server, once at
 * the start and again after changes.
 */
#include "ui/RemoteLink.h"

#include <QTimer>
#include <cstdio>

#include "remote/RemoteKeyFile.h"
#include "remote/RemoteOptions.h"
#include "remote/RemoteHost.h"
#include "settings/SettingsStore.h"
#include "ui/Unit1.h"

std::unique_ptr<TRemoteLink> TRemoteLink::Start(TForm1& form, const QStringList& arguments,
                                                const std::string& configPath)
{
    const std::unique_ptr<TSettingsStore> settings = TSettingsStore::Open(configPath);
    const TRemoteOptions options = ReadRemoteOptions(arguments, settings.get(), RemoteKeyPath());
    for (const std::string& problem : options.problems)
        std::fprintf(stderr, "kelvo-timer: %s\n", problem.c_str());
    if (!options.on)
        return nullptr;

    auto server = std::make_unique<TRemoteHost>(form, options.key);
    // Listen returns the reason it failed, and an empty text means the port is open.
    if (const std::string why = server->Listen(QHostAddress::Any, options.port); !why.empty()) {
        std::fprintf(stderr, "kelvo-timer: remote control off: port %u: %s\n", options.port, why.c_str());
        return nullptr;
    }
    for (const std::string& line : RemoteAddressLines(options.port, options.key))
        std::printf("%s\n", line.c_str());
    // A redirected stdout is buffered in blocks, so without the flush the addresses could stay
    // unseen while the program runs.
    std::fflush(stdout);
    return std::make_unique<TRemoteLink>(form, std::move(server));
}

TRemoteLink::TRemoteLink(TForm1& form, std::unique_ptr<TRemoteHost> server)
    : form_(form), server_(std::move(server))
{
    // A tick changes the clock and then the digits: one push for both.
    publish_.setSingleShot(true);
    // Interval 0 fires when control is back in the event loop; starting it again before that still
    // gives one timeout.
    publish_.setInterval(0);
    QObject::connect(&publish_, &QTimer::timeout, [this] { server_->Publish(form_.ShownState()); });
    form_.WatchShownState([this] { publish_.start(); });
    server_->Publish(form_.ShownState());
}

TRemoteLink::~TRemoteLink()
{
    // The watcher captures this link, so it is removed here, and the form must outlive the link.
    form_.WatchShownState(nullptr);
}
