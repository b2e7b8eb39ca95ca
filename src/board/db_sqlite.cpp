/*
 * Runs the board's statements on a SQLite file. OpenSqlite sets up the connection and hands out a
 * SqliteDb, which owns it; Exec goes through a text one statement at a time, binding, stepping and
 * collecting rows into one DbResult. On an error it stops there, and statements already run stay
 * done unless the caller opened a transaction.
 */
#include <sqlite3.h>

#include "board/db.h"

namespace vantor::board {

namespace {

class SqliteDb final : public Db {
 public:
  explicit SqliteDb(sqlite3* h) : h_(h) {}
  ~SqliteDb() override { sqlite3_close_v2(h_); }
  bool Postgres() const override { return false; }

  DbResult Exec(const std::string& sql, const std::vector<Param>& params) override {
    DbResult out;
    const char* tail = sql.c_str();
    const char* end = sql.c_str() + sql.size();
    // Several statements may come in one text (the migrations); parameters
    // go to the statements that name them.
    while (tail < end) {
      sqlite3_stmt* st = nullptr;
      // Compiles the first statement only and moves tail past it, which is what advances the loop.
      if (sqlite3_prepare_v2(h_, tail, static_cast<int>(end - tail), &st, &tail) != SQLITE_OK) {
        out.error = sqlite3_errmsg(h_);
        return out;
      }
      if (!st) break;  // only white space or a comment was left
      for (std::size_t k = 0; k < params.size(); ++k) {
        const std::string name = "$" + std::to_string(k + 1);
        const int idx = sqlite3_bind_parameter_index(st, name.c_str());
        // Index 0 means this statement does not name the parameter.
        if (idx == 0) continue;
        const Param& p = params[k];
        int rc = SQLITE_OK;
        switch (p.kind) {
          case Param::Null: rc = sqlite3_bind_null(st, idx); break;
          case Param::Int: rc = sqlite3_bind_int64(st, idx, p.i); break;
          case Param::Text:
            rc = sqlite3_bind_text(st, idx, p.s.data(), static_cast<int>(p.s.size()), SQLITE_TRANSIENT);
            break;
          case Param::Blob:
            rc = sqlite3_bind_blob(st, idx, p.s.data(), static_cast<int>(p.s.size()), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK) {
          out.error = sqlite3_errmsg(h_);
          sqlite3_finalize(st);
          return out;
        }
      }
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row r;
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
          if (sqlite3_column_type(st, c) == SQLITE_NULL) {
            r.emplace_back();
          } else {
            // The blob is fetched before its length, as the fetch may convert the value: the
            // integer 42 becomes the text "42". An empty blob gives a null pointer, hence the ""
            // below.
            const void* b = sqlite3_column_blob(st, c);
            const int len = sqlite3_column_bytes(st, c);
            r.emplace_back(std::string(static_cast<const char*>(b ? b : ""), static_cast<std::size_t>(len)));
          }
        }
        out.rows.push_back(std::move(r));
      }
      if (rc != SQLITE_DONE) {
        // The extended code is needed because the plain one also covers NOT NULL and foreign key
        // failures. SQLite reports a duplicate primary key under a code of its own.
        out.conflict = sqlite3_extended_errcode(h_) == SQLITE_CONSTRAINT_UNIQUE ||
                       sqlite3_extended_errcode(h_) == SQLITE_CONSTRAINT_PRIMARYKEY;
        out.error = sqlite3_errmsg(h_);
        sqlite3_finalize(st);
        return out;
      }
      out.changed = sqlite3_changes(h_);
      sqlite3_finalize(st);
    }
    return out;
  }

 private:
  sqlite3* h_;
};

}  // namespace

std::string OpenSqlite(const std::string& file, std::unique_ptr<Db>& out) {
  sqlite3* h = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
  // the same time.
  const int rc = sqlite3_open_v2(file.c_str(), &h,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string e = h ? sqlite3_errmsg(h) : "out of memory";
    // SQLite usually gives a handle even when opening fails, and it has to be closed; closing null
    // does nothing.
    sqlite3_close_v2(h);
    return file + ": " + e;
  }
  // Writers wait for each other instead of failing at once.
  sqlite3_busy_timeout(h, 10000);
  // From here db owns the handle, so the early return below closes it.
  auto db = std::make_unique<SqliteDb>(h);
  // foreign_keys and synchronous belong to the connection, not the file, and must be set at every
  // open.
  const DbResult r = static_cast<Db&>(*db).Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  if (!r.ok()) return file + ": " + r.error;
  out = std::move(db);
  return {};
}

}  // namespace vantor::board
