#pragma once

#include <QFrame>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "remote/RemotePairing.h"

class QCheckBox;
class QLabel;
class QPushButton;

// A device's request to steer the timer, shown at the bottom of the window
// as a part of it, away from the title a click may be meant for: it takes
// no focus, so every key (ESC too) still reaches the window, and its
// buttons take no click until it has been shown for a second and the
// pointer has moved over it. It shows the code the asking phone shows. One
// request at a time; none while a dialog or a menu is up or while the
// window is locked, and one left unanswered for a minute is refused. While pairing is open, a small line
// at the window's top says so.
class TPairPrompt : public QFrame, public TRemotePairing {
public:
    // locked: whether the window is locked against accidents now.
    TPairPrompt(QWidget* window, std::function<bool()> locked);
    ~TPairPrompt() override;

    void AskToPair(const std::string& address, const std::string& code,
                   std::function<void(TPairAnswer)> answer) override;
    // Whether the teacher may have a device remembered after a restart.
    void OfferToRemember(bool offered);
    // Shows the line that pairing is open, for that long.
    void ShowPairingOpen(std::chrono::milliseconds open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(bool allowed);
    void ArmWhenReady();

    QLabel* text_;
    QCheckBox* remember_;
    QPushButton* allow_;
    QPushButton* refuse_;
    QLabel* openLine_;
    std::function<bool()> locked_;
    std::function<void(TPairAnswer)> answer_;
    QTimer giveUp_;
    QTimer shownLongEnough_;
    QTimer pairingOpen_;
    bool pointerMoved_ = false;
};
