// count_state_tool keep|read|remove: the state file where the program keeps
// it, under HOME or XDG_CONFIG_HOME. keep takes a record's text on standard
// input and prints "kept" or "refused"; read prints the record's text or
// "none"; remove prints "gone" or "left".
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <iterator>

#include "recovery/CountRecordText.h"
#include "recovery/CountStateFile.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvo-timer"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    const QString path = CountStatePath();
    if (arguments[1] == QLatin1String("keep")) {
        const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        const std::optional<TCountRecord> record = ParseCountRecord(text);
        if (!record)
            return 2;
        std::printf("%s\n", KeepCountState(path, *record) ? "kept" : "refused");
    } else if (arguments[1] == QLatin1String("read")) {
        const std::optional<TCountRecord> record = ReadCountState(path);
        std::printf("%s", record ? CountRecordText(*record).c_str() : "none\n");
    } else if (arguments[1] == QLatin1String("remove")) {
        std::printf("%s\n", RemoveCountState(path) ? "gone" : "left");
    } else {
        return 2;
    }
    return 0;
}
