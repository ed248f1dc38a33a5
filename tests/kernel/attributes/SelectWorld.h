/*
 * Puts doubles behind the global Map before each selection test, so that code asking Map for its
 * layer, cache, administration, windows or configuration reaches objects the test holds. SetUp
 * builds the doubles and hands each to Map; a test then steers them through their public fields,
 * for instance by taking the active file away. Fill writes objects into the store, and SetOf
 * builds selection sets for the same objects, because both derive kind and level from the object's
 * number by one rule. SqlCount asks the store directly and so gives a figure to compare a
 * selection with.
 */
#pragma once
// A graphic file on a real store for the selection tests, reached as the
// dialogs reach it: the graphic-file layer (a double that answers with the
// file, its names and its current selection), the levels through the
// graphic-file cache, the users through the stand-in administration, the
// map windows that record their selection redraws, and the user's dynamic
// configuration in memory.
#include "kernel/attributes/SelectResult.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/users/StandInUsers.h"
#include "support/SelectionNumbers.h"
#include "support/StandInGrfCache.h"

namespace seltest {

// Which windows redrew their selection.
struct TRedraws
{
    // Window numbers in the order of the redraws; a window that redraws twice appears twice.
    QList<int> Windows;
};

// Keeps a reference to the log, not a copy, so the TRedraws passed in must outlive the window.
// Only RedrawSelect leaves a trace; the other redraws do nothing.
class TWindowDouble : public IMapWindow
{
public:
    TWindowDouble(TRedraws& Log, int Id) : FLog(Log), FId(Id) {}
    void RedrawSelect() override { FLog.Windows << FId; }
    TWinID GetWinID() const override { return TWinID(FId); }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}

private:
    TRedraws& FLog;
    int FId;
};

class TWindowsDouble : public IMapWindows
{
public:
    // Four slots, empty until a test fills them. The index is the window's number, so a window
    // belongs in the slot that matches its Id.
    std::array<IMapWindowPtr, 4> Windows;
    // Counts the filled slots, not the array: with slots 0 and 2 filled the answer is 2, although
    // window 2 lies beyond that count.
    int Count() const override { return int(std::count_if(Windows.begin(), Windows.end(), [](auto& w) { return bool(w); })); }
    // The bound keeps a number of 4 or more from reading past the array; an empty slot answers
    // null as well.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID < 4 ? Windows[size_t(WinID)] : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return nullptr; }
    void RedrawModes() override {}
};

class TGuiDouble : public IMapGUI
{
public:
    std::shared_ptr<IMapWindows> Windows;
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
};

class TCfgDouble : public ICfgMgr
{
public:
    // One storage for the life of the double, so what one dialog writes the next one in the same
    // test reads back. SetUp creates a new double and with it an empty start.
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// HasFile switches every answer about the active file at once: with false the names are empty and
// ActiveFile gives null. Selection is independent of it and stays as set when HasFile or Table
// changes.
class TLayerDouble : public ILayerGRF
{
public:
    QString Table = grftest::Tbl;
    bool HasFile = true;
    ISelectFilePtr Selection;
    // Counts the refusals that were shown; a call with ShowMsg false gives null without raising
    // it.
    int NoFileMessages = 0;

