/*
 * Brings up the event log, remote settings, consent and rewards in a fixed order, using the
 * preferences' data folder when there is one.
 */
#include "game/services/Services.h"

#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "game/services/Consent.h"
#include "game/services/EventLog.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RewardService.h"

void InstallServices(engine::Engine& engine) {
  const engine::Preferences* prefs = engine.FindModule<engine::Preferences>();
  const bool haveFolder = prefs != nullptr && prefs->IsOpen() && !prefs->DataDir().empty();
  EventLog::Of(engine);
  RemoteConfigController::Of(engine).Start();
  ConsentFlow& consentFlow = ConsentFlow::Of(engine);
  // The source has to be set before Start; without a data folder the flow starts with none set
  // here.
  if (haveFolder) consentFlow.SetSource(ConsentFile::Read(consent::FileIn(prefs->DataDir())));
  consentFlow.Start();
  // Needs the plain store open; otherwise it returns at once and the pending reward stays stored.
  RewardService::Of(engine).GrantLeftOver();
}
