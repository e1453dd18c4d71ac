#pragma once
// A list of actions a widget runs (a button's clicks, a toggle's or slider's value changes).

#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
struct UiEvent {
    std::vector<std::function<void(Args...)>> listeners;

    void AddListener(std::function<void(Args...)> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    size_t size() const { return listeners.size(); }
    // Runs a copy of the list: an action may add or remove listeners, or destroy the widget.
    void Invoke(Args... args) const {
        auto copy = listeners;
        for (auto& f : copy)
            if (f) f(args...);
    }
};

}  // namespace eng
