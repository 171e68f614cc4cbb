#pragma once
// Shows how far a hold button has been held: 0 when released, about 1 when the hold completes.
namespace game {

class ILongBtnTapUIUpdater {
public:
    virtual ~ILongBtnTapUIUpdater() = default;
    virtual void SetValue(float value) = 0;
};

}  // namespace game
