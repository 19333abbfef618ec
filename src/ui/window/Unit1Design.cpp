// The window as designed: controls, their looks and places, and what
// each control answers to.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "countdown/Countdown.h"
#include "texts/AppTexts.h"
#include "ui/platform/FixedFrame.h"
#include "ui/window/DesignFonts.h"
#include "ui/window/DesignScale.h"
#include "ui/window/DigitsLabel.h"
#include "ui/window/EventHooks.h"
#include "ui/window/HatchShape.h"
#include "ui/window/OptionsPanel.h"
#include "ui/window/SponsorBadge.h"
#include "ui/window/Unit1.h"
#include "ui/window/WindowLook.h"

namespace {

constexpr int WindowTextPixels = 12;
constexpr int TitlePixels = 40;
constexpr int ClockPixels = 56;
constexpr int LockMarkPixels = 16;
constexpr int TimesLinePixels = 22;
constexpr int TimesLineRenewMilliseconds = 1000;
constexpr int BadgeMilliseconds = 10000;

const QColor ClockGreen(128, 255, 0);
const QColor OutlineGrey(93, 93, 93);
const QColor DesignGrey(128, 128, 128);
const QRect StartButtonPlace(40, 608, 49, 23);

// Works from the designed size each time, as the other font helpers here do, so repeated changes
// of scale do not add up rounding errors.
QFont WindowTextFont(double scale)
{
    return DesignFontPixels(DesignFamilies::Song, ScaledLength(WindowTextPixels, scale), false);
}

QFont TitleFont(double scale)
{
    return DesignFontPixels(DesignFamilies::YaHei, ScaledLength(TitlePixels, scale), true);
}

// Small beside the title: seen by whoever stands at the desk, not in the
// way of the room's view.
QFont LockMarkFont(double scale)
{
    return DesignFontPixels(DesignFamilies::YaHei, ScaledLength(LockMarkPixels, scale), true);
}

QFont TimesLineFont(double scale)
{
    return DesignFontPixels(DesignFamilies::YaHei, ScaledLength(TimesLinePixels, scale), true);
}

QFont ClockFont(double scale)
{
    return DesignFontPixels(DesignFamilies::Hei, ScaledLength(ClockPixels, scale), true);
}

// Label picks the class that is built, such as TDigitsLabel for digits; callers get a plain QLabel
// pointer either way. The text starts centred at the top, which lbl9 overrides afterwards.
template <typename Label = QLabel>
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QFont& font, const QColor& color)
{
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Titles come from the user and config.ini: never interpret them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setText(QString::fromUtf8(text));
    WindowLook::SetTextColor(label, color);
    return label;
}

QTimer* MakeTimer(QObject* parent, const char* name, int interval, Qt::TimerType type)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setTimerType(type);
    return timer;
}

}

