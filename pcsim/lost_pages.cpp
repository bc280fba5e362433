#include "pcsim/lost_pages.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace pcsim {

namespace {

// A run maps a handful of images; the handler reads this table without a lock, so a slot's
// size is published before its start and cleared after it.
struct Watch {
  std::atomic<uintptr_t> start{0};
  std::atomic<size_t> size{0};
  std::atomic<bool> lost{false};
};
constexpr size_t kWatches = 64;
std::array<Watch, kWatches> g_watches;
std::mutex g_slots;  // taking and giving back slots (the handler never takes it)
std::atomic<bool> g_any_lost{false};
uintptr_t g_page_mask = 0;

// In the handler: only lock-free atomics, mmap and sigaction.
void OnBusError(int, siginfo_t* info, void*) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Watch& w : g_watches) {
    const uintptr_t start = w.start.load();
    if (start == 0 || address < start || address - start >= w.size.load()) continue;
    void* page = reinterpret_cast<void*>(address & g_page_mask);
    const size_t page_size = ~g_page_mask + 1;
    if (::mmap(page, page_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
      break;
    w.lost.store(true);
    g_any_lost.store(true);
    return;  // the access is made again, on the zeros
  }
  // Not a page of an image: the signal's own action, when the access is made again.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(SIGBUS, &fallback, nullptr);
}

void InstallOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    g_page_mask = ~(static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)) - 1);
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    ::sigaction(SIGBUS, &action, nullptr);
  });
}

Watch* Find(const uint8_t* data) {
  const auto start = reinterpret_cast<uintptr_t>(data);
  for (Watch& w : g_watches)
    if (w.start.load() == start) return &w;
  return nullptr;
}

}  // namespace

bool WatchMapping(const uint8_t* data, size_t size) {
  InstallOnce();
  std::lock_guard<std::mutex> guard(g_slots);
  for (Watch& w : g_watches) {
    if (w.start.load() != 0) continue;
    w.lost.store(false);
    w.size.store(size);
    w.start.store(reinterpret_cast<uintptr_t>(data));
    return true;
  }
  return false;
}

void UnwatchMapping(const uint8_t* data) {
  std::lock_guard<std::mutex> guard(g_slots);
  if (Watch* w = Find(data)) {
    w->start.store(0);
    w->size.store(0);
  }
}

bool MappingLostPages(const uint8_t* data) {
  std::lock_guard<std::mutex> guard(g_slots);
  const Watch* w = Find(data);
  return w && w->lost.load();
}

bool AnyMappingLostPages() { return g_any_lost.load(); }

}  // namespace pcsim
