#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/StandInWorld.h"

#include <functional>
#include <string>

namespace dgnlinkdbfiletest {

namespace {

const QString Db = QStringLiteral("Grafika");
const QString Table = QStringLiteral("Ulice_link");
const QString StreetField = QStringLiteral("Street");

// The size matters for the string fields, which pass 10 or 40 here; the other types leave it at 0.
TidaField field(const char* Name, TidaFieldType Type, uint16_t Size = 0)
{
    return TidaField::Make(QString::fromUtf8(Name), QString(), Type, Size, fmData, QStringLiteral("Popis"));
}

// Must keep the name:type form that Fields() builds, since the two are compared as text. The
// marker %3 stands twice and one arg call fills both, Specif and Number having the same type.
const QString FixedFields = QStringLiteral("Kind:%1,Level:%2,Specif:%3,Number:%3")
                                .arg(int(idaByte))
                                .arg(int(idaWord16))
                                .arg(int(idaInt32));

// Needed ahead of the fixture: TLinkCase takes a reference to it, while the fixture in turn
// derives from a template over TLinkCase.
class DgnLinkDbFileCases;

// One case of the suite. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct TLinkCase
{
    const char* name;
    std::function<void(DgnLinkDbFileCases& W)> run;
};
// GoogleTest finds this overload by the argument's type and prints the name in its reports instead
// of the raw bytes of the structure.
void PrintTo(const TLinkCase& c, std::ostream* os) { *os << c.name; }

// A link table in a database of the client's session on the stand-in
// server, with the application's identity in the registry.
class DgnLinkDbFileCases : public testing::TestWithParam<TLinkCase>
{
public:
    void SetUp() override
    {
        // A failed start leaves SetUp here, before Install, and the test body is skipped. TearDown
        // runs even then, so Stop is also called on a world that did not start.
        ASSERT_TRUE(World.Start({Db}));
        World.Install();
    }
    void TearDown() override { World.Stop(); }

    IDgnLinkDbFilePtr Open(const TidaFields& UserFields)
    {
        // Starts as an error on purpose: the check for idaNone below passes only if the open
        // itself resets the number.
        TIdaError error(idaError);
        IDgnLinkDbFilePtr f = TDgnLinkDbFile::Open(World.Session, Db, Table, UserFields, true, error);
        // A soft check, so a failed open still returns its empty pointer. The cases therefore
        // assert the result before they use it.
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        EXPECT_EQ(error.Number, idaNone);
        EXPECT_EQ(error.DbResult, 0);
        EXPECT_TRUE(error.Info.isEmpty());
        return f;
    }
    // The fields as the opened table holds them: name and type.
    static QString Fields(const IDgnLinkDbFilePtr& F)
    {
        QStringList out;
        for (const TidaField& f : F->GetDataSource()->GetFieldList())
            out << QStringLiteral("%1:%2").arg(f.Name).arg(int(f.DataType));
        return out.join(u',');
    }
    static bool Write(const IDgnLinkDbFilePtr& F, const TGrfIdt& Idt, const QString& Street)
    {
        TidaRecordBuffer rec(F->GetDataSource());
        F->RecordNull(rec.Data());
        rec.Set(StreetField, Street);
        rec.Set(QStringLiteral("Kind"), Idt.Kind);
        rec.Set(QStringLiteral("Level"), Idt.Level);
        rec.Set(QStringLiteral("Specif"), Idt.Specif);
        rec.Set(QStringLiteral("Number"), Idt.Number);
        return F->RecordWrite(rec.Data());
    }
    static QString Street(const IDgnLinkDbFilePtr& F, const TGrfIdt& Idt)
    {
        TidaRecordBuffer rec(F->GetDataSource());
        // RecordRead is given no identity and an unfilled buffer; it reads the record that
        // RecordExist has just found, so the two calls must stay in this order. The marker text
        // tells a missing record from an empty street.
        if (!F->RecordExist(Idt) || !F->RecordRead(rec.Data()))
            return QStringLiteral("<none>");
        return rec.Get(StreetField).toString();
    }

    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), QStringLiteral("Nehody")};
};

const TidaFields StreetOnly = MakeIdaFields({field("Street", idaUniString, 40)});
// The two identities share the 7 and the 1001 and differ in the other two values, so a lookup by
// the shared numbers alone would mix them up.
const TGrfIdt First = TGrfIdt::Make(2, 7, 0, 1001);
const TGrfIdt Second = TGrfIdt::Make(3, 7, 5, 1001);

