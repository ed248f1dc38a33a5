// The asset-register history of a work graphic file's objects on a real
// store: creation and restructuring of the table, orders, stamped and
// archived writes, the display values, and the register's routines.
#include "RegisterFixture.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/PEHistoryFile.h"
#include "kernel/registers/PERoutines.h"

namespace pehistoryfiletest {

namespace {

// Runs the event history of a graphic file's objects on a real store, with small fake layers that
// name the work file and hand it out open. The first fixture prepares these layers, and the second
// opens on top of them the history table, named after the work file with "_HPE" added. Writes go
// through that table, while the archive recorder of the base fixture shows which blocks were
// opened and which changes were reported. The tests at the end check the free routines for keys,
// captions and settings, most of them without a store.
const QString Work = QStringLiteral("VODOVOD_OBJ");

// Mode decides how the display test sees the Specif column, and the text returned here is
// recognisable: 5 gives "spec 5".
class TSpecifApp : public IGrfAppInterface
{
public:
    int Mode = gsmHide;
    int GrfSpecifMode() override { return Mode; }
    QString GrfSpecifAsText(int64_t Specif) override { return QStringLiteral("spec %1").arg(Specif); }
};

// The graphic-file layer naming the work file twice: by its names and as
// the real open graphic file.
class TWorkLayer : public ILayerGRF
{
public:
    std::shared_ptr<TSpecifApp> App = std::make_shared<TSpecifApp>();
    // Null until the fixture opens the work file. While it is null the layer reports an empty
    // database name, though the table name stays the same.
    IGrfFilePtr File;
    // Keeps the argument of each WorkFile call in order, so a test can tell how often the file was
    // asked for and whether messages were allowed.
    QList<bool> WorkFileMessages;
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString WorkDatabaseName() override { return File ? Db : QString(); }
    QString WorkTableName() override { return Work; }
    QString WorkPassword() override { return QString(); }
    std::shared_ptr<IGrfFile> WorkFile(bool ShowMsg) override
    {
        WorkFileMessages << ShowMsg;
        return File;
    }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// Pipes differ only in their number, which makes them close neighbours for checks that one
// object's rows are not mixed with another's.
TGrfIdt Pipe(int32_t Number) { return TGrfIdt::Make(2, 7, 0, Number); }

// The request identifier is built from the object's number and the order, so Pipe(1) with order 2
// gets "RQ1-2". Stamps are left at their defaults for the file to fill in.
TPEHistoryRec Event(const TGrfIdt& Idt, int32_t Order, uint8_t Type = tpe_Prijem)
{
    TPEHistoryRec r;
    r.Idt = Idt;
    r.Order = Order;
    r.PEType = Type;
    r.FinishDate = 46000.25;
    r.IdReq = QStringLiteral("RQ%1-%2").arg(Idt.Number).arg(Order);
    return r;
}

class PEWorld : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        Layers = std::make_shared<TLayers>();
        Map->SetLayers(Layers);
        Map->SetGRFCache(Cache);
        TIdaError e;
        // The layer must hold the open file before a history table is opened, because the layer
        // reports the database name only while it has one.
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        // The recorder then describes the old and new row of a change by its Order, with "-" where
        // there is no row. An added order 1 is seen as "-" to "1".
        Archive->KeyField = QStringLiteral("Order");
    }
    void TearDown() override
    {
        Cache->Clear();
        Layers.reset();
        RegisterWorld::TearDown();
    }
    // Asks the store directly and not through the history class, so the check itself cannot create
    // the table. A database that cannot be reached counts as having no table.
    bool TableExists(const QString& Name)
    {
        const IidaDatabasePtr db = Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession())->GetDatabase(Db);
        return db && db->TableExists(Name);
    }
    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
};

