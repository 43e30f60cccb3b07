#pragma once
// What the controller asks of the advertising controller: an interstitial
// after a birthday, a purchase or a death, and a rewarded video from the
// death panel. Both return at once; the controller relies on neither result.
namespace game {

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void show_Interstitial() = 0;
  virtual void ShowRewardBasedVideo() = 0;
};

}  // namespace game
