// A stand-in org.freedesktop.ScreenSaver on a given bus: answers Inhibit
// with cookies of its own and writes every call to a log, one line each.
//   kelvo_screensaver_standin BUS_ADDRESS OBJECT_PATH LOG_FILE
// It writes "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <cstdio>

namespace {

class TStandInScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit TStandInScreenSaver(const QString& logFile) : log_(logFile) { log_.open(QIODevice::Append); }

    void Write(const QString& line)
    {
        log_.write((line + QLatin1Char('\n')).toUtf8());
        log_.flush();
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        const uint cookie = nextCookie_++;
        Write(QStringLiteral("Inhibit %1 %2 %3").arg(application, reason).arg(cookie));
        return cookie;
    }
    void UnInhibit(uint cookie) { Write(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    QFile log_;
    // Not 0 or 1, so that a cookie made up by the caller shows.
    uint nextCookie_ = 4711;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelvo_screensaver_standin BUS_ADDRESS OBJECT_PATH LOG_FILE\n");
        return 2;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("standin"));
    TStandInScreenSaver saver(QString::fromLocal8Bit(argv[3]));
    if (!bus.registerObject(QString::fromLocal8Bit(argv[2]), &saver, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        std::fprintf(stderr, "standin: cannot register on %s\n", argv[1]);
        return 1;
    }
    saver.Write(QStringLiteral("ready"));
    return app.exec();
}

#include "ScreenSaverStandIn.moc"
