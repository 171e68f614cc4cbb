#pragma once
// Small pieces the match panels share: a row copied from the panel's row template into one of
// its lists, and a part of a panel shown or hidden.
namespace engine {
class Entity;
class Transform;
class World;
}  // namespace engine

namespace game {

// A shown copy of `prototype` at full scale, the last child of `container`; none without both.
engine::Entity* AddPanelRow(engine::World& world, engine::Entity* prototype,
                            engine::Transform* container);
void ShowPanelPart(engine::Entity* part, bool shown);

}  // namespace game
