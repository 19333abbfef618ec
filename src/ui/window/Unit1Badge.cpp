// The sponsor badge: shown while the pointer moves over the window's texts,
// hidden again by its timer, placed in the bottom right corner.
#include <QLabel>
#include <QTimer>

#include "texts/AppTexts.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/window/DesignScale.h"
#include "ui/window/Unit1.h"
#include "ui/window/WindowLook.h"

namespace {

constexpr int BadgeMargin = 50;

}

void TForm1::FormResize()
{
    const int margin = ScaledLength(BadgeMargin, designScale_);
    img1->move(frameGeometry().width() - img1->width() - margin,
               frameGeometry().height() - img1->height() - margin);
}

void TForm1::lbl3MouseMove()
{
    WindowLook::SetTextColor(lbl3, WindowLook::Yellow);
    ShowBadgeAndRestartTimer();
}

void TForm1::lbl3MouseLeave()
{
    WindowLook::SetTextColor(lbl3, Qt::black);
}

void TForm1::ShowBadgeAndRestartTimer()
{
    img1->show();
    tmr2->stop();
    tmr2->start();
}

void TForm1::tmr2Timer()
{
    img1->hide();
}

void TForm1::img1Click()
{
    // A web page over the count is as much an accident as a stray key.
    if (locked_)
        return;
    services_.dialogs.OpenUrl(std::string(WebPages::SiteBase) + WebPages::SponsorPath);
}
