#pragma once
// What the game's classes reach the outside world through. One bundle per
// game; the front-end (window, driver or test) fills it with its backends.
#include "core/Content.h"
#include "platform/ads.h"
#include "platform/event_loop.h"
#include "platform/log.h"
#include "platform/prefstore.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace game {

struct Platform {
  platform::PrefStore& store;
  platform::Scheduler& scheduler;
  platform::EventLoop& loop;
  platform::Logger& log;
  platform::Audio& audio;
  platform::Pictures& pictures;
  platform::Opener& opener;
  platform::ShareSheet& shareSheet;
  platform::ads::Sdk& ads;
  const platform::AppIdentity& identity;
  const core::Content& content;
  platform::ui::Tree& ui;
};

}  // namespace game
