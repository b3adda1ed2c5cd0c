/*
 * Releases SQLite handles through unique_ptr deleters and compiles SQL text into owned statements.
 */
#include "SqliteHandles.h"

#include <sqlite3.h>

namespace tavix::Sqlite {

void Close::operator()(sqlite3 *db) const
{
    sqlite3_close(db);
}

void Finalize::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    // Blank or comment-only text compiles without error but leaves raw null.
    return Statement(raw);
}

} // namespace tavix::Sqlite
