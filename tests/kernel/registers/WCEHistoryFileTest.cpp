// The events of a work graphic file's objects on a real store: order
// numbers, stamped and archived writes, sums and duplicates, the display
// values of the coded columns, and the register's routines.
#include "RegisterFixture.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/registers/WCEHistoryFile.h"

namespace wcehistoryfiletest {

namespace {

const QString Work = QStringLiteral("LAMPY_OBJ");

// Application of the layer whose way of showing Specif is switched by the test through Mode.
class TSpecifApp : public IGrfAppInterface
{
public:
    int Mode = gsmHide;
    int GrfSpecifMode() override { return Mode; }
    QString GrfSpecifAsText(int64_t Specif) override { return QStringLiteral("spec %1").arg(Specif); }
};

// The graphic-file layer with its work file: the real graphic file, levels
// of its own and the names of objects by number.
class TWorkLayer : public ILayerGRF
{
public:
    std::shared_ptr<TSpecifApp> App = std::make_shared<TSpecifApp>();
    IGrfFilePtr File;
    std::shared_ptr<TObjLevels> Levels = NewMapObject<TObjLevels>();
    // Collects the table names passed to ObjectName, so a test can see which table the register
    // asked about and not just the text it got back.
    QStringList NamesAsked;
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    QString WorkPassword() override { return QString(); }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    std::shared_ptr<IObjLevels> WorkLevelObj() override { return Levels; }
    // Overriding one overload hides the others of the base class, which is why the using
    // declaration follows.
    QString ObjectName(const QString& TableName, const TGrfIdt& Idt) override
    {
        NamesAsked << TableName;
        return QStringLiteral("lampa %1").arg(Idt.Number);
    }
    using ILayerGRF::ObjectName;
};

// Offers the graphic-file layer alone; a request for another layer by type gets null.
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// Books stays null until a test puts an open code book manager in.
class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ICodeBookMgr> Books;
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
};

// Kind 1, level 12 and Specif 0 are fixed, so objects made here differ in their number alone.
TGrfIdt Lamp(int32_t Number) { return TGrfIdt::Make(1, 12, 0, Number); }

class WCEHistory : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        Layers = std::make_shared<TLayers>();
        // The layers must be in place before the register is opened: Open gets no table name here
        // and derives it from the layer's work file name.
        Map->SetLayers(Layers);
        TIdaError e;
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        File = TWCEHistoryFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        // The history table is keyed by more than one field; this tells the archive to note the
        // order number as the key in Old and New.
        Archive->KeyField = QStringLiteral("Order");
    }
    void TearDown() override
    {
        // The register goes first, then the layers it asks for names and existence, and the world
        // last.
        File.reset();
        Layers.reset();
        RegisterWorld::TearDown();
    }
    // Type, object and order together identify an event. FinishDate is the same in each event made
    // here, so a test of dates has to shift it itself.
    TWCEHistoryRec Event(uint8_t Type, const TGrfIdt& Idt, int32_t Order, double Price = 0)
    {
        TWCEHistoryRec r;
        r.WCEType = Type;
        r.Idt = Idt;
        r.Order = Order;
        r.TotalPrice = Price;
        r.FinishDate = 45000.5;
        return r;
    }
    void Add(uint8_t Type, const TGrfIdt& Idt, std::initializer_list<int32_t> Orders)
    {
        // The price is a hundred times the order, so a sum reveals which events went into it.
        for (int32_t o : Orders)
            ASSERT_TRUE(File->AddRec(Event(Type, Idt, o, o * 100.0))) << File->GetLastErrorStr().toStdString();
    }
    QVariant Shown(const TWCEHistoryRec& Rec, const QString& Field)
    {
        // The event is written into a buffer and not stored, so display values can be tried for
        // combinations that need no row in the table.
        const IidaDataSourcePtr t = File->GetDataSource();
        TidaRecordBuffer rec(t);
        dynamic_cast<TWCEHistoryFile&>(*File).RecToRecord(Rec, rec.Data());
        return t->GetValue(rec.Data(), Field);
    }
    std::shared_ptr<TLayers> Layers;
    IWCEHistoryFilePtr File;
};

