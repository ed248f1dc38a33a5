#include "BrowserWorld.h"

#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString AppName = QStringLiteral("Karbolinex");
const QString Db = QStringLiteral("BrwData");

const TidaFields PersonFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 30, fmData, "Jméno"),
});
const TidaIndices PersonIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
});

class TGrantedRights : public IRightsMgr
{
public:
    // Names are compared exactly, letter case included. An empty list denies every right asked for
    // by name.
    QStringList Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    // A constant time: a change of rights does not show here, and Grant installs a new manager
    // instead of altering this one.
    TDateTime GetUpdateTime() override { return 1; }
};

class TGrantingSysAdmin : public TStandInSysAdminMgr
{
public:
    // Kept under its concrete type so that Grant can fill the list; Rights() returns the same
    // object through the interface.
    std::shared_ptr<TGrantedRights> Rights_ = std::make_shared<TGrantedRights>();
    IRightsMgrPtr Rights() override { return Rights_; }
};

// Serves the one code book manager that AddCodeBook has opened.
class TCodeBookTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ICodeBookMgr> Books;
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
};

class StoreCfgMgr : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

} // namespace

struct BrowserWorld::TData
{
    // The owner is set as soon as the world is built, before BrowserWorld starts it.
    TData() : World(AppName, QString()) { World.App.AppOwner = 0; }
    karbo::test::TStandInWorld<> World;
    std::shared_ptr<StoreCfgMgr> Cfg;
    IidaTablePtr T;
};

BrowserWorld::BrowserWorld() : D(std::make_unique<TData>())
{
    EXPECT_TRUE(D->World.Start({Db}));
    D->World.Install();
    D->Cfg = std::make_shared<StoreCfgMgr>();
    Map->SetCfg(D->Cfg);
    TRecordCounter::TServices services;
    services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
    RecordCounterInstall(std::make_shared<TRecordCounter>(services));
    D->T = D->World.Ida->TableOpen(QStringLiteral("applic"), Db, QStringLiteral("Persons"), QString(), PersonFields,
                             PersonIndices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    // A failure leaves T null and ends the filling; the constructor cannot use ASSERT_TRUE, so a
    // test has to check Table() itself.
    EXPECT_TRUE(D->T) << D->World.Ida->GetLastErrorText().toStdString();
    if (!D->T)
        return;
    std::vector<char> rec(size_t(D->T->GetRecordSize()), 0);
    for (int i = 1; i <= 7; ++i) {
        D->T->SetValue(rec.data(), QStringLiteral("Id"), i);
        D->T->SetValue(rec.data(), QStringLiteral("Name"), QStringLiteral("Osoba %1").arg(i));
        EXPECT_TRUE(D->T->RecordAdd(rec.data()));
        D->T->RecordNull(rec.data());
    }
}

BrowserWorld::~BrowserWorld()
{
    // The counter goes first, while the server its workers connect through is still running.
    RecordCounterInstall(nullptr);
    CloseAndNil(D->T);
    D->World.Stop();
}

IidaTablePtr BrowserWorld::Table() const { return D->T; }

IidaTablePtr BrowserWorld::Items(const QString& Name, int Count) const
{
    // Built at the first call and shared by every later one, since all item tables have the same
    // layout.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 30, fmData, "Název"),
        TidaField::Make("Kind", "", idaInt32, 0, fmData, "Druh"),
        TidaField::Make("Select", "", idaBoolean, 0, fmData, "Výběr"),
    });
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
        TidaIndex::Make("ByName", "Name", "Podle názvu", false, false, false, false),
    });
    IidaTablePtr t = D->World.Ida->TableOpen(QStringLiteral("applic"), Db, Name, QString(), fields, indices, TidaTableInfo(),
                                       {ooCanCreate}, nullptr, nullptr);
    EXPECT_TRUE(t) << D->World.Ida->GetLastErrorText().toStdString();
    if (!t)
        return nullptr;
    // The byte distance between neighbouring records in the block buffer below.
    const int size = t->GetRecordSize();
    // Written in blocks of one transaction each: one commit per record
    // would make the large tables slow to build.
    constexpr int block = 1000;
    // Room for a full block is reserved whatever Count is. Select is not set below, so it keeps
    // what the zeroed or reset buffer holds.
    std::vector<char> recs(size_t(size) * block, 0);
    for (int from = 1; from <= Count; from += block) {
        // The last block may be shorter: for a Count of 2500 the blocks hold 1000, 1000 and 500
        // records. A Count of 0 skips the loop and leaves the table as it was opened.
        const int n = std::min(block, Count - from + 1);
        for (int i = 0; i < n; ++i) {
            void* rec = recs.data() + size_t(size) * size_t(i);
            t->SetValue(rec, QStringLiteral("Id"), from + i);
            t->SetValue(rec, QStringLiteral("Name"), QStringLiteral("Položka %1").arg(from + i));
            // Computed from the Id and not from the place in the block, so the cycle runs on
            // across blocks: Id 1000 gets 0 and 1001 gets 1.
            t->SetValue(rec, QStringLiteral("Kind"), (from + i) % 5);
        }
        EXPECT_TRUE(t->RecordsAdd(recs.data(), n)) << t->GetLastErrorText().toStdString();
        for (int i = 0; i < n; ++i)
            t->RecordNull(recs.data() + size_t(size) * size_t(i));
    }
    return t;
}

IidaTablePtr BrowserWorld::Selection(const QString& Name, const IidaTablePtr& Of, const TidaIndices& Extra) const
{
    // The layout is taken from Of itself, so records of one table fit the other; Extra follows the
    // copied indices. Of must not be null.
    IidaTablePtr t = D->World.Ida->TableOpen(QStringLiteral("applic"), Db, Name, QString(), Of->GetFieldList(),
                                       Of->GetIndexList() + Extra, TidaTableInfo(), {ooCanCreate, ooInMemory}, nullptr,
                                       nullptr);
    EXPECT_TRUE(t) << D->World.Ida->GetLastErrorText().toStdString();
    return t;
}
IMapCfgStoragePtr BrowserWorld::UserStore() const { return D->Cfg->Dyn; }

void BrowserWorld::Grant(const QStringList& Rights)
{
    // The whole administrator is replaced, so rights from an earlier call do not add up with the
    // new ones.
    auto admin = std::make_shared<TGrantingSysAdmin>();
    admin->Rights_->Granted = Rights;
    Map->SetSysAdmin(admin);
}

void BrowserWorld::AddCodeBook(const QString& Name, const QList<QPair<qint64, QString>>& Items)
{
    TIdaError error;
    const ICodeBookMgrPtr books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, error);
    // ASSERT_TRUE leaves this function alone: the calling test runs on, with the database tools
    // unchanged.
    ASSERT_TRUE(books) << IdaErrorToStr(error).toStdString();
    // The order starts at 1 in each call and follows the list given, independent of the codes.
    int order = 0;
    for (const auto& item : Items) {
        TCodeBookRec rec;
        rec.CodeBookName = Name;
        rec.CodeBookCaption = Name;
        rec.Order = ++order;
        rec.Code = item.first;
        rec.Text = item.second;
        rec.Active = true;
        ASSERT_TRUE(books->Write(rec));
    }
    // Installed last, after all the items are written. This replaces the database tools set
    // before.
    auto tools = std::make_shared<TCodeBookTools>();
    tools->Books = books;
    Map->SetDbTools(tools);
}
