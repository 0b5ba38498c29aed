#pragma once

#include "CheckOptions.h"

#include <ostream>

// Checks the files and folders, writes the findings to out and the summary, the files that could
// not be read and, verbose, the calls not judged to err. Returns the exit status: 0 without
// findings, 1 with findings, 2 when a file could not be read, whose findings are still written.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
