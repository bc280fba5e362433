// Tavimo runs on a simulated Tavimo board: a preset with board options merged into its
// profile and stored items changed, the entry run in-process, the items read back.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pcsim/firmware/tavimo_bios.h"
#include "pcsim/field_image.h"
#include "tavimo/tavimo.h"
#include "tests/support/tool_run.h"

namespace tavimo_test {

namespace items = pcsim::tavimo_items;

// The four banner lines every run starts with.
inline constexpr const char kBanner[] =
    "ZN CONFIDENTIAL\nZN System Board Configuration Utility - Version 1.4C\nCopyright (C) ZN. All rights reserved.\n\n";

std::unique_ptr<pcsim::Machine> TavimoBoard(const std::string& preset, const nlohmann::json& options = nlohmann::json::object(),
                                            std::initializer_list<pcsim::FieldValue> changes = {});

class TavimoRun : public pit_test::ToolRun {
 public:
  explicit TavimoRun(const std::string& preset, const nlohmann::json& options = nlohmann::json::object(),
                     std::initializer_list<pcsim::FieldValue> changes = {})
      : ToolRun(TavimoBoard(preset, options, changes)) {}
  explicit TavimoRun(std::unique_ptr<pcsim::Machine> machine) : ToolRun(std::move(machine)) {}

  int Tavimo(const std::vector<std::string>& args = {}) { return Run(&TavimoMain, args); }
  // What the run printed after the banner (which it must start with).
  std::string Printed() const;

  // Changes stored items between runs.
  void Change(const std::vector<pcsim::FieldValue>& changes);

  // Stored items: a zero-terminated or zero-padded text, a length-prefixed text, a byte.
  std::string Text(pit::Field field);
  std::string Counted(pit::Field length, pit::Field text);
  uint8_t Byte(pit::Field field);
};

}  // namespace tavimo_test
