/*
 * Checks the Qt item model and the blob streams of a table, once for each driver. The fixture
 * fills a people table with 300 records, and the tests read them back through Model: field
 * definitions, batched fetching, dates in several time zones, ranges and blobs. T holds the table
 * and Model is a plain pointer obtained from it, so tests that apply a range or change a record
 * ask T for Model again before they fetch. The link stream test stands apart and needs no table.
 */
#include "kernel/ida/IdaFixture.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/ida/IdaDataSet.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaLinkStream.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>

namespace idadatasettest {

namespace {

class IdaDataSetModel : public IdaFixture
{
protected:
    void SetUp() override
    {
        IdaFixture::SetUp();
        T = OpenPeople();
        ASSERT_TRUE(T);
        // Ids start at 1 and model rows at 0, so row r shows person r + 1 with day number 44260 +
        // r + 1. Row 4 is person 5, day 44265, which the model shows as 10.3.2021. Changing the
        // start day or the count breaks the literals in the tests below.
        for (int i = 1; i <= 300; ++i)
            ASSERT_TRUE(AddPerson(T, i, QStringLiteral("Osoba č. %1").arg(i), 44260 + i));
        Model = T->GetDataSet();
        ASSERT_TRUE(Model);
    }
    void TearDown() override
    {
        // The table handle is dropped before the base teardown, so that T no longer holds the
        // table when the fixture shuts down. Model is left as it is and must not be used after
        // this.
        T.reset();
        IdaFixture::TearDown();
    }
    IidaTablePtr T;
    TidaDataSet* Model = nullptr;
};

TEST_P(IdaDataSetModel, FieldDefinitionsFollowTheFieldTypes)
{
    const TFieldDefs& defs = Model->FieldDefs();
    ASSERT_EQ(defs.size(), 4);
    EXPECT_EQ(defs[1].Name, QStringLiteral("Name"));
    EXPECT_EQ(defs[1].DataType, ftWideString);
    EXPECT_EQ(defs[1].Size, 40);
    EXPECT_EQ(defs[1].DisplayLabel, QStringLiteral("Jméno"));
    EXPECT_EQ(defs[0].DataType, ftInteger);
    EXPECT_EQ(defs[2].DataType, ftDate);
    EXPECT_EQ(defs[3].DataType, ftBlob);
    struct M
    {
        TidaFieldType ida;
        TFieldType ft;
        int size;
    };
    // Every field below is made with size 9, so the last number tells what the conversion does
    // with a size: byte arrays and ANSI strings keep 9, a single wide character gets 1, and the
    // other types drop it to 0.
    const M map[] = {{idaAutoInc, ftAutoInc, 0}, {idaByte, ftWord, 0}, {idaInt8, ftSmallint, 0},
                     {idaInt64, ftLargeint, 0}, {idaExtended, ftFloat, 0}, {idaByteArray, ftBytes, 9},
                     {idaUniChar, ftWideString, 1}, {idaAnsiString, ftString, 9}, {idaAnsiText, ftString, 0},
                     {idaPicture, ftBlob, 0}, {idaDateTime, ftDateTime, 0}};
    for (const M& m : map) {
        TFieldDef d;
        ASSERT_TRUE(IdaFieldToFieldDef(TidaField::Make("F", "", m.ida, 9, fmData, ""), d));
        EXPECT_EQ(d.DataType, m.ft) << FieldTypeName(m.ida).toStdString();
        EXPECT_EQ(d.Size, m.size) << FieldTypeName(m.ida).toStdString();
    }
    // A field type without a counterpart is reported by the return value, so a caller has to check
    // it before using the definition.
    TFieldDef none;
    EXPECT_FALSE(IdaFieldToFieldDef(TidaField::Make("F", "", idaUnused2, 0, fmData, ""), none));
}

TEST_P(IdaDataSetModel, AnItemViewShowsColumnsAndValues)
{
    QTableView view;
    view.setModel(Model);
    view.resize(600, 400);
    view.show();
    EXPECT_EQ(Model->columnCount(), 4);
    EXPECT_EQ(Model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Číslo"));
    EXPECT_EQ(Model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Narozen"));
    // Rows come in batches as a view asks for them.
    if (Model->rowCount() == 0)
        Model->fetchMore(QModelIndex());
    // Lets the view work through its pending events before its header counts are compared with the
    // model.
    QCoreApplication::processEvents();
    // Exactly one batch may be loaded here. The 300 records exceed it, which is why canFetchMore
    // still answers true below.
    EXPECT_EQ(Model->rowCount(), TidaDataSet::FetchBatch);
    EXPECT_EQ(view.verticalHeader()->count(), TidaDataSet::FetchBatch);
    EXPECT_EQ(view.horizontalHeader()->count(), 4);
    EXPECT_TRUE(Model->canFetchMore(QModelIndex()));
    EXPECT_EQ(Model->data(Model->index(0, 1)).toString(), QStringLiteral("Osoba č. 1"));
    EXPECT_EQ(Model->data(Model->index(4, 2)).toString(), QStringLiteral("10.3.2021"));
    // The display role gives formatted text, while the edit role gives a typed value that an
    // editor can work with.
    EXPECT_EQ(Model->data(Model->index(4, 2), Qt::EditRole).toDateTime().date(), QDate(2021, 3, 10));
    EXPECT_EQ(Model->data(Model->index(9, 0), Qt::EditRole).toInt(), 10);
    EXPECT_FALSE(Model->flags(Model->index(0, 0)) & Qt::ItemIsEditable);
    view.scrollToBottom();
    Model->FetchAll();
    EXPECT_EQ(Model->rowCount(), 300);
    EXPECT_EQ(Model->data(Model->index(299, 1)).toString(), QStringLiteral("Osoba č. 300"));
    EXPECT_FALSE(Model->canFetchMore(QModelIndex()));
    EXPECT_EQ(Model->RecordCount(), 300);
    // A row's bookmark moves the data source to its record.
    ASSERT_TRUE(Model->GotoRow(41));
    Rec r(T);
    ASSERT_TRUE(T->RecordRead(r.data(), false));
    EXPECT_EQ(T->GetValue(r.data(), 0).toInt(), 42);
}

// An editor is handed the wall time the row shows, in zones whose offset
// has changed since 1899 (summer time, a zone moved across the date line).
TEST_P(IdaDataSetModel, TheEditedDateIsTheShownDayAtMidnightInEveryZone)
{
    for (const char* zone : {"Europe/Prague", "Pacific/Kiritimati", "America/New_York", "UTC"}) {
        const TScopedTimeZone pinned(zone);
        Model->FetchAll();
        // 8.7.2021 (summer time) and 10.3.2021.
        for (const int row : {119, 4}) {
            const QDate shown = QDate::fromString(Model->data(Model->index(row, 2)).toString(), u"d.M.yyyy");
            ASSERT_TRUE(shown.isValid()) << zone;
            const QDateTime edited = Model->data(Model->index(row, 2), Qt::EditRole).toDateTime();
            // toTimeZone keeps the instant and changes only how it is expressed. The ISO text
            // includes the offset, so midnight in July in Prague has to end in +02:00, and a value
            // built with another offset would not match.
            const QDateTime there = edited.toTimeZone(QTimeZone(QByteArray(zone)));
            EXPECT_EQ(there.toString(Qt::ISODate).toStdString(),
                      QDateTime(shown, QTime(0, 0), QTimeZone(QByteArray(zone))).toString(Qt::ISODate).toStdString())
                << zone;
        }
    }
}

TEST_P(IdaDataSetModel, ARangeAndAnEmptySource)
{
    // Both ends belong to the range: Ids 10, 11 and 12 make three rows.
    ASSERT_TRUE(T->RangeApplyF({10}, {12}));
    Model = T->GetDataSet();
    Model->FetchAll();
    EXPECT_EQ(Model->rowCount(), 3);
    // The range lies beyond the last Id, 300. Applying it still succeeds, and the model simply has
    // no rows.
    ASSERT_TRUE(T->RangeApplyF({1000}, {2000}));
    Model = T->GetDataSet();
    Model->FetchAll();
    EXPECT_EQ(Model->rowCount(), 0);
}

TEST_P(IdaDataSetModel, BlobStreamsReadOnly)
{
    QTemporaryDir dir;
    // The log goes to a temporary file because a refused blob request gives an empty stream, not
    // an error. Only the log tells a refusal from a blob that is really empty.
    SetLogFileName(dir.filePath(QStringLiteral("d.log")));
    Rec r(T);
    ASSERT_TRUE(T->RecordFindF({1}, r.data(), true));
    T->SetValue(r.data(), 3, QVariant::fromValue(NewMemoryIStream("picture")));
    ASSERT_TRUE(T->RecordModify(r.data(), true));
    Model = T->GetDataSet();
    Model->FetchAll();
    auto blob = Model->CreateBlobStream(0, 3, QIODevice::ReadOnly);
    EXPECT_EQ(blob->readAll(), QByteArray("picture"));
    // Row 1 is person 2, whose blob was never set: the stream exists and has size 0.
    auto none = Model->CreateBlobStream(1, 3, QIODevice::ReadOnly);
    EXPECT_EQ(none->size(), 0);
    auto write = Model->CreateBlobStream(0, 3, QIODevice::WriteOnly);
    EXPECT_EQ(write->size(), 0);
    auto notBlob = Model->CreateBlobStream(0, 0, QIODevice::ReadOnly);
    EXPECT_EQ(notBlob->size(), 0);
    QFile log(dir.filePath(QStringLiteral("d.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("TidaBlobStream: Not yet supported"));
    EXPECT_TRUE(text.contains("TidaBlobStream: field type not supported (int32)"));
    // Has to happen while dir still exists, so that later tests do not log into a removed
    // directory.
    SetLogFileName(QString());
}

// The stream stands for a path and has no content to offer. Reading and seeking throw, so a
// consumer has to cast it to IFileLinkStream and take the name from there.
TEST(IdaFileLinkStream, CarriesOnlyTheName)
{
    IStreamPtr s = TFileLinkStream::Create(QStringLiteral("/data/foto.jpg"));
    char b[4];
    EXPECT_THROW(s->Read(b, 4), EAbstractError);
    EXPECT_THROW(s->Seek(0, IStream::STREAM_SEEK_END), EAbstractError);
    auto link = std::dynamic_pointer_cast<IFileLinkStream>(s);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetFileName(), QStringLiteral("/data/foto.jpg"));
}

// GoogleTest runs the TEST_P cases only through this line, once per entry of IdaDrivers(). The
// plain TEST above runs once.
INSTANTIATE_TEST_SUITE_P(Drivers, IdaDataSetModel, IdaDrivers(), IdaDriverName);

} // namespace

} // namespace idadatasettest
