/*
 * Changes the experience through DataModel first and raises ExpChanged afterwards, so listeners
 * run once the change is made.
 */
#include "core/StatisticsManager.h"

#include "core/DataModel.h"

namespace game {

void StatisticsManager::AddExp(int val) {
    DataModel::AddExp(val);
    ExpChanged->Invoke();
}

}  // namespace game
