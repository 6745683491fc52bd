#pragma once

#include <vector>

namespace engine {

class Ref;

// Objects handed over by Ref::autorelease; the director drains the pool once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every object added so far, including ones added while draining.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
