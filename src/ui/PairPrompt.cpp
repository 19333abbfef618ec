/*
 * Shows one pairing request at a time and reports its outcome through the callback given to
 * AskToPair. A filled answer_ marks a request as pending, and a second one is refused at once.
 * Both buttons and the timeout end in Answer, which closes the prompt and hands over the result. A
 * request that was accepted for showing is thus answered once, at the latest by the destructor.
 */
#include "ui/PairPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "texts/AppTexts.h"
#include "ui/WindowLook.h"

namespace {
constexpr auto UnansweredFor = std::chrono::minutes(1);
// Readable from the back of the room, small beside the digits.
constexpr int TextPoints = 16;
constexpr int TopMargin = 12;

QPushButton* AddButton(QWidget* prompt, QHBoxLayout* layout, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), prompt);
    button->setObjectName(QString::fromLatin1(name));
    // A click would otherwise take the keyboard focus away from the window.
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return button;
}
}

TPairPrompt::TPairPrompt(QWidget* window)
    : QFrame(window), text_(new QLabel(this)),
      remember_(new QCheckBox(QString::fromUtf8(AppTexts::PairRememberCaption), this))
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
    layout->addWidget(text_);
    remember_->setObjectName(QStringLiteral("rememberDevice"));
    remember_->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until OfferToRemember(true).
    remember_->hide();
    layout->addWidget(remember_);
    const QPushButton* allow = AddButton(this, layout, "allowPair", AppTexts::PairAllowCaption);
    const QPushButton* refuse = AddButton(this, layout, "refusePair", AppTexts::PairRefuseCaption);
    connect(allow, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(refuse, &QPushButton::clicked, this, [this] { Answer(false); });
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(UnansweredFor);
    connect(&giveUp_, &QTimer::timeout, this, [this] { Answer(false); });
    hide();
}

TPairPrompt::~TPairPrompt()
{
    // Whoever asked still gets an answer when the window closes over an open request.
    if (answer_)
        answer_(TPairAnswer::Refused);
}

void TPairPrompt::OfferToRemember(bool offered)
{
    remember_->setVisible(offered);
}

void TPairPrompt::AskToPair(const std::string& address, std::function<void(TPairAnswer)> answer)
{
    // Over a dialog it would be clicked by mistake, or hidden.
    if (answer_ || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        // Answers through the parameter and leaves answer_ alone, as it may belong to the request
        // on screen.
        answer(TPairAnswer::Refused);
        return;
    }
    answer_ = std::move(answer);
    // A tick left from the request before would turn a plain permission into Remembered.
    remember_->setChecked(false);
    text_->setText(QString::fromUtf8(AppTexts::PairPromptText).arg(QString::fromStdString(address)));
    // The size must be settled before move, which centres by the new width: 400 in a window of
    // 1000 gives x = 300.
    adjustSize();
    move((parentWidget()->width() - width()) / 2, TopMargin);
    // Siblings created after the prompt would otherwise cover it.
    raise();
    show();
    giveUp_.start();
}

void TPairPrompt::Answer(bool allowed)
{
    giveUp_.stop();
    hide();
    // Emptying answer_ first, with the timer stopped and the prompt hidden, lets the callback
    // start a new request that nothing here then undoes. A further call to Answer finds no
    // callback and does nothing.
    if (auto answer = std::exchange(answer_, nullptr)) {
        if (!allowed)
            answer(TPairAnswer::Refused);
        else
            answer(remember_->isChecked() ? TPairAnswer::Remembered : TPairAnswer::Allowed);
    }
}
