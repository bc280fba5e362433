#include "pcsim/call_log.h"

#include <cstdarg>
#include <cstdio>

namespace pcsim {

namespace {

// printf-style formatting into a std::string. (Building these lines with "literal" +
// std::string trips GCC 12's -Wrestrict false positive at -O3.)
__attribute__((format(printf, 1, 2))) std::string Formatted(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string RegsText(const pit::Regs& r) {
  return Formatted("eax=%08x ebx=%08x ecx=%08x edx=%08x esi=%08x edi=%08x ds=%04x es=%04x cf=%d", r.eax,
                   r.ebx, r.ecx, r.edx, r.esi, r.edi, r.ds, r.es, r.carry ? 1 : 0);
}

}  // namespace

std::string Describe(const CallRecord& r) {
  using K = CallRecord::Kind;
  switch (r.kind) {
    case K::kIn:
      return Formatted("in%d %02x -> %0*x", r.width * 8, r.number, r.width * 2, r.value);
    case K::kOut:
      return Formatted("out%d %02x %0*x", r.width * 8, r.number, r.width * 2, r.value);
    case K::kInterrupt:
      return Formatted("int %02x %s => %s", r.number, RegsText(r.before).c_str(), RegsText(r.after).c_str());
    case K::kSmi:
      return Formatted("smi %02x %s => %s", r.number, RegsText(r.before).c_str(), RegsText(r.after).c_str());
    case K::kFarCall: {
      std::string s = Formatted("call %04x:%04x (", r.number, r.offset);
      for (size_t i = 0; i < r.args.size(); ++i) s += Formatted(i ? " %04x" : "%04x", r.args[i]);
      return s + Formatted(") -> %04x", r.value);
    }
    case K::kInterruptsOff: return "cli";
    case K::kInterruptsOn: return "sti";
    case K::kWait: return Formatted("wait %u ms", r.value);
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
