#include "pcsim/call_log.h"

#include <cstdio>

namespace pcsim {

namespace {
std::string Hex(uint32_t v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, v);
  return text;
}

std::string RegsText(const pit::Regs& r) {
  char text[160];
  std::snprintf(text, sizeof text,
                "eax=%08x ebx=%08x ecx=%08x edx=%08x esi=%08x edi=%08x ds=%04x es=%04x cf=%d",
                r.eax, r.ebx, r.ecx, r.edx, r.esi, r.edi, r.ds, r.es, r.carry ? 1 : 0);
  return text;
}
}  // namespace

std::string Describe(const CallRecord& r) {
  using K = CallRecord::Kind;
  switch (r.kind) {
    case K::kIn:
      return "in" + std::to_string(r.width * 8) + " " + Hex(r.number, 2) + " -> " +
             Hex(r.value, r.width * 2);
    case K::kOut:
      return "out" + std::to_string(r.width * 8) + " " + Hex(r.number, 2) + " " +
             Hex(r.value, r.width * 2);
    case K::kInterrupt:
      return "int " + Hex(r.number, 2) + " " + RegsText(r.before) + " => " + RegsText(r.after);
    case K::kSmi:
      return "smi " + Hex(r.number, 2) + " " + RegsText(r.before) + " => " + RegsText(r.after);
    case K::kFarCall: {
      std::string s = "call " + Hex(r.number, 4) + ":" + Hex(r.offset, 4) + " (";
      for (size_t i = 0; i < r.args.size(); ++i) s += (i ? " " : "") + Hex(r.args[i], 4);
      return s + ") -> " + Hex(r.value, 4);
    }
    case K::kInterruptsOff: return "cli";
    case K::kInterruptsOn: return "sti";
    case K::kWait: return "wait " + std::to_string(r.value) + " ms";
  }
  return "?";
}

std::vector<std::string> CallLog::PortTranscript(uint16_t first_port, uint16_t last_port) const {
  std::vector<std::string> lines;
  for (const CallRecord& r : records_) {
    if (r.kind != CallRecord::Kind::kIn && r.kind != CallRecord::Kind::kOut) continue;
    if (r.number < first_port || r.number > last_port) continue;
    char text[48];
    if (r.kind == CallRecord::Kind::kIn)
      std::snprintf(text, sizeof text, "in %02x -> %02x", r.number, r.value);
    else
      std::snprintf(text, sizeof text, "out %02x %02x", r.number, r.value);
    lines.emplace_back(text);
  }
  return lines;
}

}  // namespace pcsim
