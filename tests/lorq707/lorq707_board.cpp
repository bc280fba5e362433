#include "tests/lorq707/lorq707_board.h"

#include <nlohmann/json.hpp>

#include "lorq707/bios_area.h"
#include "lorq707/board_groups.h"
#include "lorq707/lorq707.h"
#include "pcsim/machine_dir.h"

namespace lorq707_test {

std::unique_ptr<pcsim::Machine> Lorq707Machine(const pcsim::Lorq707PresetSettings& settings,
                                               const AreaPatch& patch, const std::string& firmware_json) {
  pcsim::MachineSetup setup = pcsim::Lorq707MachineSetup(settings);
  if (patch) patch(setup.images[pcsim::kLorq707ProductArea].bytes());
  setup.profile.firmware.update(nlohmann::json::parse(firmware_json));
  return pcsim::BuildMachine(std::move(setup), {});
}

Board::Board(const std::string& preset) : run_(preset) {}

Board::Board(const pcsim::Lorq707PresetSettings& settings, const AreaPatch& patch,
             const std::string& firmware_json)
    : run_(Lorq707Machine(settings, patch, firmware_json)) {}

int Board::Run(const std::vector<std::string>& args) { return run_.Run(&Lorq707Main, args); }

lorq707::Lorq707State& Board::Start() {
  state_ = std::make_unique<lorq707::Lorq707State>(run_.platform());
  lorq707::AllocateAreas(*state_);
  lorq707::ReadProductArea(*state_);
  lorq707::ReadSecondArea(*state_);
  lorq707::IdentifyBoard(*state_);
  return *state_;
}

std::string Board::Rows(size_t look, int first, int last) const {
  std::string text;
  for (int row = first; row <= last; ++row) {
    text += Row(look, row);
    text += '\n';
  }
  return text;
}

int Board::Writes() {
  int n = 0;
  for (const pcsim::CallRecord& r : machine().log().records())
    if (r.kind == pcsim::CallRecord::Kind::kInterrupt && r.number == 0x15 &&
        r.before.ax() == pcsim::lorq707_bios::kWriteProductArea)
      ++n;
  return n;
}

std::vector<uint8_t> PresetArea(const std::string& preset) {
  return pcsim::Lorq707ProductArea(pcsim::Lorq707Preset(preset));
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Slice(const std::vector<uint8_t>& image, size_t offset, size_t length) {
  return std::string(image.begin() + static_cast<long>(offset), image.begin() + static_cast<long>(offset + length));
}

}  // namespace lorq707_test
