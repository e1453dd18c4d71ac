#pragma once
// Shared assets (meshes, textures, sound clips) by key, reference-counted: a scene holds
// what it uses, and UnloadUnusedAssets releases whatever nothing holds any more.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace eng {

class ResourceCache {
public:
    // The cached asset under `key`, made by `make` on first use.
    template <class T>
    std::shared_ptr<T> Get(const std::string& key,
                           const std::function<std::shared_ptr<T>()>& make) {
        auto it = items_.find(key);
        if (it != items_.end() && it->second.type == std::type_index(typeid(T)))
            return std::static_pointer_cast<T>(it->second.ptr);
        std::shared_ptr<T> made = make ? make() : nullptr;
        if (made) items_.insert_or_assign(key, Item{std::type_index(typeid(T)), made});
        return made;
    }
    bool Contains(const std::string& key) const { return items_.count(key) != 0; }
    size_t Count() const { return items_.size(); }
    // Releases every asset held only by the cache; returns how many went.
    size_t UnloadUnusedAssets() {
        size_t n = 0;
        for (auto it = items_.begin(); it != items_.end();) {
            if (it->second.ptr.use_count() == 1) {
                it = items_.erase(it);
                ++n;
            } else {
                ++it;
            }
        }
        return n;
    }

private:
    struct Item {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    std::map<std::string, Item> items_;
};

}  // namespace eng
