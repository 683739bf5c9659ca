// The one job of the process, and how it is gathered from the arguments and the console.
#pragma once

#include <cstdint>
#include <string>

struct JobParameters {
    JobParameters() = default;
    ~JobParameters();  // wipes the strings: the key among them
    JobParameters(const JobParameters&) = delete;
    JobParameters& operator=(const JobParameters&) = delete;

    std::uint8_t CipherMode = 0;  // 0 encrypt, 1 decrypt
    std::string InputFileName;    // both exactly as the user gave them, as bytes
    std::string OutputFileName;
    std::string PassKey;          // the bytes that the key's text stands for (KeyBytes)
    bool CopyTimeStamp = true;    // off when some argument is "-TS" in any letter case
};

// The process's job, set by GatherJobParameters and released at the end of the process.
extern JobParameters Job;

// Fills Job from the program's arguments, asking at the console for each position the
// command line leaves out, then wipes the recorded arguments (ProgramArguments is empty).
// Raises Exception when a value on the command line is refused.
// Ends the process itself on Q at the mode prompt (status 0), and on an empty answer at the
// other prompts or at the end of input (status 1).
void GatherJobParameters();
