/*
 * Builds the environment that tests of filters and column setup run in, and takes it down again.
 * The constructor puts a desktop storage and a record counter in place, then opens the table of
 * people and fills it with one record per entry of Names(). The accessors hand out parts of this
 * shared state, and a test may change it on the way by denying a right or withdrawing the template
 * manager. The destructor clears what was registered before the table and the world beneath it go.
 */
#include "BrowserTemplatesWorld.h"

#include "BrowserFormSupport.h"
#include "kernel/base/Xml.h"

#include "kernel/base/DateTime.h"
#include "kernel/browsers/RecordCounter.h"
#include "support/TemplateWorld.h"

#include <vector>

namespace {

class TTemplatesWorldCfgMgr : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// The field names are repeated as text in the constructor's SetValue calls and in PeopleWizards(),
// so a renamed field has to be changed in all three places.
const TidaFields PeopleFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 30, fmData, "Jméno"),
    TidaField::Make("Kind", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Narozen"),
    TidaField::Make("Changed", "", idaDateTime, 0, fmData, "Změněno"),
    TidaField::Make("Code", "", idaAnsiString, 8, fmData, "Kód"),
    TidaField::Make("Amount", "", idaDouble, 0, fmData, "Částka"),
    TidaField::Make("Active", "", idaBoolean, 0, fmData, ""),
});
const TidaIndices PeopleIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByName", "Name", "Podle jména", false, false, false, false),
});

} // namespace

struct BrowserTemplatesWorld::TData
{
    // Declared first, so it is built before the table is opened from it and destroyed after the
    // other members.
    karbo::test::TTemplateWorld World;
    std::shared_ptr<TTemplatesWorldCfgMgr> Cfg = std::make_shared<TTemplatesWorldCfgMgr>();
    IidaTablePtr People;
};

BrowserTemplatesWorld::BrowserTemplatesWorld() : D(std::make_unique<TData>())
{
    auto& w = D->World;
    Map->SetCfg(D->Cfg);
    TRecordCounter::TServices services;
    services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
    RecordCounterInstall(std::make_shared<TRecordCounter>(services));
    D->People = w.Ida->TableOpen(w.Session, karbo::test::TTemplateWorld::CfgDb, QStringLiteral("Lide"), QString(),
                                 PeopleFields, PeopleIndices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    // ASSERT_TRUE cannot be used in a constructor, so a failed opening is recorded here and People
    // stays null; SetUp of BrowserTemplatesTest then stops the test.
    EXPECT_TRUE(D->People) << w.Ida->GetLastErrorText().toStdString();
    if (!D->People)
        return;
    const IidaTablePtr& t = D->People;
    // One zeroed buffer serves all the records and is reset after each add.
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    const QStringList names = Names();
    for (int i = 1; i <= names.size(); ++i) {
        t->SetValue(rec.data(), QStringLiteral("Id"), i);
        t->SetValue(rec.data(), QStringLiteral("Name"), names[i - 1]);
        // Kind cycles through 1, 2, 0, so the eight people share three kinds.
        t->SetValue(rec.data(), QStringLiteral("Kind"), i % 3);
        t->SetValue(rec.data(), QStringLiteral("Born"), EncodeDate(1990, 1, i));
        // The index is the day of the month and the added half day makes it noon. More than 28
        // names would run out of February days.
        t->SetValue(rec.data(), QStringLiteral("Changed"), EncodeDate(2026, 2, i) + 0.5);
        t->SetValue(rec.data(), QStringLiteral("Code"), QStringLiteral("K%1").arg(i));
        t->SetValue(rec.data(), QStringLiteral("Amount"), i * 10.5);
        t->SetValue(rec.data(), QStringLiteral("Active"), i % 2 == 0);
        EXPECT_TRUE(t->RecordAdd(rec.data())) << t->GetLastErrorText().toStdString();
        t->RecordNull(rec.data());
    }
}

BrowserTemplatesWorld::~BrowserTemplatesWorld()
{
    RecordCounterInstall(nullptr);
    if (Map) {
        // Puts the tools back in case the test left them withdrawn by SetTemplatesServed(false).
        Map->SetDbTools(D->World.Tools);
        Map->SetCfg(nullptr);
    }
    // The body runs before D is destroyed, so the table is closed while its engine is still there.
    CloseAndNil(D->People);
}

QStringList BrowserTemplatesWorld::Names()
{
    // The position gives the Id, so Kabát is 4. O'Brien and OBrien differ by the apostrophe alone,
    // and Brien is contained in both.
    return {QStringLiteral("Abba"),   QStringLiteral("O'Brien"), QStringLiteral("OBrien"), QStringLiteral("Kabát"),
            QStringLiteral("Brien"),  QStringLiteral("ABE"),     QStringLiteral("Zdeněk"), QStringLiteral("a_b")};
}

ITemplateMgrPtr BrowserTemplatesWorld::Templates() const { return D->World.Mgr; }

IMapCfgStoragePtr BrowserTemplatesWorld::UserStore() const { return D->Cfg->Dyn; }

IidaTablePtr BrowserTemplatesWorld::People() const { return D->People; }

void BrowserTemplatesWorld::SetTemplatesServed(bool Served)
{
    // Withdrawing installs a plain IDbToolsMgr instead of null, so callers still find a tools
    // object.
    Map->SetDbTools(Served ? IDbToolsMgrPtr(D->World.Tools) : std::make_shared<IDbToolsMgr>());
}

void BrowserTemplatesWorld::Deny(const QString& Right) { D->World.SysAdmin->Granted->Deny(Right); }

IidaTablePtr BrowserTemplatesWorld::OpenTable(const QString& Name, const TidaFields& Fields,
                                              const TidaIndices& Indices) const
{
    auto& w = D->World;
    IidaTablePtr t = w.Ida->TableOpen(w.Session, karbo::test::TTemplateWorld::CfgDb, Name, QString(), Fields, Indices,
                                      TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    EXPECT_TRUE(t) << w.Ida->GetLastErrorText().toStdString();
    // Null after a failed opening, which is already recorded as a test failure. The world keeps no
    // reference to this table; its destructor closes People alone.
    return t;
}

TWizardFields PeopleWizards()
{
    using karbo::test::Column;
    TWizardFields w{Column("Id"),      Column("Name"), Column("Kind", wtItems), Column("Born"),
                    Column("Changed"), Column("Code"), Column("Amount"),        Column("Active")};
    // The positions follow the list above, 0 being Id and 1 Name, and the index names must match
    // those in PeopleIndices.
    w[0].LinkIndex = QStringLiteral("ById");
    w[0].DefaultIndex = true;
    w[1].LinkIndex = QStringLiteral("ByName");
    return w;
}

QString FilterDocument(const QString& Ida, const QString& Description)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("Filter"));
    doc->DocumentElement()->WriteUniStr(QStringLiteral("Ida"), Ida);
    doc->DocumentElement()->WriteUniStr(QStringLiteral("Description"), Description);
    return doc->Text();
}
