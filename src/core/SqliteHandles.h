#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tavix {

// Owners of SQLite's connection and statement handles.
namespace Sqlite {

struct Close
{
    void operator()(sqlite3 *db) const;
};

struct Finalize
{
    void operator()(sqlite3_stmt *statement) const;
};

using Connection = std::unique_ptr<sqlite3, Close>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// The prepared statement, or null when SQLite refuses the text.
Statement prepare(sqlite3 *db, const char *sql);

} // namespace Sqlite

} // namespace tavix
