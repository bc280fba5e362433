#include "pcsim/erased_pages.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace pcsim {

namespace {

// A run maps a handful of images; the handler reads this table without a lock, so a slot's
// runs and end are published before its start and its start is cleared first.
struct Watch {
  std::atomic<uintptr_t> start{0};  // 0: a free slot
  std::atomic<uintptr_t> end{0};    // the end of the last run
  PageRun* runs = nullptr;
  size_t count = 0;
  std::atomic<uint64_t>* made = nullptr;  // a bit per page of the image: made already
};
constexpr size_t kWatches = 64;
std::array<Watch, kWatches> g_watches;
std::mutex g_slots;  // taking and giving back slots (the handler never takes it)
struct sigaction g_previous {};

// Pages are made in windows of this many when none of them is yet (a run that reads a
// stretch of erased flash takes a fault per window, not per page), else one by one.
constexpr uint64_t kWindowPages = 16;
static_assert(64 % kWindowPages == 0, "a window's bits lie in one word");

// The run of the watch holding `offset`, or null.
const PageRun* RunAt(const Watch& w, uint64_t offset) {
  const PageRun* begin = w.runs;
  const PageRun* end = begin + w.count;
  const PageRun* run = std::upper_bound(begin, end, offset, [](uint64_t at, const PageRun& r) { return at < r.end(); });
  return run != end && run->offset <= offset ? run : nullptr;
}

// In the handler: only lock-free atomics and system calls.
void OnFault(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (const Watch& w : g_watches) {
    const uintptr_t start = w.start.load();
    if (start == 0 || address < start || address >= w.end.load()) continue;
    const PageRun* run = RunAt(w, address - start);
    if (!run) break;
    const uint64_t page = (address - start) / kStoredPageBytes;
    const uint64_t first = std::max(page / kWindowPages * kWindowPages, run->offset / kStoredPageBytes);
    const uint64_t end = std::min(page / kWindowPages * kWindowPages + kWindowPages, run->end() / kStoredPageBytes);
    const uint64_t window = ((uint64_t{1} << (end - first)) - 1) << (first % 64);
    const uint64_t bit = uint64_t{1} << (page % 64);
    std::atomic<uint64_t>& word = w.made[page / 64];
    uint64_t seen = word.load();
    uint64_t claim = 0;
    do {
      if (seen & bit) return;  // another thread makes it: the access again
      claim = (seen & window) ? bit : window;
    } while (!word.compare_exchange_weak(seen, seen | claim));
    const uint64_t from = page / 64 * 64 + static_cast<uint64_t>(__builtin_ctzll(claim));
    const uint64_t bytes = static_cast<uint64_t>(__builtin_popcountll(claim)) * kStoredPageBytes;
    // Made aside and moved in whole, so that no access sees them half made.
    void* fresh = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh == MAP_FAILED) break;
    std::memset(fresh, 0xFF, bytes);
    void* place = reinterpret_cast<void*>(start + from * kStoredPageBytes);
    if (::mremap(fresh, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, place) == MAP_FAILED) break;
    return;  // the access is made again, on the page
  }
  // Not an erased page: the handler before this one has it.
  if (g_previous.sa_flags & SA_SIGINFO) {
    g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
  } else {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(SIGSEGV, &fallback, nullptr);  // the access again, with the signal's own action
  }
}

bool InstallOnce() {
  static std::once_flag installed;
  static bool usable = false;
  std::call_once(installed, [] {
    if (static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) != kStoredPageBytes) return;
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    usable = ::sigaction(SIGSEGV, &action, &g_previous) == 0;
  });
  return usable;
}

}  // namespace

bool MapErasedOnTouch(uint8_t* image, std::span<const PageRun> runs) {
  if (runs.empty()) return true;
  if (!InstallOnce()) return false;
  std::lock_guard<std::mutex> guard(g_slots);
  for (Watch& w : g_watches) {
    if (w.start.load() != 0) continue;
    const uint64_t pages = runs.back().end() / kStoredPageBytes;
    w.runs = new PageRun[runs.size()];
    std::copy(runs.begin(), runs.end(), w.runs);
    w.count = runs.size();
    w.made = new std::atomic<uint64_t>[(pages + 63) / 64]{};
    w.end.store(reinterpret_cast<uintptr_t>(image) + runs.back().end());
    w.start.store(reinterpret_cast<uintptr_t>(image));
    for (const PageRun& r : runs)
      if (::mmap(image + r.offset, r.length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
        // The runs before are made on touch, the rest are still the file's: the caller sets
        // every run to FFh (which makes the first ones as it touches them).
        w.end.store(reinterpret_cast<uintptr_t>(image) + r.offset);
        return false;
      }
    return true;
  }
  return false;
}

void ForgetErased(const uint8_t* image) {
  std::lock_guard<std::mutex> guard(g_slots);
  for (Watch& w : g_watches)
    if (w.start.load() == reinterpret_cast<uintptr_t>(image)) {
      w.start.store(0);
      w.end.store(0);
      delete[] w.runs;
      delete[] w.made;
      w.runs = nullptr;
      w.made = nullptr;
      w.count = 0;
    }
}

}  // namespace pcsim
