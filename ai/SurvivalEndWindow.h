#pragma once
// The end of a zombie survival run: the score the local player reached, whether it beat the
// stored best (which it then becomes), and the reward the score would be worth. It only shows
// the reward; it pays nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace game {

class SurvivalEndWindow : public engine::Component {
    TR_COMPONENT(SurvivalEndWindow, engine::Component)
public:
    static constexpr float kRewardShare = 0.25f;

    engine::Ref<engine::Text> currentScore;
    engine::Ref<engine::Text> bestScore;
    engine::Ref<engine::Text> rewardLabel;

    static void Reflect(engine::TypeBuilder<SurvivalEndWindow>& t);

    void Start() override;
    // Another run on the same map.
    void OnPlayAgain();
    void OnMenuBtn();

    // The three lines for a run that reached `score`, against the stored best.
    static std::string ScoreLine(int score);
    static std::string BestLine(int score, int best);
    static std::string RewardLine(float score);
};

}  // namespace game
