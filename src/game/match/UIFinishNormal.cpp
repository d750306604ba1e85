/*
 * Stores a solo match's outcome and marks it as set; a later call overwrites it.
 */
#include "game/match/UIFinishNormal.h"

namespace game {

void UIFinishNormal::SetGameEndValue(bool success)
{
    isSuccess = success;
    gameEndValueSet = true;
}

} // namespace game
