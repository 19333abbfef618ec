#pragma once

#include <QFrame>
#include <QString>

#include "ui/window/AnchorLayout.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;

// The options panel inside the main window: the duration list, the sound
// mode, the last-N-seconds field and the digit-size slider. The window reads
// the choices and hears of the buttons, the field and the slider.
class TOptionsPanel : public QFrame {
    Q_OBJECT
public:
    explicit TOptionsPanel(QWidget* parent);

    // The duration as picked from the list or typed into it.
    QString ChosenText() const;
    bool AlwaysSound() const;
    // The digit size chosen on the slider, in the designed points.
    int DigitPoints() const;
    // Lays the controls and the heading out again at this scale of the
    // design; the other texts take the window's font.
    void SetDesignScale(double scale);

    static constexpr int DesignedThreshold = 10;
    static constexpr int DesignedDigitPoints = 350;
    static constexpr QSize DesignedSize{329, 202};

signals:
    void applyClicked();
    void cancelClicked();
    void thresholdEdited(const QString& text);
    void digitPointsChanged(int points);

private:
    QLabel* pnl3;
    QComboBox* cbb1;
    QRadioButton* rb1;
    QScrollBar* ScrollBar1;
    TAnchorLayout layout_{DesignedSize};
};