TEST(WCEHistoryDefinition, ThirtySixFieldsSixIndexesAndAColumnForEachField)
{
    EXPECT_EQ(WCEHistoryFields().size(), 36);
    EXPECT_EQ(WCEHistoryIndices().size(), 6);
    // An ASSERT, because the loop below indexes the columns by the count of fields and would run
    // past a shorter list.
    ASSERT_EQ(WCEHistoryWizards().size(), 36);
    for (int i = 0; i < WCEHistoryFields().size(); ++i)
        EXPECT_EQ(WCEHistoryWizards()[i].Name, WCEHistoryFields()[i].Name) << i;
    EXPECT_TRUE(WCEHistoryIndices()[1].Descending);
    EXPECT_FALSE(WCEHistoryIndices()[0].Descending);
}

TEST_F(WCEHistory, TheTableLiesBesideTheWorkFile)
{
    // The name is that of the work file with _HPKU added. The other form of Open takes the work
    // name as an argument and adds the same ending, so SLOUPY gives SLOUPY_HPKU.
    EXPECT_EQ(File->GetTableName(), Work + "_HPKU");
    EXPECT_EQ(File->GetDatabaseName(), Db);
    EXPECT_EQ(File->GetTableInfo().Version, WCEHistoryTableVersion);
    TIdaError e;
    const IWCEHistoryFilePtr other =
        TWCEHistoryFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), QStringLiteral("SLOUPY"), QString(), e);
    ASSERT_TRUE(other) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(other->GetTableName(), "SLOUPY_HPKU");
}

TEST_F(WCEHistory, NewOrderFollowsTheLastOfTheObjectsTypeAndReusesNoGap)
{
    // Without events the numbering starts at 1.
    EXPECT_EQ(File->NewOrder(WCETypeWorking, Lamp(1)), 1);
    Add(WCETypeWorking, Lamp(1), {1, 2, 5});
    Add(WCETypeCapital, Lamp(1), {9});
    Add(WCETypeWorking, Lamp(2), {20});
    // One past the highest order, 5 + 1; the free 3 and 4 are not given out again. The 9 of the
    // other type and the 20 of the other object play no part.
    EXPECT_EQ(File->NewOrder(WCETypeWorking, Lamp(1)), 6);
    EXPECT_EQ(File->NewOrder(WCETypeCapital, Lamp(1)), 10);
    // Object 2 has an order 20, but of the other type, so its first capital event still gets 1.
    EXPECT_EQ(File->NewOrder(WCETypeCapital, Lamp(2)), 1);
    EXPECT_EQ(File->NewOrder(WCETypeWorking, Lamp(3)), 1);
}

TEST_F(WCEHistory, UniqueOrderIsLocalOnATableNotSynchronisedAndTheServersOtherwise)
{
    Add(WCETypeWorking, Lamp(1), {1, 2});
    int32_t order = 0;
    QString log = QStringLiteral("x");
    ASSERT_TRUE(File->UniqueOrder(WCETypeWorking, Lamp(1), order, log));
    EXPECT_EQ(order, 3);
    EXPECT_TRUE(log.isEmpty());
    Asc->Synchronised = true;
    ASSERT_TRUE(File->UniqueOrder(WCETypeWorking, Lamp(1), order, log));
    // The local next number, 3, is handed over as the minimum, and the answer comes from Asc.
    EXPECT_EQ(order, 500);
    EXPECT_EQ(Asc->LastMin, 3);
    // The counter belongs to one object and type: the key joins the table name, the type (0 for
    // working events) and the object's identifier with backslashes.
    EXPECT_EQ(Asc->LastKey, Work + "_HPKU\\0\\" + GrfIdtToStr(Lamp(1)));
    Asc->NumberError = QStringLiteral("Číslo nelze přidělit");
    EXPECT_FALSE(File->UniqueOrder(WCETypeWorking, Lamp(1), order, log));
    // After a refusal the order is set to 0, so the 500 of the previous call cannot be used by
    // mistake.
    EXPECT_EQ(order, 0);
    EXPECT_EQ(log, Asc->NumberError);
    // The earlier error is left in place. That the new one is reported shows the order of the
    // steps: existence first, then access, then the number.
    Asc->AccessError = QStringLiteral("Jen pro čtení");
    EXPECT_FALSE(File->UniqueOrder(WCETypeWorking, Lamp(1), order, log));
    EXPECT_EQ(log, Asc->AccessError);
    Asc->ExistsError = QStringLiteral("Server neodpovídá");
    EXPECT_FALSE(File->UniqueOrder(WCETypeWorking, Lamp(1), order, log));
    EXPECT_EQ(log, Asc->ExistsError);
}

