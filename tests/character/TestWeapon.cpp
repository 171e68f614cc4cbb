#include "TestWeapon.h"

namespace chartest {
TR_REGISTER_COMPONENT(TestWeapon)
}  // namespace chartest
