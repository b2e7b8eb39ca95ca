// The walkers of a unit's serialize(s). Every unit with running state (the
// machine, the sound board and synthesizer, the tracker) lists each of its
// members once, in file order, in one template member
//
//   template <class S> void serialize(S& s)
//
// and every kind of walker below goes through that one list:
//
//   s(v)                    v is state: an integer, a bool (one byte), a
//                           double (its IEEE-754 bits, 8 bytes) or a
//                           std::array of those
//   s.ranged(v, lo, hi, w)  the same; a state holding a value outside
//                           [lo, hi] (a NaN for a double) is refused
//                           with the message w
//   s.flag(v, w)            the same for a value that is 0 or 1
//   s.asInt32(b)            a bool kept as a 4-byte integer 0 or 1
//   s.queue(q, n)           a byte vector of at most n: its size (1 byte),
//                           then n bytes, the unused ones 0
//   s.skip(v)               v is not state (ROM, callbacks, figures derived
//                           from state, settings): no bytes; named so that
//                           every member of a unit appears in its list
//
// Integers are little-endian. Measure counts the bytes, Writer and Reader
// copy state into and out of a fixed buffer, Checker reads a buffer
// without storing anything and keeps the first refusal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace vantor::app::archive {

template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Bytes one value of T takes in a state.
template <typename T>
constexpr std::size_t bytesOf() {
  if constexpr (IsArray<T>::value)
    return std::tuple_size_v<T> * bytesOf<typename T::value_type>();
  else if constexpr (std::is_same_v<T, bool>)
    return 1;
  else
    return sizeof(T);
}

// Walkers that treat a field with a range or a flag as any other field
// (all but the Checker) take ranged and flag from here.
template <class Walker>
struct Plain {
  template <typename T, typename L>
  void ranged(T& v, L, L, const char*) {
    static_cast<Walker&>(*this)(v);
  }
  template <typename T>
  void flag(T& v, const char*) {
    static_cast<Walker&>(*this)(v);
  }
};

class Measure : public Plain<Measure> {
 public:
  static constexpr bool kLoading = false;
  template <typename T>
  void operator()(T&) {
    n_ += bytesOf<T>();
  }
  void asInt32(bool&) { n_ += 4; }
  void queue(std::vector<std::uint8_t>&, std::size_t n) { n_ += 1 + n; }
  template <typename T>
  void skip(T&) {}
  void Pass(std::size_t n) { n_ += n; }
  std::size_t Bytes() const { return n_; }

 private:
  std::size_t n_ = 0;
};

class Writer {
 public:
  static constexpr bool kLoading = false;
  explicit Writer(std::uint8_t* p) : p_(p) {}
  template <typename T>
  void operator()(const T& v) {
    if constexpr (IsArray<T>::value) {
      if constexpr (std::is_same_v<typename T::value_type, std::uint8_t>) {
        std::memcpy(p_, v.data(), v.size());
        p_ += v.size();
      } else {
        for (const auto& e : v) (*this)(e);
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      *p_++ = v ? 1 : 0;
    } else if constexpr (std::is_floating_point_v<T>) {
      std::uint64_t u;
      static_assert(sizeof u == sizeof(T));
      std::memcpy(&u, &v, sizeof u);
      put(u, 8);
    } else {
      put(static_cast<std::uint64_t>(v), sizeof(T));
    }
  }
  template <typename T, typename L>
  void ranged(const T& v, L, L, const char*) {
    (*this)(v);
  }
  template <typename T>
  void flag(const T& v, const char*) {
    (*this)(v);
  }
  void asInt32(const bool& b) { put(b ? 1 : 0, 4); }
  void queue(const std::vector<std::uint8_t>& q, std::size_t n) {
    const std::size_t k = q.size() < n ? q.size() : n;
    *p_++ = static_cast<std::uint8_t>(k);
    std::memcpy(p_, q.data(), k);
    std::memset(p_ + k, 0, n - k);
    p_ += n;
  }
  template <typename T>
  void skip(const T&) {}
  // Leaves n bytes as they are.
  void Pass(std::size_t n) { p_ += n; }

 private:
  void put(std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) *p_++ = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::uint8_t* p_;
};

// Reads what a Writer wrote. The buffer is trusted (one the program
// captured, or one a Checker accepted).
class Reader : public Plain<Reader> {
 public:
  static constexpr bool kLoading = true;
  explicit Reader(const std::uint8_t* p) : p_(p) {}
  template <typename T>
  void operator()(T& v) {
    if constexpr (IsArray<T>::value) {
      if constexpr (std::is_same_v<typename T::value_type, std::uint8_t>) {
        std::memcpy(v.data(), p_, v.size());
        p_ += v.size();
      } else {
        for (auto& e : v) (*this)(e);
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      v = *p_++ != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
      const std::uint64_t u = get(8);
      std::memcpy(&v, &u, sizeof v);
    } else {
      v = static_cast<T>(get(sizeof(T)));
    }
  }
  void asInt32(bool& b) { b = get(4) != 0; }
  // Allocates nothing while q has room for n (the units reserve it).
  void queue(std::vector<std::uint8_t>& q, std::size_t n) {
    const std::size_t k = *p_++;
    q.assign(p_, p_ + k);
    p_ += n;
  }
  template <typename T>
  void skip(T&) {}
  void Pass(std::size_t n) { p_ += n; }

 private:
  std::uint64_t get(std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) v |= std::uint64_t{*p_++} << (8 * i);
    return v;
  }
  const std::uint8_t* p_;
};

// Walks a unit (only for the types of its members, which it leaves alone)
// over a buffer and checks what a Reader would store: every bool byte 0 or
// 1, every ranged value inside its range, every queue within its room.
class Checker {
 public:
  static constexpr bool kLoading = false;
  explicit Checker(const std::uint8_t* p) : p_(p) {}
  template <typename T>
  void operator()(T&) {
    if constexpr (std::is_same_v<T, bool>) {
      if (*p_ > 1) refuse("bad flag");
    }
    p_ += bytesOf<T>();
  }
  template <typename T, typename L>
  void ranged(T&, L lo, L hi, const char* what) {
    T v{};
    Reader{p_}(v);
    if constexpr (std::is_same_v<T, bool>) {
      if (*p_ > 1) refuse(what);
    }
    p_ += bytesOf<T>();
    if (!(v >= static_cast<T>(lo) && v <= static_cast<T>(hi))) refuse(what);  // NaN too
  }
  template <typename T>
  void flag(T&, const char* what) {
    T v{};
    Reader{p_}(v);
    p_ += bytesOf<T>();
    if (v != T{0} && v != T{1}) refuse(what);
  }
  void asInt32(bool&) {
    std::uint32_t v = 0;
    Reader{p_}(v);
    p_ += 4;
    if (v > 1) refuse("bad flag");
  }
  void queue(std::vector<std::uint8_t>&, std::size_t n) {
    if (*p_ > n) refuse("bad queue");
    p_ += 1 + n;
  }
  template <typename T>
  void skip(T&) {}
  void Pass(std::size_t n) { p_ += n; }
  // Empty, or why the buffer cannot be a state.
  const std::string& Error() const { return error_; }

 private:
  void refuse(const char* what) {
    if (error_.empty()) error_ = what;
  }
  const std::uint8_t* p_;
  std::string error_;
};

}  // namespace vantor::app::archive
