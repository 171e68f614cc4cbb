#pragma once
// Asks the player to update when the remote configuration names a newer version of this game
// for this platform (its first child is the update panel), and takes the configuration's
// interstitial period.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class NewVersionChecker : public engine::Component {
    TR_COMPONENT(NewVersionChecker, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<NewVersionChecker>& t);
    void OnCreate() override;
    void OnConfigsLoaded(const std::string& document);
    void UpdateBtnClick();
    void NoThanksBtn();
    bool UpdatePanelShown() const;

private:
    void ShowPanel(bool show);
};

}  // namespace game