TEST_F(WCEHistory, WritesAreStampedAndArchivedAndAMissingKeyArchivesNothing)
{
    ASSERT_TRUE(File->AddRec(Event(0, Lamp(1), 1)));
    TWCEHistoryRec back;
    ASSERT_TRUE(File->ReadRec(0, Lamp(1), 1, back, true));
    EXPECT_EQ(back.History.CreationUser, 3u);
    EXPECT_GT(back.History.CreationTime, 0);
    ASSERT_EQ(Archive->Changes.size(), 1);
    EXPECT_EQ(Archive->Changes[0].Old, "-");
    // The archive also notes the object, since the order number alone does not tell whose event
    // changed.
    EXPECT_EQ(Archive->Changes[0].Idt, Lamp(1));

    ASSERT_TRUE(SysAdmin->SetActiveUser(4));
    back.Comment = QStringLiteral("výměna žárovky");
    // The key is already stored, so this is an update; the record keeps the creation stamp it was
    // read with.
    ASSERT_TRUE(File->WriteRec(back));
    TWCEHistoryRec again;
    ASSERT_TRUE(File->ReadRec(0, Lamp(1), 1, again, true));
    EXPECT_EQ(again.Comment, back.Comment);
    EXPECT_EQ(again.History.UpdateUser, 4u);
    EXPECT_EQ(again.History.CreationUser, 3u);
    EXPECT_EQ(Archive->Changes.last().Old, "1");
    EXPECT_EQ(Archive->Changes.last().New, "1");

    // An unknown key is added, with the creation stamp.
    ASSERT_TRUE(File->WriteRec(Event(0, Lamp(1), 7)));
    ASSERT_TRUE(File->ReadRec(0, Lamp(1), 7, again, false));
    EXPECT_EQ(again.History.CreationUser, 4u);
    EXPECT_EQ(again.History.UpdateUser, 0u);
    EXPECT_EQ(Archive->Changes.last().Old, "-");

    const int changes = int(Archive->Changes.size());
    // Deleting one event that does not exist is a failure, while deleting the events of an object
    // that has none succeeds. Neither leaves a change in the archive.
    EXPECT_FALSE(File->DeleteRec(Event(0, Lamp(1), 99)));
    EXPECT_TRUE(File->DeleteRecs(0, Lamp(5)));
    EXPECT_EQ(Archive->Changes.size(), changes);
    // Order 7 is already taken for this type and object, so the insert is refused and archives
    // nothing either.
    EXPECT_FALSE(File->AddRec(Event(0, Lamp(1), 7)));
    EXPECT_EQ(Archive->Changes.size(), changes);
}

TEST_F(WCEHistory, DeleteRecsRemovesTheObjectsEventsOfTheTypeAndArchivesEach)
{
    // Three events to delete and two that must survive: one differs in the type, the other in the
    // object.
    Add(0, Lamp(1), {1, 2, 3});
    Add(1, Lamp(1), {1});
    Add(0, Lamp(2), {1});
    // The inserts above were archived too and would spoil the count below.
    Archive->Changes.clear();
    ASSERT_TRUE(File->DeleteRecs(0, Lamp(1)));
    EXPECT_TRUE(File->ReadRecs(0, Lamp(1), false).isEmpty());
    EXPECT_EQ(File->ReadRecs(1, Lamp(1), false).size(), 1);
    EXPECT_EQ(File->ReadRecs(0, Lamp(2), false).size(), 1);
    // One change for each deleted event, not one for the whole call.
    ASSERT_EQ(Archive->Changes.size(), 3);
    for (const auto& c : Archive->Changes) {
        EXPECT_EQ(c.New, "-");
        EXPECT_EQ(c.Idt, Lamp(1));
    }
    ASSERT_TRUE(File->DeleteRec(Event(0, Lamp(2), 1)));
    EXPECT_FALSE(File->ExistId(0, Lamp(2), 1));
}

TEST_F(WCEHistory, ReadRecsGivesTheEventsInOrder)
{
    // Inserted out of order on purpose, so that the result shows the sorting and not the order of
    // insertion.
    Add(0, Lamp(1), {5, 1, 3});
    QList<int32_t> orders;
    for (const TWCEHistoryRec& r : File->ReadRecs(0, Lamp(1), true))
        orders << r.Order;
    EXPECT_EQ(orders, (QList<int32_t>{1, 3, 5}));
}

