// stop_at_commits HOOK COMMAND [ARG...]
//
// Runs COMMAND under ptrace and, each time it is about to commit (a write to the machine's
// journal, or a rename of a file: a temporary file renamed over an image), holds it there
// and runs the shell command HOOK; a last time when COMMAND has ended. The kill check uses it
// to record every image a run commits, in one run. Exit status: COMMAND's (128 + signal when
// killed). Linux on x86-64 (the system call number is read from orig_rax, its first
// argument from rdi).
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kJournalName[] = "/commit.journal";

bool IsRename(long number) {
  return number == SYS_rename || number == SYS_renameat || number == SYS_renameat2;
}

bool IsWrite(long number) {
  return number == SYS_write || number == SYS_pwrite64 || number == SYS_writev || number == SYS_pwritev;
}

// The descriptor `fd` of process `pid` is the machine's journal.
bool IsJournal(pid_t pid, unsigned long long fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  char target[4096];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  const std::string path(target, static_cast<size_t>(n));
  const std::string name = kJournalName;
  return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

void RunHook(const char* hook) {
  if (std::system(hook) != 0) std::fprintf(stderr, "stop_at_commits: the hook failed\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stop_at_commits HOOK COMMAND [ARG...]\n");
    return 2;
  }
  const char* hook = argv[1];
  const pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    ::execvp(argv[2], argv + 2);
    std::perror("stop_at_commits: exec");
    _exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return 2;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool entering = true;  // syscall stops alternate: entry, exit
  int deliver = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    deliver = 0;
    if (::waitpid(child, &status, 0) != child) return 2;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      if (entering) {
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        const auto number = static_cast<long>(regs.orig_rax);
        if (IsRename(number) || (IsWrite(number) && IsJournal(child, regs.rdi))) RunHook(hook);
      }
      entering = !entering;
    } else if (WSTOPSIG(status) != SIGTRAP) {
      deliver = WSTOPSIG(status);  // the command's own signals reach it
    }
  }
  RunHook(hook);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
