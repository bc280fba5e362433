#include "tests/nk/nk_menu_session.h"

#include "nk/nk.h"
#include "pcsim/boards/nk_flashblock.h"
#include "pcsim/machine_dir.h"

namespace nk_test {

namespace {
constexpr uint8_t kCommitFunction = 0x16;
}

MenuSession::MenuSession(const std::string& preset) : MenuSession(pcsim::MachineFromPreset(preset)) {}

MenuSession::MenuSession(std::unique_ptr<pcsim::Machine> machine)
    : machine_(std::move(machine)), files_(dir_.path()) {}

MenuSession& MenuSession::Keys(std::string_view bytes) {
  keys_.bytes.append(bytes);
  return *this;
}

MenuSession& MenuSession::Look() {
  keys_.marks.push_back(keys_.bytes.size());
  return *this;
}

int MenuSession::ScriptKeys::Next() {
  while (next_mark < marks.size() && marks[next_mark] == pos) {
    looks.push_back(screen);
    ++next_mark;
  }
  if (pos >= bytes.size()) return kEnd;
  return static_cast<uint8_t>(bytes[pos++]);
}

int MenuSession::Run(const std::vector<std::string>& args) {
  machine_->log().Enable();
  std::vector<std::string> storage{"nk"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  pit::Platform platform{*machine_, console_, out_, files_};
  try {
    return NkMain(static_cast<int>(storage.size()), argv.data(), platform) & 0xFF;
  } catch (const host::InputEnded&) {
    return host::kExitInputEnded;
  }
}

pcsim::ImageBytes& MenuSession::block() { return machine_->storage().Image(pcsim::kNkBlockImage); }

int MenuSession::commits() const {
  int n = 0;
  for (const pcsim::CallRecord& r : machine_->log().records())
    if (r.kind == pcsim::CallRecord::Kind::kSmi && r.before.ah() == kCommitFunction) ++n;
  return n;
}

}  // namespace nk_test
