// The window as designed: controls, their looks and places, and the menu.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "AppTexts.h"
#include "Countdown.h"
#include "DesignFonts.h"
#include "DigitsLabel.h"
#include "HatchShape.h"
#include "OptionsPanel.h"
#include "ResolutionItems.h"
#include "SponsorBadge.h"
#include "Unit1.h"
#include "WindowLook.h"

namespace {

// These sizes are in pixels, while the big digits in pnl1 are in points, the unit the options
// panel's slider reports.
constexpr int WindowTextPixels = 12;
constexpr int TitlePixels = 40;
constexpr int ClockPixels = 56;
constexpr int BadgeMilliseconds = 10000;

const QColor ClockGreen(128, 255, 0);
const QColor OutlineGrey(93, 93, 93);
const QColor DesignGrey(128, 128, 128);

// Label chooses the class to create, so plain labels and TDigitsLabel share one setup; the caller
// gets a QLabel pointer either way. The parent owns the label. The text is read as UTF-8 because
// the captions are Chinese, the object name as Latin-1.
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

// The timer comes back stopped and repeating: the caller connects it first and then starts it.
QTimer* MakeTimer(QObject* parent, const char* name, int interval, Qt::TimerType type)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setTimerType(type);
    return timer;
}

}

// Creates the children from back to front, since Qt stacks siblings in the order they are made.
// Moving a block can therefore hide one control behind another. The rectangles given to anchors_
// are in the coordinates of the designed client size, 984 by 690.
void TForm1::CreateControls()
{
    // Stands for the task bar caption; not an application display name, which
    // Qt would append to every dialog's caption.
    setWindowTitle(QString::fromUtf8(AppTexts::ApplicationTitle));
    // A system menu and a minimize box, no maximize box: the window is always maximized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Must come before lbl3 is made, which takes its font from font().
    setFont(DesignFontPixels(DesignFamilies::Song, WindowTextPixels, false));
    WindowLook::SetBackgroundColor(this, DesignGrey);
    // A click on the digits or the background must not take the keyboard from
    // a control of the options panel: ESC would then quit.
    setFocusPolicy(Qt::NoFocus);
    resize(DesignedClientSize);

    lbl3 = MakeLabel(this, "lbl3", AppTexts::HelpLine, font(), WindowLook::Yellow);
    anchors_.Add(lbl3, QRect(7, 648, 969, 41), AnchorLeft | AnchorRight | AnchorBottom);

    lbl7 = MakeLabel(this, "lbl7", AppTexts::DesignedTitle,
                     DesignFontPixels(DesignFamilies::YaHei, TitlePixels, true), Qt::white);
    lbl7->setCursor(Qt::PointingHandCursor);
    lbl7->setToolTip(QString::fromUtf8(AppTexts::TitleHint));
    anchors_.Add(lbl7, QRect(32, 40, 921, 70), AnchorLeft | AnchorTop | AnchorRight);

    lbl2 = MakeLabel<TDigitsLabel>(this, "lbl2", CountdownTexts::IdleClock,
                                   DesignFontPixels(DesignFamilies::Hei, ClockPixels, true), ClockGreen);
    anchors_.Add(lbl2, QRect(32, 592, 918, 56), AnchorBottom);

    // Placed by FormResize, not by anchors.
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setPixmap(SponsorBadgePixmap());
    // The badge is as large as its picture, so another picture needs no new numbers here.
    img1->setGeometry(825, 618, img1->pixmap().width(), img1->pixmap().height());
    img1->setCursor(Qt::PointingHandCursor);
    img1->setToolTip(QString::fromUtf8(AppTexts::BadgeHint));
    img1->setAccessibleName(QString::fromUtf8(AppTexts::BadgeHint));

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    WindowLook::SetBackgroundColor(pnl1, Qt::black);
    anchors_.Add(pnl1, QRect(8, 109, 969, 484), AnchorLeft | AnchorTop | AnchorRight);

    const int digitPoints = TOptionsPanel::DesignedDigitPoints;
    // The grey digits are made first and OutlineExtraPoints larger, so they lie behind the yellow
    // lbl1 and can show around its edges. Both start with the same text and must keep showing the
    // same digits for the outline to fit.
    lbl5 = MakeLabel<TDigitsLabel>(
        pnl1, "lbl5", AppTexts::DesignedDigits,
        DesignFontPoints(DesignFamilies::Hei, digitPoints + WindowLook::OutlineExtraPoints, true), OutlineGrey);
    lbl1 = MakeLabel<TDigitsLabel>(pnl1, "lbl1", AppTexts::DesignedDigits,
                                   DesignFontPoints(DesignFamilies::Hei, digitPoints, true), WindowLook::Yellow);
    // Made last in pnl1, so the hatch lies over both digit labels, and the mouse over it meets
    // shp1 rather than the digits. That is why shp1 is among the watched widgets below.
    shp1 = new THatchShape(pnl1);
    shp1->setObjectName(QStringLiteral("shp1"));
    pnl1->installEventFilter(this);

    // Comes after pnl1 because the two overlap: the options panel has to open in front of the
    // digits.
    CreateOptionsPanel();

    Button1 = new QPushButton(QString::fromUtf8(AppTexts::HiddenStartCaption), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 608, 49, 23);
    // An explicit hide() lasts when the form is shown; without it the button would appear along
    // with its parent.
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // The casts give the list one element type, as QLabel and THatchShape pointers differ.
    for (QWidget* watched : {static_cast<QWidget*>(lbl3), static_cast<QWidget*>(lbl7), static_cast<QWidget*>(lbl2),
                             static_cast<QWidget*>(shp1)}) {
        // Without tracking, Qt reports mouse moves only while a button is held down, and the
        // filter would miss plain hovering.
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    img1->installEventFilter(this);

    tmr1 = new TTickTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    connect(tmr1, &TTickTimer::timeout, this, [this] { tmr1Timer(); });
    // A coarse timer may be some 5 percent off, about half a second in these 10 seconds, which
    // does not matter for the badge. Unlike tmr1, it runs from the start.
    tmr2 = MakeTimer(this, "tmr2", BadgeMilliseconds, Qt::CoarseTimer);
    connect(tmr2, &QTimer::timeout, this, [this] { tmr2Timer(); });
    tmr2->start();
}

void TForm1::CreateOptionsPanel()
{
    pnl2 = new TOptionsPanel(this);
    // Keeps the panel closed when the form is first shown.
    pnl2->hide();
    anchors_.Add(pnl2, QRect(344, 241, 329, 202), AnchorLeft | AnchorTop);
    // The connections are made after the panel is built, so signals it sends from its own
    // constructor do not reach the form.
    connect(pnl2, &TOptionsPanel::applyClicked, this, [this] { Button2Click(); });
    connect(pnl2, &TOptionsPanel::cancelClicked, this, [this] { Button3Click(); });
    connect(pnl2, &TOptionsPanel::digitPointsChanged, this, [this](int points) { ScrollBar1Change(points); });
    connect(pnl2, &TOptionsPanel::thresholdEdited, this,
            [this](const QString& text) { threshold_.Update(text.toStdString()); });
}

// The menu owns the item and shows its items in the order they were added.
QAction* TForm1::AddItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

void TForm1::CreateMenu()
{
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    // By default Qt hides separators that follow each other or stand at either end of a menu; this
    // keeps each one visible.
    pm1->setSeparatorsCollapsible(false);

    struct TCommand {
        const char* name;
        const char* caption;
        Qt::Key shortcut;
        void (TForm1::*handler)();
    };
    const TCommand commands[] = {
        {"N3", "开始", Qt::Key_F1, &TForm1::N3Click},
        {"N4", "停止", Qt::Key_F2, &TForm1::N4Click},
        {"N5", "倒计时选项设定", Qt::Key_F3, &TForm1::N5Click},
    };
    for (const TCommand& command : commands) {
        QAction* item = AddItem(pm1, command.name, command.caption);
        item->setShortcut(command.shortcut);
        // Copies the handler into the lambda, because the commands table is gone once this method
        // returns. Capturing command by reference would leave the item calling through a dead
        // entry.
        connect(item, &QAction::triggered, this, [this, handler = command.handler] { (this->*handler)(); });
    }
    pm1->addSeparator()->setObjectName(QStringLiteral("N2"));

    QMenu* N9 = pm1->addMenu(QString::fromUtf8("显示隐藏设置"));
    N9->menuAction()->setObjectName(QStringLiteral("N9"));
    QAction* N10 = AddItem(N9, "N10", "是否显示标题");
    QAction* N11 = AddItem(N9, "N11", "是否显示下方小时间");
    QAction* N12 = AddItem(N9, "N12", "是否显示赞助图标");
    for (QAction* toggle : {N10, N11, N12}) {
        toggle->setCheckable(true);
        // Sets the mark without running a handler: triggered is sent when the user picks an item,
        // not by setChecked().
        toggle->setChecked(true);
    }
    connect(N10, &QAction::triggered, this, [this](bool checked) { N10Click(checked); });
    connect(N11, &QAction::triggered, this, [this](bool checked) { N11Click(checked); });
    // Shows its check mark but has nothing to switch.
    connect(N12, &QAction::triggered, N12, [N12] { N12->setChecked(true); });

    N1 = AddItem(pm1, "N1", "全屏幕");
    N1->setShortcut(Qt::Key_F4);
    N1->setCheckable(true);
    // Qt flips the check mark before it sends triggered, so checked is the state asked for: the
    // first F4 passes true, the next false.
    connect(N1, &QAction::triggered, this, [this](bool checked) { N1Click(checked); });

    QMenu* N13 = pm1->addMenu(QString::fromUtf8("设置分辨率和刷新率"));
    N13->menuAction()->setObjectName(QStringLiteral("N13"));
    // The setting is not inherited from pm1, so the submenu needs its own.
    N13->setSeparatorsCollapsible(false);
    for (const TResolutionItem& resolution : ResolutionItems) {
        if (resolution.separatorBefore)
            N13->addSeparator()->setObjectName(QStringLiteral("N14"));
        QAction* item = AddItem(N13, resolution.objectName, resolution.caption);
        // Captures the table's entry by reference, not a copy, so ResolutionItems must live as
        // long as the menu.
        connect(item, &QAction::triggered, this, [this, &resolution] { ResolutionItemClick(resolution); });
    }

    QAction* N6 = AddItem(pm1, "N6", "关于本程序");
    N6->setShortcut(Qt::Key_F5);
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    pm1->addSeparator()->setObjectName(QStringLiteral("N7"));
    QAction* N8 = AddItem(pm1, "N8", "退出程序");
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });

    // The shortcuts work while the menu is closed, whichever control has the focus.
    addActions(pm1->actions());
}
