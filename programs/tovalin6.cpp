/*
 * Process entry for tovalin6; the shared main routine does the work.
 */
#include "console/programs.h"

int main() { return shell::main_routine(console::tovalin6_program); }
