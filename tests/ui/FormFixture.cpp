/*
 * Builds the tested window over fakes and a temporary folder, and plays a user's keys and choices
 * on it.
 */
#include "FormFixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <fstream>

// folder_ is declared after form and so destroyed before it; without this reset the window would
// outlive the folder it writes to.
FormFixture::~FormFixture()
{
    // The window writes config.ini until it is gone.
    form.reset();
}

TForm1& FormFixture::Create(std::optional<std::string> config, std::optional<TScreenCaps> screen)
{
    // Written before the window is built, and in binary so that the line ends stay as the test
    // gave them.
    if (config)
        std::ofstream(ConfigPath(), std::ios::binary) << *config;
    // Logical size times the ratio gives device pixels: 1024 x 768 at ratio 2 becomes 2048 x 1536.
    const QSize pixels =
        QGuiApplication::primaryScreen()->geometry().size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    display = std::make_unique<TFakeDisplay>(screen.value_or(
        TScreenCaps{static_cast<std::uint32_t>(pixels.width()), static_cast<std::uint32_t>(pixels.height()), 60}));
    switcher = std::make_unique<TScreenModeSwitcher>(*display, noGuard);
    form = std::make_unique<TForm1>(TFormServices{dialogs, cues, *switcher, ConfigPath().string(), &wakeLock,
                                                  QString::fromStdString(StatePath().string()), &wallClock});
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    form->setFocus();
    return *form;
}

void FormFixture::Key(Qt::Key key, QWidget* target)
{
    QTest::keyClick(target ? target : form.get(), key);
}

void FormFixture::Apply(const char* choice)
{
    Find<QComboBox>("cbb1")->setCurrentText(QString::fromUtf8(choice));
    Find<QPushButton>("Button2")->click();
}

std::string FormFixture::ConfigFile() const
{
    return FileBytes(ConfigPath());
}
