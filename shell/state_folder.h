// Where a calculator keeps what outlives one run: its state file and its log.
// The folder is $XDG_STATE_HOME/tovalin, else ~/.local/state/tovalin; as the
// XDG rules say, a relative XDG_STATE_HOME counts as unset.
//
// Not here: what goes into the files (the state file and the log each have
// their own module).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The folder's path, made (with its parents) when missing; the folder itself
// is made with mode 0700, since registers and messages are the user's own.
// nullopt, with one line in `error`, when there is no home to put it in or it
// cannot be made.
std::optional<std::filesystem::path> state_folder(std::string& error);

// A folder that cannot be had is one fault however many files want it (the
// state and the tape): true for the first caller of the process only, who
// says it.
bool first_to_say_folder_fault();

// `program` + `suffix` inside the state folder ("tovalin4" ".state").
std::optional<std::filesystem::path> state_file(std::string_view program, std::string_view suffix,
                                                std::string& error);

}  // namespace shell
