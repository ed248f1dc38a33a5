#pragma once
// What the program tests of the record dialogs read back: the rows a dialog
// stored, from the store file through a connection of their own, and what
// the drawing of an object put on a canvas.
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaIntf.h"
#include "platform/engine/Engine.h"
#include "support/ImageWindowCanvas.h"

#include <QDir>
#include <QStringList>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace karbo::test {

// The folder of the store file of the database.
inline QString StoreFolder(const QString& Database)
{
    const IidaManagerPtr ida = Map->GetIda();
    QStringList info;
    ida->GetSession(ida->GetDefaultSession())->DatabaseInfo(Database, info);
    for (const QString& line : info)
        if (line.startsWith(QLatin1String("PATH=")))
            return line.mid(5);
    return QString();
}

// The named columns of the rows of Table with the Number, read from the
// store file by a connection of its own, as text (numbers with all their
// digits).
inline QStringList StoredRow(const QString& Folder, const QString& Table, int32_t Number, const QStringList& Columns)
{
    sqlite3* db = nullptr;
    const QByteArray path = QDir(Folder).filePath(EngineStoreFileName).toUtf8();
    QStringList row;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "no store file " << path.constData();
        sqlite3_close(db);
        return row;
    }
    sqlite3_busy_timeout(db, 10000);
    QStringList quoted;
    for (const QString& c : Columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    const QByteArray sql = (QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM \"") +
                            Table + QStringLiteral("\" WHERE \"Number\" = ?"))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(stmt, 1, Number);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < int(Columns.size()); ++i)
                row << (sqlite3_column_type(stmt, i) == SQLITE_FLOAT
                            ? QString::number(sqlite3_column_double(stmt, i), 'g', 17)
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
}

// A map canvas that keeps the objects begun on it and the texts drawn.
class TDrawnCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override { Objects << Idt; }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Texts << Text;
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QList<TGrfIdt> Objects;
    QStringList Texts;
};

} // namespace karbo::test
