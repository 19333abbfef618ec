// remote_key_tool CONFIG ARGUMENTS…: the remote options the program would
// take, one "on port key" line, then a line per problem. The key is kept
// where the program keeps it, under HOME or XDG_CONFIG_HOME.
#include <QCoreApplication>
#include <cstdio>

#include "remote/RemoteKeyFile.h"
#include "remote/RemoteOptions.h"
#include "settings/SettingsStore.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvo-timer"));
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const std::unique_ptr<TSettingsStore> settings = TSettingsStore::Open(arguments[1].toStdString());
    const TRemoteOptions options = ReadRemoteOptions(arguments.mid(2), settings.get(), RemoteKeyPath());
    std::printf("%d %u %s\n", options.on ? 1 : 0, options.port, options.key.c_str());
    for (const std::string& problem : options.problems)
        std::printf("%s\n", problem.c_str());
    return 0;
}
