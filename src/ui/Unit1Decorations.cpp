// Around the digits: the title, the show/hide items, the help line, the
// sponsor badge, the digit size and the screen modes.
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "AppTexts.h"
#include "Dialogs.h"
#include "HatchShape.h"
#include "OptionsPanel.h"
#include "ResolutionItems.h"
#include "ScreenModeSwitcher.h"
#include "SettingsStore.h"
#include "Unit1.h"
#include "WindowLook.h"

namespace {

constexpr int BadgeMargin = 50;

// Changes a copy of the label's font and sets it back, so family and weight stay as they were.
void SetPointSize(QLabel* label, int points)
{
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
}

// True for a left release inside the widget. The widget that took the press also gets a release
// made elsewhere, so dragging off it before letting go does not count as a click.
bool IsLeftClick(QEvent* event, QWidget* widget)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == pnl1 && type == QEvent::Resize) {
        for (QWidget* layer :
             {static_cast<QWidget*>(lbl5), static_cast<QWidget*>(lbl1), static_cast<QWidget*>(shp1)})
            layer->setGeometry(pnl1->rect());
    } else if (type == QEvent::MouseMove) {
        if (watched == lbl3)
            lbl3MouseMove();
        else if (watched == lbl7 || watched == lbl2 || watched == shp1)
            ShowBadgeAndRestartTimer();
    } else if (type == QEvent::Leave && watched == lbl3) {
        lbl3MouseLeave();
    } else if (watched == lbl7 && IsLeftClick(event, lbl7)) {
        lbl7Click();
    } else if (watched == img1 && IsLeftClick(event, img1)) {
        img1Click();
    }
    // The base class returns false, so the handlers above only look on and the widget still gets
    // its event.
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormResize()
{
    // A 1024 x 768 frame and a 150 x 100 badge put the badge's corner at (824, 618).
    img1->move(frameGeometry().width() - img1->width() - BadgeMargin,
               frameGeometry().height() - img1->height() - BadgeMargin);
}

void TForm1::MovePanel(QWidget* panel, QPoint topLeft)
{
    panel->move(topLeft);
    anchors_.Moved(panel, size());
}

void TForm1::lbl7Click()
{
    Guarded([this] {
        const std::string title = services_.dialogs.InputBox(
            AppTexts::TitleDialogCaption, AppTexts::TitleDialogPrompt, lbl7->text().toStdString());
        WriteTitle(QString::fromStdString(title));
    });
}

void TForm1::WriteTitle(const QString& title)
{
    // The label changes first because ShownState and the save below both read the title back from
    // it. Without settings_ the title is shown but not saved.
    lbl7->setText(title);
    ShownStateChanged();
    if (settings_)
        settings_->WriteText(SettingsKeys::Section, SettingsKeys::Title, lbl7->text().toStdString());
}

void TForm1::N10Click(bool checked)
{
    lbl7->setVisible(checked);
}

void TForm1::N11Click(bool checked)
{
    lbl2->setVisible(checked);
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
    // Each movement starts the interval afresh: with ten seconds, moves at 0 s and 8 s hide the
    // badge at 18 s, not at 10 s.
    img1->show();
    tmr2->stop();
    tmr2->start();
}

void TForm1::tmr2Timer()
{
    // tmr2 repeats, but hiding a hidden badge changes nothing.
    img1->hide();
}

void TForm1::img1Click()
{
    services_.dialogs.OpenUrl(std::string(WebPages::SiteBase) + WebPages::SponsorPath);
}

void TForm1::ScrollBar1Change(int position)
{
    SetPointSize(lbl1, position);
    // lbl5 is the rim and must stay larger by the same amount: 200 points for the digits give 205
    // here.
    SetPointSize(lbl5, position + WindowLook::OutlineExtraPoints);
}

void TForm1::ResolutionItemClick(const TResolutionItem& item)
{
    services_.screenModes.SetResolution(item.width, item.height);
    services_.screenModes.SetRefreshRate(item.refresh);
}
