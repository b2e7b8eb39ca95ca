/*
 * Runs the board's statements on PostgreSQL through libpq. OpenPostgres connects and hands out a
 * PostgresDb, which owns the connection; Exec binds the parameters, runs the text and copies the
 * rows into a DbResult. NULL, conflicts and blobs take the forms that db.h sets, so callers need
 * not know which database is behind it.
 */
#include <libpq-fe.h>

#include <cstring>

#include "board/db.h"

namespace vantor::board {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class PostgresDb final : public Db {
 public:
  explicit PostgresDb(PGconn* c) : c_(c) {}
  ~PostgresDb() override { PQfinish(c_); }
  bool Postgres() const override { return true; }

  DbResult Exec(const std::string& sql, const std::vector<Param>& params) override {
    DbResult out;
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    // Holds the digits that `values` points into. It is sized up front because the strings must
    // stay in place until the query has run.
    std::vector<std::string> ints(params.size());
    for (std::size_t k = 0; k < params.size(); ++k) {
      const Param& p = params[k];
      switch (p.kind) {
        case Param::Null: values[k] = nullptr; break;
        case Param::Int:
          ints[k] = std::to_string(p.i);
          values[k] = ints[k].c_str();
          break;
        // Sent in text format, where libpq ignores the length and reads up to the first zero byte.
        case Param::Text: values[k] = p.s.c_str(); break;
        case Param::Blob:
          values[k] = p.s.data();
          lengths[k] = static_cast<int>(p.s.size());
          formats[k] = 1;  // binary
          break;
      }
    }
    // PQexec accepts several statements in one text, PQexecParams just one, so a text with
    // parameters must be a single statement.
    PGresult* r = params.empty() ? PQexec(c_, sql.c_str())
                                 : PQexecParams(c_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                                values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      // 23505 is the SQLSTATE for a unique violation.
      out.conflict = state && std::strcmp(state, "23505") == 0;
      out.error = PQerrorMessage(c_);
      if (out.error.empty()) out.error = "database error";
      PQclear(r);
      return out;
    }
    const char* changed = PQcmdTuples(r);
    // The count comes as text, and is empty for commands such as BEGIN.
    if (changed && *changed) out.changed = std::atoll(changed);
    const int n = PQntuples(r), m = PQnfields(r);
    for (int i = 0; i < n; ++i) {
      Row row;
      for (int j = 0; j < m; ++j) {
        if (PQgetisnull(r, i, j)) {
          // An empty optional, which keeps NULL apart from an empty string.
          row.emplace_back();
          continue;
        }
        const char* v = PQgetvalue(r, i, j);
        const int len = PQgetlength(r, i, j);
        // The final 0 in the query call asks for text results, so a blob arrives as \x and two
        // digits a byte: \x4a6f becomes the two bytes "Jo".
        if (PQftype(r, j) == 17 && len >= 2 && v[0] == '\\' && v[1] == 'x') {  // bytea, hex text
          std::string b;
          b.reserve(static_cast<std::size_t>(len / 2));
          for (int q = 2; q + 1 < len; q += 2) b.push_back(static_cast<char>(hexDigit(v[q]) << 4 | hexDigit(v[q + 1])));
          row.emplace_back(std::move(b));
        } else {
          row.emplace_back(std::string(v, static_cast<std::size_t>(len)));
        }
      }
      out.rows.push_back(std::move(row));
    }
    PQclear(r);
    return out;
  }

 private:
  PGconn* c_;
};

}  // namespace

std::string OpenPostgres(const std::string& url, std::unique_ptr<Db>& out) {
  PGconn* c = PQconnectdb(url.c_str());
  if (!c || PQstatus(c) != CONNECTION_OK) {
    std::string e = c ? PQerrorMessage(c) : "out of memory";
    while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
    // A failed connection still has to be freed, and only after its message has been copied.
    PQfinish(c);
    return "PostgreSQL: " + e;
  }
  auto db = std::make_unique<PostgresDb>(c);
  // The default for `params` is declared in Db alone, so the call has to go through the base type.
  static_cast<Db&>(*db).Exec("SET client_min_messages = warning");
  out = std::move(db);
  return {};
}

}  // namespace vantor::board
