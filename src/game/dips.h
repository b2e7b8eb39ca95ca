// The two DIP switch banks as the DIP screen shows and edits them: banks,
// the fields that groups of switches form, every setting of every field,
// the factory defaults and the notes. Plain constant data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantor::game {

struct Setting {
  std::uint8_t Value = 0;  // the field's bits for this setting, in place in the bank byte
  std::string_view Name;
  bool Warn = false;  // drawn in the warning colour
};

struct Field {
  int Bank = 0;            // index into Spec::Banks
  std::uint8_t Mask = 0;   // bits of the bank byte this field occupies
  std::string_view Name;
  std::span<const Setting> Settings;  // display and cycling order; never empty
  std::string_view Other;             // shown when no setting matches (empty: "?")

  // Name of the first setting equal to v AND Mask; else Other, else "?".
  std::string_view Describe(std::uint8_t v) const;
  // The matching setting, or nullptr.
  const Setting* Match(std::uint8_t v) const;
};

struct Bank {
  std::string_view Name;  // switch bank label
  std::string_view Port;  // port name
  std::uint8_t Default = 0;
  std::array<int, 8> Switch{};  // Switch[k]: number of the switch driving bit k

  // The bit driven by switch s, or -1.
  int bitFor(int s) const;
};

struct Spec {
  std::string_view Title;
  std::span<const Bank> Banks;
  std::span<const Field> Fields;
  std::span<const std::string_view> Notes;

  // The factory byte of every bank, in bank order.
  std::vector<std::uint8_t> Defaults() const;
};

// The board's switches: SW1 (port DSW0) holds the two coinages, SW2 (port
// DSW1) lives, cabinet, bonus life, difficulty and demonstration sounds.
extern const Spec DIPSpec;

}  // namespace vantor::game
