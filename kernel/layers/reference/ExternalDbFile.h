#pragma once
// TExternalDbFile: one external table of a reference file opened for
// browsing. An external record describes the graphic object whose
// identifier equals its "Kind", "Level", "Specif" and "Number". The table is
// opened read-only with one more field "SELECT" that is only calculated (it
// carries the browser's check marks and is never stored); the browser
// columns are built from the table's own fields, and the kind and level
// columns show names. Browsing never changes the table's structure.
#include "kernel/base/AppServerTypes.h"
#include "kernel/ida/IdaFile.h"

class IExternalDbFile : public virtual IidaFile
{
public:
    virtual const TWizardFields& GetWizards() const = 0;
    virtual QString GetGrfTableName() const = 0;
    virtual QString GetGrfPassword() const = 0;
};
using IExternalDbFilePtr = std::shared_ptr<IExternalDbFile>;

class TExternalDbFile : public TIdaFile, public IExternalDbFile
{
public:
    // The name and caption of the calculated check-mark field.
    static inline const QString SelectField = QStringLiteral("SELECT");

    // Opens table Table of database Database for the graphic file GrfTable
    // (in the same database) of layer kind LayerType; null with Error when
    // the table is missing, its password is wrong or it is of another kind.
    static IExternalDbFilePtr Open(TLayerType LayerType, const QString& Database, TIdaError& Error,
                                   const QString& Password, const QString& Table, const QString& GrfPassword,
                                   const QString& GrfTable);

    // The columns of a table with Fields and Indices, the added field last.
    static TWizardFields BuildWizards(const TidaFields& Fields, const TidaIndices& Indices);

    const TWizardFields& GetWizards() const override { return FWizards; }
    QString GetGrfTableName() const override { return FGrfTableName; }
    QString GetGrfPassword() const override { return FGrfPassword; }

    using TIdaFile::TIdaFile;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    TLayerType FLayerType = ltNone;
    QString FGrfTableName;
    QString FGrfPassword;
    TWizardFields FWizards;
};
