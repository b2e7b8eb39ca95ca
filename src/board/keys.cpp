/*
 * Makes random keys, hashes them and checks player names. A key is handed out as hex from
 * RandomHex and looked up by its Sha256Hex.
 */
#include "board/keys.h"

#include <sys/random.h>

#include <cerrno>
#include <span>
#include <vector>

#include "assets/sha256.h"

namespace vantor::board {

std::string RandomHex(std::size_t n) {
  std::vector<unsigned char> b(n);
  std::size_t got = 0;
  while (got < n) {
    // The call may give fewer bytes than asked or be interrupted by a signal, so it repeats until
    // n are there.
    const ssize_t r = getrandom(b.data() + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    got += static_cast<std::size_t>(r);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    // High half first: byte 0xA7 becomes "a7".
    s.push_back(kHex[c >> 4]);
    s.push_back(kHex[c & 15]);
  }
  return s;
}

std::string Sha256Hex(std::string_view bytes) {
  assets::Sha256 h;
  h.Add({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return assets::DigestHex(h.Finish());
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // volatile keeps the compiler from leaving the loop at the first difference.
  volatile unsigned char d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d = d | static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 12 || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == ' ' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string NameKey(std::string_view name) {
  std::string s(name);
  // "Ace" and "ACE" both give "ACE"; only ASCII letters change, whatever the locale.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace vantor::board
