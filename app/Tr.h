#pragma once
// The wizard's translation shortcut: the key translated into the interface language, with "{0}", "{1}" and
// "{2}" replaced by the arguments (every occurrence). Main thread.

#include <string>

namespace kelspende::ui {

std::string TR(const char* key, const std::string& arg0); // a null key counts as ""
std::string TR(const char* key, const std::string& arg0, const std::string& arg1);
std::string TR(const char* key, const std::string& arg0, const std::string& arg1, const std::string& arg2);

} // namespace kelspende::ui
