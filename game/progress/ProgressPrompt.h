#pragma once

namespace zol {

class ResourceManager;

// A refusal the player must see (not enough money, a locked rank tier): the language text of the
// id as a floating prompt on the running scene. Without a running scene nothing shows.
void promptRefusal(const ResourceManager& tables, int langId);

}  // namespace zol
