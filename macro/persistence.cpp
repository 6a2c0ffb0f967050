#include "macro/persistence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "shell/atomic_file.h"
#include "macro/registers.h"
#include "macro/checker.h"
#include "macro/key_set.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "macro/state_format.h"
#include "macro/variant.h"
#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/pm/keypad.h"
#include "shell/state_folder.h"

namespace macro {

namespace {

using Clock = std::chrono::steady_clock;
// Writes follow each other at least this far apart: a macro that stores in a
// loop costs a few writes a second, and each change still reaches the disk
// well within a second.
constexpr auto write_spacing = std::chrono::milliseconds(200);

// Never destroyed: the writer thread ends with the process.
struct Keeper {
  std::mutex write_lock;  // one write at a time; taken before `lock`
  std::mutex lock;        // guards what follows, held only to read or set it
  os2::HEV wake = 0;   // posted at each change; set once, before `enabled`
  os2::HEV pause = 0;  // never posted: the writer's spacing is a wait on it, so it looks idle
  bool enabled = false;
  std::string program;
  std::filesystem::path file;
  std::string precision = "9";
  int form = 0;
  std::string key_set;
  std::vector<shell::Place> places;
  std::uint64_t changes = 0;  // counts every change
  std::uint64_t written = 0;  // the count the last write took (or gave up on)
  Clock::time_point last_write{};
  bool writer_started = false;
  bool failure_said = false;
};
Keeper& keeper() { return dos::immortal<Keeper>(); }

void say(const std::string& program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
}

void write_pending() {
  Keeper& k = keeper();
  const std::lock_guard writing(k.write_lock);
  SavedState saved;
  std::filesystem::path file;
  std::string program;
  std::uint64_t taking = 0;
  {
    const std::lock_guard guard(k.lock);
    if (!k.enabled || k.changes == k.written) return;
    taking = k.changes;
    saved.precision = k.precision;
    saved.form = k.form;
    saved.key_set = k.key_set;
    saved.places = k.places;
    file = k.file;
    program = k.program;
  }
  std::string error;
  bool done = false;
  try {
    saved.registers = copy_registers();
    done = shell::replace_file(file, format_state(saved), error);
  } catch (const std::exception& e) {
    error = std::string("cannot write ") + file.string() + ": " + e.what();
  }
  bool tell = false;
  {
    const std::lock_guard guard(k.lock);
    // A failed write is not tried again until the next change.
    k.written = taking;
    k.last_write = Clock::now();
    tell = !done && !k.failure_said;
    if (tell) k.failure_said = true;
  }
  if (tell)
    say(program,
        "cannot keep the state (" + error + "); the calculator goes on and tries again at the next change");
}

// The writer is the semaphore's one waiter: it resets before it looks, so a
// change after the look posts again.
void writer(os2::ULONG) {
  Keeper& k = keeper();
  for (;;) {
    Clock::time_point next_write;
    for (;;) {
      os2::ULONG posts = 0;
      os2::DosResetEventSem(k.wake, &posts);
      {
        const std::lock_guard guard(k.lock);
        if (k.enabled && k.changes != k.written) {
          next_write = k.last_write + write_spacing;
          break;
        }
      }
      os2::DosWaitEventSem(k.wake, os2::SEM_INDEFINITE_WAIT);
    }
    // Changes close together are written together.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_write - Clock::now());
    if (left.count() > 0) os2::DosWaitEventSem(k.pause, static_cast<os2::ULONG>(left.count()));
    write_pending();
  }
}

void post_wake() {
  if (const os2::HEV wake = keeper().wake; wake != 0) os2::DosPostEventSem(wake);
}

// A change on the main thread (the precision, the form) wakes the writer
// once the loop has drawn the key's result; it waits for more changes anyway.
void wake_writer(Keeper& k) {
  if (k.wake != 0) pm::after_drawing(post_wake);
}

// Main thread, under the lock.
void start_writer(Keeper& k) {
  if (k.writer_started) return;
  k.writer_started = true;
  std::atexit(flush_state_now);
  os2::TID tid = 0;
  if (os2::DosCreateEventSem(nullptr, &k.wake, 0, os2::FALSE) != os2::NO_ERROR ||
      os2::DosCreateEventSem(nullptr, &k.pause, 0, os2::FALSE) != os2::NO_ERROR ||
      os2::DosCreateThread(&tid, writer, 0, os2::CREATE_READY, 0) != os2::NO_ERROR) {
    k.wake = 0;
    say(k.program, "cannot start the thread that keeps the state; it is written at close only");
  }
}

struct FileText {
  enum { missing, read, unreadable, oversized } outcome;
  std::string text;
  std::string error;
};

FileText read_file(const std::filesystem::path& file) {
  // Neither waiting (a FIFO by that name would block the start for good)
  // nor following a link: a regular file, or nothing.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return {FileText::missing, {}, {}};
    if (errno == ELOOP) return {FileText::unreadable, {}, "a symbolic link, not a file"};
    return {FileText::unreadable, {}, std::strerror(errno)};
  }
  FileText result{FileText::read, {}, {}};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result = {FileText::unreadable, {}, std::strerror(errno)};
  } else if (!S_ISREG(info.st_mode)) {
    result = {FileText::unreadable, {}, "not a file"};
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result = {FileText::unreadable, {}, std::strerror(errno)};
        break;
      }
      if (got == 0) break;
      if (result.text.size() + static_cast<std::size_t>(got) > max_state_file_size) {
        result = {FileText::oversized, {}, {}};
        break;
      }
      result.text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return result;
}

