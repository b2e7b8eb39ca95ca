/*
 * Asks the wide Windows interface and converts with Widen and Narrow, so callers handle only
 * narrow strings. The folder functions are plain EnvVar lookups, and a failed lookup gives empty
 * text.
 */
#include "platform/system.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/widepath_win.h"

namespace vantor::platform {

std::string EnvVar(const char* name) {
  std::wstring wname;
  if (!Widen(name, wname)) return {};
  // With no buffer the call returns the size including the terminator; on success the second call
  // returns the length without it. So got >= n means the value grew in between.
  const DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring v(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(wname.c_str(), v.data(), n);
  if (got == 0 || got >= n) return {};
  v.resize(got);
  return Narrow(v);
}

std::string ExecutableDir() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A cut-off path returns the full buffer size, so only a smaller count is complete. Otherwise
    // the buffer doubles: 260, 520, 1040 and so on.
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
  std::string p = Narrow(buf);
  for (char& c : p)
    if (c == '\\') c = '/';
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  return p.substr(0, slash);
}

std::vector<std::string> Arguments(int argc, char** argv) {
  int n = 0;
  wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!w) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < n; ++i) args.push_back(Narrow(w[i]));
  // The array and its strings are one block, so one LocalFree releases everything.
  LocalFree(w);
  return args;
}

std::string UserConfigDir() { return EnvVar("AppData"); }

std::string HomeDir() { return EnvVar("USERPROFILE"); }

const char* ProgramFile() { return "vantor.exe"; }

std::tm LocalTime(std::time_t when) {
  std::tm tm{};
  localtime_s(&tm, &when);
  return tm;
}

}  // namespace vantor::platform
