// The event browser offscreen over a real event table beside a real
// graphic file with a real lock manager: one object's events of one type,
// the review's type list with its columns and indexes, deleting refused
// under another user's lock, the price sums with and without the deleted
// objects, the rights, and the listed objects made the selection.
#include "RegisterGuiFixture.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/registers/WCEHistoryFile.h"
#include "kernel/registers/WCEHistoryLock.h"
#include "kernel/registers/gui/WCEHistoryBrw.h"
#include "kernel/registers/gui/WCEHistoryDlg.h"

#include <QComboBox>

namespace wcehistorybrwtest {

namespace {

// Opens the event browser in its two forms, the history of one object through Execute() and the
// review of all events through Review(), and checks rows, indexes, commands and side effects.
// SetUp configures two levels, puts the graphic layer under Map and opens the event table; tests
// then seed events with Add() and objects with Place(). The OnBrowser callback acts inside the
// open browser. When that opens an event dialog, Modal() notes the state of locks and archive and
// confirms it at once. The price sums go through a replaced SumsShown procedure into the fixture's
// fields.
const QString Work = QStringLiteral("LAMPY");
constexpr uint16_t Lamps = 40;
constexpr uint16_t Cables = 41;

// A graphic layer reduced to what the browser asks for: one work file, its database and table
// name, and a selection that can be replaced. It keeps the selection it is given, so a test can
// count the objects in it afterwards.
class TLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    IGrfAppInterfacePtr App = std::make_shared<IGrfAppInterface>();
    std::shared_ptr<ISelectFile> Selection;
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
    void SetSelectFile(const std::shared_ptr<ISelectFile>& Value) override { Selection = Value; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    // Other layers do not exist in this world; GetGrf() is the way to the one that does.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// The level defaults to the lamps; Lamp(3, Cables) gives object 3 on the cable level.
TGrfIdt Lamp(int32_t Number, uint16_t Level = Lamps) { return TGrfIdt::Make(1, Level, 0, Number); }

class WCEHistoryBrwGui : public RegisterGuiWorld<TWCEHistoryBrw>
{
protected:
    WCEHistoryBrwGui() : RegisterGuiWorld({QStringLiteral("WCEHistoryBrw")}) {}

    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TWCEConfig c;
        c.Levels = {{Lamps, QStringLiteral("Svítidla")}, {Cables, QStringLiteral("Kabely")}};
        // Both levels are enabled for events, so lamps and cables can each carry them.
        c.EventLevels.set(Lamps).set(Cables);
        SetWCEConfig(c);
        Map->SetLayers(Layers);
        TIdaError e;
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        File = TWCEHistoryFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        // SumsShown() gives access to a procedure shared by all browsers, so the former one is
        // kept here and put back in TearDown. The replacement captures this fixture and must not
        // outlive it.
        FSavedSums = TWCEHistoryBrw::SumsShown();
        TWCEHistoryBrw::SumsShown() = [this](const QString& Type, const tSumLvWCE& Sums, double Total) {
            SumType = Type;
            Sums_ = Sums;
            Total_ = Total;
            ++SumRuns;
        };
    }
    void TearDown() override
    {
        TWCEHistoryBrw::SumsShown() = FSavedSums;
        File.reset();
        // The selection and the work file are dropped before the base world goes down, as is the
        // event table above.
        Layers->Grf->Selection.reset();
        Layers->Grf->File.reset();
        // The configuration is global, so it is emptied to keep the levels from reaching the next
        // test.
        SetWCEConfig({});
        RegisterGuiWorld::TearDown();
    }
    // The event dialog confirmed as it was filled, noting what it was given.
    void Modal(QDialog& D) override
    {
        if (auto* f = dynamic_cast<TWCEHistoryDlg*>(&D)) {
            ++DialogRuns;
            // These values exist only while the dialog is open, so they are copied now and checked
            // after the browser has closed.
            DialogHadRefs = f->FValuesCodebook != nullptr;
            LocksDuringDialog = Locks->Count();
            ArchiveOpenDuringDialog = Archive->Open;
            DialogShowMode = f->FAction == wcematShow;
            // A new event as the user dates it.
            if (f->D.FinishDate == 0)
                f->D.FinishDate = 46500;
            // The value 1 is QDialog::Accepted, so the browser sees a confirmed dialog.
            D.done(1);
        }
    }
    // Writes an event straight to the table, past the browser with its locks and archive. The
    // caller chooses the order, which has to be new for that type and object.
    void Add(uint8_t Type, const TGrfIdt& Idt, int32_t Order, double Date, double Price)
    {
        TWCEHistoryRec r;
        r.WCEType = Type;
        r.Idt = Idt;
        r.Order = Order;
        r.FinishDate = Date;
        r.TotalPrice = Price;
        r.IdPrice.Level = Idt.Level;
        ASSERT_TRUE(File->AddRec(r)) << File->GetLastErrorStr().toStdString();
    }
    // A point of the work file; the identifier the file gave it.
    TGrfIdt Place(const TGrfIdt& Idt)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(Idt);
        // The number shifts the point, so object 1 lies at 2001 and object 3 at 2003 and no two
        // placed points coincide.
        p->SetOrigin(TMapCoordF(1000, 2000 + Idt.Number));
        EXPECT_TRUE(Layers->Grf->File->ObjectAdd(p, false));
        EXPECT_TRUE(Layers->Grf->File->ObjectExists(p->GetIdt()));
        // Read back from the object after the add, because the file may assign another identifier
        // than the one asked for; events must be attached to this one.
        return p->GetIdt();
    }
    // Describes each row as type:number/order in the order shown. "1:1/2" is a capital event of
    // object 1 with order 2, and working events start with 0.
    static QStringList Events(TWCEHistoryBrw& F)
    {
        QStringList out;
        for (const auto& node : F.IdaBrowser->RootNode()->Children) {
            const void* rec = F.IdaBrowser->Row(node.get())->Record.data();
            const IidaDataSourcePtr s = F.IdaBrowser->DataSource();
            out << s->GetTrueValue(rec, "Type").toString() + u':' + s->GetValue(rec, "Number").toString() + u'/' +
                       s->GetValue(rec, "Order").toString();
        }
        return out;
    }
    // Looks only at the four columns that depend on the chosen type and lists those that are never
    // visible, in the order of the browser's wizards.
    static QStringList Hidden(TWCEHistoryBrw& F)
    {
        QStringList out;
        for (const TWizardField& w : F.IdaBrowser->Wizards())
            if (w.Visible == wvNever && (w.Name == "TransferEU" || w.Name == "TransferOther" ||
                                         w.Name == "DateMaintainable" || w.Name == "Type"))
                out << w.Name;
        return out;
    }
    static QString Index(TWCEHistoryBrw& F) { return F.IdaBrowser->DataSource()->GetActiveIndex(); }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IWCEHistoryFilePtr File;
    QString SumType;
    tSumLvWCE Sums_;
    double Total_ = 0;
    int SumRuns = 0;
    int DialogRuns = 0;
    bool DialogHadRefs = false;
    // The -1 tells a dialog that never ran from one that ran with no lock held.
    int LocksDuringDialog = -1;
    int ArchiveOpenDuringDialog = -1;
    bool DialogShowMode = false;

private:
    std::function<void(const QString&, const tSumLvWCE&, double)> FSavedSums;
};

} // namespace

