// A ROM image under construction. Every byte placed is claimed with the
// name of the item it belongs to; two items may share a byte only when they
// want the same value there, so an accidental overlap between two tables is
// reported instead of silently corrupting one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace romgen {

class Image {
 public:
  Image(std::span<std::uint8_t> bytes, std::string name);

  // Places bytes at addr for the item `what`.
  void put(std::uint16_t addr, std::initializer_list<std::uint8_t> v, const char* what);
  void put(std::uint16_t addr, std::span<const std::uint8_t> v, const char* what);
  void byte(std::uint16_t addr, std::uint8_t v, const char* what) { put(addr, {v}, what); }
  // Little-endian word.
  void word(std::uint16_t addr, std::uint16_t v, const char* what);

  // True when no item has claimed any byte of [addr, addr + n).
  bool isFree(std::uint16_t addr, std::size_t n) const;
  // The first free run of n bytes at or after `from` and before `to`;
  // returns 0 when there is none (0 is never a useful data address).
  std::uint16_t findFree(std::size_t n, std::uint16_t from, std::uint16_t to) const;

  std::uint8_t at(std::uint16_t addr) const { return bytes_[addr]; }
  std::uint16_t wordAt(std::uint16_t addr) const {
    return static_cast<std::uint16_t>(bytes_[addr] | (bytes_[addr + 1] << 8));
  }
  std::size_t size() const { return bytes_.size(); }
  std::size_t claimedCount() const;

  // Conflicts found so far, one line each; empty when all is well.
  const std::string& errors() const { return errors_; }
  void fail(const std::string& msg) { errors_ += name_ + ": " + msg + "\n"; }

 private:
  std::span<std::uint8_t> bytes_;
  std::string name_;
  std::vector<const char*> owner_;  // item that claimed each byte, or null
  std::string errors_;
};

}  // namespace romgen
