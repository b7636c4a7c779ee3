/*
 * Builds the donation mail link and the names and folder for saved reports. urlEncode
 * percent-escapes the subject and body that Session::mailtoUrl joins onto the donation address.
 * mailtoUrl tries the whole readable report first and switches to a short body naming the saved
 * file when the complete link would exceed kMailLinkLimit. slug turns a device name into a
 * file-name part, and saveFolder picks where files go: an environment override, the desktop's
 * documents folder, home/Documents, then home.
 */
#include "session/MailLink.h"

#include "base/AppPaths.h"
#include "base/UserDirs.h"
#include "session/Maker.h"
#include "session/Session.h"

#include <cstdlib>
#include <sys/stat.h>

namespace kelspende {
namespace {

constexpr size_t kSlugBytes = 40;
constexpr size_t kSubjectDeviceBytes = 60;
constexpr size_t kFallbackDeviceBytes = 80;

bool isUnreserved(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string urlEncode(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte becomes at most three output bytes, so this reservation covers the worst case.
    out.reserve(s.size() * 3);
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            // Multi-byte UTF-8 characters are escaped byte by byte, for example a space gives
            // "%20" and the byte 0xC3 gives "%C3".
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string slug(const std::string& name) {
    std::string out;
    for (const char ch : name) {
        // Leading separators add nothing because out is still empty, and each run adds only one
        // "_". For example, "  Launch Key 49!" gives "Launch_Key_49" once the trailing "_" from
        // "!" is trimmed.
        if (isAsciiAlnum(static_cast<unsigned char>(ch)))
            out.push_back(ch);
        else if (!out.empty() && out.back() != '_')
            out.push_back('_');
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    if (out.empty())
        out = "device";
    // The length cut comes after the trim and the "device" fallback.
    if (out.size() > kSlugBytes)
        out.resize(kSlugBytes);
    return out;
}

std::string Session::mailSubject() const {
    return "Controller mapping donation: " + clean(device, kSubjectDeviceBytes);
}

std::string Session::mailtoUrl(bool* fits, const std::string& savedName) const {
    const auto link = [this](const std::string& body) {
        return std::string("mailto:") + maker::kDonationAddress + "?subject=" + urlEncode(mailSubject()) +
               "&body=" + urlEncode(body);
    };
    std::string url = link(text());
    // The limit applies to the complete link (scheme, address, encoded subject and body), not to
    // the body alone.
    const bool whole = url.size() <= kMailLinkLimit;
    if (fits)
        *fits = whole;
    if (whole)
        return url;
    // The fallback body holds only this notice, the optional saved name and the device name capped
    // at 80 bytes, never the report itself.
    std::string body =
        "Hello,\n\nthe controller data is too long for this mail text. Please attach the saved file";
    if (!savedName.empty())
        body += ": " + savedName;
    body += "\n\nDevice: " + clean(device, kFallbackDeviceBytes) + "\n";
    return link(body);
}

std::string saveFolder() {
    // An empty KEL_SPENDE_OUT counts as unset.
    const char* out = std::getenv("KEL_SPENDE_OUT");
    if (out && *out)
        return out;
    const kel::apppaths::Env env = kel::apppaths::currentEnv();
    // With no home folder known, the current directory is used.
    if (env.home.empty())
        return ".";
    // The desktop's own documents folder first, so reports land where the user's other programs save.
    if (const auto documents =
            kel::userdirs::documentsFolder(kel::apppaths::configHome(env).string(), env.home);
        documents && isFolder(*documents))
        return *documents;
    // Reached when no documents folder is configured or the configured one is not a directory.
    const std::string documents = env.home + "/Documents";
    return isFolder(documents) ? documents : env.home;
}

} // namespace kelspende
