/*
 * Runs the shared main routine on tovalin6's program and returns its result.
 */
#include "console/programs.h"

int main(int argc, char** argv) { return shell::main_routine(console::tovalin6_program, argc, argv); }
