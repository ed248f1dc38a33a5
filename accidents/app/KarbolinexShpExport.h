#pragma once
// The attribute columns that the accident application adds to the tables of
// exported shapefiles: the police accidents' and collision places' fields,
// the nodes' with the names of their district, cadastral area and crossing,
// the sections' with their street names, the localisation areas' node
// numbers, and the accident statistics of nodes and sections.
//
// A column is named after its source field, in the combined form behind a
// prefix naming the source ("1" accidents, "2" collision places, "3" nodes,
// "4" sections, "5" section areas, "6" node areas), cut to the 10
// characters of a dBase name. dBase compares names without regard to case,
// so every name of one table is made unique that way: a later duplicate gets
// its last character replaced by the first digit from 1 that makes it so.
// A date with its time goes out as the text "2024-03-05 14:07:09", a time
// alone as "14:07:09": the only forms GIS programs read back whole from a
// dBase table (a binary timestamp column reads as 8 bytes of garbage).
#include "kernel/base/IdaDefs.h"

#include <QList>
#include <QString>
#include <cstdint>

// The sources of the columns, by the level of their objects.
enum TShpColumnSource : uint16_t {
    scsNode = 1,
    scsSection = 2,
    scsNodeArea = 3,
    scsSectionArea = 4,
    scsAccident = 10,
    scsCollisionPlace = 11,
    // The statistics of a node or a section, after their own columns.
    scsNodeStatistics = 101,
    scsSectionStatistics = 102,
};

struct TShpColumn
{
    TShpColumnSource Source;
    // The source field's name ("DSTName" and the like for the columns of
    // names, the statistics without their leading "U-").
    QString Field;
    // The column as the table defines it.
    TidaField Def;
    // For a source field holding a date and time or a time: the text form
    // its column holds instead (dBase has no column of a date with its
    // time that other programs read), else empty.
    QString TextForm;
};
using TShpColumns = QList<TShpColumn>;

// The extra columns of a table: by levels those of Level (none for another
// level), combined those of every source.
TShpColumns KarbolinexShpColumns(uint16_t Level, bool ByLevels);
// Their definitions alone.
TidaFields KarbolinexShpFields(const TShpColumns& Columns);
// The column of a source's field; empty when the table has none.
QString KarbolinexShpColumn(const TShpColumns& Columns, TShpColumnSource Source, const QString& Field);
