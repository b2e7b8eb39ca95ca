// UTF-8 text inside the program, UTF-16 at the Windows interface.
#pragma once

#include <string>
#include <string_view>

namespace vantor::platform {

// UTF-8 to UTF-16; false (and out untouched) when s is not valid UTF-8.
bool Widen(std::string_view s, std::wstring& out);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Narrow(std::wstring_view s);

// The text of a Windows error code (GetLastError), in UTF-8.
std::string WindowsError(unsigned long code);

}  // namespace vantor::platform
