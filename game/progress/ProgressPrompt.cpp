/*
 * Shows a refusal through the shared action caster, with its text looked up in the tables the
 * caller hands in.
 */
#include "progress/ProgressPrompt.h"

#include "app/ActionCaster.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace zol {

void promptRefusal(const ResourceManager& tables, int langId) {
    ActionCaster::instance().castPrompt(tables.getLangData(langId),
                                        engine::Director::getInstance()->getRunningScene(), false);
}

}  // namespace zol
