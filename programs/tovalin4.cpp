/*
 * Entry point that passes tovalin4's program description to the shared routine.
 */
#include "macro/programs.h"

int main() { return shell::main_routine(macro::tovalin4_program); }