// A refusal counts only from a number check that answers at all: one that is
// missing, broken, failing or looping refuses everything, and would throw
// away every register the user kept (and wait for each in turn). The first
// refusal asks it about 9 and 0; a check that refuses those is asked nothing
// more, and a file whose items all pass costs no extra check.
class Judge {
 public:
  bool refuses(const std::string& text, std::string_view option) {
    if (answers_ == false || check_number(text, option)) return false;
    if (!answers_) answers_ = check_number("9", "Whole") && check_number("0", "Number");
    return *answers_;
  }
  // The check does not answer: the items were taken as the file holds them.
  bool unchecked() const { return answers_ == false; }

 private:
  std::optional<bool> answers_;
};

// What of the file can be trusted, and the first reason to distrust the rest.
// `unchecked`: the number check does not answer, and the values were taken
// as the file holds them.
SavedState trusted_state(const FileText& read, std::string& damage, bool& unchecked) {
  if (read.outcome == FileText::oversized) {
    damage = "larger than " + std::to_string(max_state_file_size >> 20) + " MiB";
    return {};
  }
  ParsedState parsed = parse_state(read.text);
  damage = parsed.damage;
  if (parsed.untrusted) return {};
  SavedState& saved = parsed.saved;
  Judge judge;
  if (judge.refuses(saved.precision, "Whole")) {
    if (damage.empty()) damage = "the precision " + saved.precision + " is refused by the number check";
    saved.precision.assign(
        1, '9');  // not = "9": GCC 12 at -O3 warns of a memcpy overlap that is none (-Wrestrict)
  }
  for (std::size_t i = 0; i < saved.registers.size(); ++i) {
    if (!saved.registers[i] || !judge.refuses(*saved.registers[i], "Number")) continue;
    if (damage.empty()) damage = "register " + std::to_string(i + 1) + " does not hold a number";
    saved.registers[i].reset();
  }
  unchecked = judge.unchecked();
  if (unchecked) {
    // The shipped check's own rule for the precision: 1 to 100.
    const std::string& p = saved.precision;  // digits only, as the file was read
    if (p.size() > 3 || std::atoi(p.c_str()) < 1 || std::atoi(p.c_str()) > 100)
      saved.precision.assign(1, '9');
  }
  return saved;
}

void apply(const SavedState& saved) {
  for (std::size_t i = 0; i < saved.registers.size(); ++i)
    if (saved.registers[i]) store_register(static_cast<long>(i + 1), *saved.registers[i]);
  set_precision(saved.precision);
  set_form(saved.form);
}

