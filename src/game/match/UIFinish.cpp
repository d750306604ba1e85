/*
 * Stores a battle's outcome and marks it as set; a later call overwrites it.
 */
#include "game/match/UIFinish.h"

namespace game {

void UIFinish::SetGameEndValue(bool success)
{
    isSuccess = success;
    gameEndValueSet = true;
}

} // namespace game