TEST_F(WCEHistory, SumsOfTotalPrices)
{
    // An object without events sums to zero.
    EXPECT_EQ(File->GetSumTotalPrice(0, Lamp(1)), 0);
    Add(0, Lamp(1), {1, 2, 4});
    Add(1, Lamp(1), {8});
    // 100 + 200 + 400 for orders 1, 2 and 4; the 800 of the other type stays out.
    EXPECT_DOUBLE_EQ(File->GetSumTotalPrice(0, Lamp(1)), 700);
}

TEST_F(WCEHistory, ExistIdPriceNeedsTheSameMomentAndTheWholeIdentification)
{
    TWCEHistoryRec r = Event(0, Lamp(1), 1);
    r.IdPrice = {7, 12, 30, true, QStringLiteral("PKUTYPSTOZARU"), 4};
    ASSERT_TRUE(File->AddRec(r));
    EXPECT_TRUE(File->ExistIdPrice(0, Lamp(1), r.FinishDate, r.IdPrice));
    // Dates count in days, so 1/86400 is one second, and even that much is a different moment.
    EXPECT_FALSE(File->ExistIdPrice(0, Lamp(1), r.FinishDate + 1.0 / 86400, r.IdPrice));
    EXPECT_FALSE(File->ExistIdPrice(1, Lamp(1), r.FinishDate, r.IdPrice));
    TWCE_IdPriceRec other = r.IdPrice;
    // The code book name is compared here with its case, unlike the names in the linkage routines
    // below.
    other.NameCodebook = QStringLiteral("pkutypstozaru");
    EXPECT_FALSE(File->ExistIdPrice(0, Lamp(1), r.FinishDate, other));
    // Back to the matching identification, so that the next check differs in Value alone.
    other = r.IdPrice;
    other.Value = 5;
    EXPECT_FALSE(File->ExistIdPrice(0, Lamp(1), r.FinishDate, other));
}

// ------------------------------------------------------------------ display values

TEST_F(WCEHistory, CodedColumnsShowTheirTexts)
{
    TIdaError e;
    auto books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
    ASSERT_TRUE(books) << IdaErrorToStr(e).toStdString();
    // A failed ASSERT inside the lambda ends the lambda and not the test, so a missing text would
    // show later as a wrong display value.
    const auto put = [&](const char* Book, int64_t Code, const char* Text) {
        TCodeBookRec rec;
        rec.CodeBookName = QString::fromLatin1(Book);
        rec.Code = Code;
        rec.Text = QString::fromUtf8(Text);
        ASSERT_TRUE(books->Write(rec));
    };
    // The same code 30 stands in two books with different texts. The prefix follows the event type
    // and the number is the level, so the text shown tells which book was read.
    put("PRO_12", 30, "Údržba");
    put("KAP_12", 30, "Rekonstrukce");
    put("PKUZDROJFINANCOVANI", 2, "Rozpočet města");
    auto tools = std::make_shared<TTools>();
    tools->Books = books;
    Map->SetDbTools(tools);
    // The level name is a path; the Level and PLevel columns show its last part, Lampy.
    ASSERT_TRUE(Layers->Grf->Levels->AddLevel(12, QStringLiteral("Osvětlení\\Lampy")));

    // Kind 1, level 12, Specif 5 and number 3; the display columns checked below take these parts
    // one by one.
    TWCEHistoryRec r = Event(1, TGrfIdt::Make(1, 12, 5, 3), 1);
    r.IdPrice.Level = 12;
    r.IdPrice.Operation = 30;
    r.UnitMeasure = twceUM_Item;
    r.SourceFinance = 2;
    r.History.CreationUser = 3;
    EXPECT_EQ(Shown(r, "Type").toString(), "Kapitálová");
    EXPECT_EQ(Shown(r, "UnitMeasure").toString(), "[ks]");
    EXPECT_EQ(Shown(r, "Operation").toString(), "Rekonstrukce");
    // With the type alone changed, Operation moves from KAP_12 to PRO_12 and its text from
    // Rekonstrukce to Údržba.
    r.WCEType = 0;
    EXPECT_EQ(Shown(r, "Type").toString(), "Provozní");
    EXPECT_EQ(Shown(r, "Operation").toString(), "Údržba");
    EXPECT_EQ(Shown(r, "SourceFinance").toString(), "Rozpočet města");
    EXPECT_EQ(Shown(r, "Kind").toString(), GrfKindNames[1]);
    EXPECT_EQ(Shown(r, "Level").toString(), "Lampy");
    EXPECT_EQ(Shown(r, "PLevel").toString(), "Lampy");
    EXPECT_EQ(Shown(r, "ObjectName").toString(), "lampa 3");
    // The name is asked for under LAMPY although the work table is LAMPY_OBJ: the ending is taken
    // off first.
    EXPECT_EQ(Layers->Grf->NamesAsked.last(), "LAMPY");
    EXPECT_EQ(Shown(r, "UZIV_ZAL").toString(), SysAdmin->GetUserName(3));
    // The layer starts in the hiding mode, so Specif is blank; the text mode then asks the
    // application for its wording, and the number mode gives the bare 5.
    EXPECT_EQ(Shown(r, "Specif").toString(), "");
    Layers->Grf->App->Mode = gsmText;
    EXPECT_EQ(Shown(r, "Specif").toString(), "spec 5");
    Layers->Grf->App->Mode = gsmNumber;
    EXPECT_EQ(Shown(r, "Specif").toInt(), 5);
}

