#pragma once
// The icon tool: every picture the content names for an item, a skin, a map or a team is
// drawn by the engine on a small stage and written as DIR/ICON.png (see
// IconJobs.h for what is drawn from what). Items are fitted to the frame on a clear background;
// maps are seen from their own overview camera. Records without a model of their own are listed,
// not drawn.
#include "GameOptions.h"

// The exit status: 0 when every drawable icon was written, 1 when one could not be.
int RenderIcons(const GameOptions& options);
