#pragma once
// What the icon tool draws: every picture the content names for an item, a skin, a map or a
// team, and where it is drawn from.
#include <string>
#include <vector>

enum class IconStage {
    Model,  // the template's own model, fitted and seen from its left (a flat thing from the front)
    Worn,   // the player's character wearing the template's skin, seen from the front
    Map,    // the map scene from its own overview camera, a wide picture
};

struct IconJob {
    IconStage stage = IconStage::Model;
    std::string icon;    // the picture's name: DIR/ICON.png
    std::string source;  // the template (Model, Worn) or the scene (Map)
    std::string shopId;  // Worn: the skin's catalogue id
};

// In name order of the templates, then the catalogue's maps, then content/icons.json's
// "drawnFrom" pictures (templates drawn for something other than their own item: the spawner
// gun's choices, the team flags). A picture named twice is drawn once.
std::vector<IconJob> FindIconJobs(const std::string& contentDir);
