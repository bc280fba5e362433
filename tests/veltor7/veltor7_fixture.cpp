/*
 * Runs the tool against a simulated machine and gathers the outcome by value, so RunPreset can
 * drop the machine it builds once RunOn returns.
 */
#include "tests/veltor7/veltor7_fixture.h"

#include "pcsim/machine_dir.h"

namespace veltor7_test {

Veltor7Run RunOn(pcsim::Machine& machine, const std::vector<std::string>& args,
                 veltor7::standin::Shell shell) {
  Veltor7Run run;
  // On other boards before and after both stay empty, so comparing them proves nothing.
  const bool has_flash = machine.profile().board == pcsim::kVeltor7Board;
  if (has_flash) run.before = pcsim::Veltor7Flash(machine.storage());
  std::vector<std::string> argv{"Veltor7.efi"};
  argv.insert(argv.end(), args.begin(), args.end());
  machine.log().Enable();
  // The caller's machine may have run before, so the time is kept as a difference.
  const uint64_t start = machine.clock().nanoseconds();
  veltor7::standin::UefiStandIn standin(
      machine, argv, [&run](std::string_view text) { run.out += text; }, shell);
  run.status = standin.Run();
  run.clock_ns = machine.clock().nanoseconds() - start;
  run.pool_left = standin.pool_blocks_in_use();
  if (auto* controller = standin.spi_controller())
    for (const pcsim::SpiCycle& cycle : controller->cycles()) run.cycles.push_back(pcsim::Describe(cycle));
  if (has_flash) run.after = pcsim::Veltor7Flash(machine.storage());
  return run;
}

Veltor7Run RunPreset(const std::string& preset, const std::vector<std::string>& args,
                     veltor7::standin::Shell shell) {
  auto machine = pcsim::MachineFromPreset(preset);
  return RunOn(*machine, args, shell);
}

uint32_t Le32(const std::vector<uint8_t>& bytes, uint32_t offset) {
  // Each byte is widened before its shift, as FFh << 24 would not fit a signed int; offset + 3
  // must lie inside the vector, since operator[] does not check.
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
         uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

}  // namespace veltor7_test
