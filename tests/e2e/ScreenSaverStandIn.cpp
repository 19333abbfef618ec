// A stand-in for a desktop's service that keeps the screen on, on a given
// bus: org.freedesktop.ScreenSaver ("freedesktop") or GNOME's
// org.gnome.SessionManager ("gnome"). It answers each inhibit call with a
// cookie of its own and writes every call to a log, one line each, its
// arguments in their order.
//   kelvo_screensaver_standin freedesktop|gnome BUS_ADDRESS OBJECT_PATH LOG_FILE
// It writes "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class TCallLog {
public:
    explicit TCallLog(const QString& file) : log_(file) { log_.open(QIODevice::Append); }

    void Write(const QStringList& words)
    {
        log_.write((words.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
        log_.flush();
    }
    // Logs the inhibit call with the cookie it answers.
    uint Inhibit(QStringList words)
    {
        const uint cookie = nextCookie_++;
        words.prepend(QStringLiteral("Inhibit"));
        words.append(QString::number(cookie));
        Write(words);
        return cookie;
    }

private:
    QFile log_;
    // Not 0 or 1, so that a cookie made up by the caller shows.
    uint nextCookie_ = 4711;
};

class TFreedesktopScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit TFreedesktopScreenSaver(TCallLog& log) : log_(log) {}

public slots:
    uint Inhibit(const QString& application, const QString& reason) { return log_.Inhibit({application, reason}); }
    void UnInhibit(uint cookie) { log_.Write({QStringLiteral("UnInhibit"), QString::number(cookie)}); }

private:
    TCallLog& log_;
};

class TGnomeSessionManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    explicit TGnomeSessionManager(TCallLog& log) : log_(log) {}

public slots:
    uint Inhibit(const QString& application, uint toplevelXid, const QString& reason, uint flags)
    {
        return log_.Inhibit({application, QString::number(toplevelXid), reason, QString::number(flags)});
    }
    void Uninhibit(uint cookie) { log_.Write({QStringLiteral("Uninhibit"), QString::number(cookie)}); }

private:
    TCallLog& log_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bool gnome = argc == 5 && std::strcmp(argv[1], "gnome") == 0;
    if (argc != 5 || (!gnome && std::strcmp(argv[1], "freedesktop") != 0)) {
        std::fprintf(stderr,
                     "usage: kelvo_screensaver_standin freedesktop|gnome BUS_ADDRESS OBJECT_PATH LOG_FILE\n");
        return 2;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[2]), QStringLiteral("standin"));
    TCallLog log(QString::fromLocal8Bit(argv[4]));
    std::unique_ptr<QObject> service;
    if (gnome)
        service = std::make_unique<TGnomeSessionManager>(log);
    else
        service = std::make_unique<TFreedesktopScreenSaver>(log);
    const QString name =
        gnome ? QStringLiteral("org.gnome.SessionManager") : QStringLiteral("org.freedesktop.ScreenSaver");
    if (!bus.registerObject(QString::fromLocal8Bit(argv[3]), service.get(), QDBusConnection::ExportAllSlots) ||
        !bus.registerService(name)) {
        std::fprintf(stderr, "standin: cannot register on %s\n", argv[2]);
        return 1;
    }
    log.Write({QStringLiteral("ready")});
    return app.exec();
}

#include "ScreenSaverStandIn.moc"