    TIdaFullName ActiveTable() override { return HasFile ? TIdaFullName{grftest::Db, Table, QString()} : TIdaFullName(); }
    QString ActiveDatabaseName() override { return HasFile ? grftest::Db : QString(); }
    QString ActiveTableName() override { return HasFile ? Table : QString(); }
    QString ActivePassword() override { return QString(); }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    ISelectFilePtr SelectFile() override { return Selection; }
    void SetSelectFile(const ISelectFilePtr& Value) override { Selection = Value; }
    bool IsActiveFile() override { return HasFile; }
    IGrfFilePtr ActiveFile(bool ShowMsg) override
    {
        if (!HasFile) {
            if (ShowMsg) {
                ++NoFileMessages;
                MessageError(QStringLiteral("Není připojen žádný aplikační soubor!"));
            }
            return nullptr;
        }
        // Opens the file anew on each call, so two callers do not share one object.
        TIdaError error;
        return TGrfFile::Open(grftest::Db, Table, QString(), false, error);
    }
};

class TLayersDouble : public ILayerMgr
{
public:
    std::shared_ptr<TLayerDouble> Grf = std::make_shared<TLayerDouble>();
    // Answers with the graphic-file layer whatever type is asked for.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return Grf; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

class TLevelsCache : public TStandInGrfCache
{
public:
    IObjLevelsPtr Levels;
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const QString&, const QString&, const QString&,
                                                uint8_t Kind, int32_t, int32_t, bool) override
    {
        // Kind 128 is the one answered with the levels; a request for another definition gets
        // null.
        return Kind == 128 ? Levels : nullptr;
    }
};

// The objects of the store: Count rows, object i of kind 1 + i % 9 on level
// Levels[i % 5], created by user 11 + i % 3 on day i % 365 of 2020 at
// 06:00 and updated by user 11 + (i / 3) % 3 ten days later at 18:00.
inline const QList<uint16_t> Levels{0, 1, 2, 3, 4};
// Day number in a TDateTime, where the whole part counts days and the fraction is the time of day:
// 43831.25 is 1 January 2020, 06:00.
inline const TDateTime Jan1st2020 = 43831;

class SelectWorld : public grftest::GrfFixture
{
public:
    void SetUp() override
    {
        // The base comes first, since the doubles below are set on the Map it prepares for the
        // test.
        grftest::GrfFixture::SetUp();
        Layers = std::make_shared<TLayersDouble>();
        Layer = Layers->Grf;
        Map->SetLayers(Layers);
        Cache = std::make_shared<TLevelsCache>();
        auto levels = NewMapObject<TObjLevels>();
        // The numbers 0 to 4 are those in Levels, which Fill gives to the objects; a level added
        // there needs a name here.
        levels->AddLevel(0, QStringLiteral("Nulová"));
        levels->AddLevel(1, QStringLiteral("Doprava\\Silnice"));
        levels->AddLevel(2, QStringLiteral("Doprava\\Železnice"));
        levels->AddLevel(3, QStringLiteral("Voda\\Řeky"));
        levels->AddLevel(4, QStringLiteral("Voda\\Jezera"));
        Cache->Levels = levels;
        Map->SetGRFCache(Cache);
        Admin = std::make_shared<TStandInSysAdminMgr>();
        // The ids 11 to 13 are the ones Fill writes as creators and updaters. Their surnames are
        // not in alphabetical order, so an order by id and one by name can be told apart.
        for (auto [id, first, last] : {std::tuple{11u, "Jan", "Novák"}, std::tuple{12u, "Eva", "Adamová"},
                                       std::tuple{13u, "Petr", "Zelený"}}) {
            TUserRec u;
            u.Common.UserID = id;
            u.Common.LoginName = QString::fromUtf8(last);
            u.Common.Name.First = QString::fromUtf8(first);
            u.Common.Name.Last = QString::fromUtf8(last);
            Admin->AddUser(u, sgUsers);
        }
        Admin->SetActiveUser(11);
        Map->SetSysAdmin(Admin);
        Gui = std::make_shared<TGuiDouble>();
        Windows = std::make_shared<TWindowsDouble>();
        Gui->Windows = Windows;
        Map->SetGUI(Gui);
        Cfg = std::make_shared<TCfgDouble>();
        Map->SetCfg(Cfg);
    }

    // Writes the objects in one transaction.
    void Fill(int Count)
    {
        // A failed assertion here leaves only Fill, not the test that called it.
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->GetDatabase()->TransactionStart(false));
        for (int i = 0; i < Count; ++i) {
            // For i = 10: kind 2, level 0, number 11, created by user 12 on 11 January at 06:00,
            // updated by user 11 on 21 January at 18:00. Numbers start at 1 on each call.
            TGrfFileRec r = Row(TGrfIdt::Make(uint8_t(1 + i % 9), Levels[i % 5], 0, i + 1), 1000, 2000, 1001, 2001);
            r.History.CreationUser = 11 + uint32_t(i % 3);
            r.History.CreationTime = Jan1st2020 + (i % 365) + 0.25;
            r.History.UpdateUser = 11 + uint32_t((i / 3) % 3);
            r.History.UpdateTime = Jan1st2020 + (i % 365) + 10.75;
            PutRow(file, r);
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }

    // The rows of the graphic file that Condition finds, counted by the store.
    int SqlCount(const QString& Condition)
    {
        const IidaQueryPtr q = Store->Ida->ExecQuery(QStringLiteral("Local"), grftest::Db, QString(),
                                                     QStringLiteral("SELECT Kind FROM \"") + grftest::Tbl +
                                                         QStringLiteral("\" WHERE ") + Condition,
                                                     60000);
        EXPECT_TRUE(q) << Condition.toStdString();
        // A failed query gives -1, which cannot be taken for a count of no rows.
        return q ? q->GetRecordCount() : -1;
    }

    // A set of the file holding the objects numbered Numbers.
    ISelectFilePtr SetOf(const QList<int32_t>& Numbers)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(QStringLiteral("Local"), grftest::Db, grftest::Tbl, QString(), false);
        // Repeats Fill's rule with i = n - 1, so the identification equals that of the stored row:
        // number 7 gives kind 7 on level 1. Numbers must be 1 or more, as 0 would index Levels
        // with -1. A change to the rule in Fill has to be made here too.
        for (int32_t n : Numbers)
            set->Insert(TGrfIdt::Make(uint8_t(1 + (n - 1) % 9), Levels[(n - 1) % 5], 0, n), 1);
        return set;
    }

    std::shared_ptr<TLayersDouble> Layers;
    std::shared_ptr<TLayerDouble> Layer;
    std::shared_ptr<TLevelsCache> Cache;
    std::shared_ptr<TStandInSysAdminMgr> Admin;
    std::shared_ptr<TGuiDouble> Gui;
    std::shared_ptr<TWindowsDouble> Windows;
    // The log to pass to each TWindowDouble a test creates.
    TRedraws Redraws;
    std::shared_ptr<TCfgDouble> Cfg;
};

} // namespace seltest
