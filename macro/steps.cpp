#include "macro/steps.h"

#include <string>

#include "macro/keypad_record.h"
#include "macro/state.h"
#include "macro/variant.h"
#include "resources/controls.h"
#include "shell/tape.h"

namespace macro {

namespace {

struct Step {
  std::string words;  // the line up to its result: "2 +", "P1 2", "5 MS 01"
  bool has_result = true;
  bool open = false;
};
Step step;

// The key's label in the running program, from the control table.
std::string_view label_of(os2::USHORT key) {
  const std::size_t program =
      variant().name == "tovalin6" ? resources::controls::tovalin6 : resources::controls::tovalin4;
  for (const resources::controls::Control& control : resources::controls::table)
    if (control.ids[program] == key) return control.name;
  return "?";
}

// A program key as it reads now: a key set or a macro's Label line may have
// named it ("sin" for P1), and the tape speaks the words the user pressed.
std::string shown_label_of(os2::USHORT key) {
  const KeypadRecord* k = keypad_record();
  if (k != nullptr && k->calculator != 0) {
    char text[64]{};
    os2::WinQueryWindowText(os2::WinWindowFromID(k->calculator, key), sizeof text, text);
    if (text[0] != '\0') return text;
  }
  return std::string(label_of(key));
}

std::string result_words(std::string_view result, std::string_view reason) {
  std::string words(result);
  if (is_error_text(std::string(result).c_str()) && !reason.empty()) words += " (" + std::string(reason) + ")";
  return words;
}

}  // namespace

void begin_operator_step(os2::USHORT key, std::string_view left, std::string_view right) {
  step.words = std::string(left) + " " + std::string(label_of(key));
  if (!right.empty()) step.words += " " + std::string(right);
  step.has_result = true;
  step.open = true;
}

void begin_program_step(os2::USHORT key, std::string_view operand) {
  step.words = shown_label_of(key) + " " + std::string(operand);
  step.has_result = true;
  step.open = true;
}

void begin_memory_step(os2::USHORT key, bool with_value, std::string_view value,
                       std::string_view register_number) {
  step.words = with_value ? std::string(value) + " " : std::string();
  step.words += std::string(label_of(key)) + " " + std::string(register_number);
  step.has_result = label_of(key) == "MR";
  step.open = true;
}

void end_step(std::string_view result, std::string_view reason) {
  if (!step.open) return;
  step.open = false;
  shell::tape::add(step.words + " = " + result_words(result, reason));
}

void end_memory_step(bool failed, std::string_view result, std::string_view reason) {
  if (!step.open) return;
  if (step.has_result || failed) return end_step(failed ? std::string_view(error_text) : result, reason);
  step.open = false;
  shell::tape::add(step.words);
}

void precision_step(std::string_view precision) { shell::tape::add(std::string(precision) + " P"); }

void form_step(std::string_view form) { shell::tape::add(std::string(form)); }

}  // namespace macro
