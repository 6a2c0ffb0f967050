// A run is handed to the runner on the keypad's own processor; one that goes
// on after its first turn must not stay tied there, where it would share one
// processor with the keypad while the others idle.
#include <dirent.h>
#include <sched.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macro/programs.h"
#include "macro/state.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

std::vector<int> threads_of_this_process() {
  std::vector<int> ids;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return ids;
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ids.push_back(std::atoi(entry->d_name));
  closedir(tasks);
  return ids;
}

TEST(Processors, ALongRunIsFreeToRunOnAnyProcessorTheKeypadMay) {
  if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
  cpu_set_t keypad_set;
  ASSERT_EQ(sched_getaffinity(0, sizeof keypad_set, &keypad_set), 0);
  if (CPU_COUNT(&keypad_set) < 2) GTEST_SKIP() << "one processor only";
  Folder folder;
  folder.write("PROGRAM1.CAL", "do forever\nnop\nend\n");
  Keypad keypad(folder, macro::tovalin4_program);
  ASSERT_TRUE(keypad.started());
  for (const char* key : {"7", "P1"}) keypad.click(key);
  keypad.dispatch();
  ASSERT_TRUE(macro::state.run_pending);
  for (const int id : threads_of_this_process()) {
    cpu_set_t set;
    ASSERT_EQ(sched_getaffinity(id, sizeof set, &set), 0) << id;
    EXPECT_TRUE(CPU_EQUAL(&set, &keypad_set)) << "thread " << id << " is held to " << CPU_COUNT(&set)
                                              << " processor(s)";
  }
  keypad.escape();
  keypad.settle();
  EXPECT_FALSE(macro::state.run_pending);
  // A short run afterwards still gives its answer.
  keypad.press("C 2 + 3 =");
  EXPECT_EQ(keypad.display(), "5");
  EXPECT_TRUE(keypad.close());
}

}  // namespace
}  // namespace faults
