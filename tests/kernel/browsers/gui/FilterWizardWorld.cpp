/*
 * Sets up the surroundings of the filter wizard's tests and takes them down again. The constructor
 * logs in user 5, gives the shared Map its system administration and configuration, installs a
 * record counter, then opens two tables and fills one of them. Companies may be called later: it
 * opens the register and exchanges the tools held by Map, so the destructor puts the world's own
 * tools back before it closes what it opened. The state lives in TData, which keeps the headers
 * used here out of the class declaration.
 */
#include "FilterWizardWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/UserRecords.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/TemplateWorld.h"

#include <vector>

namespace {

class TWizardWorldCfgMgr : public ICfgMgr
{
public:
    // Created once with the manager, so that repeated GetDyn calls return the same storage and
    // what one caller writes the next one finds.
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// The template manager of the world and a company register.
class TWizardWorldTools : public IDbToolsMgr
{
public:
    ITemplateMgrPtr Templates;
    ICompanyFilePtr Register;
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return Register; }
};

const TidaFields AccidentFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Datum", "", idaDate, 0, fmData, "Datum"),
    TidaField::Make("Popis", "", idaUniString, 30, fmData, "Popis"),
    TidaField::Make("Skoda", "", idaDouble, 0, fmData, "Škoda"),
    TidaField::Make("Obec", "", idaInt32, 0, fmData, "Obec"),
});
const TidaIndices AccidentIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
});

const TidaFields TypeFields = MakeIdaFields({
    TidaField::Make("Byte", "", idaByte, 0, fmData, "Byte"),
    TidaField::Make("Word16", "", idaWord16, 0, fmData, "Word16"),
    TidaField::Make("Word32", "", idaWord32, 0, fmData, "Word32"),
    TidaField::Make("Int8", "", idaInt8, 0, fmData, "Int8"),
    TidaField::Make("Int16", "", idaInt16, 0, fmData, "Int16"),
    TidaField::Make("Int32", "", idaInt32, 0, fmData, "Int32"),
    TidaField::Make("Int64", "", idaInt64, 0, fmData, "Int64"),
    TidaField::Make("Single", "", idaSingle, 0, fmData, "Single"),
    TidaField::Make("Double", "", idaDouble, 0, fmData, "Double"),
    TidaField::Make("Extended", "", idaExtended, 0, fmData, "Extended"),
    TidaField::Make("UniChar", "", idaUniChar, 1, fmData, "UniChar"),
    TidaField::Make("AnsiChar", "", idaAnsiChar, 1, fmData, "AnsiChar"),
    TidaField::Make("UniString", "", idaUniString, 40, fmData, "UniString"),
    TidaField::Make("AnsiString", "", idaAnsiString, 40, fmData, "AnsiString"),
    TidaField::Make("UniText", "", idaUniText, 0, fmData, "UniText"),
    TidaField::Make("AnsiText", "", idaAnsiText, 0, fmData, "AnsiText"),
    TidaField::Make("Date", "", idaDate, 0, fmData, "Date"),
    TidaField::Make("Time", "", idaTime, 0, fmData, "Time"),
    TidaField::Make("DateTime", "", idaDateTime, 0, fmData, "DateTime"),
    TidaField::Make("Boolean", "", idaBoolean, 0, fmData, "Boolean"),
});

} // namespace

// Members are destroyed from the last to the first, so World, declared first, outlives the table
// and register references below it.
struct FilterWizardWorld::TData
{
    karbo::test::TTemplateWorld World;
    IidaTablePtr Accidents;
    IidaTablePtr Types;
    ICompanyFilePtr Register;
};

