#pragma once
// The code list of traffic signs in the database of the graphic files: one
// row per sign with its designation, its description by the decree, the
// designations of the signs it contains and the definitions (a library and
// numbers) that draw a point, line or area as that sign. The table is
// opened, never created, by the sign dialog; the helpers here list its rows
// by level and by the dialog's three text filters.
#include "kernel/base/IStream.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaIntf.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

extern const QString cCisZnacekTable; // "CiselnikZnacek"
inline constexpr TVersion cCisZnacekVersion{2, 1}; // 1.2
// Texts and the stream counting as 4-byte references.
inline constexpr int cCisZnacekRecordSize = 60;

// 15 stored fields, 3 indexes, 15 columns.
struct tCisZnacekDef
{
    static TidaFields FieldDef();
    static TidaIndices IndexDef();
    static TWizardFields WizardDef();
};

struct TCisZnacekRec
{
    uint16_t Level = 0;
    uint8_t Kind = 0; // 1 point, 2 line, 3 area
    bool Active = false;
    QString Oznaceni;
    QString Popiska;
    QString Popis;
    QString VlozeneZnacky;
    QString DefLink;
    int32_t DefNumber = 0;
    int32_t DefNumber2 = 0;
    THistoryRec History;
    IStreamPtr Data; // a stored sample object; null when not read

    QVariantList Values() const;
    // Reads as many values as the row has, in order; false when too few.
    bool SetValues(const QVariantList& V);
};

enum TVyberZnacekResult : int { vzCancel = 0, vzSelect = 1, vzDirectDraw = 2 };

// The names of the filters the listing applies.
extern const QString cCisZnacekActiveFilter; // "Active"

// The condition that keeps the rows whose Field begins with Text (or, with
// Anywhere, contains it), letter case ignored. The field is a quoted
// identifier and Text stays literal text: an apostrophe, "%" or "_" typed
// by the user is a character to look for, never SQL or a wildcard.
QString CisZnacekFilterExpr(const QString& Field, const QString& Text, bool Anywhere);

// The three text filters of the dialog.
struct TCisZnacekFilters
{
    QString Oznaceni;      // designations beginning with it
    QString Popis;         // descriptions containing it
    QString VlozeneZnacky; // embedded signs containing it
};

// Opens the code list in the default session of the database manager, in
// the database mapped for graphic-file layers, testing its version, record
// size, fields and indexes; null with Error and Database filled when that
// fails (also without a manager or server).
IidaTablePtr CisZnacekOpen(QString& Database, TIdaError& Error);

// Only the signs of Level through the index "Oznaceni", or all of them
// through the primary index.
bool CisZnacekSetLevel(const IidaTablePtr& Table, uint16_t Level, bool AllLevels);

// The rows that pass the filters (each non-empty one applied under its
// field's name and removed again afterwards), from the first on, without
// their streams.
std::vector<TCisZnacekRec> CisZnacekRead(const IidaTablePtr& Table, const TCisZnacekFilters& Filters);

// Sign's row read again by its designation and level, with its stream;
// false when it is gone.
bool CisZnacekReread(const IidaTablePtr& Table, TCisZnacekRec& Sign);
