#pragma once
// The desktop's share sheet: each share brings up a chooser, titled with the
// share's title, that offers copying the text to the clipboard or sending it
// by e-mail. The window presents the chooser and reports the player's choice;
// copying goes through a callback the window fills (SDL's clipboard), and
// e-mail opens a mailto: address through the desktop opener.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"

namespace platform {

class DesktopShareSheet : public ShareSheet {
 public:
  enum class Choice { CopyText, SendEmail };
  struct Option {
    Choice choice;
    std::string label;
  };

  DesktopShareSheet(Opener& opener, Logger& log);

  // Queues a chooser for the share; the window is told through OnOffer.
  void Share(const platform::Share& share) override;

  // The chooser waiting for the player, oldest first; nullptr when none waits.
  const platform::Share* current() const { return pending_.empty() ? nullptr : &pending_.front(); }
  std::size_t waiting() const { return pending_.size(); }
  // What the chooser offers, in the order it shows them.
  static const std::vector<Option>& Options();
  // Acts on the oldest chooser and closes it.
  void Choose(Choice choice);
  // Closes the oldest chooser without doing anything.
  void Dismiss();

  // Copies a text to the clipboard; returns false when the desktop refused.
  void SetClipboard(std::function<bool(const std::string&)> copy) { copy_ = std::move(copy); }
  // Called each time a chooser is queued, so the window can present it.
  void OnOffer(std::function<void()> offered) { offered_ = std::move(offered); }

  // A mailto: address with the subject and the text percent-encoded, so that
  // no character of them can end a field or add one.
  static std::string MailtoAddress(const std::string& subject, const std::string& text);

 private:
  Opener& opener_;
  Logger& log_;
  std::deque<platform::Share> pending_;
  std::function<bool(const std::string&)> copy_;
  std::function<void()> offered_;
};

}  // namespace platform
