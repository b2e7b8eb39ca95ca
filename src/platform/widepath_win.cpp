/*
 * Converts text between UTF-8 and UTF-16 and turns Windows error codes into readable messages.
 * Both conversions call the Windows API twice, first to measure, then to fill a string of that
 * size. The error lookup narrows the system's UTF-16 message the same way.
 */
#include "platform/widepath_win.h"

#include <windows.h>

namespace vantor::platform {

bool Widen(std::string_view s, std::wstring& out) {
  if (s.empty()) {
    out.clear();
    return true;
  }
  // The API takes lengths as int, so a longer view would not survive the cast below.
  if (s.size() > 0x7FFFFFFF) return false;
  const int len = static_cast<int>(s.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), len, nullptr, 0);
  if (n <= 0) return false;
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), len, w.data(), n);
  out = std::move(w);
  return true;
}

std::string Narrow(std::wstring_view s) {
  if (s.empty() || s.size() > 0x7FFFFFFF) return {};
  const int len = static_cast<int>(s.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

std::string WindowsError(unsigned long code) {
  wchar_t* buf = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::string text;
  if (n > 0 && buf) {
    // Cuts the trailing line break and full stop: "Access is denied.\r\n" becomes "Access is
    // denied".
    std::wstring_view w(buf, n);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L'.' ||
                          w.back() == L' '))
      w.remove_suffix(1);
    text = Narrow(w);
  }
  // FormatMessageW allocated buf, and text already holds its own copy.
  if (buf) LocalFree(buf);
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

}  // namespace vantor::platform
