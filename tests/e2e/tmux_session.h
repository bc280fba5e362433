// A tool on a real terminal: a tmux server of its own (its own socket, so the test touches
// no other session) runs one command in an 80 x 25 pane; keys go in as an operator types
// them and the pane is read back.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/process.h"

namespace pit_test {

class TmuxSession {
 public:
  TmuxSession(const std::filesystem::path& dir, std::string name)
      : socket_((dir / "tmux.sock").string()), name_(std::move(name)) {}
  ~TmuxSession() { Run({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static std::string Which() {
    for (const char* p : {"/usr/bin/tmux", "/usr/local/bin/tmux", "/bin/tmux"})
      if (std::filesystem::exists(p)) return p;
    return "";
  }

  ProcessResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-S", socket_, "-f", "/dev/null"});
    return RunProcess(Which(), args, std::filesystem::current_path());
  }

  // Starts `command` (a shell command line) in a detached 80 x 25 session.
  bool Start(const std::string& command) const {
    return Run({"-u", "new-session", "-d", "-s", name_, "-x", "80", "-y", "25", command}).status ==
           0;
  }

  std::string Pane() const { return Run({"capture-pane", "-p", "-t", name_}).out; }

  // Waits (bounded) until the pane shows `text`, or no longer shows it.
  bool WaitFor(const std::string& text, bool present = true) const {
    for (int i = 0; i < 200; ++i) {
      if ((Pane().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  // tmux key names ("Enter", "Escape") or, with `literal`, the characters themselves.
  void Send(const std::string& keys, bool literal = false) const {
    std::vector<std::string> args{"send-keys", "-t", name_};
    if (literal) args.push_back("-l");
    args.push_back(keys);
    Run(args);
    // Keys sent one command at a time arrive as separate bursts, as typed keys do.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

 private:
  std::string socket_;
  std::string name_;
};

// Waits (bounded) until `path` exists and is not empty: what the shell in the pane writes
// after the tool has ended.
inline bool WaitForFile(const std::filesystem::path& path) {
  for (int i = 0; i < 200; ++i) {
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// The exit status a tool run in tmux wrote to `path` (-1 when it never came or is no number).
inline int ExitStatusWritten(const std::filesystem::path& path) {
  if (!WaitForFile(path)) return -1;
  std::ifstream in(path);
  int status = -1;
  in >> status;
  return status;
}

}  // namespace pit_test
