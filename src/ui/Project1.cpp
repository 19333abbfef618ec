// The program's entry: the application, the window and its services.
#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QTranslator>

#include "display/Display.h"
#include "display/ScreenModeSwitcher.h"
#include "recovery/CountStateFile.h"
#include "settings/SettingsStore.h"
#include "sound/SoundCues.h"
#include "ui/dialogs/ChineseQtTexts.h"
#include "ui/dialogs/QtDialogs.h"
#include "ui/platform/QuitOnSignals.h"
#include "ui/platform/WaylandRepaint.h"
#include "ui/remote/RemoteLink.h"
#include "ui/window/Unit1.h"
#include "wakelock/ScreenWakeLock.h"

namespace {

// Every size of our icon, so that the task bar and the window switcher each
// get a sharp one.
QIcon WindowIcon()
{
    QIcon icon;
    QDirIterator file(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (file.hasNext())
        icon.addFile(file.next());
    return icon;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvo-timer"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvo-timer"));
    QApplication::setWindowIcon(WindowIcon());
    QuitOnTerminationSignals(app);
    QTranslator qtTexts;
    InstallChineseQtTexts(qtTexts, QApplication::applicationDirPath());

    TQtDialogs dialogs;
    TSoundCues cues;
    const std::unique_ptr<TDisplay> display = CreateDisplay();
    // Outlives the switcher: a guard dropped while armed restores the screen.
    const std::unique_ptr<TRestoreGuard> guard = CreateRestoreGuard();
    TScreenModeSwitcher screenModes(*display, *guard);

    // Outlives the window, so whatever ends the program releases it last.
    const std::unique_ptr<TScreenWakeLock> wakeLock = CreateScreenWakeLock();

    TForm1 Form1({dialogs, cues, screenModes, TSettingsStore::DefaultPath(), wakeLock.get(), CountStatePath()});
    dialogs.SetOwner(&Form1);
    // A signal during a start-up message box already ended the event loop.
    if (TerminationRequested())
        return 0;
    RepaintFullyWhenExposedOnWayland(&Form1);
    Form1.ShowMaximized();
    // In front of the window: a count a crash or a power cut interrupted.
    Form1.GoOnWithLastCount();
    if (TerminationRequested())
        return 0;
    // --remote[=PORT] or [remote] port= in config.ini: the count on other screens.
    const std::unique_ptr<TRemoteLink> remote =
        TRemoteLink::Start(Form1, QApplication::arguments(), TSettingsStore::DefaultPath());
    return app.exec();
}
