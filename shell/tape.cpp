#include "shell/tape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/dos/immortal.h"
#include "platform/pm/keypad.h"
#include "shell/atomic_file.h"
#include "shell/state_folder.h"
#include "shell/write_all.h"

namespace shell::tape {

namespace {

// A step longer than this is cut: a macro may tell a long text, and the
// file must stay readable line by line.
constexpr std::size_t max_line = 8192;
// Only the end of a larger file is read: the newest lines are the ones kept.
constexpr std::size_t max_read = 4u << 20;
// The file may run this far past the limit before it is cut back to it, so
// that a step costs an append and not a rewrite of the whole tape.
constexpr std::size_t slack = tape_limit / 10;

// Never destroyed: the writer thread ends with the process.
struct Keeper {
  std::mutex write_lock;  // one write at a time; taken before `lock`
  std::mutex lock;        // guards what follows
  std::condition_variable wake;
  std::string program;
  bool opened = false;
  bool enabled = false;  // TOVALIN_STATE is not "off"
  std::vector<std::string> pending;
  // This run's steps, the newest tape_limit, when there is no file to show
  // them from (TOVALIN_STATE=off, no state folder).
  std::deque<std::string> session;
  bool keep_session = false;
  bool writer_started = false;
  void (*listener)(const std::string& line) = nullptr;  // main thread
  // Writer side (under write_lock): the file once found, and its line count
  // once it has been read.
  std::optional<std::filesystem::path> file;
  bool file_sought = false;
  std::optional<std::size_t> line_count;
  bool failure_said = false;
};
Keeper& keeper() { return dos::immortal<Keeper>(); }

void say(const std::string& program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
}

// The length of the UTF-8 sequence at the start of `text`, 0 when none.
std::size_t utf8_length(std::string_view text) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = b(0);
  if (first < 0x80) return 1;
  std::size_t length = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
  if (first >= 0xF5 || length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  if (first == 0xE0 && b(1) < 0xA0) return 0;
  if (first == 0xED && b(1) >= 0xA0) return 0;
  if (first == 0xF0 && b(1) < 0x90) return 0;
  if (first == 0xF4 && b(1) >= 0x90) return 0;
  return length;
}

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// Why a line read from the file is not one we could have written, or empty.
std::string line_fault(std::string_view line) {
  if (line.size() > max_line) return "a line longer than " + std::to_string(max_line) + " bytes";
  for (std::size_t at = 0; at < line.size();) {
    if (is_control(static_cast<unsigned char>(line[at]))) return "a control character";
    const std::size_t length = utf8_length(line.substr(at));
    if (length == 0) return "a byte that is not UTF-8";
    at += length;
  }
  return {};
}

// What a reading found: the count of the lines that read well, the first
// fault (empty when none), or why the file could not be read at all.
struct Read {
  std::size_t lines = 0;
  std::string damage;
  std::string error;
};

// Reads the file a piece at a time, so that a full tape costs no more memory
// than its lines kept, and hands each line that reads well to `keep`.
template <class Keep>
Read read_tape(const std::filesystem::path& file, Keep keep) {
  Read read;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) read.error = std::strerror(errno);
    return read;
  }
  struct stat info {};
  bool skip_first = false;  // the first line read is only the end of one
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    read.error = "not a file";
    ::close(fd);
    return read;
  }
  if (static_cast<std::size_t>(info.st_size) > max_read) {
    ::lseek(fd, info.st_size - static_cast<off_t>(max_read), SEEK_SET);
    skip_first = true;
  }
  std::string line;  // the line read so far
  std::size_t number = 0;
  const auto take = [&](std::string_view whole) {
    ++number;
    if (skip_first) {
      skip_first = false;
      return;
    }
    const std::string fault = line_fault(whole);
    if (fault.empty()) {
      ++read.lines;
      keep(whole);
    } else if (read.damage.empty()) {
      read.damage = "line " + std::to_string(number) + " holds " + fault;
    }
  };
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read.error = std::strerror(errno);
      break;
    }
    if (got == 0) break;
    std::string_view rest(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
      if (line.empty()) {
        take(rest.substr(0, end));
      } else {
        line.append(rest.substr(0, end));
        take(line);
        line.clear();
      }
    }
    // A line longer than any we write is damage; only its start is kept.
    line.append(rest.substr(0, std::min(rest.size(), max_line + 1 - std::min(line.size(), max_line + 1))));
  }
  ::close(fd);
  if (!line.empty() && read.error.empty() && read.damage.empty()) read.damage = "its last line is cut short";
  return read;
}

