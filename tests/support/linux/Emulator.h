// A build for another processor runs its tests under an emulator (qemu-aarch64 for the arm64
// build on an x86-64 machine), and every kelvorn that they start must run under it too.
#pragma once

#include <string>
#include <vector>

// The emulator's command words, to put before a program and its arguments; none natively.
inline std::vector<std::string> Emulator() { return {KELVORN_EMULATOR}; }

inline bool Emulated() { return !Emulator().empty(); }