// Of the four events only two are capital ones of lamp 1; the one dated 46200 comes before the one
// dated 46000. The second run asks for the working events with editing off, which changes the
// caption and hides the insert button.
TEST_F(WCEHistoryBrwGui, OneObjectsHistoryListsItsEventsOfTheTypeNewestFirst)
{
    Add(WCETypeCapital, Lamp(1), 1, 46000, 10);
    Add(WCETypeCapital, Lamp(1), 2, 46200, 20);
    Add(WCETypeWorking, Lamp(1), 1, 46100, 30);
    Add(WCETypeCapital, Lamp(2), 1, 46300, 40);
    QStringList events;
    QString caption;
    bool insertShown = false;
    OnBrowser = [&](TWCEHistoryBrw& F) {
        events = Events(F);
        caption = F.windowTitle();
        insertShown = F.InsertBtn->isVisible();
    };
    Browse([] { TWCEHistoryBrw::Execute(WCETypeCapital, Lamp(1), Work, QString(), true); });
    EXPECT_EQ(BrowserRuns, 1);
    EXPECT_EQ(events, (QStringList{"1:1/2", "1:1/1"}));
    EXPECT_EQ(caption, QStringLiteral("Historie kapitálových událostí  (Id obj.: ") + GrfIdtToStr(Lamp(1)) + u')');
    EXPECT_TRUE(insertShown);
    Browse([] { TWCEHistoryBrw::Execute(WCETypeWorking, Lamp(1), Work, QString(), false); });
    EXPECT_EQ(events, QStringList{"0:1/1"});
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Historie provozních událostí  (Id obj.: ")));
    EXPECT_FALSE(insertShown);
}

TEST_F(WCEHistoryBrwGui, TheReviewsTypeListChangesColumnsAndIndexes)
{
    Add(WCETypeCapital, Lamp(1), 1, 46000, 10);
    Add(WCETypeWorking, Lamp(2), 1, 46100, 30);
    Add(WCETypeWorking, Lamp(3), 1, 46200, 30);
    QList<QStringList> events, hidden;
    QStringList indexes;
    // Starts as true, so the check below fails if the callback never runs.
    bool anyEdit = true;
    OnBrowser = [&](TWCEHistoryBrw& F) {
        anyEdit = F.InsertBtn->isVisible() || F.EditBtn->isVisible() || F.DeleteBtn->isVisible();
        events << Events(F);
        indexes << Index(F);
        // Item 0 lists all events, item 1 the working ones and item 2 the capital ones.
        F.TypUdalostiBox->setCurrentIndex(1);
        events << Events(F);
        hidden << Hidden(F);
        indexes << Index(F);
        F.TypUdalostiBox->setCurrentIndex(2);
        events << Events(F);
        hidden << Hidden(F);
        // Picks an index that begins with the type while a type is chosen. Going back to all
        // events must drop the type from it, giving PLOP, and choosing a type again must restore
        // TPLOP, just as Date turned into TDate at the start.
        F.IdaBrowser->ChangeIndex(QStringLiteral("TPLOP"));
        F.TypUdalostiBox->setCurrentIndex(0);
        indexes << Index(F);
        events << Events(F);
        F.TypUdalostiBox->setCurrentIndex(1);
        indexes << Index(F);
    };
    Browse([] { TWCEHistoryBrw::Review(); });
    EXPECT_FALSE(anyEdit);
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0], (QStringList{"0:3/1", "0:2/1", "1:1/1"}));
    EXPECT_EQ(events[1], (QStringList{"0:3/1", "0:2/1"}));
    EXPECT_EQ(events[2], QStringList{"1:1/1"});
    // This list was read under the PLOP index, not by date, so only the number of events is
    // compared.
    EXPECT_EQ(events[3].size(), 3);
    ASSERT_EQ(hidden.size(), 2);
    // Working events have no use for the transfer and maintainable columns. The type column is
    // hidden as soon as one type is chosen, since every row would show the same value.
    EXPECT_EQ(hidden[0], (QStringList{"Type", "TransferEU", "TransferOther", "DateMaintainable"}));
    EXPECT_EQ(hidden[1], QStringList{"Type"});
    EXPECT_EQ(indexes, (QStringList{"Date", "TDate", "PLOP", "TPLOP"}));
}

