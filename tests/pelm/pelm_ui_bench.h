// Runs PELM's menus on a simulated PELM notebook with the keys given in steps, and keeps a
// copy of the screen as it stood each time the program asked for the first key of a step
// (shot(0) before the first step, shot(n) after n steps, shot(steps) when the keys ran out).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/platform.h"
#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
#include "host/virtual_screen.h"
#include "pcsim/boards/pelm_board.h"
#include "pcsim/machine.h"
#include "pcsim/machine_dir.h"
#include "pelm/PELM.h"
#include "tests/support/tool_run.h"

namespace pelm_ui_test {

class StepKeys : public host::KeySource {
 public:
  explicit StepKeys(const host::VirtualScreen& screen) : screen_(screen) {}
  void Add(std::string bytes) { steps_.push_back(std::move(bytes)); }
  int Next() override {
    while (index_ < 0 || offset_ == steps_[static_cast<size_t>(index_)].size()) {
      shots_.push_back(screen_);
      ++index_;
      offset_ = 0;
      if (index_ >= static_cast<int>(steps_.size())) return kEnd;
    }
    return static_cast<uint8_t>(steps_[static_cast<size_t>(index_)][offset_++]);
  }
  // The operator types a step only once the program asks for a key: keys that a program
  // reads only when they are waiting (after a progress display) are not there yet.
  bool Ready() override {
    const auto steps = static_cast<int>(steps_.size());
    if (index_ >= 0 && index_ < steps && offset_ < steps_[static_cast<size_t>(index_)].size()) {
      return true;
    }
    return index_ + 1 >= steps;  // the input has ended
  }
  const std::vector<host::VirtualScreen>& shots() const { return shots_; }

 private:
  const host::VirtualScreen& screen_;
  std::vector<std::string> steps_;
  std::vector<host::VirtualScreen> shots_;
  int index_ = -1;
  size_t offset_ = 0;
};

class MenuBench {
 public:
  explicit MenuBench(const std::string& preset)
      : machine_(pcsim::MachineFromPreset(preset)),
        keys_(screen_),
        console_(screen_, keys_),
        out_(&console_),
        files_(dir_.path()),
        platform_{*machine_, console_, out_, files_} {}

  // One step of keys; the screen is kept before each step.
  MenuBench& Step(const std::string& bytes) {
    keys_.Add(bytes);
    return *this;
  }

  // PELM without arguments (or with `args`); the exit status, 111 when it kept waiting
  // after the keys ran out.
  int Run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "PELM");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    try {
      return PelmMain(static_cast<int>(argv.size()) - 1, argv.data(), platform_) & 0xFF;
    } catch (const host::InputEnded&) {
      return host::kExitInputEnded;
    }
  }

  const host::VirtualScreen& shot(size_t n) const { return keys_.shots().at(n); }
  size_t shots() const { return keys_.shots().size(); }
  const host::VirtualScreen& screen() const { return screen_; }
  const std::string& out() const { return out_.text(); }
  pcsim::Machine& machine() { return *machine_; }
  pit_test::TempDir& dir() { return dir_; }

  // The product-information block in the simulated flash.
  uint8_t* Block() {
    return machine_->storage().Image(pcsim::kPelmFlashImage).data() +
           pcsim::kPelmDefaultBlockAddress;
  }
  std::string BlockText(size_t offset, size_t length) {
    return std::string(reinterpret_cast<const char*>(Block()) + offset, length);
  }

 private:
  std::unique_ptr<pcsim::Machine> machine_;
  pit_test::TempDir dir_;
  host::VirtualScreen screen_;
  StepKeys keys_;
  host::ScreenConsole console_;
  host::CapturedStdOut out_;
  host::PosixFiles files_;
  pit::Platform platform_;
};

// Code page 437 text of one row from `column` on, `length` characters (blanks kept).
inline std::string TextAt(const host::VirtualScreen& s, int column, int row, size_t length) {
  return s.RowBytes(row).substr(static_cast<size_t>(column - 1), length);
}

inline bool Shows(const host::VirtualScreen& s, const std::string& text) {
  return s.Text().find(text) != std::string::npos;
}

inline std::string Ext(uint8_t scan) { return pit_test::Ext(scan); }
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";

}  // namespace pelm_ui_test
