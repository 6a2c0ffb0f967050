/*
 * Pairs each command-line option with its argument text and handler, exposed as one span.
 */
#include "macro/options.h"

#include <array>

#include "macro/check.h"
#include "macro/command_options.h"
#include "macro/versions.h"

namespace macro {
namespace {

constexpr std::array<shell::CommandOption, 4> options{{
    {"--check", "[DIR [NAME...]]", run_check},
    {"--revert", "NAME [--shipped]", run_revert},
    {"--set", "NAME", run_set},
    {"--sets", "", run_sets},
}};

}  // namespace

// External linkage comes from the header's extern; a namespace-scope const is otherwise
// file-local.
const std::span<const shell::CommandOption> macro_options{options};

}  // namespace macro
