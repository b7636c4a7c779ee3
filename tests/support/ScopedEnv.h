#pragma once
// One environment variable set (or removed) for the life of the object, then restored to what it was.

#include <optional>
#include <string>

namespace kel::test {

class ScopedEnv {
public:
    // A null `value` removes the variable.
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Changes the variable again; the state before the object was made is still what comes back.
    void set(const char* value) const;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace kel::test
