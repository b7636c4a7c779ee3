#pragma once
// Pieces of the donation mail link and of the saved files' names and folder. Main thread.
// The link itself is Session::mailtoUrl, with its subject Session::mailSubject.

#include <cstddef>
#include <string>

namespace kelspende {

// A link of this many bytes still carries the whole report; a longer one gets the short fallback body.
inline constexpr size_t kMailLinkLimit = 1799;

// Every byte but the unreserved ones (0-9 A-Z a-z - . _ ~) as "%" and two upper-case hex digits.
std::string urlEncode(const std::string& s);
// A file-name-safe form: letters and digits kept, every run of other bytes one "_" (none leading or
// trailing), "device" when nothing is left, at most 40 bytes.
std::string slug(const std::string& name);
// KEL_SPENDE_OUT when set; else, with an absolute home folder (HOME, or the user database's when HOME is not
// absolute), the documents folder that user-dirs.dirs names when it is a folder, else home/Documents when
// that is a folder, else the home folder; else ".".
std::string saveFolder();

} // namespace kelspende
