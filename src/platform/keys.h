// Every key of the keyboard the program knows, named by its position on a
// US layout the way browsers name KeyboardEvent.code ("KeyA", "Digit5",
// "ArrowLeft", "ShiftRight", "Numpad7", ...). Key scripts, options.json
// and every backend use these names; the short forms ("Z", "5") are
// accepted as aliases.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vantor::platform {

// The list every table is made from: the enumerators, their names and the
// backends' mappings all follow this order.
#define VANTOR_KEYS(X)                                                                         \
  /* letters */                                                                                \
  X(KeyA) X(KeyB) X(KeyC) X(KeyD) X(KeyE) X(KeyF) X(KeyG) X(KeyH) X(KeyI) X(KeyJ) X(KeyK)      \
  X(KeyL) X(KeyM) X(KeyN) X(KeyO) X(KeyP) X(KeyQ) X(KeyR) X(KeyS) X(KeyT) X(KeyU) X(KeyV)      \
  X(KeyW) X(KeyX) X(KeyY) X(KeyZ)                                                              \
  /* the digit row */                                                                          \
  X(Digit0) X(Digit1) X(Digit2) X(Digit3) X(Digit4) X(Digit5) X(Digit6) X(Digit7) X(Digit8)    \
  X(Digit9)                                                                                    \
  /* punctuation */                                                                            \
  X(Minus) X(Equal) X(BracketLeft) X(BracketRight) X(Backslash) X(Semicolon) X(Quote)          \
  X(Backquote) X(Comma) X(Period) X(Slash) X(IntlBackslash) X(IntlRo) X(IntlYen)               \
  /* editing and modifiers */                                                                  \
  X(Space) X(Enter) X(Tab) X(Escape) X(Backspace) X(CapsLock) X(ShiftLeft) X(ShiftRight)       \
  X(ControlLeft) X(ControlRight) X(AltLeft) X(AltRight) X(MetaLeft) X(MetaRight)               \
  X(ContextMenu)                                                                               \
  /* function row */                                                                           \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) X(F13) X(F14)     \
  X(F15) X(F16) X(F17) X(F18) X(F19) X(F20) X(F21) X(F22) X(F23) X(F24) X(PrintScreen)         \
  X(ScrollLock) X(Pause)                                                                       \
  /* navigation */                                                                             \
  X(Insert) X(Delete) X(Home) X(End) X(PageUp) X(PageDown) X(Help) X(ArrowLeft) X(ArrowRight)  \
  X(ArrowUp) X(ArrowDown)                                                                      \
  /* numeric keypad */                                                                         \
  X(NumLock) X(Numpad0) X(Numpad1) X(Numpad2) X(Numpad3) X(Numpad4) X(Numpad5) X(Numpad6)      \
  X(Numpad7) X(Numpad8) X(Numpad9) X(NumpadEnter) X(NumpadAdd) X(NumpadSubtract)               \
  X(NumpadMultiply) X(NumpadDivide) X(NumpadDecimal) X(NumpadEqual) X(NumpadComma)             \
  /* input-method keys of Asian layouts */                                                     \
  X(KanaMode) X(Convert) X(NonConvert) X(Lang1) X(Lang2)                                       \
  /* media keys */                                                                             \
  X(AudioVolumeMute) X(AudioVolumeDown) X(AudioVolumeUp) X(MediaPlayPause) X(MediaStop)        \
  X(MediaTrackNext) X(MediaTrackPrevious)

enum class Key : std::uint8_t {
#define VANTOR_KEY_ENUM(n) n,
  VANTOR_KEYS(VANTOR_KEY_ENUM)
#undef VANTOR_KEY_ENUM
  // The short names, same keys.
  A = KeyA, B = KeyB, C = KeyC, D = KeyD, E = KeyE, F = KeyF, G = KeyG, H = KeyH, I = KeyI,
  J = KeyJ, K = KeyK, L = KeyL, M = KeyM, N = KeyN, O = KeyO, P = KeyP, Q = KeyQ, R = KeyR,
  S = KeyS, T = KeyT, U = KeyU, V = KeyV, W = KeyW, X = KeyX, Y = KeyY, Z = KeyZ,
};

constexpr std::array kKeyNames = {
#define VANTOR_KEY_NAME(n) std::string_view(#n),
    VANTOR_KEYS(VANTOR_KEY_NAME)
#undef VANTOR_KEY_NAME
};
constexpr int kKeyCount = static_cast<int>(kKeyNames.size());
static_assert(kKeyCount == static_cast<int>(Key::MediaTrackPrevious) + 1);

constexpr std::string_view KeyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

// Finds a key by its name or short name: "KeyZ" or "Z", "Digit5" or "5"
// (a single capital letter or digit). Names are case-sensitive; false for
// any other text.
constexpr bool KeyFromName(std::string_view name, Key& out) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') {
      out = static_cast<Key>(static_cast<int>(Key::KeyA) + (c - 'A'));
      return true;
    }
    if (c >= '0' && c <= '9') {
      out = static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
      return true;
    }
    return false;
  }
  for (int i = 0; i < kKeyCount; ++i) {
    if (kKeyNames[i] == name) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

// The short form shown to players: "Z" for KeyZ, "5" for Digit5, the
// full name for every other key.
constexpr std::string_view KeyLabel(Key k) {
  const std::string_view n = KeyName(k);
  if (n.size() == 4 && n.starts_with("Key")) return n.substr(3);
  if (n.size() == 6 && n.starts_with("Digit")) return n.substr(5);
  return n;
}

}  // namespace vantor::platform
