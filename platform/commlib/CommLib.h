#pragma once
// The maker's communication library as the program sees it. Of that library
// the start-up asks only its version, which it compares with the version the
// program was built for; its other contents (cursors, pictures) are resource
// modules of their own here.
#include <cstdint>

// The library's version as one 16-bit number: the major version in the high
// byte, the minor version in the low byte. This library is version 0.3.
uint16_t XARNCommCurrentVersion();
