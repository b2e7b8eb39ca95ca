// Player keys: 128 random bits shown once as hex, stored only as a hash.
#pragma once

#include <string>
#include <string_view>

namespace vantor::board {

// n random bytes from the system as 2n hex digits; empty when the system
// has no randomness to give.
std::string RandomHex(std::size_t n);
// SHA-256 of the text as 64 hex digits.
std::string Sha256Hex(std::string_view bytes);
// Equal strings, in a time that does not depend on where they differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

// Names: 1-12 of A-Z, 0-9, space, '.', '-' (letters in either case, no
// space at either end; a name is unique without regard to case).
bool ValidName(std::string_view name);
std::string NameKey(std::string_view name);  // the name in capitals

}  // namespace vantor::board
