#pragma once
// A table of pictures written through a client's manager, as a raster
// table holds its tiles: Count records, each with a blob of Bytes bytes
// that no store can pack smaller (pictures are packed already).
#include "kernel/base/IStream.h"
#include "kernel/ida/IdaIntf.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

namespace karbo::test {

inline void WriteBlobTable(IidaManager& Ida, const QString& Session, const QString& Database, const QString& Table,
                           int Count, int Bytes)
{
    const TidaFields fields{TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
                            TidaField::Make("Tile", "", idaBlob, 0, fmData, "Dlaždice")};
    const IidaTablePtr t = Ida.TableNew(Session, Database, Table, QString(), fields, {}, {}, QString(), {}, nullptr);
    ASSERT_TRUE(t) << Ida.GetLastErrorText().toStdString();
    QRandomGenerator random(20261228);
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    for (int i = 0; i < Count; ++i) {
        QByteArray picture(Bytes, Qt::Uninitialized);
        for (char& c : picture)
            c = char(random.bounded(256));
        t->SetValue(rec.data(), QStringLiteral("Id"), i + 1);
        t->SetValue(rec.data(), QStringLiteral("Tile"),
                    QVariant::fromValue(IStreamPtr(std::make_shared<TMemoryIStream>(picture))));
        ASSERT_TRUE(t->RecordAdd(rec.data())) << t->GetLastErrorText().toStdString();
    }
    t->Close();
}

} // namespace karbo::test
