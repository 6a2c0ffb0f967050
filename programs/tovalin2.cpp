/*
 * Runs tovalin2 through the shared main routine, returning its exit status.
 */
#include "integer/programs.h"

int main() { return shell::main_routine(integer::tovalin2_program); }
