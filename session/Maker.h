#pragma once
// The maker's fixed addresses: the one place to change them. Never derived from user input.

namespace kelspende::maker {

// Receives the mapping donations (the mail link, and the hint when no mail program opens).
inline constexpr const char* kDonationAddress = "controller-spende@kelvara.example";
// The website the header links to, and the domain its link text shows.
inline constexpr const char* kWebsite = "https://kelvara.example/";
inline constexpr const char* kWebsiteDomain = "kelvara.example";

} // namespace kelspende::maker
