/*
 * Keeps the process-wide map from tab number to menu factory; setting an empty factory erases the
 * tab's entry, so has() turns false.
 */
#include "ui/menu/MenuTabs.h"

namespace zol {

MenuTabs& MenuTabs::instance() {
    static MenuTabs tabs;
    return tabs;
}

void MenuTabs::set(int tab, Factory factory) {
    if (factory)
        factories_[tab] = std::move(factory);
    else
        factories_.erase(tab);
}

engine::Node* MenuTabs::make(int tab) const {
    auto it = factories_.find(tab);
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace zol
