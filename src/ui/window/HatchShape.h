#pragma once

#include <QWidget>

// A rectangle filled with thin black diagonal lines from top left to bottom
// right, see-through between them and without an outline. Drawn larger, the
// lines are thicker and further apart by the same scale.
class THatchShape : public QWidget {
public:
    explicit THatchShape(QWidget* parent);

    void SetScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale_ = 1;
};
