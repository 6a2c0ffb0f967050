#include "tests/support/spawn_words.h"

extern char** environ;

namespace test_support {

Words::Words(std::vector<std::string> words) : words_(std::move(words)) {
  for (std::string& word : words_) pointers_.push_back(word.data());
  pointers_.push_back(nullptr);
}

std::vector<std::string> environment_with(std::vector<std::string> settings) {
  for (char** e = environ; *e != nullptr; ++e) settings.emplace_back(*e);
  return settings;
}

}  // namespace test_support