std::string joined(const std::vector<std::string>& lines, std::size_t from = 0) {
  std::string text;
  for (std::size_t i = from; i < lines.size(); ++i) (text += lines[i]) += '\n';
  return text;
}

// Writer side, under write_lock. The file, found once.
const std::filesystem::path* tape_file(Keeper& k) {
  if (!k.file_sought) {
    k.file_sought = true;
    std::string error;
    k.file = shell::state_file(k.program, ".tape", error);
    if (!k.file && shell::first_to_say_folder_fault()) say(k.program, "cannot keep the tape: " + error);
    if (!k.file) {
      const std::lock_guard guard(k.lock);
      k.keep_session = true;
    }
  }
  return k.file ? &*k.file : nullptr;
}

// Writer side, under write_lock: reads the file, handing each good line to
// `keep`, and when it is damaged keeps it aside and writes back what read
// well, saying so. Answers the count of lines kept.
template <class Keep>
std::size_t read_and_mend(Keeper& k, const std::filesystem::path& file, Keep keep) {
  Read read = read_tape(file, keep);
  if (!read.error.empty()) {
    if (!k.failure_said) say(k.program, "cannot read the tape " + file.string() + " (" + read.error + ")");
    k.failure_said = true;
    return 0;
  }
  if (!read.damage.empty()) {
    // Read again for what to write back: a damaged tape is rare, and so the
    // common read holds no copy of the lines it counts.
    std::string good;
    read_tape(file, [&good](std::string_view line) { (good += line) += '\n'; });
    const std::filesystem::path aside = file.string() + ".bad";
    const bool kept = ::rename(file.c_str(), aside.c_str()) == 0;
    std::string error;
    if (kept) shell::replace_file(file, good, error);
    say(k.program, "the tape " + file.string() + " is damaged (" + read.damage + "); kept the " +
                       std::to_string(read.lines) + " lines that read well" +
                       (kept ? ", the damaged file is kept as " + aside.string() : ""));
  }
  k.line_count = read.lines;
  return read.lines;
}

std::size_t count_and_mend(Keeper& k, const std::filesystem::path& file) {
  return read_and_mend(k, file, [](std::string_view) {});
}

// The newest tape_limit lines of the file, mended first if need be.
std::vector<std::string> newest_lines(Keeper& k, const std::filesystem::path& file) {
  std::deque<std::string> newest;
  read_and_mend(k, file, [&newest](std::string_view line) {
    newest.emplace_back(line);
    if (newest.size() > tape_limit) newest.pop_front();
  });
  return {std::make_move_iterator(newest.begin()), std::make_move_iterator(newest.end())};
}

// Writer side, under write_lock: cuts the file back to the newest lines.
void trim(Keeper& k, const std::filesystem::path& file) {
  const std::vector<std::string> lines = newest_lines(k, file);
  std::string error;
  if (shell::replace_file(file, joined(lines), error)) k.line_count = lines.size();
}

void write_pending() {
  Keeper& k = keeper();
  const std::lock_guard writing(k.write_lock);
  std::vector<std::string> lines;
  {
    const std::lock_guard guard(k.lock);
    if (!k.enabled || k.pending.empty()) return;
    lines.swap(k.pending);
  }
  const std::filesystem::path* file = tape_file(k);
  if (file == nullptr) return;
  if (!k.line_count) count_and_mend(k, *file);
  const int fd = ::open(file->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  // One write for all the lines: a kill cuts at most the last one short.
  const bool done = fd >= 0 && shell::write_all(fd, joined(lines));
  const int why = errno;
  if (fd >= 0) ::close(fd);
  if (!done) {
    if (!k.failure_said)
      say(k.program, "cannot write the tape " + file->string() + " (" + std::strerror(why) +
                         "); the calculator goes on");
    k.failure_said = true;
    return;
  }
  *k.line_count += lines.size();
  if (*k.line_count > tape_limit + slack) trim(k, *file);
}

// Steps that come close together are written together: a run of keys costs
// one append, and each step still reaches the disk well within a second.
constexpr auto write_spacing = std::chrono::milliseconds(100);

void writer() {
  Keeper& k = keeper();
  for (;;) {
    {
      std::unique_lock guard(k.lock);
      k.wake.wait(guard, [&] { return !k.pending.empty(); });
      k.wake.wait_for(guard, write_spacing, [] { return false; });
    }
    write_pending();
  }
}

void wake_writer() { keeper().wake.notify_one(); }

}  // namespace

