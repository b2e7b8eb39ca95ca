// Locating the ROM set.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantor::app {

// The ROM set the command line named (returned unchanged, even when
// empty); else the first existing candidate of romCandidates; else "".
std::string findROM(const std::optional<std::string>& named);

// "ravlin.zip"; then, when the executable's folder is known, that folder
// joined with "ravlin.zip", "../Resources/ravlin.zip" and
// "../../../ravlin.zip"; then, when the home folder is known,
// "<home>/ravlin.zip"; last, for an installed program, the executable's
// folder joined with "../share/vantor/ravlin.zip".
std::vector<std::string> romCandidates(const std::string& exeDir, const std::string& home);

// The folder of the running executable, or empty.
std::string executableDir();

}  // namespace vantor::app
