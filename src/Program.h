#pragma once
// The program's run: one application object, the windows of every layer, one message loop, and
// the answer to the termination signals.
#include <functional>

// Runs the program with its command line and answers its exit status. Called first in main,
// before any thread exists. `ready`, when set, runs once the main window is up and the loop
// serves events (a program built on this run, as the tests' ones are, starts its work there).
int RunProgram(int argc, char **argv, const std::function<void()> &ready = {});
