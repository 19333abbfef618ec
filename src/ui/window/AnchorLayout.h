#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Which edges of its parent a control keeps its distance to. Left and right
// together stretch it; neither keeps its centre where it was relative to the
// parent's width (likewise for top and bottom).
enum TAnchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};

// Places controls on every resize of their parent by their anchors,
// starting from where they were put last. The design can be drawn larger:
// then the designed places and the designed parent are scaled alike, and
// the anchors keep the scaled distances to the edges.
class TAnchorLayout {
public:
    explicit TAnchorLayout(QSize designedParentSize) : designedParent_(designedParentSize) {}

    // Puts the control at its designed place and follows its anchors from now on.
    void Add(QWidget* control, QRect designed, unsigned anchors);
    // A control moved by the program: its anchors count from the new place.
    void Moved(QWidget* control, QSize parentSize);
    void Apply(QSize parentSize) const;
    // Lays every control out again from its designed place at this scale,
    // forgetting where the program moved it.
    void SetScale(double scale, QSize parentSize);

    // Where a control placed at `origin` in a parent of `originParent` goes
    // when the parent becomes `parent`.
    static QRect Follow(QRect origin, QSize originParent, unsigned anchors, QSize parent);

private:
    struct TEntry {
        QWidget* control;
        QRect designed;
        QRect origin;
        QSize originParent;
        unsigned anchors;
    };
    QSize designedParent_;
    double scale_ = 1;
    std::vector<TEntry> entries_;
};
