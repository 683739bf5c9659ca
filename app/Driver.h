// The program's entry: one job per start, and the one place where failures are reported.
#pragma once

// Runs the job of this process and ends the process: status 0 for a completed job,
// 1 for a reported failure (GatherJobParameters may end it earlier itself).
[[noreturn]] void RunKelvorn(int argc, char** argv);
