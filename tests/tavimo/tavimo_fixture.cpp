#include "tests/tavimo/tavimo_fixture.h"

#include <gtest/gtest.h>

#include "pcsim/board.h"
#include "pcsim/machine_dir.h"

namespace tavimo_test {

std::unique_ptr<pcsim::Machine> TavimoBoard(const std::string& preset, const nlohmann::json& options,
                                            std::initializer_list<pcsim::FieldValue> changes) {
  pcsim::MachineSetup setup = pcsim::FindPreset(preset)->make();
  for (const auto& [name, value] : options.items()) setup.profile.firmware[name] = value;
  pcsim::FieldImage image(setup.images[items::kImage].bytes());
  for (const pcsim::FieldValue& change : changes) image.Set(change);
  setup.images[items::kImage] = std::move(image).Take();
  return pcsim::BuildMachine(std::move(setup), {});
}

std::string TavimoRun::Printed() const {
  const std::string& text = out();
  EXPECT_EQ(text.substr(0, std::string(kBanner).size()), kBanner);
  // Output shorter than the banner yields an empty string; without the min, substr would throw.
  return text.substr(std::min(text.size(), std::string(kBanner).size()));
}

void TavimoRun::Change(const std::vector<pcsim::FieldValue>& changes) {
  pcsim::FieldImage changed(image(items::kImage));
  for (const pcsim::FieldValue& change : changes) changed.Set(change);
  image(items::kImage) = std::move(changed).Take();
}

std::string TavimoRun::Text(pit::Field field) {
  const auto bytes = pcsim::FieldBytes(image(items::kImage), field);
  std::string text(bytes.begin(), bytes.end());
  // With no zero byte, find gives npos and the whole field is returned.
  return text.substr(0, text.find('\0'));
}

std::string TavimoRun::Counted(pit::Field length, pit::Field text) {
  const auto bytes = pcsim::FieldBytes(image(items::kImage), text);
  // A length byte beyond the field is capped: 200 for a 32-byte field gives 32 characters.
  return std::string(bytes.begin(), bytes.begin() + std::min<size_t>(Byte(length), bytes.size()));
}

uint8_t TavimoRun::Byte(pit::Field field) { return pcsim::FieldBytes(image(items::kImage), field)[0]; }

}  // namespace tavimo_test
