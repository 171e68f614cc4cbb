#pragma once
// Components that the bridge tests put on networked templates: they write down what reaches
// them, with the world they live in.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/NetworkObserved.h"
#include "engine/net/NetworkView.h"

namespace bridgetest {

// Lines "<world> <what>", oldest first, from every world of the test.
std::vector<std::string>& Journal();
int JournalCount(const std::string& line);
bool JournalHas(const std::string& line);

// Notes its view's identity when created and every call it receives.
class CallProbe : public engine::Component {
    TR_COMPONENT(CallProbe, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<CallProbe>& t);

    int32_t createdId = -1, createdOwner = -1;
    bool createdMine = false;
    std::vector<engine::Value> createdData;

    void OnCreate() override;
    void UpdateHP(uint8_t hp);
    void Place(engine::Vec3 position, engine::Quat rotation);
    void Everything(uint8_t b, bool flag, int16_t s, int32_t i, float f, double d, std::string t,
                    engine::Vec2 v2, engine::Vec3 v3, engine::Vec4 v4, engine::Quat q);
    // Calls to all from inside a handler.
    void Relay(std::string text);
    void Say(std::string text);

    std::vector<std::string> received;  // of this copy, for argument checks
};

// A second component answering one of the same names.
class EchoProbe : public engine::Component {
    TR_COMPONENT(EchoProbe, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<EchoProbe>& t);
    void UpdateHP(uint8_t hp);
};

// A stream of one 16-bit counter.
class CounterProbe : public engine::Component, public engine::NetworkObserved {
    TR_COMPONENT(CounterProbe, engine::Component)

public:
    int16_t next = 0;
    std::vector<int16_t> read;
    std::vector<double> readTimes;
    void OnNetworkWrite(netservice::StreamWriter& s) override { s.WriteInt16(next++); }
    void OnNetworkRead(netservice::StreamReader& s, double t) override {
        read.push_back(s.ReadInt16());
        readTimes.push_back(t);
    }
};

// Moves its object under gravity on the copies, as a controller whose own logic keeps running.
class FallingProbe : public engine::Component {
    TR_COMPONENT(FallingProbe, engine::Component)

public:
    void Update() override;
};

}  // namespace bridgetest
