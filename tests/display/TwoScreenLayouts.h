#pragma once

#include "XorgDummy.h"

// The laptop and projector of TXorgDummy::AddProjector, as found and as the
// start-up switch leaves them on either screen.
inline const TXOutputState Laptop{"DUMMY0", {1920, 1080, 60}, 0, 0};
inline const TXOutputState Projector{"DUMMY1", {1280, 800, 60}, 1920, 0};
inline const TXLayoutState Found{3200, 1080, {Laptop, Projector}};
// The laptop switched: the projector follows its right edge.
inline const TXLayoutState LaptopSwitched{
    2304, 800, {{"DUMMY0", {1024, 768, 60}, 0, 0}, {"DUMMY1", {1280, 800, 60}, 1024, 0}}};
inline const TXLayoutState ProjectorSwitched{2944, 1080, {Laptop, {"DUMMY1", {1024, 768, 60}, 1920, 0}}};
