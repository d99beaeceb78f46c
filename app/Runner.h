#pragma once

#include "app/CommandLine.h"

namespace veltra {

/// Runs the game as the command line asks; returns the process exit code.
int Run(const CommandLine& line);

} // namespace veltra
