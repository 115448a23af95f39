/*
 * Holds the fixed text that the services write to logs, send as events and use as preference keys.
 * Each constant is a view of a literal, valid for the whole run, and inline gives all including
 * sources the same object. Changing a preference key leaves values saved under the old spelling
 * unread.
 */
#pragma once

#include <string_view>

// The services' fixed names: log lines, events and preference keys, spelt as the data has them.
namespace service_keys {

// Log lines.
inline constexpr std::string_view kLogTrackPrefix = "Track: ";
inline constexpr std::string_view kLogApplicability = "Check Get Applicability:";
inline constexpr std::string_view kLogUserConsent = "User Consent";
inline constexpr std::string_view kLogUserNotConsent = "User Not Consent:";
inline constexpr std::string_view kLogShowInternetPanel = "Show Internet Panel";
inline constexpr std::string_view kLogHideInternetPanel = "Hide Internet Panel";
inline constexpr std::string_view kLogRemoteReady = "Remote config ready!";
inline constexpr std::string_view kLogFetchCanceled = "Fetch canceled.";
inline constexpr std::string_view kLogFetchError = "Fetch encountered an error.";
inline constexpr std::string_view kLogFetchCompleted = "Fetch completed successfully!";
// The {0} marks where the fetch time belongs; the constant itself holds the unfilled text.
inline constexpr std::string_view kLogRemoteLoaded = "Remote data loaded and ready (last fetch time {0}).";
// Contains a letter outside ASCII, so the source encoding decides the bytes that reach the log.
inline constexpr std::string_view kLogTetEvent = "Tết event:";
// The trailing space separates the text from a value appended to it.
inline constexpr std::string_view kLogFetchThrottled = "Fetch throttled until ";
inline constexpr std::string_view kLogFetchFailed = "Fetch failed for unknown reason";
inline constexpr std::string_view kLogFetchPending = "Latest Fetch call still pending.";

// Events.
inline constexpr std::string_view kConsentError = "consent_Error";
inline constexpr std::string_view kFormError = "form_Error";
inline constexpr std::string_view kConsentComplete = "consent_Complete";
// Sent for every request, before it is known whether a gift can be shown.
inline constexpr std::string_view kAdVideoLoad = "ad_video_load";
inline constexpr std::string_view kAdVideoShow = "ad_video_show";
// Sent by Grant only; a reward given at the next start by GrantLeftOver does not send it.
inline constexpr std::string_view kAdVideoReward = "ad_video_reward";
inline constexpr std::string_view kRateClick = "rate_[ver]_click";
inline constexpr std::string_view kRateShow = "rate_[ver]_show";
inline constexpr std::string_view kRateRate = "rate_[ver]_rate";

// Plain preference keys.
inline constexpr std::string_view kPopupRateIsRated = "PopupRateIsRated";
inline constexpr std::string_view kPackFree = "PackFree";
inline constexpr std::string_view kPackPremium = "PackPremium";
inline constexpr std::string_view kSound = "Sound";
// The unlock a gift was asked for and not yet given (a string: the unlock key). This game's own.
inline constexpr std::string_view kRewardPendingKey = "RewardPendingKey";
// Holds the RewardAdsType as an integer, written and erased together with the pending key.
inline constexpr std::string_view kRewardPendingType = "RewardPendingType";

}  // namespace service_keys
