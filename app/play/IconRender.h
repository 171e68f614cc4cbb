#pragma once
// The icon tool: every template that names an icon for its item is drawn by the engine on a
// small stage, seen from its left side and a little from above (a flat thing from the front),
// fitted to its size, and written as DIR/ICON.png with a clear background; content/icons.json
// names the template to draw for a picture that is not its template's own item. Items whose
// template carries no model of its own are listed, not drawn.
#include "GameOptions.h"

// The exit status: 0 when every drawable icon was written, 1 when one could not be.
int RenderIcons(const GameOptions& options);
