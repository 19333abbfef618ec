// A build without the remote view (the Windows program for now): nothing is
// served, and the menu offers no remote item, since nothing would answer it.
#include "ui/remote/RemoteLink.h"

#include <cstdio>

// Only so that the link's members can be destroyed; no link is ever made.
class TRemoteHost {};

std::unique_ptr<TRemoteLink> TRemoteLink::Start(TForm1& /*form*/, const QStringList& arguments,
                                                const std::string& /*configPath*/)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(QStringLiteral("--remote")) || argument == QStringLiteral("--show-remote"))
            std::fprintf(stderr, "kelvo-timer: this build has no remote view; %s ignored\n",
                         qUtf8Printable(argument));
    return nullptr;
}

TRemoteLink::~TRemoteLink() = default;
