/*
 * Runs the shared main routine on tovalin4's program and returns its result.
 */
#include "macro/programs.h"

int main(int argc, char** argv) { return shell::main_routine(macro::tovalin4_program, argc, argv); }
