#pragma once
// What the police import benchmarks share: the single file of a police
// export they import (every column the import reads, 45 of them, and every
// accident its point), and what a run left in a store, counted in the store
// file itself.
#include "BenchRawStore.h"
#include "accidents/import/ImportNehodyPol.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"

#include <QByteArray>
#include <QDirIterator>
#include <QStringList>
#include <sqlite3.h>

namespace policebench {

// Line i of the single file: each item a value of its own kind, the point
// inside a square of 10 km.
inline QByteArray SingleLine(const QStringList& Columns, int I)
{
    const QByteArray n = QByteArray::number(I % 9 + 1);
    QByteArray line;
    for (const QString& c : Columns) {
        if (!line.isEmpty())
            line += ';';
        if (c == u"p1")
            line += "N" + QByteArray::number(I);
        else if (c == u"p2a")
            line += QByteArray::number(I % 28 + 1) + ".2.2024";
        else if (c == u"p13a")
            line += "0";
        else if (c == u"p14")
            line += QByteArray::number(I % 500);
        else if (c == u"p36")
            line += QByteArray::number(I % 8);
        else if (c == u"p47")
            line += "05";
        else if (c == u"p53")
            line += "85";
        else if (c == u"x")
            line += "-" + QByteArray::number(1040000 + (I / 100) % 1000 * 10) + ".5";
        else if (c == u"y")
            line += "-" + QByteArray::number(740000 + I % 1000 * 10) + ".25";
        else if (c.startsWith(u'p'))
            line += n;
        else
            line += "1230";
    }
    return line;
}

// The header in code page 852, as the police write it.
inline QByteArray SingleHeader(const QStringList& Columns)
{
    return ConvertCodePage(AnsiEncode(Columns.join(u';')), cpWin1250, cpPcLatin2);
}

// The single file of accidents 1 to Accidents.
inline QByteArray SingleFile(int Accidents)
{
    const QStringList columns = TImportNehodyPol::SingleFileColumns();
    QByteArray single = SingleHeader(columns) + "\n";
    for (int i = 1; i <= Accidents; ++i)
        single += SingleLine(columns, i) + "\n";
    return single;
}

// The detail files of a police export (the accidents without coordinates,
// the pedestrians, the vehicles and the consequences in vehicles), each
// with the police's three lines before its header. Accident i has vehicle
// 1, every second one vehicle 2 as well; the first two fifths of the
// accidents' count of odd accidents a pedestrian; each accident two persons
// in vehicle 1. Details is the count of their detail lines.
struct TDetailFiles
{
    QByteArray Acc, Chod, Voz, Nasl;
    long long Details = 0;
};

inline TDetailFiles DetailFiles(int Accidents)
{
    const QByteArray preamble = "Policie CR\nobdobi\n-\n";
    TDetailFiles f;
    f.Acc = preamble + "p1;p2a;p2b;p6;p7;p9;p13a;p14;p36\n";
    f.Voz = preamble + "p1;id_vozidla;p44;p45a;p47\n";
    f.Chod = preamble + "p1;p29;p30;p33d\n";
    f.Nasl = preamble + "p1;id_vozidla;p59a;p59b;p59d\n";
    int pedestrians = 0;
    for (int i = 1; i <= Accidents; ++i) {
        const QByteArray id = "N" + QByteArray::number(i);
        const QByteArray n = QByteArray::number(i % 9 + 1);
        f.Acc += id + ";" + QByteArray::number(i % 28 + 1) + ".2.2024;" + QByteArray::number(i % 2400) + ";" + n +
                 ";" + n + ";" + n + ";0;" + QByteArray::number(i % 500) + ";" + QByteArray::number(i % 8) + "\n";
        f.Voz += id + ";1;" + n + ";" + n + ";85\n";
        ++f.Details;
        if (i % 2 == 0) {
            f.Voz += id + ";2;" + n + ";" + n + ";99\n";
            ++f.Details;
        }
        if (i % 2 == 1 && pedestrians < Accidents * 2 / 5) {
            f.Chod += id + ";" + n + ";" + n + ";70\n";
            ++pedestrians;
            ++f.Details;
        }
        f.Nasl += id + ";1;1;" + n + ";66\n" + id + ";1;2;" + n + ";64\n";
        f.Details += 2;
    }
    return f;
}

// What the police import left in the stores under a folder: the accident
// records (every table of accidents) and their point objects (level 10 of
// each such table's graphic file); -1 each when a store could not be read.
struct TStoredAccidents
{
    long long Records = 0;
    long long Points = 0;
    // The rows of the detail tables (pedestrians, vehicles, consequences).
    long long Details = 0;
};

inline long long CountOf(sqlite3* S, const QByteArray& Sql)
{
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(S, Sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    else
        std::fprintf(stderr, "cannot count: %s (%s)\n", sqlite3_errmsg(S), Sql.constData());
    sqlite3_finalize(st);
    return n;
}

inline TStoredAccidents StoredAccidents(const QString& Folder)
{
    TStoredAccidents stored;
    const QByteArray suffix = QStringLiteral("_NehPol").toUtf8();
    QDirIterator files(Folder, {EngineStoreFileName}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        sqlite3* s = OpenRawStore(QFileInfo(file).path());
        if (!s)
            return {-1, -1, -1};
        QList<QByteArray> tables;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(s, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%\\_NehPol' ESCAPE '\\'",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                tables << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QByteArray& t : tables) {
            const QByteArray grf = t.left(t.size() - suffix.size());
            const long long records = CountOf(s, "SELECT COUNT(*) FROM \"" + t + "\"");
            const long long points = CountOf(s, "SELECT COUNT(*) FROM \"" + grf + "\" WHERE Level = 10");
            if (records < 0 || points < 0) {
                sqlite3_close(s);
                return {-1, -1, -1};
            }
            stored.Records += records;
            stored.Points += points;
            for (const QByteArray detail : {"_NehChod", "_NehVoz", "_NehNasl"}) {
                const QByteArray table = grf + detail;
                if (CountOf(s, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'") <= 0)
                    continue;
                const long long rows = CountOf(s, "SELECT COUNT(*) FROM \"" + table + "\"");
                if (rows < 0) {
                    sqlite3_close(s);
                    return {-1, -1, -1};
                }
                stored.Details += rows;
            }
        }
        sqlite3_close(s);
    }
    return stored;
}

} // namespace policebench