TEST_F(WCEHistoryBrwGui, AnEventAnotherUserEditsIsNotDeleted)
{
    Add(WCETypeWorking, Lamp(1), 1, 46000, 10);
    const auto other = std::make_shared<TLockMgr>(
        Locks, [] { return 4u; }, [](uint32_t u) { return QStringLiteral("uživatel %1").arg(u); }, [] { return 1; });
    // The lock identity combines type, object and order, so it covers this one event and not the
    // whole history of the lamp. It has to match what the browser builds for itself.
    const TGrfIdt lock = WCEHistoryLockIdt(WCETypeWorking, Lamp(1), 1);
    ASSERT_TRUE(other->Acquire(Db, Work + WCEHistorySuffix, lock, QStringLiteral("editace"), false));
    QStringList events;
    OnBrowser = [&](TWCEHistoryBrw& F) {
        Focus(F, "Order", 1);
        F.DeleteBtnClick();
        events = Events(F);
    };
    Browse([] { TWCEHistoryBrw::Execute(WCETypeWorking, Lamp(1), Work, QString(), true); });
    EXPECT_EQ(events, QStringList{"0:1/1"});
    // Exactly two messages: the question first, then the refusal naming the user who holds the
    // lock.
    ASSERT_EQ(Shown.size(), 2) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Vymazat záznam historie PKU ")));
    EXPECT_TRUE(Shown[1].startsWith(QStringLiteral("Záznam historie PKU "))) << Shown[1].toStdString();
    EXPECT_TRUE(Shown[1].contains(QStringLiteral("uživatel 4"))) << Shown[1].toStdString();
    EXPECT_TRUE(File->ExistId(WCETypeWorking, Lamp(1), 1));
    // Released, the event goes in its own archive block.
    other->Release(Db, Work + WCEHistorySuffix, lock);
    // Empties the messages of the refused attempt; the same callback then deletes the event in the
    // second run.
    Shown.clear();
    Browse([] { TWCEHistoryBrw::Execute(WCETypeWorking, Lamp(1), Work, QString(), true); });
    EXPECT_FALSE(File->ExistId(WCETypeWorking, Lamp(1), 1));
    // The comparison is with the whole list, so it also shows that the refused attempt wrote no
    // archive step.
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("vymazání z databáze historie PKU@") + Db});
}

