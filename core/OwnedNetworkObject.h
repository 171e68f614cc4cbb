#pragma once
// Removing a networked object that this client owns: from every client through the service, or
// just here for a local object. A copy, or an object already on its way out, is left alone.
namespace engine {
class Component;
}

namespace game {

void DestroyOwnedNetworkObject(engine::Component& part);

}  // namespace game
