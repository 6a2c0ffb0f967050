/*
 * Runs the shared main routine on tovalin2's program and returns its result.
 */
#include "integer/programs.h"

int main(int argc, char** argv) { return shell::main_routine(integer::tovalin2_program, argc, argv); }
