/*
 * Works out where controls go when their parent changes size. Each entry pairs a control's place
 * with the parent size it was put in, and Apply computes from that pair without changing it, so
 * rounding does not build up over many resizes. Add, Moved and SetScale are what set a new pair.
 */
#include "ui/window/AnchorLayout.h"

#include <QWidget>

#include "ui/window/DesignScale.h"

namespace {

struct TSpan {
    int start;
    int length;
};

// Handles one axis. With both edges kept the length takes the growth; with only the far edge kept
// the start does. With neither, start 100 and length 50 in a parent of 400 have their centre at
// 125; a parent of 800 moves it to 250, so the start becomes 225.
TSpan FollowAxis(TSpan origin, int originParent, bool keepStart, bool keepEnd, int parent)
{
    const int growth = parent - originParent;
    if (keepStart && keepEnd)
        return {origin.start, origin.length + growth};
    if (keepEnd)
        return {origin.start + growth, origin.length};
    // An origin parent of no size has no proportion to keep and would mean a division by zero
    // below.
    if (keepStart || originParent <= 0)
        return origin;
    const long long centre2 = 2LL * origin.start + origin.length; // twice the centre
    const int centre = static_cast<int>(centre2 * parent / (2LL * originParent));
    return {centre - origin.length / 2, origin.length};
}

}

void TAnchorLayout::Add(QWidget* control, QRect designed, unsigned anchors)
{
    const QRect origin = ScaledRect(designed, scale_);
    control->setGeometry(origin);
    entries_.push_back({control, designed, origin, ScaledSize(designedParent_, scale_), anchors});
}

void TAnchorLayout::Moved(QWidget* control, QSize parentSize)
{
    for (TEntry& entry : entries_) {
        if (entry.control == control) {
            entry.origin = control->geometry();
            entry.originParent = parentSize;
        }
    }
}

void TAnchorLayout::Apply(QSize parentSize) const
{
    for (const TEntry& entry : entries_)
        entry.control->setGeometry(Follow(entry.origin, entry.originParent, entry.anchors, parentSize));
}

void TAnchorLayout::SetScale(double scale, QSize parentSize)
{
    scale_ = scale;
    for (TEntry& entry : entries_) {
        entry.origin = ScaledRect(entry.designed, scale);
        entry.originParent = ScaledSize(designedParent_, scale);
    }
    Apply(parentSize);
}

QRect TAnchorLayout::Follow(QRect origin, QSize originParent, unsigned anchors, QSize parent)
{
    const TSpan x = FollowAxis({origin.x(), origin.width()}, originParent.width(), anchors & AnchorLeft,
                               anchors & AnchorRight, parent.width());
    const TSpan y = FollowAxis({origin.y(), origin.height()}, originParent.height(), anchors & AnchorTop,
                               anchors & AnchorBottom, parent.height());
    return QRect(x.start, y.start, x.length, y.length);
}
