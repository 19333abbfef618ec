#pragma once

#include <QLabel>

// A one-line label, centred, whose glyphs hang from its top edge by the
// font's typographic ascent. The Noto stand-ins for 黑体 reserve extra line
// height above the glyphs; QLabel would push huge digits out of the panel.
class TDigitsLabel : public QLabel {
public:
    explicit TDigitsLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal ascent_ = -1;
    qreal Ascent();
};
