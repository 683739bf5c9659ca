// Kelvorn: encrypts or decrypts one file with Blowfish in CBC mode.
#include "app/Driver.h"

int main(int argc, char** argv) { RunKelvorn(argc, argv); }
