#pragma once

#include <QFrame>
#include <QTimer>
#include <functional>
#include <string>

#include "remote/RemotePairing.h"

class QCheckBox;
class QLabel;

// A device's request to steer the timer, shown at the top of the window as
// a part of it: it takes no focus, so every key (ESC too) still reaches the
// window. One request at a time; none while a dialog or a menu is up, and
// one left unanswered for a minute is refused.
class TPairPrompt : public QFrame, public TRemotePairing {
public:
    explicit TPairPrompt(QWidget* window);
    ~TPairPrompt() override;

    void AskToPair(const std::string& address, std::function<void(TPairAnswer)> answer) override;
    // Whether the teacher may have a device remembered after a restart.
    void OfferToRemember(bool offered);

private:
    void Answer(bool allowed);

    QLabel* text_;
    QCheckBox* remember_;
    std::function<void(TPairAnswer)> answer_;
    QTimer giveUp_;
};
