// The file pass: the whole input through Blowfish-CBC into the output, with a bar of stars.
#pragma once

#include <cstdint>
#include <string>

constexpr int MaxKeyBytes = 56;

// Raised with MaxKeyBytes for %d, here and for a key given on the command line.
constexpr char KeyLengthTooLong[] = "  - key length is too long. Maximum key length is %dbyte.";

// Encrypts (cipherMode 0) or decrypts (1) the input file into the output file under the
// key's bytes. The output has no header and is exactly as long as the input; its initial
// vector is derived from the key, so the same key is all that decryption needs.
//
// A key of more than MaxKeyBytes bytes is refused before any file is touched. The output is
// created, or cut to length 0, only once the input is open and held and the pass has the
// memory it runs in. On return both files
// are closed and all key material is wiped; on a failure the output keeps what was written.
void CipherFile(std::uint8_t cipherMode, const std::string& passKey, const std::string& inputFileName,
                const std::string& outputFileName);
