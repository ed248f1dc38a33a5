#pragma once
// The info table of the documentation archive ("PelmoInfo"): which document
// stores the archive's database holds and which applications may use each
// of them, one record per pair of a store's name and an application's name.
// The document browsers read it to offer the archive's stores; the
// graphic-file layer's administration writes it.
//
// Every change is told to the registry's archive of changes under the
// all-zero identity; Clear is not. No operation raises: a failure of the
// database layer answers false, an empty list or nothing. Each operation
// brackets its access with BeginWork/EndWork, so a table closed for
// idleness opens again. Main thread only.
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QStringList>

extern const QString cPelmoInfoTable; // "PelmoInfo"

inline constexpr TVersion PelmoInfoTableVersion{0, 1}; // 1.0 (Minor first)
inline constexpr int32_t PelmoInfoRecordSize = 8;

struct TPelmoInfoFileRec
{
    QString TableName;
    QString ApplicationName;
    bool operator==(const TPelmoInfoFileRec&) const = default;
};
using TPelmoInfoFileRecs = QList<TPelmoInfoFileRec>;

const TidaFields& PelmoInfoFields();
const TidaIndices& PelmoInfoIndices();

class IPelmoInfoFile : public virtual IidaFile
{
public:
    virtual bool Exists(const QString& TableName, const QString& ApplicationName) = 0;
    // False for a pair that exists already (nothing archived then).
    virtual bool Write(const QString& TableName, const QString& ApplicationName) = 0;
    virtual bool Delete(const QString& TableName, const QString& ApplicationName) = 0;
    // The stores the application may use, in the order of their names.
    virtual QStringList Tables(const QString& ApplicationName) = 0;
    // The applications of the store, in the order of their names.
    virtual QStringList GetApplications(const QString& TableName) = 0;
    // Replaces the applications of the store: all or nothing, archived as
    // one change of the old rows into the new ones.
    virtual void SetApplications(const QString& TableName, const QStringList& Value) = 0;
    using IidaFile::Clear;
};
using IPelmoInfoFilePtr = std::shared_ptr<IPelmoInfoFile>;

class TPelmoInfoFile : public TIdaFile, public virtual IPelmoInfoFile
{
public:
    using TIdaFile::TIdaFile;

    // Opens the table in the session; never restructures it. Null with the
    // reason in Error (idaNotImplemented without the registry's database
    // manager).
    static IPelmoInfoFilePtr Open(const QString& SessionName, const QString& DatabaseName,
                                  const QString& TableName, bool CanCreate, TIdaError& Error);

    bool Exists(const QString& TableName, const QString& ApplicationName) override;
    bool Write(const QString& TableName, const QString& ApplicationName) override;
    bool Delete(const QString& TableName, const QString& ApplicationName) override;
    QStringList Tables(const QString& ApplicationName) override;
    QStringList GetApplications(const QString& TableName) override;
    void SetApplications(const QString& TableName, const QStringList& Value) override;

private:
    // The values of Field of the records from (Key, "") to (Key, "ŽŽŽ") of
    // the index.
    QStringList RangeValues(const QString& Index, const QString& Key, int Field);
    void SetRec(void* Rec, const QString& TableName, const QString& ApplicationName);
};
