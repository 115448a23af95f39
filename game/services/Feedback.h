#pragma once

#include <string>
#include <string_view>

// Percent-encodes a text for a link: letters, digits and "-_.~" stay, a space becomes "%20" and
// every other byte (a "+" too) becomes %XX.
std::string MyEscapeURL(std::string_view url);

namespace feedback {

// The makers' address for feedback mail (a build setting).
inline constexpr std::string_view kAddress = "feedback@plumvale.example";
inline constexpr std::string_view kSubjectPrefix = "Feedback Plumvale-Version ";
inline constexpr std::string_view kBody = "Please tell us what we can improve in the game.";

// "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
std::string MailLink(std::string_view address, std::string_view version);

}  // namespace feedback
