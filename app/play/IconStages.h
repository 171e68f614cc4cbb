#pragma once
// The small stages the icon tool draws on: what stands there for each kind of picture, and
// the camera that frames it.
#include <string>

#include "IconJobs.h"

namespace engine {
class World;
}

enum class StageOutcome {
    Ready,    // something stands in front of the camera
    Nothing,  // the record has no model of its own to draw
    Failed,   // `error` says why
};

// Sets up `job` in `world` (an empty world in scope). A Map stage keeps its own sky; the others
// stand in front of the key colour, which the written picture makes clear.
StageOutcome SetUpStage(engine::World& world, const IconJob& job, std::string& error);

// The backdrop of the item stages, keyed out of the picture.
constexpr unsigned char kIconKey[3] = {255, 0, 255};

// A map's picture is the middle half of the square frame: twice as wide as high, like the
// map tiles of the menus.
constexpr int kMapIconRows = 2;  // the frame's height over the picture's
