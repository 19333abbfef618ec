#pragma once

#include <QWidget>

// A rectangle filled with thin black diagonal lines from top left to bottom
// right, see-through between them and without an outline.
class THatchShape : public QWidget {
public:
    explicit THatchShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
