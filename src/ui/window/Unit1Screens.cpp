// Which screen shows the count: the one config.ini remembers, the one
// chosen from 显示在, another when it is unplugged.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <cstdio>

#include "settings/SettingsStore.h"
#include "texts/AppTexts.h"
#include "ui/platform/ScreenName.h"
#include "ui/window/Unit1.h"

namespace {

QScreen* ScreenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (ScreenName(screen) == name)
            return screen;
    return nullptr;
}

} // namespace

// The screen config.ini remembers when it is there, else the primary.
QScreen* TForm1::StartScreen() const
{
    if (settings_) {
        const std::string name = settings_->ReadString(ScreenKeys::Section, ScreenKeys::Name, "");
        if (QScreen* remembered = ScreenNamed(QString::fromStdString(name)))
            return remembered;
    }
    return QGuiApplication::primaryScreen();
}

// The count's screen was unplugged: the count goes on on a remaining one.
void TForm1::ScreenRemoved(QScreen* screen)
{
    if (screen != countScreen_ && countScreen_)
        return;
    QScreen* remaining = QGuiApplication::primaryScreen();
    if (remaining == screen || !remaining) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        remaining = nullptr;
        for (QScreen* candidate : screens)
            if (candidate != screen)
                remaining = candidate;
    }
    countScreen_ = nullptr;
    if (remaining)
        PlaceOn(remaining, TPlaceCause::Chosen);
}

void TForm1::FillScreenItems(QMenu* menu)
{
    menu->clear();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int index = 0; index < screens.size(); ++index) {
        QScreen* screen = screens[index];
        const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
        QAction* item = menu->addAction(
            QString::fromUtf8(AppTexts::ScreenCaption).arg(index + 1).arg(pixels.width()).arg(pixels.height()));
        item->setCheckable(true);
        item->setChecked(screen == countScreen_);
        connect(item, &QAction::triggered, this, [this, screen = QPointer<QScreen>(screen)] {
            if (screen)
                ScreenItemClick(screen);
        });
    }
}

void TForm1::ScreenItemClick(QScreen* screen)
{
    PlaceOn(screen, TPlaceCause::Chosen);
    RememberScreen(true);
}

// Kept in a section of its own, so that [main] stays byte for byte.
void TForm1::RememberScreen(bool reportErrors)
{
    if (!settings_ || !countScreen_)
        return;
    const std::string name = ScreenName(countScreen_).toStdString();
    if (settings_->ReadString(ScreenKeys::Section, ScreenKeys::Name, "") == name)
        return;
    const auto write = [this, &name] { settings_->WriteString(ScreenKeys::Section, ScreenKeys::Name, name); };
    if (reportErrors) {
        RunShowingErrorBox(write);
        return;
    }
    // A box at the end of a drag would stand in front of the class.
    if (const std::string error = RunReturningErrorText(write); !error.empty())
        std::fprintf(stderr, "kelvo-timer: %s\n", error.c_str());
}
