// The stored-row read as a capability of the database layer's tables: the
// engine's table hands the rows of a batch read as its store holds them,
// with the values that a read through record buffers gives; every other
// driver says it cannot and reads nothing so (its readers use the record
// buffers), and the engine's table says so too while it hides fields from
// its readers.
#include "IdaFixture.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaStoredRow.h"

namespace idastoredreadtest {

namespace {

struct TSeen
{
    qint64 Id;
    QString Name;
    bool PhotoNull;
};

class IdaStoredRead : public IdaFixture
{
protected:
    // Three people added out of key order, the table standing before the
    // first by number.
    IidaTablePtr People()
    {
        IidaTablePtr t = OpenPeople();
        if (!t)
            return nullptr;
        if (!AddPerson(t, 2, QStringLiteral("Bára")) || !AddPerson(t, 1, QStringLiteral("Adam")) ||
            !AddPerson(t, 3, QStringLiteral("Čeněk")))
            return nullptr;
        t->SetActiveIndex(QStringLiteral("ById"));
        if (!t->First())
            return nullptr;
        return t;
    }
    // One stored read of up to Count rows: what each row held, by the
    // fields' physical numbers.
    static bool ReadStored(const IidaTablePtr& T, int Count, std::vector<TSeen>& Seen, int& Read)
    {
        const TidaFieldsInfo& info = T->GetFieldsInfo();
        const int id = info[0].PhyIndex, name = info[1].PhyIndex, photo = info[3].PhyIndex;
        return T->RecordsReadStored(
            Count, rdForward,
            [&](const IidaStoredRow& Row) {
                int size = 0;
                const char* p = Row.Bytes(name, size);
                Seen.push_back({Row.Int(id), QString::fromUtf8(p, size), Row.IsNull(photo)});
            },
            Read);
    }
};

TEST_P(IdaStoredRead, OnlyTheEngineHandsItsRowsAsStored)
{
    const IidaTablePtr t = People();
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    std::vector<TSeen> seen;
    int read = -1;
    const bool ok = ReadStored(t, 10, seen, read);
    if (GetParam() != TIdaDriver::Engine) {
        EXPECT_FALSE(t->CanReadStored());
        EXPECT_FALSE(ok);
        EXPECT_EQ(read, 0);
        EXPECT_TRUE(seen.empty());
        return;
    }
    EXPECT_TRUE(t->CanReadStored());
    ASSERT_TRUE(ok) << t->GetLastErrorText().toStdString();
    ASSERT_EQ(read, 3);
    ASSERT_EQ(seen.size(), 3u);
    const QStringList names = {QStringLiteral("Adam"), QStringLiteral("Bára"), QStringLiteral("Čeněk")};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(seen[size_t(k)].Id, k + 1);
        EXPECT_EQ(seen[size_t(k)].Name, names[k]);
        EXPECT_TRUE(seen[size_t(k)].PhotoNull);
    }
    // The same rows through record buffers, and then nothing more either way.
    ASSERT_TRUE(t->First());
    std::vector<char> buf(size_t(t->GetRecordSize()) * 10);
    int got = 0;
    ASSERT_TRUE(t->RecordsRead(buf.data(), 10, got, false, rdForward));
    ASSERT_EQ(got, 3);
    for (int k = 0; k < 3; ++k) {
        void* rec = buf.data() + size_t(k) * size_t(t->GetRecordSize());
        EXPECT_EQ(t->GetValue(rec, QStringLiteral("Id")).toLongLong(), seen[size_t(k)].Id);
        EXPECT_EQ(t->GetValue(rec, QStringLiteral("Name")).toString(), seen[size_t(k)].Name);
        t->RecordNullDynFields(rec);
    }
    seen.clear();
    EXPECT_FALSE(ReadStored(t, 10, seen, read));
    EXPECT_EQ(read, 0);
    EXPECT_EQ(t->GetLastError().Number, idaNone);
}

// A reader that names the fields it takes gets those (and the key of the
// table's order) as the whole read gives them; the engine leaves the others
// unread, any other driver reads nothing so, as without the names.
TEST_P(IdaStoredRead, AReaderOfSomeFieldsGetsThoseAndTheKey)
{
    const IidaTablePtr t = People();
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    ASSERT_TRUE(AddPerson(t, 4, QStringLiteral("Dana"), 30000));
    ASSERT_TRUE(t->First());
    const TidaFieldsInfo& info = t->GetFieldsInfo();
    const int id = info[0].PhyIndex, name = info[1].PhyIndex, born = info[2].PhyIndex;
    QStringList names;
    QList<qint64> ids;
    int bornSet = 0, read = -1;
    const bool ok = t->RecordsReadStoredFields(
        10, rdForward, {1},
        [&](const IidaStoredRow& Row) {
            int size = 0;
            const char* p = Row.Bytes(name, size);
            names << QString::fromUtf8(p, size);
            ids << Row.Int(id);
            bornSet += Row.Int(id) == 4 && !Row.IsNull(born);
        },
        read);
    if (GetParam() != TIdaDriver::Engine) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(read, 0);
        EXPECT_TRUE(names.isEmpty());
        return;
    }
    ASSERT_TRUE(ok) << t->GetLastErrorText().toStdString();
    EXPECT_EQ(read, 4);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Adam"), QStringLiteral("Bára"), QStringLiteral("Čeněk"),
                                  QStringLiteral("Dana")}));
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(bornSet, 0);
    // A field number the table does not know reads every field.
    ASSERT_TRUE(t->First());
    bornSet = 0;
    ASSERT_TRUE(t->RecordsReadStoredFields(
        10, rdForward, {1, 99}, [&](const IidaStoredRow& Row) { bornSet += Row.Int(id) == 4 && !Row.IsNull(born); },
        read));
    EXPECT_EQ(read, 4);
    EXPECT_EQ(bornSet, 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, IdaStoredRead, IdaDrivers(), IdaDriverName);

class IdaStoredReadConcealed : public IdaStoredRead
{
};

// A table that hides a field from its readers would show it in its stored
// rows: it reads through record buffers instead.
TEST_P(IdaStoredReadConcealed, AHiddenFieldTurnsTheCapabilityOff)
{
    const IidaTablePtr t = People();
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    ASSERT_TRUE(t->CanReadStored());
    auto* source = dynamic_cast<TidaDataSource*>(t.get());
    ASSERT_NE(source, nullptr);
    source->SetConcealedFields(QStringList{QStringLiteral("Photo")});
    EXPECT_FALSE(t->CanReadStored());
    source->SetConcealedFields(QStringList{});
    EXPECT_TRUE(t->CanReadStored());
}

INSTANTIATE_TEST_SUITE_P(Engine, IdaStoredReadConcealed, testing::Values(TIdaDriver::Engine), IdaDriverName);

} // namespace

} // namespace idastoredreadtest
