// The character's state stream and how a copy follows it: the owner sends its position, body
// yaw and arms pitch as five 16-bit values; a copy keeps the last four states with their arrival
// times and shows the owner 0.2 s in the past, blending between the two states around that time.
#include <algorithm>
#include <cmath>

#include "character/CharacterMotor.h"
#include "core/GeneralUtils.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"

namespace game {

namespace {
using GeneralUtils::ShortIt;

constexpr float kPositionScale = 100;  // 1 cm steps
constexpr float kAngleScale = 10;      // 0.1 degree steps

// A copy standing still is not moved again: every move of the root re-dirties the whole model.
constexpr float kSamePositionSqr = 1e-10f;
constexpr float kSameRotationDot = 1 - 1e-7f;

void Place(engine::Transform& t, const engine::Vec3& position, const engine::Quat& rotation) {
    bool samePosition = (t.Position() - position).SqrMagnitude() < kSamePositionSqr;
    bool sameRotation = std::fabs(engine::Quat::Dot(t.Rotation(), rotation)) > kSameRotationDot;
    if (samePosition && sameRotation) return;
    t.SetPositionAndRotation(position, rotation);
}

double NetworkTime(const engine::World& world) {
    engine::NetworkService* net = engine::NetworkService::Of(world);
    return net ? net->Time() : engine::Time::TimeSinceStart();
}
}  // namespace

void CharacterMotor::OnNetworkWrite(netservice::StreamWriter& stream) {
    engine::Vec3 position = GetTransform().Position();
    stream.WriteInt16(ShortIt(position.x * kPositionScale));
    stream.WriteInt16(ShortIt(position.y * kPositionScale));
    stream.WriteInt16(ShortIt(position.z * kPositionScale));
    stream.WriteInt16(ShortIt(GetTransform().EulerAngles().y * kAngleScale));
    float armsPitch = Arms ? Arms->EulerAngles().x : 0;
    stream.WriteInt16(ShortIt(armsPitch * kAngleScale));
}

void CharacterMotor::OnNetworkRead(netservice::StreamReader& stream, double) {
    float x = stream.ReadInt16() / kPositionScale;
    float y = stream.ReadInt16() / kPositionScale;
    float z = stream.ReadInt16() / kPositionScale;
    float yaw = stream.ReadInt16() / kAngleScale;
    float pitch = stream.ReadInt16() / kAngleScale;
    if (!stream.Ok()) return;
    recivedPlayerPos = {x, y, z};
    recivedYRot = yaw;
    armsAngX = pitch;
    // Stamped on this client's clock as it arrives, so the delay is the same for every copy.
    BufferedPositions.push_back({recivedPlayerPos, recivedYRot, NetworkTime(GetWorld())});
    if (BufferedPositions.size() > kMaxBufferedPositions)
        BufferedPositions.erase(BufferedPositions.begin());
}

void CharacterMotor::InterpolateCopy() {
    if (isInCar) return;
    engine::Transform& t = GetTransform();
    const auto& records = BufferedPositions;
    if (records.size() >= 2) {
        double renderTime = NetworkTime(GetWorld()) - kInterpolationBackTime;
        int last = -1;
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
            if (records[i].time < renderTime) last = i;
        if (last >= 0) {
            engine::Vec3 euler = t.EulerAngles();
            const BufferRecord& from = records[last];
            if (last == static_cast<int>(records.size()) - 1) {
                Place(t, from.pos, engine::Quat::Euler(euler.x, from.yAng, euler.z));
            } else {
                const BufferRecord& to = records[last + 1];
                double span = to.time - from.time;
                float blend = span > 0 ? static_cast<float>((renderTime - from.time) / span) : 1;
                blend = std::clamp(blend, 0.0f, 1.0f);
                q1 = engine::Quat::Euler(euler.x, from.yAng, euler.z);
                q2 = engine::Quat::Euler(euler.x, to.yAng, euler.z);
                Place(t, engine::Vec3::Lerp(from.pos, to.pos, blend),
                      engine::Quat::Slerp(q1, q2, blend));
            }
        }
    } else if (records.size() == 1) {
        engine::Vec3 euler = t.EulerAngles();
        Place(t, records[0].pos, engine::Quat::Euler(euler.x, records[0].yAng, euler.z));
    }
    if (IsAlive() && Arms) {
        engine::Vec3 arms = Arms->EulerAngles();
        engine::Quat pitched = engine::Quat::Euler(armsAngX, arms.y, arms.z);
        if (std::fabs(engine::Quat::Dot(Arms->Rotation(), pitched)) <= kSameRotationDot)
            Arms->SetRotation(pitched);
    }
}

}  // namespace game