FilterWizardWorld::FilterWizardWorld() : D(std::make_unique<TData>())
{
    auto& w = D->World;
    EXPECT_TRUE(w.LogIn({{5, QStringLiteral("user5")}, {6, QStringLiteral("user6")}}, 5));
    Map->SetSysAdmin(w.SysAdmin);
    Map->SetCfg(std::make_shared<TWizardWorldCfgMgr>());
    TRecordCounter::TServices services;
    services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
    RecordCounterInstall(std::make_shared<TRecordCounter>(services));
    const QString db = karbo::test::TTemplateWorld::CfgDb;
    D->Accidents = w.Ida->TableOpen(w.Session, db, QStringLiteral("Nehody"), QString(), AccidentFields,
                                    AccidentIndices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    EXPECT_TRUE(D->Accidents) << w.Ida->GetLastErrorText().toStdString();
    D->Types = w.Ida->TableOpen(w.Session, db, QStringLiteral("Typy"), QString(), TypeFields, TidaIndices(),
                                TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    EXPECT_TRUE(D->Types) << w.Ida->GetLastErrorText().toStdString();
    // GoogleTest's ASSERT macros cannot be used in a constructor, so the failure is recorded by
    // EXPECT_TRUE above and this return skips the rows.
    if (!D->Accidents)
        return;
    const IidaTablePtr& t = D->Accidents;
    // One zeroed buffer of the table's own record size serves all eight rows. For i = 4 it holds 4
    // March 2026, "Náraz 4", 4002.0 and Obec 1.
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    for (int i = 1; i <= 8; ++i) {
        t->SetValue(rec.data(), QStringLiteral("Id"), i);
        t->SetValue(rec.data(), QStringLiteral("Datum"), EncodeDate(2026, 3, i));
        t->SetValue(rec.data(), QStringLiteral("Popis"),
                    (i % 2 ? QStringLiteral("Srážka %1") : QStringLiteral("Náraz %1")).arg(i));
        t->SetValue(rec.data(), QStringLiteral("Skoda"), i * 1000.5);
        t->SetValue(rec.data(), QStringLiteral("Obec"), i % 3);
        EXPECT_TRUE(t->RecordAdd(rec.data())) << t->GetLastErrorText().toStdString();
        // Empties the buffer, so that no value of this row is carried into the next.
        t->RecordNull(rec.data());
    }
}

FilterWizardWorld::~FilterWizardWorld()
{
    RecordCounterInstall(nullptr);
    // Map may be null here. Otherwise it still holds the tools made by Companies, which keep their
    // own reference to the register; exchanging them first lets the reset below give up this
    // world's reference as well.
    if (Map)
        Map->SetDbTools(D->World.Tools);
    D->Register.reset();
    CloseAndNil(D->Accidents);
    CloseAndNil(D->Types);
}

ITemplateMgrPtr FilterWizardWorld::Templates() const { return D->World.Mgr; }

IidaTablePtr FilterWizardWorld::Accidents() const { return D->Accidents; }

IidaTablePtr FilterWizardWorld::Types() const { return D->Types; }

void FilterWizardWorld::LogInAs(uint32_t User)
{
    // This is the same system administration that the constructor handed to Map, so the switch is
    // seen through Map too.
    EXPECT_TRUE(D->World.SysAdmin->SetActiveUser(User));
}

QList<uint32_t> FilterWizardWorld::Companies(const QString& Book, const QStringList& Names)
{
    QList<uint32_t> ids;
    TIdaError e;
    // A second call opens the register again and replaces the reference kept from the first.
    D->Register = TCompanyFile::Open(karbo::test::TTemplateWorld::CfgDb, QStringLiteral("Company"), QString(), e);
    EXPECT_TRUE(D->Register) << IdaErrorToStr(e).toStdString();
    if (!D->Register)
        return ids;
    for (const QString& name : Names) {
        TCompanyRec r;
        r.CodeBookName = Book;
        r.CodeBookCaption = Book;
        r.Name = name;
        r.Active = true;
        EXPECT_TRUE(D->Register->RecordWrite(r)) << D->Register->GetLastErrorStr().toStdString();
        // RecordWrite has put the assigned number into the record. A failed write is reported but
        // still adds an entry, so the list stays parallel to Names.
        ids << r.Id;
    }
    // Map holds one tools object, and this one replaces it whole. It must therefore carry the
    // template manager along with the register, or GetTemplate would return null from now on.
    auto tools = std::make_shared<TWizardWorldTools>();
    tools->Templates = D->World.Mgr;
    tools->Register = D->Register;
    Map->SetDbTools(tools);
    return ids;
}
