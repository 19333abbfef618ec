// The yardstick for the whole-process bench: a bare Qt window with one big
// label in the digits' font, counting down once a second after F1, as any
// Qt countdown would at the least.
//   kelvo-baseline [seconds]    (60 when not given)
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <cstdlib>

#include "texts/AppTexts.h"
#include "ui/window/DesignFonts.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/WindowLook.h"

namespace {
constexpr int DefaultSeconds = 60;
constexpr int TickMilliseconds = 1000;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : DefaultSeconds;

    QLabel digits(QString::fromUtf8(AppTexts::DesignedDigits));
    digits.setFont(DesignFontPoints(DesignFamilies::Hei, TOptionsPanel::DesignedDigitPoints, true));
    digits.setAlignment(Qt::AlignCenter);
    QPalette palette = digits.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, WindowLook::Yellow);
    digits.setPalette(palette);
    digits.setAutoFillBackground(true);

    int remaining = seconds;
    QTimer tick;
    tick.setInterval(TickMilliseconds);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        digits.setText(QString::number(remaining));
        if (remaining == 0)
            tick.stop();
        --remaining;
    });
    QShortcut start(QKeySequence(Qt::Key_F1), &digits);
    QObject::connect(&start, &QShortcut::activated, [&] {
        remaining = seconds;
        tick.start();
    });

    digits.showMaximized();
    return app.exec();
}
