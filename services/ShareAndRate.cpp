#include "services/ShareAndRate.h"

#include "platform/words.h"

#include <nlohmann/json.hpp>

#include "platform/address.h"

namespace services {

namespace {
const char* const kChooserTitle = N_("Share Via");
const char* const kShareType = "text/plain";
const char* const kStoreAppDetails = "market://details?id=";
}  // namespace

ShareAndRate::ShareAndRate(game::Platform& platform) : platform_(platform) {}

void ShareAndRate::Start() {
  body = platform_.content.settings.storeDetailsAddress + platform_.identity.packageId;
  subject = platform_.identity.productName;
}

void ShareAndRate::OnAndroidTextSharingClick() {
  // The chooser comes up once the frame of the press has been drawn. Each
  // press waits on its own, so two quick presses bring up two choosers.
  platform_.scheduler.AtEndOfFrame([this] { ShareAndroidText(); });
}

void ShareAndRate::ShareAndroidText() {
  // The shared text is the store link: it passes the check of every address
  // the game opens, or nothing is shared.
  if (std::string why = platform::WhyNotAnAddress(body); !why.empty()) {
    platform_.log.Warning("not sharing the store link \"" + body + "\": " + why);
    return;
  }
  platform_.shareSheet.Share({subject.value_or(""), body, platform::words::TrText(kChooserTitle), kShareType});
}

void ShareAndRate::RateUs() {
  // Without the app's own identifier the store app would be asked for no app at all.
  if (platform_.identity.packageId.empty()) {
    platform_.log.Warning("not opening the store app for rating: the app has no package identifier");
    return;
  }
  platform::OpenAddress(platform_.opener, platform_.log, kStoreAppDetails + platform_.identity.packageId,
                        "store app page for rating");
}

void ShareAndRate::Bind(platform::Bindings& b) {
  const std::string c = "ShareAndRate.";
  b.Add(c + "OnAndroidTextSharingClick", [this] { OnAndroidTextSharingClick(); });
  b.Add(c + "OniOSTextSharingClick", [this] { OniOSTextSharingClick(); });
  b.Add(c + "RateUs", [this] { RateUs(); });
  b.Field(c + "body", [this] { return body; });
  b.Field(c + "subject", [this] { return subject ? nlohmann::json(*subject) : nlohmann::json(nullptr); });
}

}  // namespace services