const TLinkCase LinkCases[] = {
    {"FixedNamesNotAdded",
     [](DgnLinkDbFileCases& w) {
         // Three caller's fields repeat fixed names, two of them in another case and all with
         // other types. They are dropped and the fixed types stand: Number remains idaInt32, not
         // idaDouble. Only Street is added.
         const IDgnLinkDbFilePtr f = w.Open({field("kind", idaUniString, 10), field("LEVEL", idaInt64),
                                             field("Number", idaDouble), field("Street", idaUniString, 40)});
         ASSERT_TRUE(f);
         EXPECT_EQ(DgnLinkDbFileCases::Fields(f), FixedFields + QStringLiteral(",Street:%1").arg(int(idaUniString)));
     }},
    {"FirstOfEqualNamesKept",
     [](DgnLinkDbFileCases& w) {
         // The names are equal when case is ignored. The first keeps its spelling and its string
         // type; the integer one is left out.
         const IDgnLinkDbFilePtr f = w.Open({field("Street", idaUniString, 40), field("STREET", idaInt32)});
         ASSERT_TRUE(f);
         EXPECT_EQ(DgnLinkDbFileCases::Fields(f), FixedFields + QStringLiteral(",Street:%1").arg(int(idaUniString)));
     }},
    {"FourFieldsOnly",
     [](DgnLinkDbFileCases& w) {
         const IDgnLinkDbFilePtr f = w.Open({});
         ASSERT_TRUE(f);
         EXPECT_EQ(DgnLinkDbFileCases::Fields(f), FixedFields);
         for (const TidaField& fld : f->GetDataSource()->GetFieldList()) {
             EXPECT_TRUE(fld.Caption.isEmpty()) << fld.Name.toStdString();
             EXPECT_EQ(fld.DataSize, 0) << fld.Name.toStdString();
         }
     }},
    {"WriteOfExistingIdentityReplaces",
     [](DgnLinkDbFileCases& w) {
         const IDgnLinkDbFilePtr f = w.Open(StreetOnly);
         ASSERT_TRUE(f);
         ASSERT_TRUE(DgnLinkDbFileCases::Write(f, First, QStringLiteral("Příčná")));
         ASSERT_TRUE(DgnLinkDbFileCases::Write(f, Second, QStringLiteral("Dlouhá")));
         EXPECT_EQ(f->RecordCount(), 2);
         // The third write carries the identity of the first, so the count stays at 2: Příčná
         // becomes Krátká and the other record keeps Dlouhá.
         ASSERT_TRUE(DgnLinkDbFileCases::Write(f, First, QStringLiteral("Krátká")));
         EXPECT_EQ(f->RecordCount(), 2);
         EXPECT_EQ(DgnLinkDbFileCases::Street(f, First), QStringLiteral("Krátká"));
         EXPECT_EQ(DgnLinkDbFileCases::Street(f, Second), QStringLiteral("Dlouhá"));
         // Only the last number differs from First (1002 against 1001), and that is enough for no
         // match.
         EXPECT_EQ(DgnLinkDbFileCases::Street(f, TGrfIdt::Make(2, 7, 0, 1002)), QStringLiteral("<none>"));
         EXPECT_TRUE(f->Clear());
         EXPECT_EQ(f->RecordCount(), 0);
     }},
    {"IdentityFoundUnderAnotherIndex",
     [](DgnLinkDbFileCases& w) {
         const IDgnLinkDbFilePtr f = w.Open(StreetOnly);
         ASSERT_TRUE(f);
         EXPECT_EQ(f->GetDataSource()->GetActiveIndex(), QStringLiteral("Idt"));
         ASSERT_TRUE(DgnLinkDbFileCases::Write(f, Second, QStringLiteral("Dlouhá")));
         f->GetDataSource()->SetActiveIndex(QString());
         TidaRecordBuffer rec(f->GetDataSource());
         f->RecordNull(rec.Data());
         rec.Set(QStringLiteral("Kind"), Second.Kind);
         rec.Set(QStringLiteral("Level"), Second.Level);
         rec.Set(QStringLiteral("Specif"), Second.Specif);
         rec.Set(QStringLiteral("Number"), Second.Number);
         // Without an active index a record has no key to look for.
         EXPECT_FALSE(f->RecordExist(rec.Data()));
         // Lookup by identity works although no index was active before it.
         EXPECT_EQ(DgnLinkDbFileCases::Street(f, Second), QStringLiteral("Dlouhá"));
         // The same buffer, unchanged, is found now: the lookup by identity in Street has left an
         // index active.
         EXPECT_TRUE(f->RecordExist(rec.Data()));
     }},
    {"OpenReportsNoErrorAndTheApplication",
     [](DgnLinkDbFileCases& w) {
         const IDgnLinkDbFilePtr f = w.Open(StreetOnly);
         ASSERT_TRUE(f);
         const TidaTableInfo info = f->GetTableInfo();
         EXPECT_EQ(info.FileType, ftExternalDatabase);
         EXPECT_EQ(info.Version, TVersion::Make(1, 0));
         EXPECT_EQ(info.Owner, 7u);
         // The name is the one the fixture's world was built with, taken over by the open without
         // the caller passing it.
         EXPECT_EQ(info.AppName, QStringLiteral("Karbolinex"));
         EXPECT_GT(info.Created, 0);
         EXPECT_EQ(f->GetDataSource()->GetIndexList().size(), 1);
         // The order of the index fields is that of the fixed fields, and no further index is made
         // for the caller's fields.
         EXPECT_EQ(f->GetDataSource()->GetIndexList()[0].Definition, QStringLiteral("Kind;Level;Specif;Number"));
     }},
};

TEST_P(DgnLinkDbFileCases, Behaves) { GetParam().run(*this); }

// The generator puts the case's name in place of a running number, giving for example
// Edges/DgnLinkDbFileCases.Behaves/FourFieldsOnly.
INSTANTIATE_TEST_SUITE_P(Edges, DgnLinkDbFileCases, testing::ValuesIn(LinkCases),
                         [](const testing::TestParamInfo<TLinkCase>& i) { return std::string(i.param.name); });

TEST(DgnLinkDbFileAlone, UnknownSessionGivesErrorAndNil)
{
    karbo::test::TStandInWorld<> world{QStringLiteral("Karbolinex"), QStringLiteral("Nehody")};
    ASSERT_TRUE(world.Start({Db}));
    world.Install();
    TIdaError error;
    // Creating is allowed and the database exists, so the session name is the only obstacle. The
    // failure comes back as an empty pointer with an error number, not as an exception.
    EXPECT_FALSE(TDgnLinkDbFile::Open(QStringLiteral("nobody"), Db, Table, StreetOnly, true, error));
    EXPECT_NE(error.Number, idaNone);
    world.Stop();
}

} // namespace

} // namespace dgnlinkdbfiletest
