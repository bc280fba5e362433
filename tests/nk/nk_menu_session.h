// A scripted nk menu run that can look at the screen in the middle: Look() marks the point
// of the key script where the screen is kept, as the tool shows it while waiting for the
// next key. Also counts the block commits the firmware received.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_source.h"
#include "host/posix_files.h"
#include "host/screen_console.h"
#include "host/std_out.h"
#include "host/virtual_screen.h"
#include "pcsim/machine.h"
#include "tests/support/tool_run.h"

namespace nk_test {

class MenuSession {
 public:
  explicit MenuSession(const std::string& preset = "nk-intel");
  explicit MenuSession(std::unique_ptr<pcsim::Machine> machine);

  MenuSession& Keys(std::string_view bytes);
  MenuSession& Ext(uint8_t scan) { return Keys(pit_test::Ext(scan)); }
  MenuSession& Look();

  // Runs nk with the arguments; the exit status (host::kExitInputEnded when the tool kept
  // waiting after the script).
  int Run(const std::vector<std::string>& args = {});

  // The screen at the n-th Look().
  const host::VirtualScreen& look(size_t n) const { return keys_.looks.at(n); }
  size_t looks() const { return keys_.looks.size(); }
  std::string Row(size_t n, int row) const { return look(n).RowText(row); }

  const host::VirtualScreen& screen() const { return screen_; }
  pcsim::Machine& machine() { return *machine_; }
  pcsim::ImageBytes& block();
  const std::string& out() const { return out_.text(); }
  pit_test::TempDir& dir() { return dir_; }
  // Commits (soft-SMI 16h requests) since the run started.
  int commits() const;

 private:
  // Keys of a script; at a marked position the screen is copied before the key is given.
  struct ScriptKeys : host::KeySource {
    explicit ScriptKeys(const host::VirtualScreen& s) : screen(s) {}
    int Next() override;
    bool Ready() override { return pos < bytes.size(); }
    const host::VirtualScreen& screen;
    std::string bytes;
    size_t pos = 0;
    std::vector<size_t> marks;  // byte positions of the Look()s, in order
    size_t next_mark = 0;
    std::vector<host::VirtualScreen> looks;
  };

  std::unique_ptr<pcsim::Machine> machine_;
  pit_test::TempDir dir_;
  host::VirtualScreen screen_;
  ScriptKeys keys_{screen_};
  host::ScreenConsole console_{screen_, keys_};
  host::CapturedStdOut out_;
  host::PosixFiles files_;
};

}  // namespace nk_test
