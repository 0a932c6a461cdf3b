#pragma once
// A prepared SQLite statement that finalizes itself; false when it did not prepare.

#include <sqlite3.h>

namespace sk {

struct SqlStatement {
    sqlite3_stmt* s = nullptr;
    SqlStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~SqlStatement() { sqlite3_finalize(s); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace sk
