// remote_key_tool CONFIG ARGUMENTS…: the remote options the program would
// take, one "on port key" line, then a line per problem. The key is kept
// where the program keeps it, under HOME or XDG_CONFIG_HOME. With
// --remember-phone among the arguments, a phone at 127.0.0.1 is then let in
// and remembered, as 允许 with 记住此设备 does: one more "device token"
// line, then the problems of its file.
#include <QCoreApplication>
#include <cstdio>

#include "remote/DeviceKeys.h"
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
    if (arguments.contains(QStringLiteral("--remember-phone"))) {
        TDeviceKeys keys(options.key, options.devicesPath);
        std::string token;
        const TPairedDevice phone = keys.Pair(QHostAddress::LocalHost, true, token);
        std::printf("%s %s\n", phone.id.c_str(), token.c_str());
        for (const std::string& problem : keys.TakeProblems())
            std::printf("%s\n", problem.c_str());
    }
    return 0;
}
