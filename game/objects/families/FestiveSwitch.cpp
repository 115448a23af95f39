/*
 * Reads the holiday setting in Start alone, so a later change of the setting does not move the
 * node.
 */
#include "game/objects/families/FestiveSwitch.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

void CheckTetOnOff::Start() { node().SetActive(FestiveLinks::Of(node().GetScene()->GetEngine()).IsHoliday()); }
