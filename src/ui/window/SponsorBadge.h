#pragma once

#include <QPixmap>

// The 121 x 41 badge that invites the user to sponsor the program: a red
// frame with soft corners, the invitation and two gold coins, on a ground
// that is left transparent. Drawn larger by the scale (1: the designed size).
QPixmap SponsorBadgePixmap(double scale);
