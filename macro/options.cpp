#include "macro/options.h"

#include <array>

#include "macro/check.h"
#include "macro/versions.h"

namespace macro {
namespace {

constexpr std::array<shell::CommandOption, 2> options{{
    {"--check", "[DIR [NAME...]]", run_check},
    {"--revert", "NAME [--shipped]", run_revert},
}};

}  // namespace

const std::span<const shell::CommandOption> macro_options{options};

}  // namespace macro
