#pragma once

#include <QFrame>
#include <QString>

class QComboBox;
class QRadioButton;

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

    static constexpr int DesignedThreshold = 10;
    static constexpr int DesignedDigitPoints = 350;

signals:
    void applyClicked();
    void cancelClicked();
    void thresholdEdited(const QString& text);
    void digitPointsChanged(int points);

private:
    QComboBox* cbb1;
    QRadioButton* rb1;
};