TEST_F(WCEHistoryBrwGui, ThePriceSumsSkipDeletedObjectsOnlyWhenAsked)
{
    const TGrfIdt lamp = Place(Lamp(1));
    const TGrfIdt cable = Place(Lamp(3, Cables));
    Add(WCETypeWorking, lamp, 1, 46000, 10.5);
    // For the lamps all events give 10.5 + 4 + 100 = 114.5. Lamp 70 was never placed in the work
    // file, so counting existing objects only leaves 14.5. The cable adds 1000 to both, which
    // makes the totals 1114.5 and 1014.5.
    Add(WCETypeWorking, lamp, 2, 46010, 4);
    Add(WCETypeWorking, Lamp(70), 1, 46020, 100); // its object was deleted
    Add(WCETypeWorking, cable, 1, 46030, 1000);
    QList<tSumLvWCE> sums;
    QList<double> totals;
    OnBrowser = [&](TWCEHistoryBrw& F) {
        // The type is chosen before summing, because the sums cover the listed type and pass its
        // name on.
        F.TypUdalostiBox->setCurrentIndex(1);
        F.VsePKUBtn->trigger();
        sums << Sums_;
        totals << Total_;
        F.JenExistujiciPKUBtn->trigger();
        sums << Sums_;
        totals << Total_;
    };
    Browse([] { TWCEHistoryBrw::Review(); });
    EXPECT_EQ(SumRuns, 2);
    EXPECT_EQ(SumType, QStringLiteral("Provozní události"));
    ASSERT_EQ(sums.size(), 2);
    const auto total = [](const tSumLvWCE& S, uint16_t Level) {
        for (const tSumWCE& s : S)
            if (s.Level == Level)
                return s.Price;
        // No real sum here is negative, so -1 tells a level absent from the result from one whose
        // sum is zero.
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(total(sums[0], Lamps), 114.5);
    EXPECT_DOUBLE_EQ(total(sums[0], Cables), 1000);
    EXPECT_DOUBLE_EQ(totals[0], 1114.5);
    EXPECT_DOUBLE_EQ(total(sums[1], Lamps), 14.5);
    EXPECT_DOUBLE_EQ(totals[1], 1014.5);
}

// The review and the history of a single object check the same right, so each call must end with
// the same warning and no browser.
TEST_F(WCEHistoryBrwGui, WithoutTheViewRightNoBrowserOpens)
{
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\WCE\\View");
    Browse([] { TWCEHistoryBrw::Review(); });
    Browse([] { TWCEHistoryBrw::Execute(WCETypeWorking, Lamp(1), Work, QString(), true); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"),
                                  QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události")}));
}

TEST_F(WCEHistoryBrwGui, TheListedObjectsBecomeTheSelectionAfterTheQuestionAndAMissingOneIsNotShown)
{
    // Lamp 1 has two events but counts once, so four events give three objects. None of them is
    // placed in the work file: the selection takes them all the same, while showing lamp 3 on the
    // map reports that it was not found.
    Add(WCETypeWorking, Lamp(1), 1, 46000, 1);
    Add(WCETypeWorking, Lamp(1), 2, 46001, 1);
    Add(WCETypeCapital, Lamp(2), 1, 46002, 1);
    Add(WCETypeWorking, Lamp(3), 1, 46003, 1);
    OnBrowser = [&](TWCEHistoryBrw& F) {
        Focus(F, "Number", 3);
        F.ZaraditDoSeleBtn->trigger();
        F.ViewBtn->trigger();
    };
    Browse([] { TWCEHistoryBrw::Review(); });
    ASSERT_EQ(Shown.size(), 2) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Shown[0], QStringLiteral("Nalezeno 3 objektů. Ustavit je jako nový výběr?"));
    EXPECT_TRUE(Shown[1].contains(QStringLiteral("Objekt ") + GrfIdtToStr(Lamp(3)) + QStringLiteral(" nenalezen")))
        << Shown[1].toStdString();
    // Without this check a selection that was never set would crash the count below instead of
    // failing the test.
    ASSERT_TRUE(Layers->Grf->Selection);
    EXPECT_EQ(Layers->Grf->Selection->Count(), 3);
}

TEST_F(WCEHistoryBrwGui, InsertingWritesWithTheAgreedOrderInsideItsArchiveBlock)
{
    Add(WCETypeWorking, Lamp(1), 1, 46000, 1);
    Add(WCETypeWorking, Lamp(1), 2, 46001, 1);
    // The three values are passed by address, so they must live until Browse() returns. They are
    // what gives the dialog its codebook values; the tests that pass none expect DialogHadRefs to
    // be false.
    const tWCE_ValuesCodebook values{3, 0, 0, 0};
    const TWCE_CountUnitsMeasure counts{2, 0, 0};
    const uint8_t unit = twceUM_Item;
    QStringList events;
    OnBrowser = [&](TWCEHistoryBrw& F) {
        F.InsertBtn->trigger();
        events = Events(F);
    };
    Browse([&] { TWCEHistoryBrw::Execute(WCETypeWorking, Lamp(1), Work, QString(), true, &values, &counts, &unit); });
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_TRUE(DialogHadRefs);
    // Orders 1 and 2 are taken, so the new event must get 3.
    EXPECT_TRUE(File->ExistId(WCETypeWorking, Lamp(1), 3));
    EXPECT_EQ(events.size(), 3);
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("přidání do databáze historie PKU@") + Db});
    // The step was recorded and the count of open blocks is back to 0, so the archive block was
    // closed after the write.
    EXPECT_EQ(Archive->Open, 0);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

TEST_F(WCEHistoryBrwGui, AnOrderTheServerRefusesWarnsAndWritesNothing)
{
    Asc->Synchronised = true;
    // The table counts as synchronised, so the new order has to be agreed with the server, and
    // that request fails. The user sees the reason first and then the general warning, and neither
    // an event nor an open archive block may remain.
    Asc->NumberError = QStringLiteral("Server neodpovídá");
    OnBrowser = [&](TWCEHistoryBrw& F) { F.InsertBtn->trigger(); };
    Browse([] { TWCEHistoryBrw::Execute(WCETypeCapital, Lamp(5), Work, QString(), true); });
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_FALSE(DialogHadRefs);
    ASSERT_EQ(Shown.size(), 2) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Server neodpovídá"))) << Shown[0].toStdString();
    EXPECT_EQ(Shown[1], QStringLiteral("Nepodařilo se určit nové pořadí!"));
    EXPECT_TRUE(File->ReadRecs(WCETypeCapital, Lamp(5), false).isEmpty());
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(WCEHistoryBrwGui, EditingHoldsTheEventsLockAndArchiveBlockOnlyWhileTheDialogRuns)
{
    Add(WCETypeWorking, Lamp(1), 1, 46000, 1);
    OnBrowser = [&](TWCEHistoryBrw& F) {
        Focus(F, "Order", 1);
        F.EditBtn->trigger();
    };
    Browse([] { TWCEHistoryBrw::Execute(WCETypeWorking, Lamp(1), Work, QString(), true); });
    EXPECT_EQ(DialogRuns, 1);
    // One lock and one open archive block while the dialog runs, none of either once the browser
    // has closed. The step is recorded even though the dialog was confirmed without a change.
    EXPECT_EQ(LocksDuringDialog, 1);
    EXPECT_EQ(ArchiveOpenDuringDialog, 1);
    EXPECT_EQ(Locks->Count(), 0);
    EXPECT_EQ(Archive->Open, 0);
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("editace v databázi historie PKU@") + Db});
}

TEST_F(WCEHistoryBrwGui, TheReviewShowsAnEventWithoutChangingIt)
{
    Add(WCETypeCapital, Lamp(2), 1, 46000, 12);
    OnBrowser = [&](TWCEHistoryBrw& F) {
        Focus(F, "Number", 2);
        // In the review a double click opens the event in show mode. Modal() still confirms the
        // dialog, so the empty archive and the unchanged date show that even an accepted result
        // writes nothing.
        F.GridDoubleClick();
    };
    Browse([] { TWCEHistoryBrw::Review(); });
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_TRUE(DialogShowMode);
    EXPECT_FALSE(DialogHadRefs);
    EXPECT_TRUE(Archive->Steps.isEmpty());
    TWCEHistoryRec back;
    ASSERT_TRUE(File->ReadRec(WCETypeCapital, Lamp(2), 1, back, false));
    EXPECT_EQ(back.FinishDate, 46000);
}

} // namespace wcehistorybrwtest
