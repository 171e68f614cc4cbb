#pragma once
// A gun that notes every call its owner's relays make of it, in order, with the arguments of the
// replicated shots and throws.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "weapons/BaseWeaponScript.h"

namespace chartest {

class TestWeapon : public game::BaseWeaponScript {
    TR_COMPONENT(TestWeapon, game::BaseWeaponScript)
public:
    std::vector<std::string> calls;
    engine::Vec3 lastPos, lastRot;
    float lastValue = 0;  // time or strength of the latest replicated shot
    bool declineAmmo = false;

    static void Reflect(engine::TypeBuilder<TestWeapon>& t) {
        t.Field("declineAmmo", &TestWeapon::declineAmmo);
    }

    void StartShooting() override {
        calls.push_back("StartShooting");
        BaseWeaponScript::StartShooting();
    }
    void StopShooting() override {
        calls.push_back("StopShooting");
        BaseWeaponScript::StopShooting();
    }
    void PushBullet() override {
        calls.push_back("PushBullet");
        BaseWeaponScript::PushBullet();
    }
    void ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float time) override {
        calls.push_back("ShootFromRPC");
        lastPos = pos;
        lastRot = rot;
        lastValue = time;
    }
    void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) override {
        calls.push_back("ThrowFromRPC");
        lastPos = pos;
        lastRot = rot;
        lastValue = strength;
    }
    bool OnFindAmmo() override {
        calls.push_back("OnFindAmmo");
        return declineAmmo ? false : BaseWeaponScript::OnFindAmmo();
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace chartest
