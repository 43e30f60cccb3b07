#pragma once
// The small platform services the game reaches the outside world through:
// pictures by name, audio, opening an address, the app's identity and the
// share sheet. Each has a recording backend for the driver and tests.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Picture resources looked up by name ("Profile3", "tick").
class Pictures {
 public:
  virtual ~Pictures() = default;
  virtual bool Exists(const std::string& name) const = 0;
};

class NamedPictures : public Pictures {
 public:
  explicit NamedPictures(std::set<std::string> names) : names_(std::move(names)) {}
  bool Exists(const std::string& name) const override { return names_.count(name) > 0; }

 private:
  std::set<std::string> names_;
};

// One audio source: one-shot clips that overlap, and a clip of its own.
class Audio {
 public:
  virtual ~Audio() = default;
  virtual void PlayOneShot(const std::string& clip) = 0;
  virtual void SetClip(std::optional<std::string> clip) = 0;
  virtual const std::optional<std::string>& clip() const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool playing() const = 0;
};

// Remembers what it is asked to play.
class RecordingAudio : public Audio {
 public:
  void PlayOneShot(const std::string& clip) override { oneShots.push_back(clip); }
  void SetClip(std::optional<std::string> clip) override { clip_ = std::move(clip); }
  const std::optional<std::string>& clip() const override { return clip_; }
  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  bool playing() const override { return playing_; }
  std::vector<std::string> oneShots;

 private:
  std::optional<std::string> clip_;
  bool playing_ = false;
};

// Opens an address in the store app or the browser.
class Opener {
 public:
  virtual ~Opener() = default;
  virtual void Open(const std::string& address) = 0;
};

class RecordingOpener : public Opener {
 public:
  void Open(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// The identifier under which the app is installed and its display name.
struct AppIdentity {
  std::string packageId;
  std::string productName;
};

struct Share {
  std::string subject;
  std::string text;
  std::string title;
  std::string type;
};

// The platform's share sheet: a chooser titled `title` offering the text.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const Share& share) = 0;
};

class RecordingShareSheet : public ShareSheet {
 public:
  void Share(const platform::Share& share) override { shares.push_back(share); }
  std::vector<platform::Share> shares;
};

}  // namespace platform
