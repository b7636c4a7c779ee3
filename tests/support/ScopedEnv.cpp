/*
 * Keeps the variable's value from before construction in saved_ and, on destruction, writes it
 * back or removes the variable when it had none; set changes only the live value.
 */
#include "tests/support/ScopedEnv.h"

#include <cstdlib>

namespace kel::test {

namespace {

void apply(const std::string& name, const char* value) {
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

} // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
        saved_ = old;
    apply(name_, value);
}

ScopedEnv::~ScopedEnv() {
    apply(name_, saved_ ? saved_->c_str() : nullptr);
}

void ScopedEnv::set(const char* value) const {
    apply(name_, value);
}

} // namespace kel::test
