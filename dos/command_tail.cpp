/*
 * Cuts a command tail into words in one pass, copying them into `out.text`, where the argv entries
 * after the program name point.
 */
#include "dos/command_tail.h"

namespace dos {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void SplitCommandTail(const char* tail, size_t length, const char* program, Arguments& out) {
  out.argc = 0;
  out.argv[out.argc++] = const_cast<char*>(program);
  if (length > kTailCapacity) length = kTailCapacity;
  size_t in = 0;
  size_t kept = 0;
  const auto ended = [&] { return in >= length || tail[in] == '\r' || tail[in] == '\0'; };
  while (!ended()) {
    if (IsBlank(tail[in])) {
      ++in;
      continue;
    }
    // argc counts the program name: the last word goes to argv[64], and the null pointer still
    // fits at argv[65].
    if (out.argc > kMaxArguments) break;  // no room: the rest of the tail is dropped
    out.argv[out.argc++] = out.text + kept;
    bool quoted = false;
    // Quotes may open in mid-word: A"B C"D gives the one word AB CD.
    for (; !ended() && (quoted || !IsBlank(tail[in])); ++in) {
      if (tail[in] == '"') quoted = !quoted;
      else out.text[kept++] = tail[in];
    }
    out.text[kept++] = '\0';
  }
  out.argv[out.argc] = nullptr;
}

}  // namespace dos