std::string clean_line(std::string_view line) {
  std::string clean;
  clean.reserve(std::min(line.size(), max_line));
  for (std::size_t at = 0; at < line.size() && clean.size() < max_line;) {
    const auto c = static_cast<unsigned char>(line[at]);
    if (c < 0x20 || c == 0x7F) {
      clean += ' ';
      ++at;
      continue;
    }
    const std::size_t length = utf8_length(line.substr(at));
    if (length == 0 || clean.size() + length > max_line) {
      clean += '?';
      ++at;
      continue;
    }
    clean.append(line.substr(at, length));
    at += length;
  }
  return clean;
}

void open(std::string_view program) {
  Keeper& k = keeper();
  const std::lock_guard writing(k.write_lock);
  const std::lock_guard guard(k.lock);
  if (k.opened && k.program == program) return;
  k.opened = true;
  k.program = program;
  const char* setting = std::getenv("TOVALIN_STATE");
  k.enabled = setting == nullptr || std::string_view(setting) != "off";
  k.keep_session = !k.enabled;
  k.file.reset();
  k.file_sought = false;
  k.line_count.reset();
  static bool flush_at_exit = false;
  if (!flush_at_exit) {
    flush_at_exit = true;
    std::atexit(flush);
  }
}

void add(std::string_view line) {
  Keeper& k = keeper();
  std::string clean = clean_line(line);
  if (k.listener != nullptr && k.opened) k.listener(clean);
  bool wake = false;
  {
    const std::lock_guard guard(k.lock);
    if (!k.opened) return;
    if (k.keep_session) {
      k.session.push_back(clean);
      if (k.session.size() > tape_limit) k.session.pop_front();
    }
    if (!k.enabled) return;
    // A writer already woken for an earlier step takes this one with it.
    wake = k.pending.empty();
    k.pending.push_back(std::move(clean));
    if (!k.writer_started) {
      k.writer_started = true;
      try {
        std::thread(writer).detach();
      } catch (const std::system_error&) {
        // Without the thread the steps wait for the next flush (at close).
        say(k.program, "cannot start the thread that keeps the tape; it is written at close only");
      }
    }
  }
  // After the key's result is drawn: the writer waits 100 ms for more steps
  // anyway, and its wake-up would hold up the drawing.
  if (wake) pm::after_drawing(wake_writer);
}

std::vector<std::string> kept_lines() {
  flush();
  Keeper& k = keeper();
  const std::lock_guard writing(k.write_lock);
  bool enabled = false;
  {
    const std::lock_guard guard(k.lock);
    enabled = k.enabled;
    if (!enabled) return {k.session.begin(), k.session.end()};
  }
  const std::filesystem::path* file = tape_file(k);
  if (file == nullptr) {
    const std::lock_guard guard(k.lock);
    return {k.session.begin(), k.session.end()};
  }
  return newest_lines(k, *file);
}

std::vector<std::string> clear() {
  std::vector<std::string> held = kept_lines();
  Keeper& k = keeper();
  const std::lock_guard writing(k.write_lock);
  bool enabled = false;
  {
    const std::lock_guard guard(k.lock);
    k.pending.clear();
    k.session.clear();
    enabled = k.enabled;
  }
  const std::filesystem::path* file = enabled ? tape_file(k) : nullptr;
  std::string error;
  if (file != nullptr && shell::replace_file(*file, "", error)) k.line_count = 0;
  else if (file != nullptr) say(k.program, "cannot clear the tape (" + error + ")");
  return held;
}

void restore(const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines;
  for (std::string& line : kept_lines()) all.push_back(std::move(line));
  if (all.size() > tape_limit) all.erase(all.begin(), all.end() - tape_limit);
  Keeper& k = keeper();
  const std::lock_guard writing(k.write_lock);
  bool enabled = false;
  {
    const std::lock_guard guard(k.lock);
    if (k.keep_session) k.session.assign(all.begin(), all.end());
    enabled = k.enabled;
  }
  const std::filesystem::path* file = enabled ? tape_file(k) : nullptr;
  std::string error;
  if (file != nullptr && shell::replace_file(*file, joined(all), error)) k.line_count = all.size();
  else if (file != nullptr) say(k.program, "cannot put the tape back (" + error + ")");
}

void set_listener(void (*listener)(const std::string& line)) { keeper().listener = listener; }

void flush() { write_pending(); }

}  // namespace shell::tape
