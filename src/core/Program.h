#pragma once
// The program from its command line to its exit code.

int RunProgram(int argc, char** argv);
