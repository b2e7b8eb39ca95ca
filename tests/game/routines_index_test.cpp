// The routine index (src/game/ROUTINES.md) against the machine: every entry
// of the routine table has its row with the method it runs and the file that
// defines it, the index lists no address the table lacks, and every routine
// defined in src/game names its place in the index.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/game.h"

namespace vantor::game {
namespace {

const std::string kGame = VANTOR_SOURCE_DIR "/src/game/";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Row {
  std::string method, file;
};

// Rows "| 0xABCD | `method` | file | ... |" of the index, by address; a
// repeated address is kept in `repeated`.
std::map<std::uint16_t, Row> indexRows(const std::string& text, std::set<std::uint16_t>& repeated) {
  std::map<std::uint16_t, Row> rows;
  const std::regex row(R"(^\| 0x([0-9A-F]{4}) \| `(\w+)` \| ([\w.]+) \|)");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const auto addr = static_cast<std::uint16_t>(std::stoul(m[1].str(), nullptr, 16));
    if (!rows.emplace(addr, Row{m[2].str(), m[3].str()}).second) repeated.insert(addr);
  }
  return rows;
}

// The method each address runs, as routines.cpp writes it down.
std::map<std::uint16_t, std::string> tableSource() {
  std::map<std::uint16_t, std::string> names;
  const std::string text = slurp(kGame + "routines.cpp");
  const std::regex entry(R"(\{0x([0-9A-Fa-f]{4}), &Game::(\w+)\})");
  for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
    names[static_cast<std::uint16_t>(std::stoul((*it)[1].str(), nullptr, 16))] = (*it)[2].str();
  }
  return names;
}

TEST(RoutineIndex, EveryRoutineTableEntryHasItsRow) {
  const std::string text = slurp(kGame + "ROUTINES.md");
  ASSERT_FALSE(text.empty()) << "src/game/ROUTINES.md is missing";
  std::set<std::uint16_t> repeated;
  const std::map<std::uint16_t, Row> rows = indexRows(text, repeated);
  EXPECT_TRUE(repeated.empty()) << "an address has two rows";
  const std::map<std::uint16_t, std::string> source = tableSource();

  std::set<std::uint16_t> table;
  for (const RoutineEntry& e : Game::routines()) table.insert(e.addr);
  // The parse of routines.cpp is the table the machine runs.
  std::set<std::uint16_t> parsed;
  for (const auto& [addr, name] : source) parsed.insert(addr);
  ASSERT_EQ(parsed, table);

  for (std::uint16_t addr : table) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", addr);
    const auto it = rows.find(addr);
    if (it == rows.end()) {
      ADD_FAILURE() << hex << " (" << source.at(addr) << ") has no row in the index";
      continue;
    }
    EXPECT_EQ(it->second.method, source.at(addr)) << hex;
    // The file column names the file that defines the method.
    const std::string def = slurp(kGame + it->second.file);
    const bool defined = def.find("Game::" + it->second.method + "(") != std::string::npos ||
                         def.find("void " + it->second.method + "() {") != std::string::npos;
    EXPECT_TRUE(defined) << hex << ": " << it->second.method << " is not in " << it->second.file;
  }
  for (const auto& [addr, row] : rows) {
    EXPECT_TRUE(table.count(addr)) << row.method << ": the index lists an address the table lacks";
  }
}

TEST(RoutineIndex, EveryRoutineDefinedInTheMachineIsListed) {
  const std::string text = slurp(kGame + "ROUTINES.md");
  ASSERT_FALSE(text.empty());
  std::set<std::string> listed;
  const std::regex name(R"(`(\w+)`)");
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
    listed.insert((*it)[1].str());
  }
  const std::regex def(R"(\bGame::(\w+)\()");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kGame)) {
    if (entry.path().extension() != ".cpp") continue;
    ++files;
    const std::string src = slurp(entry.path().string());
    for (std::sregex_iterator it(src.begin(), src.end(), def), end; it != end; ++it) {
      EXPECT_TRUE(listed.count((*it)[1].str()))
          << (*it)[1].str() << " (" << entry.path().filename().string() << ") is not in the index";
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vantor::game