// The damaged file goes aside, where the user can look at it.
void keep_damaged(const std::string& program, const std::filesystem::path& file, const std::string& damage) {
  const std::filesystem::path aside = file.string() + ".bad";
  const bool kept = ::rename(file.c_str(), aside.c_str()) == 0;
  const int why = errno;
  say(program, "the state file " + file.string() + " is damaged (" + damage +
                   "); started with what could be trusted" +
                   (kept ? ", the damaged file is kept as " + aside.string()
                         : "; it could not be kept as " + aside.string() + " (" + std::strerror(why) + ")"));
}

// A write cut short by a kill leaves its temporary file behind. One older
// than a minute belongs to no write still going on, of this program or of
// another instance.
void remove_stale_temporaries(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const std::string prefix = file.filename().string() + ".new-";
  const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    std::error_code ignored;
    if (entry.path().filename().string().starts_with(prefix) && entry.last_write_time(ignored) < stale)
      fs::remove(entry.path(), ignored);
  }
}

}  // namespace

void load_state() {
  Keeper& k = keeper();
  // A write for an earlier keypad of this process ends before this one reads.
  const std::lock_guard writing(k.write_lock);
  const std::string program(variant().name);
  {
    const std::lock_guard guard(k.lock);
    k.enabled = false;
    k.program = program;
  }
  const char* setting = std::getenv("TOVALIN_STATE");
  if (setting != nullptr && std::string_view(setting) == "off") return;
  std::string error;
  const std::optional<std::filesystem::path> file = shell::state_file(program, ".state", error);
  if (!file) {
    if (shell::first_to_say_folder_fault()) say(program, "cannot keep the state: " + error);
    return;
  }
  remove_stale_temporaries(*file);
  const FileText read = read_file(*file);
  if (read.outcome == FileText::unreadable) {
    // Not damaged, perhaps only out of reach for now: left alone, never overwritten.
    say(program,
        "cannot read the state file " + file->string() + " (" + read.error + "); this run keeps nothing");
    return;
  }
  std::string damage;
  bool unchecked = false;
  SavedState saved;
  if (read.outcome != FileText::missing) saved = trusted_state(read, damage, unchecked);
  apply(saved);
  if (unchecked)
    say(program,
        "the number check does not answer; the state file " + file->string() + " is taken as it was kept");
  if (!damage.empty()) keep_damaged(program, *file, damage);
  {
    const std::lock_guard guard(k.lock);
    k.file = *file;
    k.precision = saved.precision;
    k.form = saved.form;
    k.key_set = set_to_keep();
    k.places = saved.places;
    k.enabled = true;
    k.written = k.changes;
    // A set chosen on the command line is kept at once.
    if (k.key_set != saved.key_set) ++k.changes;
    // What was trusted of a damaged file is written again at once.
    if (!damage.empty()) ++k.changes;
    start_writer(k);
  }
  wake_writer(k);
}

std::string kept_key_set() {
  const char* setting = std::getenv("TOVALIN_STATE");
  if (setting != nullptr && std::string_view(setting) == "off") return {};
  std::string error;
  const std::optional<std::filesystem::path> file = shell::state_file(std::string(variant().name), ".state", error);
  if (!file) return {};  // said by load_state
  const FileText read = read_file(*file);
  if (read.outcome != FileText::read) return {};
  const ParsedState parsed = parse_state(read.text);
  return parsed.untrusted ? std::string() : parsed.saved.key_set;
}

void state_changed() {
  Keeper& k = keeper();
  {
    const std::lock_guard guard(k.lock);
    if (!k.enabled) return;
    k.precision = state.precision;
    k.form = state.form;
    k.key_set = set_to_keep();
    ++k.changes;
  }
  wake_writer(k);
}

void registers_changed() {
  Keeper& k = keeper();
  {
    const std::lock_guard guard(k.lock);
    if (!k.enabled) return;
    ++k.changes;
  }
  wake_writer(k);
}

void keep_places(const std::vector<shell::Place>& places) {
  Keeper& k = keeper();
  {
    const std::lock_guard guard(k.lock);
    if (!k.enabled) return;
    k.places = places;
    ++k.changes;
  }
  write_pending();
}

void flush_state_now() { write_pending(); }

}  // namespace macro