// Runs before FormCreate makes countdown_ and apply_, so the handlers that use them must not fire
// yet: tmr1 is left stopped until the count calls SetTicking, and the buttons wait for a click.
// Children of one parent lie over each other in the order they are made, so moving a block can
// change what covers what.
void TForm1::CreateControls()
{
    // Stands for the task bar caption; not an application display name, which
    // Qt would append to every dialog's caption.
    setWindowTitle(QString::fromUtf8(AppTexts::ApplicationTitle));
    // A single fixed border with a system menu and a minimize box, no maximize
    // box: the window is always maximized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | FixedFrameFlags());
    setFont(WindowTextFont(1));
    WindowLook::SetBackgroundColor(this, DesignGrey);
    // A click on the digits or the background must not take the keyboard from
    // a control of the options panel: ESC would then quit.
    setFocusPolicy(Qt::NoFocus);
    resize(DesignedClientSize);

    lbl3 = MakeLabel(this, "lbl3", AppTexts::HelpLine, font(), WindowLook::Yellow);
    // Distances to the edges follow from the rectangle and the designed 984 x 690: here 7 left,
    // 984 - 976 = 8 right and 690 - 689 = 1 below. At scale 1 a window 1920 wide makes the label
    // 1920 - 7 - 8 = 1905 wide.
    anchors_.Add(lbl3, QRect(7, 648, 969, 41), AnchorLeft | AnchorRight | AnchorBottom);

    lbl7 = MakeLabel(this, "lbl7", AppTexts::DesignedTitle, TitleFont(1), Qt::white);
    lbl7->setCursor(Qt::PointingHandCursor);
    lbl7->setToolTip(QString::fromUtf8(AppTexts::TitleHint));
    anchors_.Add(lbl7, QRect(32, 40, 921, 70), AnchorLeft | AnchorTop | AnchorRight);

    // In the strip above the title, far from the digits.
    lbl9 = MakeLabel(this, "lbl9", AppTexts::LockedMark, LockMarkFont(1), Qt::white);
    lbl9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    anchors_.Add(lbl9, QRect(8, 8, 160, 28), AnchorLeft | AnchorTop);
    lbl9->hide();

    lbl2 = MakeLabel<TDigitsLabel>(this, "lbl2", CountdownTexts::IdleClock, ClockFont(1), ClockGreen);
    anchors_.Add(lbl2, QRect(32, 592, 918, 56), AnchorBottom);

    // Placed by FormResize, not by anchors.
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setPixmap(SponsorBadgePixmap(1));
    img1->setGeometry(825, 618, img1->pixmap().width(), img1->pixmap().height());
    img1->setCursor(Qt::PointingHandCursor);
    img1->setToolTip(QString::fromUtf8(AppTexts::BadgeHint));
    img1->setAccessibleName(QString::fromUtf8(AppTexts::BadgeHint));

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    WindowLook::SetBackgroundColor(pnl1, Qt::black);
    anchors_.Add(pnl1, QRect(8, 109, 969, 484), AnchorLeft | AnchorTop | AnchorRight);

    const int digitPoints = TOptionsPanel::DesignedDigitPoints;
    // The rim: the same digits in grey, OutlineExtraPoints larger, made first so that they lie
    // under lbl1. SetBigText gives both labels the same text, or the rim would no longer match.
    lbl5 = MakeLabel<TDigitsLabel>(
        pnl1, "lbl5", AppTexts::DesignedDigits,
        DesignFontPoints(DesignFamilies::Hei, digitPoints + WindowLook::OutlineExtraPoints, true), OutlineGrey);
    lbl1 = MakeLabel<TDigitsLabel>(pnl1, "lbl1", AppTexts::DesignedDigits,
                                   DesignFontPoints(DesignFamilies::Hei, digitPoints, true), WindowLook::Yellow);
    shp1 = new THatchShape(pnl1);
    shp1->setObjectName(QStringLiteral("shp1"));
    lbl8 = MakeLabel(pnl1, "lbl8", AppTexts::PausedMark, TitleFont(1), Qt::white);
    lbl8->hide();
    lbl10 = MakeLabel(pnl1, "lbl10", "", TimesLineFont(1), Qt::white);
    lbl10->hide();
    // Connected after the panel's children are made, since pnl1Resize places them.
    OnEvent(pnl1, QEvent::Resize, [this] { pnl1Resize(); });

    CreateOptionsPanel();

    Button1 = new QPushButton(QString::fromUtf8(AppTexts::StartCaption), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    anchors_.Add(Button1, StartButtonPlace, AnchorLeft | AnchorTop);
    // Stays hidden, yet is still used: N3Click calls click(), which works on a hidden button as
    // long as it is enabled.
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Without tracking Qt sends moves only while a button is held down, and hovering would neither
    // light the help line nor show the badge.
    for (QWidget* watched : {static_cast<QWidget*>(lbl3), static_cast<QWidget*>(lbl7), static_cast<QWidget*>(lbl2),
                             static_cast<QWidget*>(shp1)})
        watched->setMouseTracking(true);
    OnEvent(lbl3, QEvent::MouseMove, [this] { lbl3MouseMove(); });
    OnEvent(lbl3, QEvent::Leave, [this] { lbl3MouseLeave(); });
    // lbl3 is not in this list because lbl3MouseMove shows the badge itself.
    for (QWidget* wakesBadge :
         {static_cast<QWidget*>(lbl7), static_cast<QWidget*>(lbl2), static_cast<QWidget*>(shp1)})
        OnEvent(wakesBadge, QEvent::MouseMove, [this] { ShowBadgeAndRestartTimer(); });
    OnLeftClick(lbl7, [this] { lbl7Click(); });
    OnLeftClick(img1, [this] { img1Click(); });

    tmr1 = new TTickTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    connect(tmr1, &TTickTimer::timeout, this, [this] { tmr1Timer(); });
    tmr2 = MakeTimer(this, "tmr2", BadgeMilliseconds, Qt::CoarseTimer);
    connect(tmr2, &QTimer::timeout, this, [this] { tmr2Timer(); });
    // The badge is visible from the start, so its first 10 seconds begin here; each later move
    // over the watched controls starts a full period again.
    tmr2->start();
    tmr3 = MakeTimer(this, "tmr3", TimesLineRenewMilliseconds, Qt::CoarseTimer);
    connect(tmr3, &QTimer::timeout, this, [this] { ShowTimesLine(); });
}

// Called after pnl1 is made, so the panel lies above the digits. Its rectangle repeats
// TOptionsPanel::DesignedSize, 329 x 202; change both together.
void TForm1::CreateOptionsPanel()
{
    pnl2 = new TOptionsPanel(this);
    pnl2->hide();
    anchors_.Add(pnl2, QRect(344, 241, 329, 202), AnchorLeft | AnchorTop);
    connect(pnl2, &TOptionsPanel::applyClicked, this, [this] { Button2Click(); });
    connect(pnl2, &TOptionsPanel::cancelClicked, this, [this] { Button3Click(); });
    connect(pnl2, &TOptionsPanel::digitPointsChanged, this, [this](int points) { ScrollBar1Change(points); });
    // threshold_ hears only of edits. The field's first text sends no signal, so the constructor
    // gives threshold_ the same DesignedThreshold.
    connect(pnl2, &TOptionsPanel::thresholdEdited, this,
            [this](const QString& text) { threshold_.Update(text.toStdString()); });
}

void TForm1::SetDesignScale(double scale)
{
    // A window that stays on its screen keeps its layout and its pixels.
    if (scale == designScale_)
        return;
    // Set before the calls below, as FormResize reads it for the badge's margin.
    designScale_ = scale;
    setFont(WindowTextFont(scale));
    // lbl3 has a font of its own and does not inherit the window's new one.
    lbl3->setFont(font());
    lbl7->setFont(TitleFont(scale));
    lbl8->setFont(TitleFont(scale));
    lbl9->setFont(LockMarkFont(scale));
    lbl10->setFont(TimesLineFont(scale));
    lbl2->setFont(ClockFont(scale));
    // The digits are fitted again from the slider's points, which stay in the design's measure at
    // every scale.
    ScrollBar1Change(pnl2->DigitPoints());
    shp1->SetScale(scale);
    img1->setPixmap(SponsorBadgePixmap(scale));
    // A label outside a Qt layout does not grow with its pixmap.
    img1->resize(img1->pixmap().size());
    pnl2->SetDesignScale(scale);
    anchors_.SetScale(scale, size());
    // Last, as it needs the badge's new size: at scale 1 in a frame 1920 wide the badge's left
    // edge goes to 1920 - 121 - 50 = 1749.
    FormResize();
}
