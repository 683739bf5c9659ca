// The environment a launched kelvorn gets, set in the child between fork and exec.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// Clears the locale variables, which choose the program's character set, then applies the
// NAME=value settings: only the test decides what the program's texts look like.
inline void SetProgramEnvironment(const std::vector<std::string>& settings) {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) ::unsetenv(variable);
    for (const std::string& setting : settings) {
        const std::size_t equals = setting.find('=');
        ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
}
