// Shapes built once in their own axes and placed many times: identical treads, plates, members, fitted ends, welds
// and bolt groups share one solid (and so one mesh and one exported product).
#pragma once

#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

namespace wb::geometry {

// Values by key, each built by the first thread that asks; a thread asking while it is being built waits for it
// rather than building it again (the elements of one staircase are mostly alike).
template <class V>
class KeyedCache {
public:
    template <class F>
    V Get(const std::string& key, F&& build) {
        std::promise<V> promise;
        std::shared_future<V> ready;
        {
            const std::lock_guard lock(mutex_);
            auto [it, added] = entries_.try_emplace(key);
            if (added) it->second = promise.get_future().share();
            else ready = it->second;
        }
        if (ready.valid()) {
            try {
                return ready.get();
            } catch (...) {
                return build();  // a build that failed is tried again by each who needs it, so each reports it
            }
        }
        try {
            V made = build();
            promise.set_value(made);
            return made;
        } catch (...) {
            promise.set_exception(std::current_exception());
            throw;
        }
    }

    std::size_t Size() {
        const std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_future<V>> entries_;
};

class ShapeCache : public KeyedCache<TopoDS_Shape> {};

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

// A cache key from numbers kept exactly: for shapes built where they stand in the model, which meet only their own
// record again.
inline std::string ExactKey(const std::string& what, std::initializer_list<double> numbers) {
    std::string key = what;
    char buf[40];
    for (double v : numbers) {
        std::snprintf(buf, sizeof buf, "|%a", v);
        key += buf;
    }
    return key;
}

// The key of a shape already built: its solid, whatever its placement. It names the solid by its address, so the
// solid must live as long as the keys made from it: whatever a build that keeps its solids makes is kept in the
// cache, and an address is never handed to a new solid while it is.
inline std::string ShapeKey(const std::string& what, const TopoDS_Shape& shape) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "|%p", static_cast<const void*>(shape.TShape().get()));
    return what + buf;
}

} // namespace wb::geometry
