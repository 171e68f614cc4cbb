#pragma once
// The catalogue's enumerations. Their numbers are stored, sent over the network and compared,
// so a value never changes its number.
#include "engine/core/Enums.h"

namespace game {

// Every map; the scene of a map bears the name of its value.
TR_ENUM(MapID, int, MilitaryBase = 0, City = 1, Airport = 2, Office = 3, Sandbox = 4,
        CrashedAtomicStation = 5, House = 6, Sandbox2 = 7, BigParking = 8, Farm = 9, ZArena1 = 10,
        ZombieTown2 = 11, Islands = 12, Port = 13, Circuit02 = 14, Empty = 15, Sandbox3 = 16,
        RaceTrack1 = 17, RaceTrack2 = 18, House004 = 19, Classroom = 20, ModernHome = 21,
        Space = 22, SpaceStation = 23, SpaceHangar = 24, PiratesIsland = 25, FunPhysicsBase = 26,
        Stunts = 27)

TR_ENUM(WheelType, int, Wheel1 = 0, Wheel2 = 1, Wheel3 = 2, Wheel4 = 3, Wheel5 = 4, Wheel6 = 5,
        WheelStockCar = 6, WheelMonster = 7, WheelToon1 = 8, NotVis = 9, WoodWheel = 10)

TR_ENUM(InventoryCategoryType, int, Props = 0, Vehicles = 1, Buildings = 2, Pets = 3, Memes = 4,
        OtherVehicles = 5, Food = 6)

// Only the name of Location1 is ever stored ("SelectedArenaId").
TR_ENUM(ArenaID, int, Location1 = 0, Location3 = 1, Arena2 = 2)

// How a skin builds the character's body: Ball copies the skin's MeshSkin template and paints
// it with the skin's texture; Mesh copies the skin object itself.
TR_ENUM(SkinMeshType, int, Ball = 0, Cube = 1, Disk = 2, Mesh = 3)

}  // namespace game
