#pragma once
// What an export wrote: the records of a dBase table, or of every table of a
// folder, counted by shapelib; the rows and columns of a CSV file.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <shapefil.h>

// The records of the dBase table File; -1 when it cannot be opened.
inline int DbfRecords(const QString& File)
{
    const DBFHandle d = DBFOpen(QFile::encodeName(File).constData(), "rb");
    if (!d)
        return -1;
    const int records = DBFGetRecordCount(d);
    DBFClose(d);
    return records;
}

// The records of every dBase table in Folder; -1 when one cannot be opened.
inline int DbfRecordsIn(const QString& Folder)
{
    int records = 0;
    for (const QString& name : QDir(Folder).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
        const int in = DbfRecords(QDir(Folder).filePath(name));
        if (in < 0)
            return -1;
        records += in;
    }
    return records;
}

// The records of the dBase tables in Folder whose first field of Fields
// that the table has holds a value (a table with none of them adds none);
// -1 when a table cannot be opened.
inline int DbfFilledRecordsIn(const QString& Folder, const QStringList& Fields)
{
    int filled = 0;
    for (const QString& name : QDir(Folder).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
        const DBFHandle d = DBFOpen(QFile::encodeName(QDir(Folder).filePath(name)).constData(), "rb");
        if (!d)
            return -1;
        int field = -1;
        for (const QString& f : Fields)
            if (field < 0)
                field = DBFGetFieldIndex(d, f.toLatin1().constData());
        for (int r = 0; field >= 0 && r < DBFGetRecordCount(d); ++r)
            filled += DBFIsAttributeNULL(d, r, field) ? 0 : 1;
        DBFClose(d);
    }
    return filled;
}

// The fields by which the accident network's exported tables show that an
// object's record was found: a section's first node, a node's number in the
// reduced network.
inline QStringList NetworkRecordFields()
{
    return {QStringLiteral("Red1"), QStringLiteral("Red")};
}

// The lines of a CSV file after its header; -1 when it cannot be read.
inline int CsvRows(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    while (!f.atEnd())
        lines += f.readLine().isEmpty() ? 0 : 1;
    return lines - 1;
}

// The columns of a CSV file's header (separated by ";"); -1 when it cannot
// be read.
inline int CsvColumns(const QString& File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readLine().trimmed().count(';')) + 1;
}
