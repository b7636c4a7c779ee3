#pragma once
// Capital letters for labels drawn in upper case, over the scripts of the wizard's languages: Latin-1, Latin
// Extended-A with the Romanian comma letters, Greek and Cyrillic, and the accented Latin letters of the
// pseudo-locale. A capital stands for one small letter, so ß keeps its form; Greek capitals drop the tonos,
// as all-capital Greek is written.

#include <string>

namespace kelspende::ui {

// The capital of one code point; anything without one comes back unchanged.
char32_t upperCp(char32_t cp);
// Every well-formed code point through upperCp; bytes that are not well-formed UTF-8 pass unchanged.
std::string upperCase(const std::string& utf8);

} // namespace kelspende::ui