class PEHistory : public PEWorld
{
protected:
    void SetUp() override
    {
        PEWorld::SetUp();
        TIdaError e;
        // The browse options may create the table, which the check options do not, so each test
        // starts with an open table.
        File = TPEHistoryFile::Open(PEHistoryBrowseOptions(), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        File.reset();
        PEWorld::TearDown();
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on. The rows are written
    // in a block of their own but without archiving, so the recorded changes stay untouched.
    void Add(const TGrfIdt& Idt, std::initializer_list<int32_t> Orders)
    {
        for (int32_t o : Orders)
            ASSERT_TRUE(File->AddRec(Event(Idt, o), true, false)) << File->GetLastErrorStr().toStdString();
    }
    // Turns the record into a raw buffer of the table and asks for the value as displayed. Nothing
    // is stored, so the record need not exist in the table.
    QVariant Shown(const TPEHistoryRec& Rec, const QString& Field)
    {
        const IidaDataSourcePtr t = File->GetDataSource();
        TidaRecordBuffer rec(t);
        dynamic_cast<TPEHistoryFile&>(*File).RecToRecord(Rec, rec.Data());
        return t->GetValue(rec.Data(), Field);
    }
    IPEHistoryFilePtr File;
};

} // namespace

TEST(PEHistoryDefinition, FortyEightColumnsFiveIndexesAndAWizardForEach)
{
    ASSERT_EQ(PEHistoryFields().size(), 48);
    ASSERT_EQ(PEHistoryIndices().size(), 5);
    ASSERT_EQ(PEHistoryWizards().size(), 48);
    for (int i = 0; i < PEHistoryFields().size(); ++i) {
        // Wizards and fields are paired by position, so a column inserted into one list alone
        // would shift the pairs and fail here. The first seven, 0 to 6, are read-only.
        EXPECT_EQ(PEHistoryWizards()[i].Name, PEHistoryFields()[i].Name) << i;
        EXPECT_EQ(PEHistoryWizards()[i].ReadOnly, i < 7) << i;
    }
    EXPECT_EQ(PEHistoryFields()[38].Name, "Zp_doba_uziti");
    EXPECT_EQ(PEHistoryFields()[14].Caption, "Nábývací titul (smlouva) 1. úrovně");
    int unique = 0;
    for (const TidaIndex& i : PEHistoryIndices()) {
        EXPECT_FALSE(i.CaseSensitive) << i.Name.toStdString();
        // The flag counts as 0 or 1, so the sum is the number of unique indexes. Together with the
        // checks below, index 0 is the only one.
        unique += i.Unique;
    }
    EXPECT_EQ(unique, 1);
    EXPECT_TRUE(PEHistoryIndices()[0].Unique);
    EXPECT_TRUE(PEHistoryIndices()[1].Descending);
    EXPECT_TRUE(PEHistoryIndices()[4].Descending);
    EXPECT_EQ(PEHistoryWizards()[6].DataType, wtItems);
    EXPECT_EQ(PEHistoryWizards()[18].DataType, wtUser);
    EXPECT_EQ(PEHistoryWizards()[28].Agregation, agSum);
    EXPECT_EQ(PEHistoryWizards()[26].Agregation, agInterval);
    EXPECT_EQ(PEHistoryWizards()[9].Agregation, agCase);
    EXPECT_EQ(PEHistoryWizards()[8].Agregation, agList);
}

TEST_F(PEWorld, TheBrowsersOpenCreatesTheTableAndTheDialogsDoesNot)
{
    TIdaError e;
    EXPECT_FALSE(TPEHistoryFile::Open(PEHistoryCheckOptions(), e));
    EXPECT_NE(e.Number, idaNone);
    // The refused open must leave no trace, or the browse open that follows would find a table and
    // not have to create it.
    EXPECT_FALSE(TableExists(Work + "_HPE"));
    const IPEHistoryFilePtr file = TPEHistoryFile::Open(PEHistoryBrowseOptions(), e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(file->GetTableName(), Work + "_HPE");
    EXPECT_EQ(file->GetDatabaseName(), Db);
    EXPECT_EQ(file->GetTableInfo().Version, TVersion::Make(1, 2));
    EXPECT_EQ(file->GetTableInfo().RecordSize, 213);
    EXPECT_TRUE(TableExists(Work + "_HPE"));
    EXPECT_TRUE(TPEHistoryFile::Open(PEHistoryCheckOptions(), e)) << IdaErrorToStr(e).toStdString();
    // This overload takes the table name from the caller in place of the work file's, and the
    // suffix is added in the same way.
    const IPEHistoryFilePtr other =
        TPEHistoryFile::Open(PEHistoryBrowseOptions(), QStringLiteral("KANALY"), e, QString());
    ASSERT_TRUE(other) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(other->GetTableName(), "KANALY_HPE");
}

TEST_F(PEWorld, AnOlderTableIsRestructuredToTheDefinition)
{
    // An older table of fewer columns and version 1.1.
    TidaFields older;
    // The older table has the first 20 of the 48 columns and only the unique index, which is
    // enough for it to differ from the definition in columns, indexes and version.
    for (int i = 0; i < 20; ++i)
        older.append(PEHistoryFields()[i]);
    TidaIndices indices;
    indices.append(PEHistoryIndices()[0]);
    TidaTableInfo info = TidaTableInfo::Make(ftUndetermined, TVersion::Make(1, 1), 100);
    TIdaError e;
    const IidaSessionPtr session = Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession());
    {
        // The inner block ends the life of this handle, so the old table is no longer held open by
        // the test when it is restructured below.
        const auto old = TIdaFile::Open<TPEHistoryFile>(session, Db, Work + "_HPE", QString(), older, indices, info,
                                                         TidaTableOpenOptions{ooCanCreate}, e);
        ASSERT_TRUE(old) << IdaErrorToStr(e).toStdString();
        ASSERT_TRUE(old->GetTableInfo().Version == TVersion::Make(1, 1));
    }
    // The check options refuse the older version as well as an absent table; only the browse
    // options bring it up to 1.2.
    EXPECT_FALSE(TPEHistoryFile::Open(PEHistoryCheckOptions(), e));
    const IPEHistoryFilePtr file = TPEHistoryFile::Open(PEHistoryBrowseOptions(), e);
    ASSERT_TRUE(file) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(file->GetTableInfo().Version, TVersion::Make(1, 2));
    ASSERT_TRUE(file->AddRec(Event(Pipe(1), 1), false, false)) << file->GetLastErrorStr().toStdString();
    TPEHistoryRec r = Event(Pipe(1), 2);
    r.CenaTransferu = 1250.5;
    r.Comment = QStringLiteral("dotace kraje");
    ASSERT_TRUE(file->AddRec(r, false, false));
    TPEHistoryRec back;
    // The values must survive a write and a read on the restructured table, which shows more than
    // the version number alone.
    ASSERT_TRUE(file->ReadRec(Pipe(1), 2, true, back));
    EXPECT_EQ(back.CenaTransferu, 1250.5);
    EXPECT_EQ(back.Comment, r.Comment);
}

TEST_F(PEWorld, WithoutTheRegistrysDatabaseManagerNothingOpens)
{
    const auto ida = Map->GetIda();
    // The manager is taken out only for the one call. It is put back at the end, and the EXPECT
    // checks in between cannot leave the test before that.
    Map->SetIda(nullptr);
    TIdaError e;
    EXPECT_FALSE(TPEHistoryFile::Open(PEHistoryBrowseOptions(), e));
    EXPECT_EQ(e.Number, idaNotImplemented);
    Map->SetIda(ida);
}

TEST_F(PEHistory, EveryFieldIsStoredAndReadBack)
{
    // Specif is negative here, so the sign has to survive storage as well.
    TPEHistoryRec r = Event(TGrfIdt::Make(2, 7, -4, 33), 3, tpe_TechZh);
    r.Stav = 2;
    r.IC = QStringLiteral("12345678");
    r.Ucs = QStringLiteral("Účtárna");
    r.Nks = QStringLiteral("NS-1");
    r.Rok = 2026;
    r.Popis = QStringLiteral("Oprava potrubí");
    r.TitleDeed1 = QStringLiteral("SM-1/2026");
    r.KindTitleDeed1 = 4;
    r.TitleDeed2 = QStringLiteral("D-7");
    r.KindTitleDeed2 = 5;
    r.Prijal = 4;
    r.Typ_dokladu = 355;
    r.Kod_pohybu = 5371;
    r.Skupina_majetku = 8;
    r.Inv_cislo = QStringLiteral("INV-9");
    r.Druh_majetku = 11;
    r.Klasifikace = QStringLiteral("2222");
    r.Tech_nazev = QStringLiteral("Vodovodní řad Komenského");
    r.Datum_porizeni = 45000;
    r.Datum_zarazeni = 45001.5;
    r.Cena_poriz = 1e6;
    r.Cena_zustat = 5e5;
    r.Evid_stred = QStringLiteral("ES");
    r.DI = QStringLiteral("původce");
    r.SU_AU = QStringLiteral("021 0100");
    r.Evid_cislo = QStringLiteral("E-1");
    r.Zpusob_odpisu = 2;
    r.Zp_odpisu_rok = 2025;
    r.Odpis_skupina = QStringLiteral("5");
    r.Doba_uziti = 50;
    r.Zb_Doba_Uziti = 49;
    r.Zbytkova_hod = 10;
    r.CenaOpravky = 20;
    r.CenaTransferu = 30;
    r.DruhTransferu = 6;
    r.Comment = QStringLiteral("poznámka");
    r.History.UpdateTime = 45002;
    // AddRec keeps the update stamp it is given, while the creation stamp is its own: user 3, the
    // active one, is expected below although the record names none.
    r.History.UpdateUser = 4;
    ASSERT_TRUE(File->AddRec(r, false, false));
    TPEHistoryRec back;
    ASSERT_TRUE(File->ReadRec(r.Idt, 3, true, back));
    TPEHistoryRec expected = r;
    // The time of creation is not known beforehand, so it is taken over from the row read back and
    // only checked to be above zero.
    expected.History.CreationTime = back.History.CreationTime;
    expected.History.CreationUser = 3;
    EXPECT_EQ(back, expected);
    EXPECT_GT(back.History.CreationTime, 0);
    // The remaining period of use lies in its own column.
    const IidaDataSourcePtr t = File->GetDataSource();
    TidaRecordBuffer rec(t);
    dynamic_cast<TPEHistoryFile&>(*File).RecToRecord(r, rec.Data());
    // GetTrueValue returns the stored number, not the display text. 49 is the value of
    // Zb_Doba_Uziti, while Doba_uziti is 50, so a mix-up of the two would show.
    EXPECT_EQ(t->GetTrueValue(rec.Data(), QStringLiteral("Zp_doba_uziti")).toInt(), 49);
    EXPECT_FALSE(File->ReadRec(r.Idt, 4, true, back));
    // A read that finds nothing also empties the record, here the full one read above.
    EXPECT_EQ(back, TPEHistoryRec());
}

TEST_F(PEHistory, NewOrderFollowsTheLastAndIgnoresNegativeOrders)
{
    EXPECT_EQ(File->NewOrder(Pipe(1)), 1);
    Add(Pipe(1), {1, 2, 3});
    EXPECT_EQ(File->NewOrder(Pipe(1)), 4);
    ASSERT_TRUE(File->DeleteRec(Event(Pipe(1), 3), false));
    // The order is one above the highest present, so deleting the last event makes its number 3
    // available again.
    EXPECT_EQ(File->NewOrder(Pipe(1)), 3);
    Add(Pipe(2), {5});
    EXPECT_EQ(File->NewOrder(Pipe(2)), 6);
    // With -4 as the only order the result is 1 and not -3, since counting starts from zero at the
    // lowest.
    Add(Pipe(3), {-4});
    EXPECT_EQ(File->NewOrder(Pipe(3)), 1);
    // Neighbours in the index do not count.
    EXPECT_EQ(File->NewOrder(TGrfIdt::Make(2, 7, 1, 1)), 1);
}

TEST_F(PEHistory, LastEventGivesItsOrderAndType)
{
    // Preset to another type, so the test sees that an object without events sets it to tpe_Prijem
    // and returns order 0.
    uint8_t type = tpe_OstZmeny;
    EXPECT_EQ(File->LastPEType_Order(Pipe(1), type), 0);
    EXPECT_EQ(type, tpe_Prijem);
    ASSERT_TRUE(File->AddRec(Event(Pipe(1), 1, tpe_Prijem), false, false));
    ASSERT_TRUE(File->AddRec(Event(Pipe(1), 2, tpe_ZmenaCeny), false, false));
    EXPECT_EQ(File->LastPEType_Order(Pipe(1), type), 2);
    EXPECT_EQ(type, tpe_ZmenaCeny);
    EXPECT_TRUE(File->ExistPEType(Pipe(1), tpe_ZmenaCeny));
    EXPECT_FALSE(File->ExistPEType(Pipe(1), tpe_Vydej));
    EXPECT_FALSE(File->ExistPEType(Pipe(2), tpe_Prijem));
}

TEST_F(PEHistory, UniqueOrderIsLocalOnATableNotSynchronisedAndTheServersOtherwise)
{
    Add(Pipe(1), {1, 2});
    int32_t order = 0;
    QString error = QStringLiteral("x");
    ASSERT_TRUE(File->UniqueOrder(Pipe(1), order, error));
    // The highest order is 2, so the table itself gives 3. The error text, preset to "x", is
    // cleared on success.
    EXPECT_EQ(order, 3);
    EXPECT_TRUE(error.isEmpty());
    // From here the number comes from the server fake, which answers 500. The local next order, 3,
    // is passed along as the lowest acceptable one, and the key joins table name and object with a
    // backslash.
    Asc->Synchronised = true;
    ASSERT_TRUE(File->UniqueOrder(Pipe(1), order, error));
    EXPECT_EQ(order, 500);
    EXPECT_EQ(Asc->LastMin, 3);
    EXPECT_EQ(Asc->LastKey, Work + "_HPE\\" + GrfIdtToStr(Pipe(1)));
    Asc->NumberError = QStringLiteral("Číslo nelze přidělit");
    EXPECT_FALSE(File->UniqueOrder(Pipe(1), order, error));
    EXPECT_EQ(error, Asc->NumberError);
    // Earlier errors stay set while the next one is added, so the test also fixes the order of the
    // checks: existence on the server first, then access, then the number itself.
    Asc->AccessError = QStringLiteral("Jen pro čtení");
    EXPECT_FALSE(File->UniqueOrder(Pipe(1), order, error));
    EXPECT_EQ(error, Asc->AccessError);
    Asc->ExistsError = QStringLiteral("Server neodpovídá");
    EXPECT_FALSE(File->UniqueOrder(Pipe(1), order, error));
    EXPECT_EQ(error, Asc->ExistsError);
}

TEST_F(PEHistory, AddWriteAndDeleteAreStampedAndArchivedInTheirBlocks)
{
    // The second argument asks for a block of its own and the third for archiving, as the two
    // calls below show by switching off one at a time.
    ASSERT_TRUE(File->AddRec(Event(Pipe(1), 1), true, true));
    ASSERT_EQ(Archive->Steps, QStringList{"přidání do databáze historie PE@" + Db});
    ASSERT_EQ(Archive->Changes.size(), 1);
    EXPECT_EQ(Archive->Changes[0].Old, "-");
    EXPECT_EQ(Archive->Changes[0].New, "1");
    // The change carries an empty identifier here, whereas DeleteRecs reports the object's own.
    EXPECT_EQ(Archive->Changes[0].Idt, TGrfIdt());
    // Counts blocks begun and not yet ended, so zero means that the write closed what it opened.
    EXPECT_EQ(Archive->Open, 0);

    // Without a block of its own: the caller's block holds it.
    ASSERT_TRUE(File->AddRec(Event(Pipe(1), 2), false, true));
    EXPECT_EQ(Archive->Steps.size(), 1);
    EXPECT_EQ(Archive->Changes.size(), 2);
    // Without archiving nothing reaches the archive.
    ASSERT_TRUE(File->AddRec(Event(Pipe(1), 3), true, false));
    EXPECT_EQ(Archive->Changes.size(), 2);

    // A second user makes the stamps distinguishable: rows made before keep 3 as creator, and
    // changes from now on carry 4.
    ASSERT_TRUE(SysAdmin->SetActiveUser(4));
    TPEHistoryRec r;
    ASSERT_TRUE(File->ReadRec(Pipe(1), 1, true, r));
    EXPECT_EQ(r.History.CreationUser, 3u);
    r.Popis = QStringLiteral("přecenění");
    // The key exists, so this is an edit: both sides of the change show order 1, and the update
    // stamp is set while the creator stays.
    ASSERT_TRUE(File->WriteRec(r, true));
    EXPECT_EQ(Archive->Steps.last(), "editace v databázi historie PE@" + Db);
    EXPECT_EQ(Archive->Changes.last().Old, "1");
    EXPECT_EQ(Archive->Changes.last().New, "1");
    TPEHistoryRec back;
    ASSERT_TRUE(File->ReadRec(Pipe(1), 1, true, back));
    EXPECT_EQ(back.Popis, r.Popis);
    EXPECT_EQ(back.History.UpdateUser, 4u);
    EXPECT_GT(back.History.UpdateTime, 0);
    EXPECT_EQ(back.History.CreationUser, 3u);

    // An unknown key is added with the creation stamp only.
    ASSERT_TRUE(File->WriteRec(Event(Pipe(1), 9), true));
    EXPECT_EQ(Archive->Steps.last(), "přidání do databáze historie PE@" + Db);
    EXPECT_EQ(Archive->Changes.last().Old, "-");
    ASSERT_TRUE(File->ReadRec(Pipe(1), 9, false, back));
    EXPECT_EQ(back.History.CreationUser, 4u);
    EXPECT_EQ(back.History.UpdateUser, 0u);
    EXPECT_EQ(back.History.UpdateTime, 0);

    ASSERT_TRUE(File->DeleteRec(Event(Pipe(1), 9), true));
    EXPECT_EQ(Archive->Steps.last(), "vymazání z databáze historie PE@" + Db);
    EXPECT_EQ(Archive->Changes.last().Old, "9");
    EXPECT_EQ(Archive->Changes.last().New, "-");
    EXPECT_FALSE(File->ExistId(Pipe(1), 9));
    // The count is kept to show that a refused delete and a refused duplicate add report no
    // change. The block count below must be zero after failures too.
    const int changes = int(Archive->Changes.size());
    EXPECT_FALSE(File->DeleteRec(Event(Pipe(1), 9), true));
    EXPECT_FALSE(File->AddRec(Event(Pipe(1), 1), true, true));
    EXPECT_EQ(Archive->Changes.size(), changes);
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(PEHistory, WithoutAnArchiveManagerWritesStillSucceed)
{
    // Archiving is requested in all three calls, yet with no manager it is left out and does not
    // make the write fail.
    Map->SetArchive(nullptr);
    ASSERT_TRUE(File->AddRec(Event(Pipe(1), 1), true, true));
    ASSERT_TRUE(File->WriteRec(Event(Pipe(1), 1), true));
    ASSERT_TRUE(File->DeleteRec(Event(Pipe(1), 1), true));
    EXPECT_TRUE(Archive->Changes.isEmpty());
}

TEST_F(PEHistory, DeleteRecsRemovesTheObjectsHistoryAndArchivesEachWithoutABlock)
{
    // An object without history is a success, and nothing is archived for it.
    EXPECT_TRUE(File->DeleteRecs(Pipe(1), true));
    EXPECT_TRUE(Archive->Changes.isEmpty());
    Add(Pipe(1), {1, 2, 3});
    Add(Pipe(2), {1});
    // Cleared so that a step recorded from here on could only come from DeleteRecs. It opens none
    // and leaves the block to the caller, while still reporting one change per row.
    Archive->Steps.clear();
    ASSERT_TRUE(File->DeleteRecs(Pipe(1), true));
    EXPECT_TRUE(Archive->Steps.isEmpty());
    ASSERT_EQ(Archive->Changes.size(), 3);
    for (const auto& c : Archive->Changes) {
        EXPECT_EQ(c.New, "-");
        EXPECT_EQ(c.Idt, Pipe(1));
        EXPECT_EQ(c.Table, Work + "_HPE");
    }
    EXPECT_EQ(File->NewOrder(Pipe(1)), 1);
    EXPECT_TRUE(File->ExistId(Pipe(2), 1));
    ASSERT_TRUE(File->DeleteRecs(Pipe(2), false));
    // Still 3, since the second call deletes without archiving.
    EXPECT_EQ(Archive->Changes.size(), 3);
    EXPECT_FALSE(File->ExistId(Pipe(2), 1));
}

TEST_F(PEHistory, RequestIdentifiersAreFoundWithoutRegardToCase)
{
    Add(Pipe(1), {1});
    EXPECT_TRUE(File->ExistIdReq(QStringLiteral("RQ1-1")));
    EXPECT_TRUE(File->ExistIdReq(QStringLiteral("rq1-1")));
    EXPECT_FALSE(File->ExistIdReq(QStringLiteral("RQ1-2")));
    // Not unique in the table: the dialog's check keeps them apart.
    TPEHistoryRec twin = Event(Pipe(2), 1);
    twin.IdReq = QStringLiteral("RQ1-1");
    EXPECT_TRUE(File->AddRec(twin, false, false));
}

TEST_F(PEHistory, ClearDbEmptiesTheTable)
{
    Add(Pipe(1), {1, 2});
    Add(Pipe(2), {1});
    ASSERT_TRUE(File->ClearDb());
    // An order of 1 means that no event of the pipe is left.
    EXPECT_EQ(File->NewOrder(Pipe(1)), 1);
    EXPECT_FALSE(File->ExistId(Pipe(2), 1));
}

TEST_F(PEHistory, DisplayValuesOfTheCodedColumns)
{
    // The definition classes are registered before an object of one of them is created and stored
    // in the work file.
    RegisterDefinitionClasses();
    auto levels = NewMapObject<TObjLevels>();
    // Level 7 is the level of the record below. Its name is a path, and the column shows only the
    // last part, "Vodovod".
    ASSERT_TRUE(levels->AddLevel(7, QStringLiteral("Sítě\\Vodovod")));
    ASSERT_TRUE(Layers->Grf->File->ObjectInsert(levels, true)) << Layers->Grf->File->GetLastErrorStr().toStdString();

    TPEHistoryRec r = Event(TGrfIdt::Make(2, 7, 5, 3), 1, tpe_TechZh);
    r.History.CreationUser = 3;
    r.History.UpdateUser = 4;
    EXPECT_EQ(Shown(r, "PEType").toString(), "Technické zhodnocení");
    // A type without a caption is shown as its number.
    r.PEType = 7;
    EXPECT_EQ(Shown(r, "PEType").toString(), "7");
    EXPECT_EQ(Shown(r, "Kind").toString(), GrfKindNames[2]);
    EXPECT_EQ(Shown(r, "Level").toString(), "Vodovod");
    EXPECT_EQ(Shown(r, "UZIV_ZAL").toString(), SysAdmin->GetUserName(3));
    EXPECT_EQ(Shown(r, "UZIV_ZMENA").toString(), SysAdmin->GetUserName(4));
    // Were the two names equal, the checks above would pass even with the two user columns
    // swapped.
    EXPECT_NE(SysAdmin->GetUserName(3), SysAdmin->GetUserName(4));
    EXPECT_EQ(Shown(r, "Specif").toString(), "");
    // The mode is read at each display, so changing it on the shared object is enough: hidden
    // gives an empty text, number gives 5, text gives what the application returns.
    Layers->Grf->App->Mode = gsmNumber;
    EXPECT_EQ(Shown(r, "Specif").toInt(), 5);
    Layers->Grf->App->Mode = gsmText;
    EXPECT_EQ(Shown(r, "Specif").toString(), "spec 5");
}

// ------------------------------------------------------------------ routines

TEST_F(PEWorld, TheRegistersDatabaseIsTheWorkFilesAskedWithMessages)
{
    QString name = QStringLiteral("x");
    PEDatabaseName(name);
    EXPECT_EQ(name, Db);
    // Exactly one call was made, with messages allowed. The comparison is made before the second
    // lookup, which would add another entry.
    EXPECT_EQ(Layers->Grf->WorkFileMessages, QList<bool>{true});
    Layers->Grf->File.reset();
    PEDatabaseName(name);
    EXPECT_TRUE(name.isEmpty());
}

namespace {

// The ELF hash written out again, over the bytes of the key text.
uint32_t Elf(const QByteArray& Bytes)
{
    uint32_t h = 0;
    for (const char c : Bytes) {
        // The cast keeps bytes above 127 positive where char is signed. For the text "2\7" the
        // value goes 0x32, 0x37C, 0x37F7.
        h = (h << 4) + uint8_t(c);
        const uint32_t g = h & 0xF0000000u;
        // The top four bits are folded into bits 4 to 7 and then cleared, so the result stays
        // below 2^28. With keys that start with a digit this first happens at the seventh
        // character.
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Text is the joined key written out by hand, so the expected hash does not depend on the code
// that joins the parts.
struct TKeyCase
{
    const char* Name;
    TGrfIdt Idt;
    int32_t Order;
    const char* Text;
};

void PrintTo(const TKeyCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class PEHistoryKeys : public testing::TestWithParam<TKeyCase>
{
};

} // namespace

TEST_P(PEHistoryKeys, AreTheHashOfTheJoinedDecimalTexts)
{
    const TKeyCase& c = GetParam();
    TPEHistoryRec r;
    r.Idt = c.Idt;
    r.Order = 999; // the order given, not the record's, is hashed
    // The hashed text is kind, level, specif, number and order joined by backslashes, while the
    // record name below puts a slash before the order.
    EXPECT_EQ(PEHistoryKey(r, c.Order), Elf(QByteArray(c.Text)));
    QString name;
    PEHistoryRecName(c.Idt, c.Order, name);
    EXPECT_EQ(name, GrfIdtToStr(c.Idt) + "/" + QString::number(c.Order));
}

// The cases reach both ends of the 32-bit range. The lowest value is written as a subtraction
// because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Records, PEHistoryKeys,
    testing::Values(TKeyCase{"plain", TGrfIdt::Make(2, 7, 0, 15), 1, "2\\7\\0\\15\\1"},
                    TKeyCase{"negative", TGrfIdt::Make(1, 65535, -3, -2147483647 - 1), -1,
                             "1\\65535\\-3\\-2147483648\\-1"},
                    TKeyCase{"long", TGrfIdt::Make(255, 300, 2147483647, 123456789), 2147483647,
                             "255\\300\\2147483647\\123456789\\2147483647"}),
    [](const testing::TestParamInfo<TKeyCase>& I) { return std::string(I.param.Name); });

TEST(PEHistoryKeyHash, TheTopBitsFoldBack)
{
    // Long enough for the top four bits to be set and folded.
    TPEHistoryRec r;
    r.Idt = TGrfIdt::Make(99, 9999, 99999999, 99999999);
    const uint32_t key = PEHistoryKey(r, 99999999);
    // The key is compared with the shared hash and with the copy above, so a change in either one
    // is noticed.
    EXPECT_EQ(key, ElfHash(StrToAnsiBytes(QStringLiteral("99\\9999\\99999999\\99999999\\99999999"))));
    EXPECT_EQ(key & 0xF0000000u, 0u);
    EXPECT_EQ(key, Elf("99\\9999\\99999999\\99999999\\99999999"));
}

TEST(PETypes, CaptionsAndPresets)
{
    EXPECT_EQ(PETypeText(tpe_Prijem), "Příjem");
    EXPECT_EQ(PETypeText(tpe_OstZmeny), "Ostatní změny");
    // 5 has no caption, so the number itself is returned as text.
    EXPECT_EQ(PETypeText(5), "5");
    EXPECT_EQ(PEPresetNewAsset.KodPohybu, 5121u);
    EXPECT_EQ(PEPresetNewAsset.TypDokladu, 100u);
    EXPECT_EQ(PEPresetPriceDecrease.KodPohybu, 5371u);
    EXPECT_EQ(PEPresetPriceDecrease.TypDokladu, 355u);
    EXPECT_EQ(PEPresetPriceIncrease.KodPohybu, 5191u);
    EXPECT_EQ(PEPresetPriceIncrease.TypDokladu, 350u);
}

TEST(PEInstallation, ValuesComeFromTheSettingsAndAreEmptyWithout)
{
    {
        // The inner block destroys the settings object, which writes pending changes back, before
        // the functions under test read the values.
        const std::unique_ptr<QSettings> s = OpenUserSettings();
        // Removing the group name removes all keys below it, so the first checks see no values
        // whatever was set before.
        s->remove(QStringLiteral("AssetRegister"));
    }
    EXPECT_TRUE(PEStandardParams().IC.isEmpty());
    EXPECT_TRUE(PEStandardParams().Ucs.isEmpty());
    EXPECT_TRUE(PEStandardParams().Nks.isEmpty());
    EXPECT_TRUE(PERequestPrefix().isEmpty());
    {
        const std::unique_ptr<QSettings> s = OpenUserSettings();
        s->setValue(QStringLiteral("AssetRegister/IC"), QStringLiteral("00012345"));
        s->setValue(QStringLiteral("AssetRegister/Ucs"), QStringLiteral("100"));
        s->setValue(QStringLiteral("AssetRegister/Nks"), QStringLiteral("200"));
        s->setValue(QStringLiteral("AssetRegister/RequestPrefix"), QStringLiteral("KBLX_"));
    }
    EXPECT_EQ(PEStandardParams().IC, "00012345");
    EXPECT_EQ(PEStandardParams().Ucs, "100");
    EXPECT_EQ(PEStandardParams().Nks, "200");
    EXPECT_EQ(PERequestPrefix(), "KBLX_");
    const std::unique_ptr<QSettings> s = OpenUserSettings();
    // The group lies in the user settings, which outlast the test, so it is removed again at the
    // end.
    s->remove(QStringLiteral("AssetRegister"));
}

} // namespace pehistoryfiletest
