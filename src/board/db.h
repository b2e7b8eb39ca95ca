// A connection to the board's database: SQLite in a folder, or PostgreSQL
// by URL. Statements are written once with $1..$N placeholders and every
// value is bound, never spliced into the text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor::board {

struct Param {
  enum Kind { Null, Int, Text, Blob } kind = Null;
  std::int64_t i = 0;
  std::string s;  // text, or the bytes of a blob
  static Param null() { return {}; }
  static Param integer(std::int64_t v) { return {Int, v, {}}; }
  static Param text(std::string v) { return {Text, 0, std::move(v)}; }
  static Param blob(std::string v) { return {Blob, 0, std::move(v)}; }
};

using Cell = std::optional<std::string>;  // NULL is nullopt; blobs as raw bytes
using Row = std::vector<Cell>;

struct DbResult {
  std::string error;      // empty on success
  bool conflict = false;  // a unique constraint refused the row
  std::vector<Row> rows;
  std::int64_t changed = 0;  // rows changed by an INSERT, UPDATE or DELETE
  bool ok() const { return error.empty(); }
};

class Db {
 public:
  virtual ~Db() = default;
  virtual DbResult Exec(const std::string& sql, const std::vector<Param>& params = {}) = 0;
  virtual bool Postgres() const = 0;
  // Starts a transaction that takes the write lock at once (SQLite) or a
  // plain one (PostgreSQL, whose rows lock one by one).
  DbResult Begin() { return Exec(Postgres() ? "BEGIN" : "BEGIN IMMEDIATE"); }
  DbResult Commit() { return Exec("COMMIT"); }
  void Rollback() { Exec("ROLLBACK"); }
};

// Opens (creating) DIR/board.sqlite in WAL mode.
std::string OpenSqlite(const std::string& file, std::unique_ptr<Db>& out);
// Connects to a postgresql:// URL.
std::string OpenPostgres(const std::string& url, std::unique_ptr<Db>& out);

}  // namespace vantor::board
