#pragma once
// What the controller asks of the advertising controller: an interstitial
// after a birthday, a purchase or a death, and a rewarded video from the
// death panel. Both return at once; the video says whether it could be
// shown, so that the player is told when it could not.
namespace game {

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void show_Interstitial() = 0;
  virtual bool ShowRewardBasedVideo() = 0;
};

}  // namespace game
