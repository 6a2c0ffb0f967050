// The process side of the whole-process benchmark: starting a program, the
// CPU it has used (from the scheduler's own nanosecond account, every thread
// of it), its peak resident memory, and putting the files it reads out of
// the page cache for a cold start.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

struct Command {
  std::string name;               // as the figures call it
  std::vector<std::string> argv;  // argv[0] an absolute path
};

// Started in `dir` with its output thrown away; `trace_to` non-empty runs
// it under strace, which lists every file it opens there.
pid_t launch(const Command& command, const std::string& dir, const std::string& trace_to = {});
// The traced program itself, not strace; -1 while it has not started.
pid_t traced_child(pid_t strace_pid);
void end(pid_t pid);
// Ends whatever launch() started last, if it still runs.
void end_last();

// User and system CPU of every thread of the process so far, in ns.
long long cpu_ns(pid_t pid);
long peak_rss_kb(pid_t pid);

// Every regular file the traced run opened or executed, by absolute path.
std::vector<std::string> opened_files(const std::string& trace, const std::string& dir);
// The binary and every file it maps now.
std::vector<std::string> mapped_files(pid_t pid);
// Drops the files' pages from the page cache; the share of their pages
// still resident afterwards (pages other running programs map stay).
double evict(const std::vector<std::string>& files);

bool have_strace();

}  // namespace bench
