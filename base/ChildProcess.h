#pragma once
// Other programs, started safely: an argument vector and never a shell, the program named by an absolute
// path, no descriptor of ours inherited, signals at their defaults, standard streams on the null device
// unless one is read, `_exit` in every forked process that does not run the program, and every wait bounded.
// Callable from any thread.

#include <atomic>
#include <string>
#include <vector>

namespace kel::child {

// The first line a program prints on its standard output, without trailing blanks and at most kLineLimit
// bytes. The program runs in a process group of its own, which is killed when it is still running at
// `limitMs` (or shortly after it answered). Empty when it could not be started, said nothing in time, or
// `stop` became true.
inline constexpr std::size_t kLineLimit = 127;
std::string firstLine(const std::vector<std::string>& argv, int limitMs,
                      const std::atomic<bool>* stop = nullptr);

// Starts a program that goes on after the caller: in a session of its own and not the caller's child, so it
// leaves no zombie behind. True once it runs; false when it could not be started, within `limitMs`.
bool startDetached(const std::vector<std::string>& argv, int limitMs = 5000);

// The absolute path of the executable file `name` in PATH's absolute entries; "" when there is none. Empty
// and relative entries (the current folder) are never searched.
std::string findInPath(const std::string& name);

} // namespace kel::child
