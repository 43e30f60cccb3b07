#pragma once
// The job screen: office jobs, criminal jobs and the bank.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "platform/bindings.h"
#include "game/PanelInfo.h"
#include "screens/JobTable.h"

namespace game {
class GameManager;
}

namespace screens {

using platform::ui::Element;

class JobsPanelScript {
 public:
  // The screen works for `controller`, which outlives it.
  JobsPanelScript(game::Platform& platform, game::GameManager& controller);
  void Start() {}
  void Bind(platform::Bindings& bindings);

  void OnClickJobs();
  void OnClickCriminalJobs();
  void OnClickBank();
  void OnClickBack(Element& obj);
  // Office job 1 to 12 and criminal job 1 to 8 (OnClickJob1 ... are bound to these).
  void OnClickJob(int job);
  void OnClickCriminalJob(int job);
  void OnClickDeposit();
  void OnClickWithdraw();

  Element* officeJobsPanel = nullptr;
  Element* criminalJobsPanel = nullptr;
  Element* bankPanel = nullptr;
  game::PanelInfo officeJobsPanelInfo;
  game::PanelInfo criminalJobsPanelInfo;
  game::PanelInfo bankPanelInfo;
  Element* inputFieldText = nullptr;

 private:
  enum class JobKind { Office, Criminal };
  enum class Direction { Deposit, Withdraw };
  struct JobButton {
    Element* button;
    Element* lock;
    // What the row's text was last written for: the needs then missing, and
    // the button's count of text replacements just after. A working day
    // refreshes every row, and a row whose needs are as they were keeps its
    // text unless something else has written it since.
    std::optional<std::vector<Requirement>> writtenFor;
    std::uint64_t writtenAt = 0;
  };
  template <std::size_t N>
  void MarkJobRows(const std::array<JobRow, N>& jobs, std::vector<JobButton>& rows,
                   const std::vector<std::string>& titles);
  void Work(const JobRow& row, JobKind kind, int job);
  // Returns true when the check ended the life.
  bool CheckHealthAndHunger();
  void JobDeath(int reason);
  void Transfer(Direction direction);
  game::Platform& platform_;
  game::GameManager& gm_;
  Element* jobsPanel_ = nullptr;
  std::vector<JobButton> officeRows_, criminalRows_;
};

}  // namespace screens
