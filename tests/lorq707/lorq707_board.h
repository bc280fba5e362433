// A lorq707 board for the tests: a machine from preset settings (patched where a case needs
// other stored bytes), the tool run on it, and a tool state started on it as the program's
// start-up leaves it (both areas read, the board identified).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lorq707/lorq707_state.h"
#include "pcsim/boards/lorq707_board.h"
#include "tests/support/tool_run.h"

namespace lorq707_test {

using AreaPatch = std::function<void(std::vector<uint8_t>& area)>;

std::unique_ptr<pcsim::Machine> Lorq707Machine(const pcsim::Lorq707PresetSettings& settings,
                                               const AreaPatch& patch = nullptr,
                                               const std::string& firmware_json = "{}");

class Board {
 public:
  explicit Board(const std::string& preset);
  explicit Board(const pcsim::Lorq707PresetSettings& settings, const AreaPatch& patch = nullptr,
                 const std::string& firmware_json = "{}");

  pit_test::ToolRun& run() { return run_; }
  const pit_test::ToolRun& run() const { return run_; }
  pcsim::Machine& machine() { return run_.machine(); }
  pcsim::ImageBytes& area() { return run_.image(pcsim::kLorq707ProductArea); }
  Board& Keys(const std::string& keys) {
    run_.Keys(keys);
    return *this;
  }
  // Keeps the screen as the tool shows it when it asks for the next key.
  Board& Look() {
    run_.Look();
    return *this;
  }
  std::string Row(size_t look, int row) const { return run_.look(look).RowText(row); }
  // Rows first to last of a kept screen, each without its trailing blanks, one per line.
  std::string Rows(size_t look, int first, int last) const;

  // lorq707 with these arguments; the exit status.
  int Run(const std::vector<std::string>& args = {});

  // A state as start-up leaves it, for the operations the tests call directly.
  lorq707::Lorq707State& Start();
  lorq707::Lorq707State& state() { return *state_; }

  // 5F04h calls the firmware saw since the log was enabled.
  int Writes();

 private:
  pit_test::ToolRun run_;
  std::unique_ptr<lorq707::Lorq707State> state_;
};

// The area of a preset, as the preset stores it.
std::vector<uint8_t> PresetArea(const std::string& preset);

// `text` as stored bytes.
std::vector<uint8_t> Bytes(const std::string& text);
// Bytes [offset, offset + length) of an image as a string.
std::string Slice(const std::vector<uint8_t>& image, size_t offset, size_t length);

}  // namespace lorq707_test
