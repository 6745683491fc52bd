#pragma once

// Makes props from the reactor table: type 0 a plain prop, type 1 a breakable one. Null for an id
// without record, another type, or a prop whose init fails (a missing skeleton, logged once).
namespace zol {

class Reactor;
class ResourceManager;

class ReactorFactory {
public:
    static constexpr int TYPE_PLAIN = 0;
    static constexpr int TYPE_BREAKABLE = 1;

    static Reactor* make(int id, float x, float y, float z);
    static Reactor* make(int id, float x, float y, float z, ResourceManager& tables);
};

}  // namespace zol
