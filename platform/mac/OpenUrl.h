#pragma once
// Hands a mail or web link to the user's default handler (mail program, browser) without waiting for it.

#include <string>

namespace kelspende {

// Only links that begin with "mailto:" or "https://" are handed on. True when the launcher was started; false
// for any other link, when no launcher is found on PATH, or when it could not be started. The handler runs
// detached, with its standard streams on /dev/null; the caller never waits for it.
bool openUrl(const std::string& url);

} // namespace kelspende
