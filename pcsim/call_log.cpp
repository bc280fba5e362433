/*
 * Renders recorded machine calls as text. Describe gives one line for a record of any kind, with
 * full registers for interrupts and SMIs, while PortTranscript picks the port accesses out of a
 * log in a shorter form. Neither changes the records.
 */
#include "pcsim/call_log.h"

#include <cstdio>

#include "pcsim/show_format.h"

namespace pcsim {

namespace {
// The formatted line is 98 characters long, well within the buffer; lengthening it past 159 would
// make snprintf cut it.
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
    // Values are padded to two hex digits per byte of access width, so a 16-bit read of 4Ah from
    // port 62h gives "in16 62 -> 004a".
    case K::kIn: return Format("in%d %02x -> %0*x", r.width * 8, r.number, r.width * 2, r.value);
    case K::kOut: return Format("out%d %02x %0*x", r.width * 8, r.number, r.width * 2, r.value);
    case K::kInterrupt:
      return Format("int %02x %s => %s", r.number, RegsText(r.before).c_str(), RegsText(r.after).c_str());
    case K::kSmi:
      return Format("smi %02x %s => %s", r.number, RegsText(r.before).c_str(), RegsText(r.after).c_str());
    case K::kFarCall: {
      std::string s = Format("call %04x:%04x (", r.number, r.offset);
      for (size_t i = 0; i < r.args.size(); ++i) s += Format(i ? " %04x" : "%04x", r.args[i]);
      return s + Format(") -> %04x", r.value);
    }
    case K::kInterruptsOff: return "cli";
    case K::kInterruptsOn: return "sti";
    case K::kWait: return Format("wait %u ms", r.value);
  }
  return "?";
}

std::vector<std::string> CallLog::PortTranscript(uint16_t first_port, uint16_t last_port) const {
  std::vector<std::string> lines;
  for (const CallRecord& r : records_) {
    if (r.kind != CallRecord::Kind::kIn && r.kind != CallRecord::Kind::kOut) continue;
    // Both ends of the range are included.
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
