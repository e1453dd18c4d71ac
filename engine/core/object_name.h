#pragma once
// A game object's name: a string that counts its changes, so the world's index of names
// knows when to look again. Reads work as on any string; changes go through assignment or
// +=, the string's other editing calls are closed.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class ObjectName : public std::string {
public:
    ObjectName() = default;
    ObjectName(std::string s) : std::string(std::move(s)) {}  // NOLINT: names convert freely
    ObjectName(const char* s) : std::string(s) {}             // NOLINT
    ObjectName(std::string_view s) : std::string(s) {}        // NOLINT
    ObjectName(const ObjectName&) = default;
    ObjectName(ObjectName&&) = default;
    ~ObjectName() = default;

    ObjectName& operator=(const ObjectName& other) { return Set(other); }
    ObjectName& operator=(ObjectName&& other) { return Set(std::move(other)); }
    ObjectName& operator=(std::string s) { return Set(std::move(s)); }
    ObjectName& operator=(const char* s) { return Set(std::string(s)); }
    ObjectName& operator=(std::string_view s) { return Set(std::string(s)); }
    ObjectName& operator+=(std::string_view s) { return Set(std::string(*this).append(s)); }

    // Changes of every name on this thread so far (renames, not first namings).
    static uint64_t changes() { return changes_; }

private:
    using std::string::append;
    using std::string::assign;
    using std::string::clear;
    using std::string::erase;
    using std::string::insert;
    using std::string::pop_back;
    using std::string::push_back;
    using std::string::replace;
    using std::string::resize;
    using std::string::swap;

    template <class S>
    ObjectName& Set(S&& s) {
        ++changes_;
        std::string::operator=(std::forward<S>(s));
        return *this;
    }
    static thread_local inline uint64_t changes_ = 0;
};

}  // namespace eng
