#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The options panel inside the main window: the duration list, the sound
// mode, the last-N-seconds field and the digit-size slider.
class TOptionsPanel : public QFrame {
public:
    explicit TOptionsPanel(QWidget* parent);

    QLabel* pnl3;
    QLabel* lbl4;
    QComboBox* cbb1;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLineEdit* edt1;
    QLabel* lbl6;
    QScrollBar* ScrollBar1;
    QPushButton* Button2;
    QPushButton* Button3;

    static constexpr int DesignedThreshold = 10;
    static constexpr int DesignedDigitPoints = 350;
};
