// Shapes built once in their own axes and placed many times: identical treads, plates and bolt groups share one
// solid (and so one mesh and one exported product).
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

namespace wb::geometry {

class ShapeCache {
public:
    // The shape stored under the key, built by `build` the first time it is asked for.
    template <class F>
    TopoDS_Shape Get(const std::string& key, F&& build) {
        {
            const std::lock_guard lock(mutex_);
            if (auto it = shapes_.find(key); it != shapes_.end()) return it->second;
        }
        TopoDS_Shape made = build();
        const std::lock_guard lock(mutex_);
        return shapes_.emplace(key, std::move(made)).first->second;  // the first of two racing builds wins
    }

private:
    std::mutex mutex_;
    std::map<std::string, TopoDS_Shape> shapes_;
};

// A cache key from numbers, rounded far below any length that matters so equal parts meet.
inline std::string ShapeKey(const std::string& what, std::initializer_list<double> numbers) {
    std::string key = what;
    char buf[32];
    for (double v : numbers) {
        std::snprintf(buf, sizeof buf, "|%.7g", std::abs(v) < 1e-9 ? 0.0 : v);
        key += buf;
    }
    return key;
}

// The key of a shape already built: its solid, whatever its placement.
inline std::string ShapeKey(const std::string& what, const TopoDS_Shape& shape) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "|%p", static_cast<const void*>(shape.TShape().get()));
    return what + buf;
}

} // namespace wb::geometry
