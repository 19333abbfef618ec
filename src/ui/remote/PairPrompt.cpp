/*
 * Shows one pairing request at a time over the main window and reports the choice through the
 * callback that came with it. The callback doubles as the state: answer_ is set while a request is
 * open. AskToPair shows the prompt with its buttons disabled, ArmWhenReady enables them once the
 * prompt has been up long enough and the pointer has moved over it, and Answer closes it after a
 * click or the timeout. The line saying that pairing is open runs beside this on its own timer.
 */
#include "ui/remote/PairPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "texts/AppTexts.h"
#include "ui/window/WindowLook.h"

namespace {
constexpr auto UnansweredFor = std::chrono::minutes(1);
// A click meant for something else, the instant the prompt appeared under
// the pointer, must not answer it.
constexpr auto ArmedAfter = std::chrono::seconds(1);
// Readable from the back of the room, small beside the digits.
constexpr int TextPoints = 16;
constexpr int OpenLinePoints = 11;
// Below the clock's line, above the window's bottom edge; the open line in
// the strip above the title.
constexpr int BottomMargin = 8;
constexpr int OpenLineTop = 10;

QPushButton* AddButton(QWidget* prompt, QHBoxLayout* layout, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), prompt);
    button->setObjectName(QString::fromLatin1(name));
    // Without the focus, Space or Enter cannot press the button by accident, and the keyboard
    // stays with the widget that had it.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return button;
}
}

TPairPrompt::TPairPrompt(QWidget* window, std::function<bool()> locked)
    : QFrame(window), text_(new QLabel(this)),
      remember_(new QCheckBox(QString::fromUtf8(AppTexts::PairRememberCaption), this)),
      openLine_(new QLabel(QString::fromUtf8(AppTexts::PairingOpenLine), window)), locked_(std::move(locked))
{
    setObjectName(QStringLiteral("pairPrompt"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    WindowLook::SetPlatformPalette(this, QApplication::palette());
    WindowLook::SetColor(this, QPalette::WindowText, WindowLook::Yellow);
    WindowLook::SetBackgroundColor(this, QColor(48, 48, 48));
    QFont font = this->font();
    font.setPointSize(TextPoints);
    setFont(font);
    auto* layout = new QHBoxLayout(this);
    text_->setTextFormat(Qt::PlainText);
    layout->addWidget(text_);
    remember_->setObjectName(QStringLiteral("rememberDevice"));
    remember_->setFocusPolicy(Qt::NoFocus);
    remember_->hide();
    layout->addWidget(remember_);
    allow_ = AddButton(this, layout, "allowPair", AppTexts::PairAllowCaption);
    refuse_ = AddButton(this, layout, "refusePair", AppTexts::PairRefuseCaption);
    connect(allow_, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(refuse_, &QPushButton::clicked, this, [this] { Answer(false); });
    // The pointer is seen moving over any part of the prompt.
    for (QWidget* part : std::initializer_list<QWidget*>{this, text_, remember_, allow_, refuse_}) {
        // Without tracking, moves arrive only while a mouse button is held. The filter sits on
        // each part because a move goes to the widget under the pointer.
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(UnansweredFor);
    connect(&giveUp_, &QTimer::timeout, this, [this] { Answer(false); });
    shownLongEnough_.setSingleShot(true);
    shownLongEnough_.setInterval(ArmedAfter);
    connect(&shownLongEnough_, &QTimer::timeout, this, &TPairPrompt::ArmWhenReady);

    openLine_->setObjectName(QStringLiteral("pairingOpen"));
    openLine_->setTextFormat(Qt::PlainText);
    WindowLook::SetColor(openLine_, QPalette::WindowText, WindowLook::Yellow);
    QFont lineFont = openLine_->font();
    lineFont.setPointSize(OpenLinePoints);
    openLine_->setFont(lineFont);
    openLine_->hide();
    pairingOpen_.setSingleShot(true);
    connect(&pairingOpen_, &QTimer::timeout, openLine_, &QWidget::hide);
    hide();
}

TPairPrompt::~TPairPrompt()
{
    delete openLine_;
    // A request still open when the prompt goes away is refused, so that whoever asked gets an
    // answer.
    if (answer_)
        answer_(TPairAnswer::Refused);
}

void TPairPrompt::OfferToRemember(bool offered)
{
    remember_->setVisible(offered);
}

// Centres the line across the window's present width: 200 wide in a window of 800, it starts at
// 300. Another call restarts the timer, so the latest duration counts.
void TPairPrompt::ShowPairingOpen(std::chrono::milliseconds open)
{
    openLine_->adjustSize();
    openLine_->move((parentWidget()->width() - openLine_->width()) / 2, OpenLineTop);
    openLine_->raise();
    openLine_->show();
    pairingOpen_.start(open);
}

void TPairPrompt::AskToPair(const std::string& address, const std::string& code,
                            std::function<void(TPairAnswer)> answer)
{
    // Over a dialog it would be clicked by mistake, or hidden; a locked
    // window lets nobody new in.
    if (answer_ || QApplication::activeModalWidget() || QApplication::activePopupWidget() || locked_()) {
        answer(TPairAnswer::Refused);
        return;
    }
    answer_ = std::move(answer);
    // A tick from the last request must not carry over, or allowing this one could remember a
    // device unasked.
    remember_->setChecked(false);
    text_->setText(QString::fromUtf8(AppTexts::PairPromptText)
                       .arg(QString::fromStdString(address), QString::fromStdString(code)));
    allow_->setEnabled(false);
    refuse_->setEnabled(false);
    remember_->setEnabled(false);
    pointerMoved_ = false;
    // The size has to follow the new text before the position is worked out from it. A prompt 60
    // high in a window 600 high lands at 532, which leaves the margin of 8 below.
    adjustSize();
    move((parentWidget()->width() - width()) / 2, parentWidget()->height() - height() - BottomMargin);
    raise();
    show();
    giveUp_.start();
    shownLongEnough_.start();
}

bool TPairPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && answer_) {
        pointerMoved_ = true;
        ArmWhenReady();
    }
    return QFrame::eventFilter(watched, event);
}

// Called by the timer and by pointer moves, since either condition may be met last. A move after
// 0.4 s is too early, and the timeout at 1 s enables the buttons; if the first move comes after 3
// s, that move does.
void TPairPrompt::ArmWhenReady()
{
    if (!answer_ || shownLongEnough_.isActive() || !pointerMoved_)
        return;
    allow_->setEnabled(true);
    refuse_->setEnabled(true);
    remember_->setEnabled(true);
}

void TPairPrompt::Answer(bool allowed)
{
    giveUp_.stop();
    shownLongEnough_.stop();
    hide();
    // The callback is taken out of answer_ before it runs, with the timers stopped and the prompt
    // hidden. It may therefore start a new request at once, and a second Answer for the same
    // request does nothing.
    if (auto answer = std::exchange(answer_, nullptr)) {
        if (!allowed)
            answer(TPairAnswer::Refused);
        else
            answer(remember_->isChecked() ? TPairAnswer::Remembered : TPairAnswer::Allowed);
    }
}
