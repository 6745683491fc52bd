#pragma once

#include <functional>
#include <map>

namespace engine {
class Node;
}

namespace zol {

// The menus behind the main tabs other than the battle tab, one factory per tab, registered by
// the code that builds them before the menu scene is made. A tab without a factory is left out of
// the tab bar.
class MenuTabs {
public:
    // Makes the tab's menu (autoreleased), or null when it cannot be made.
    using Factory = std::function<engine::Node*()>;

    static MenuTabs& instance();

    void set(int tab, Factory factory);
    void remove(int tab) { factories_.erase(tab); }
    bool has(int tab) const { return factories_.count(tab) != 0; }
    engine::Node* make(int tab) const;

private:
    MenuTabs() = default;
    std::map<int, Factory> factories_;
};

}  // namespace zol
