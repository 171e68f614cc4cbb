#pragma once
// View identifiers: the 32-bit numbers that name a networked object on every client.
//
//   1 .. 999                 scene objects: fixed numbers written in a map's scene file; the
//                            room owns them and the master client controls them.
//   actor * 1000 + 1 .. 999  objects a player instantiates, player-owned or room objects alike:
//                            the actor part is the creator's actor number.
//
// A client therefore picks identifiers for its own objects without asking the server, so an
// instantiation returns its object at once. The server refuses a record whose actor part is not
// the sender's. Actor numbers are never reused within a room and a client skips numbers still in
// use, so an identifier names one object at a time; 0 names nothing.

#include <cstdint>

namespace netservice {

inline constexpr int32_t kViewsPerActor = 1000;
inline constexpr int32_t kMaxSceneViewId = kViewsPerActor - 1;
inline constexpr int32_t kMaxActor = 2147482;  // keeps actor * 1000 + 999 within 32 bits

inline constexpr bool IsSceneViewId(int32_t viewId) {
    return viewId >= 1 && viewId <= kMaxSceneViewId;
}
inline constexpr int32_t ActorOfViewId(int32_t viewId) {
    return viewId / kViewsPerActor;
}
inline constexpr int32_t ViewIndex(int32_t viewId) {
    return viewId % kViewsPerActor;
}
inline constexpr int32_t MakeViewId(int32_t actor, int32_t index) {
    return actor * kViewsPerActor + index;
}

}  // namespace netservice
