#pragma once
// The world of the filter wizard's tests, set up where the grid's headers are
// not included: the real template manager over the engine's store files with
// the stand-in server and client (user 5, "user5", logged in; user 6,
// "user6", known too), the user's desktop storage, the program's record
// counter, and two real tables of the embedded engine: "Nehody" with eight
// accidents and "Typy", empty, with one column of each field type.
#include "kernel/base/TemplateIntf.h"
#include "kernel/ida/IdaIntf.h"

#include <QStringList>

#include <memory>

class FilterWizardWorld
{
public:
    FilterWizardWorld();
    ~FilterWizardWorld();
    FilterWizardWorld(const FilterWizardWorld&) = delete;
    FilterWizardWorld& operator=(const FilterWizardWorld&) = delete;

    ITemplateMgrPtr Templates() const;
    // Id 1..8 (int32, primary key ById), Datum (date) 1 to 8 March 2026,
    // Popis (string 30) "Srážka <Id>" for odd and "Náraz <Id>" for even
    // numbers, Skoda (double) Id × 1000.5, Obec (int32) Id modulo 3.
    IidaTablePtr Accidents() const;
    // Byte, Word16, Word32, Int8, Int16, Int32, Int64, Single, Double,
    // Extended, UniChar, AnsiChar, UniString, AnsiString, UniText, AnsiText,
    // Date, Time, DateTime, Boolean: a field of each, captioned by its name.
    IidaTablePtr Types() const;
    // The user logged in from now on (5 or 6).
    void LogInAs(uint32_t User);
    // The system's company register "Company" with these active companies
    // of the code book Book, served by the database tools; the numbers the
    // register gave them, in order (none when it cannot be opened).
    QList<uint32_t> Companies(const QString& Book, const QStringList& Names);

private:
    struct TData;
    std::unique_ptr<TData> D;
};
