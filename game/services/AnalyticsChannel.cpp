/*
 * Logs each event first, because remembering it moves the string away.
 */
#include "game/services/AnalyticsChannel.h"

#include "game/services/RemoteConfigController.h"

void AnalyticsChannel::Send(std::string event) {
  RemoteConfigController::Of(engine_).LogEventWithString(event);
  events_.push_back(std::move(event));
}
