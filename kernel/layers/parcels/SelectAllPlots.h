#pragma once
// "Vybrat vše" of the cadastre parcel browser: every parcel of the browsed
// table with graphics, under the browser's filter and cadastral area, put
// into the parcel selection by one INSERT ... SELECT, at most the
// selection's limit of them.
//
// The browser's filter enters the statement only in the form the dialect
// translator gives a condition (balanced, no ";", no comment), between
// parentheses; the area code and the limit as integers, every table name
// through the identifier-quoting helper. Main thread only.
#include "kernel/layers/parcels/SelectPlotFile.h"

#include <QString>
#include <cstdint>

inline const QString SelectAllCountError = QStringLiteral("Chyba při zjišťování počtu parcel pro výběr !");
inline const QString SelectAllEmptyError = QStringLiteral("Chyba při vyprazdňování dočasného souboru (%s) !");
inline const QString SelectAllFillError = QStringLiteral("Chyba při plnění dočasného souboru !");
inline const QString SelectAllLimitInfo = QStringLiteral(
    "Do výběru bylo přidáno pouze %d parcel,<br>aby nedošlo k překročení max. povoleného počtu parcel výběru.");

// The filter as the condition the statement may hold; false with the
// reason when it is not one condition (empty text for an empty filter).
bool SelectAllCondition(const QString& Filter, QString& Condition, QString& Reason);

// The statement: Top 0 takes every row.
QString SelectAllStatement(const QString& SelectTable, const QString& ParTable, const QString& ObjTable, int Top,
                           const QString& Condition, uint32_t Area);

struct TSelectAllResult
{
    bool Done = false;
    // The limit cut the rows taken.
    bool Limited = false;
    // The message to show when not done.
    QString Error;
};

// Empties Selection and fills it from ParTable (RecordCount rows as the
// browser counted them, -1 unknown) with at most Limit parcels.
TSelectAllResult SelectAllPlots(ISelectPlotFile& Selection, const QString& ParTable, const QString& ObjTable,
                                int RecordCount, int Limit, const QString& Filter, uint32_t Area);