TEST_F(WCEHistory, ExistenceIsAskedOfTheWorkFileOnceForTwoReadsOfOneObject)
{
    // Object 1 is really stored in the work file, while object 2 is not, so both answers come from
    // an actual lookup.
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(Lamp(1));
    p->SetOrigin(TMapCoordF(1000, 2000));
    ASSERT_TRUE(Layers->Grf->File->ObjectAdd(p, false));
    auto& impl = dynamic_cast<TWCEHistoryFile&>(*File);
    EXPECT_TRUE(Shown(Event(0, Lamp(1), 1), "Exist").toBool());
    EXPECT_TRUE(Shown(Event(0, Lamp(1), 2), "Exist").toBool());
    // The two events differ in order but belong to one object, so the second read is answered from
    // what the first one found. Another object needs a new query, even when the answer is no.
    EXPECT_EQ(impl.ExistenceQueries(), 1);
    EXPECT_FALSE(Shown(Event(0, Lamp(2), 1), "Exist").toBool());
    EXPECT_EQ(impl.ExistenceQueries(), 2);
}

TEST_F(WCEHistory, WithoutAWorkFileNoObjectExists)
{
    // A missing work file must give a plain no and not a failure.
    Layers->Grf->File.reset();
    EXPECT_FALSE(Shown(Event(0, Lamp(1), 1), "Exist").toBool());
}

// ------------------------------------------------------------------ routines

class WCERoutines : public testing::Test
{
protected:
    // The configuration is shared by the whole program, so a default one is put back for whatever
    // test runs next.
    void TearDown() override { SetWCEConfig(TWCEConfig()); }
};

