// tovalin6's keys: the macro core's classes with tovalin6's ids. P5 to P8
// have no action and no macro; P5 to P8 are subclassed like the other
// program keys, so a right click on one during an edit is refused alike. H
// halts the macro that runs and does nothing otherwise.
#include <string_view>

#include "console/exits.h"
#include "console/notices.h"
#include "console/programs.h"
#include "console/startup.h"
#include "console/trace_switch.h"
#include "macro/calculator.h"
#include "macro/key_set.h"
#include "macro/layout.h"
#include "macro/options.h"
#include "platform/pm/backend.h"
#include "platform/rexxio/rexxio.h"
#include "resources/resources.h"

namespace console {

namespace {

using macro::KeySpec;
using macro::no_macro;
using K = macro::KeyClass;

using macro::key;
constexpr auto p6 = resources::controls::tovalin6;

// In ascending id order, each with its macro (macro_table.h).
// clang-format off
constexpr KeySpec tovalin6_own_keys[] = {
    key("H", p6, K::halt),
    key("x", p6, K::operator_key, 0, true),  key("-", p6, K::operator_key, 1, true),
    key("+", p6, K::operator_key, 2, true),  key("/", p6, K::operator_key, 3, true),
    key("%", p6, K::operator_key, 4, true),  key("//", p6, K::operator_key, 5, true),
    key("**", p6, K::operator_key, 6, true), key("P1", p6, K::program, 7, true),
    key("P2", p6, K::program, 8, true),      key("P3", p6, K::program, 9, true),
    key("P4", p6, K::program, 10, true),     key("P5", p6, K::none, no_macro, true),
    key("P6", p6, K::none, no_macro, true),  key("P7", p6, K::none, no_macro, true),
    key("P8", p6, K::none, no_macro, true),  key("M+", p6, K::memory, 11, true),
    key("M-", p6, K::memory, 12, true),      key("MS", p6, K::memory, 13, true),
    key("MR", p6, K::memory, 14, true),      key("MC", p6, K::memory, 15, true),
    key("Set", p6, K::key_set),
};
// clang-format on
constexpr auto tovalin6_keys = macro::with_common_keys(tovalin6_own_keys);

constexpr macro::KeyLayout tovalin6_layout{tovalin6_keys, resources::controls::id_of("Scientific", p6),
                                           trace_switch_id};

// The program's own lines go where the user reads the macros' output
// (macro::tell writes them to standard error as well).
void say_in_console(const char* line) { rexxio::say(line); }

// Everything on standard error is shown there too: the interpreter's
// messages, the editor's, and the program's own lines without the prefix
// the console needs not.
void stderr_to_console(std::string_view line) {
  constexpr std::string_view own = "tovalin6: ";
  if (line.starts_with(pm::geometry_listing)) return;
  if (line.starts_with(own)) line.remove_prefix(own.size());
  rexxio::say(line);
}

std::string title() { return macro::window_title("tovalin6"); }

}  // namespace

const macro::Variant tovalin6_variant{"tovalin6",      &tovalin6_layout, exit_list,
                                      {post_run_start, post_run_end}, toggle_trace,     say_in_console,
                                      check_exit_list,                open_console};

const shell::Program tovalin6_program{"tovalin6",           &resources::tovalin6, macro::CALCULATOR,
                                      before_initialize,    after_queue,          after_loop,
                                      stderr_to_console,    macro::macro_options, rexxio::use_stream_console,
                                      title};

}  // namespace console
