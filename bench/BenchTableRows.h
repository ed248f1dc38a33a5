#pragma once
// The rows of a table as the store holds them, read once by SQLite's C API,
// so that a baseline can insert the very rows the program wrote with one
// prepared statement, binding each value as it is stored.
#include <QByteArray>
#include <QString>
#include <sqlite3.h>

#include <vector>

namespace grfbench {

// One stored value of a row.
struct TStoredValue
{
    int Type = SQLITE_NULL;
    qint64 Int = 0;
    double Real = 0;
    QByteArray Bytes;
};
using TStoredRow = std::vector<TStoredValue>;

// Every row of Table in Db ("SELECT *"), and the INSERT that puts such a row
// back, a parameter for each column.
struct TStoredRows
{
    QByteArray Insert;
    std::vector<TStoredRow> Rows;

    TStoredRows() = default;
    TStoredRows(sqlite3* Db, const QByteArray& Table)
    {
        sqlite3_stmt* s = nullptr;
        const QByteArray select = QByteArray("SELECT * FROM \"") + Table + "\"";
        if (sqlite3_prepare_v2(Db, select.constData(), -1, &s, nullptr) != SQLITE_OK)
            return;
        const int columns = sqlite3_column_count(s);
        QByteArray marks;
        for (int c = 0; c < columns; ++c)
            marks += c ? ", ?" : "?";
        Insert = QByteArray("INSERT INTO \"") + Table + "\" VALUES (" + marks + ")";
        while (sqlite3_step(s) == SQLITE_ROW) {
            TStoredRow row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                TStoredValue& v = row[size_t(c)];
                v.Type = sqlite3_column_type(s, c);
                if (v.Type == SQLITE_INTEGER)
                    v.Int = sqlite3_column_int64(s, c);
                else if (v.Type == SQLITE_FLOAT)
                    v.Real = sqlite3_column_double(s, c);
                else if (v.Type != SQLITE_NULL)
                    v.Bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
            }
            Rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
    }
};

// Binds Row's values to S from the first parameter on.
inline void BindStoredRow(sqlite3_stmt* S, const TStoredRow& Row)
{
    for (size_t c = 0; c < Row.size(); ++c) {
        const TStoredValue& v = Row[c];
        const int i = int(c) + 1;
        if (v.Type == SQLITE_INTEGER)
            sqlite3_bind_int64(S, i, v.Int);
        else if (v.Type == SQLITE_FLOAT)
            sqlite3_bind_double(S, i, v.Real);
        else if (v.Type == SQLITE_TEXT)
            sqlite3_bind_text(S, i, v.Bytes.constData(), int(v.Bytes.size()), SQLITE_STATIC);
        else if (v.Type == SQLITE_BLOB)
            sqlite3_bind_blob(S, i, v.Bytes.constData(), int(v.Bytes.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(S, i);
    }
}

} // namespace grfbench
