#pragma once
// An archive of changes that only records: each database change handed to
// it, with the table's name, the identifier and the old and new rows read
// field by field (stored fields only) while the buffers still live. Steps
// are counted; nothing is ever undone.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/ida/IdaIntf.h"

#include <QList>
#include <QVariantList>
#include <optional>

namespace karbo::test {

struct TArchivedRow
{
    QString TableName;
    TGrfIdt Idt;
    std::optional<QVariantMap> OldRec;
    std::optional<QVariantMap> NewRec;
};

class TArchiveRecorder : public IArchiveMgr
{
public:
    QList<TArchivedRow> Rows;
    int Steps = 0;

    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString&, const QStringList&, uint32_t, TDateTime) override { ++Steps; }
    void MemoryEnd() override {}
    void MemoryObj(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const QString&, const void*,
                   const void*) override
    {
    }
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                  const void* NewRec) override
    {
        TArchivedRow r;
        r.TableName = Table ? Table->GetName() : QString();
        r.Idt = Idt;
        if (OldRec && Table)
            r.OldRec = Values(*Table, OldRec);
        if (NewRec && Table)
            r.NewRec = Values(*Table, NewRec);
        Rows << r;
    }

    static QVariantMap Values(IidaDataSource& Table, const void* Rec)
    {
        QVariantMap v;
        for (const TidaField& f : Table.GetFieldList())
            if (f.Mode == fmData)
                v.insert(f.Name, Table.GetValue(Rec, f.Name));
        return v;
    }
};

} // namespace karbo::test