TEST_F(WCERoutines, WithAnEmptyConfigurationNothingIsBound)
{
    const tWCE_ValuesCodebook values{1, 2, 3, 4};
    // 300 does not fit in a byte, so levels beyond that range are tried as well.
    for (uint16_t level : {0, 12, 255, 300}) {
        EXPECT_FALSE(IsLinkageCodebook(level, "A")) << level;
        EXPECT_FALSE(LinkageValueAllowed(level, "A", 1, values)) << level;
        // Starts non-empty to prove that both routines clear the text when they have nothing to
        // say.
        QString text = "x";
        LinkageCodebooksHint(level, text);
        EXPECT_TRUE(text.isEmpty());
        WCELevelName(level, text);
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_FALSE(WCELevelInSet(WCEConfig().EventLevels, 12));
}

TEST_F(WCERoutines, ALayersCodeBooksDecideBindingAndHint)
{
    TWCEConfig c;
    // Level 12 is listed twice; the first name is the one WCELevelName returns.
    c.Levels = {{12, QStringLiteral("Lampy")}, {12, QStringLiteral("Druhé")}};
    // An entry has four places for code book names, matched by position with the four values
    // checked later. For level 12, a is in the first place and goes with 10, b in the third and
    // goes with 30; for level 13, a is in the second and goes with 20.
    c.LinkageCodebooks = {{12, {"a", "", "b", ""}}, {13, {"", "a", "", ""}}, {12, {"c", "", "", ""}}};
    c.EventLevels.set(12);
    SetWCEConfig(c);
    const tWCE_ValuesCodebook values{10, 20, 30, 40};
    EXPECT_TRUE(IsLinkageCodebook(12, "A"));
    EXPECT_TRUE(IsLinkageCodebook(12, "b"));
    EXPECT_TRUE(IsLinkageCodebook(12, "C"));
    EXPECT_FALSE(IsLinkageCodebook(13, "B"));
    EXPECT_TRUE(LinkageValueAllowed(12, "a", 10, values));
    // 30 is among the values, but it belongs to the place of b and not of a.
    EXPECT_FALSE(LinkageValueAllowed(12, "a", 30, values));
    EXPECT_TRUE(LinkageValueAllowed(12, "B", 30, values));
    // The first entry of the level that lists the name decides.
    EXPECT_TRUE(LinkageValueAllowed(12, "C", 10, values));
    EXPECT_TRUE(LinkageValueAllowed(13, "A", 20, values));
    QString text;
    LinkageCodebooksHint(12, text);
    // The names are shown in capitals and come from the first entry of the level; the c of its
    // second entry is not offered.
    EXPECT_EQ(text, "Přípustné číselníky: A, B");
    LinkageCodebooksHint(13, text);
    EXPECT_EQ(text, "Přípustné číselníky: , A");
    WCELevelName(12, text);
    EXPECT_EQ(text, "Lampy");
    EXPECT_TRUE(WCELevelInSet(WCEConfig().EventLevels, 12));
    // 268 would become 12 if it were cut to a byte, so this checks that the level is compared
    // whole.
    EXPECT_FALSE(WCELevelInSet(WCEConfig().EventLevels, 12 + 256));
}

// Text is the joined form written out by hand, so the key is compared with an independent spelling
// of the values.
struct KeyCase
{
    const char* Name;
    uint8_t Type;
    TWCE_IdPriceRec Price;
    const char* Text;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

class WCEPriceKeys : public testing::TestWithParam<KeyCase>
{
};

// The hash of the joined values, computed by hand from the System V rule.
uint32_t HandElf(const QByteArray& Bytes)
{
    uint32_t h = 0;
    for (const char c : Bytes) {
        // Each character moves the value four bits up and is added in, so "0\" gives 0x30 and then
        // 0x300 + 0x5C = 0x35C. The cast keeps characters above 127 from being added as negative
        // numbers.
        h = (h << 4) + uint8_t(c);
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        // Clearing the top four bits keeps the value below 2^28, so the next shift by four loses
        // nothing. They are folded into the low byte first.
        h &= ~g;
    }
    return h;
}

TEST_P(WCEPriceKeys, AreTheHashOfTheJoinedValues)
{
    const KeyCase& c = GetParam();
    // The expected text is hashed as Latin-1 bytes, one for each character, not as UTF-8.
    EXPECT_EQ(WCEPriceKey(c.Type, c.Price), HandElf(QString::fromUtf8(c.Text).toLatin1()));
}

// A flag is joined as 0 or 1 and negative numbers keep their sign. An empty code book name still
// takes its place, which leaves two backslashes next to each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEPriceKeys,
    testing::Values(KeyCase{"plain", 0, {7, 12, 30, false, "", 0}, "0\\7\\12\\30\\0\\\\0"},
                    KeyCase{"bound", 1, {7, 12, 30, true, "PKUTYP", 4}, "1\\7\\12\\30\\1\\PKUTYP\\4"},
                    KeyCase{"negative", 0, {-3, 0, -1, false, "", -9}, "0\\-3\\0\\-1\\0\\\\-9"}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.Name); });

TEST(WCEHistoryText, NamesTheEventByTypeIdentifierAndOrder)
{
    QString text;
    const TGrfIdt idt = TGrfIdt::Make(1, 12, 0, 9);
    WCEHistoryRecText(0, idt, 3, text);
    EXPECT_EQ(text, "0/" + GrfIdtToStr(idt) + "/3");
    // Without this, an empty identifier on both sides would let the comparison above pass.
    EXPECT_FALSE(GrfIdtToStr(idt).isEmpty());
}

} // namespace

} // namespace wcehistoryfiletest
