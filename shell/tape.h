// The tape: every completed step of a calculator, one line each in the words
// of its keys ("2 + 3 = 5", "5 MS 01", "9 / 0 = Error (division by zero)"),
// kept in $XDG_STATE_HOME/tovalin/PROGRAM.tape across runs. The file is plain
// UTF-8, one step a line; the newest tape_limit lines are kept.
//
// A step is appended by a thread of its own, never on the key's path; the
// file is first read when the first step is written, the tape is shown or
// printed, never at start-up. A damaged or torn tape never stops a
// calculation: the lines that read well are kept, the rest is said once on
// standard error and the damaged file is kept beside as PROGRAM.tape.bad.
// TOVALIN_STATE=off keeps no tape for the run (its steps are still shown).
//
// The same code serves all four programs and the key driver.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell::tape {

inline constexpr std::size_t tape_limit = 10000;

// At start-up, before the first step: the program whose tape this is. Reads
// nothing.
void open(std::string_view program);

// A completed step, on any thread; costs a copy and a wake-up. A line end or
// another control character in it becomes a blank, a byte that is not UTF-8
// a '?', so that one step stays one line.
void add(std::string_view line);

// The kept tape and this run's steps after it, the newest tape_limit lines:
// what the tape view and `--tape` show. Writes what is pending first.
std::vector<std::string> kept_lines();

// Empties the tape, the file too, and gives back what it held, so that the
// clearing can be undone: restore() puts those lines back before the steps
// that came since.
std::vector<std::string> clear();
void restore(const std::vector<std::string>& lines);

// Called on the main thread with each step added there (the tape view).
void set_listener(void (*listener)(const std::string& line));

// Writes every pending step on the calling thread, after a write in
// progress: at close and as last words. Safe from any thread.
void flush();

// One line for a step, as add() keeps it.
std::string clean_line(std::string_view line);

}  // namespace shell::tape
