// The road-network layer's commands and identification frame as a user
// meets them: the module and frame the real layer's activation brings in,
// the menu entries, the rights and their visibility, enabling by the tables
// and the tracked-process rule; the frame's pages and texts for a lap, a
// road and a junction, its buttons by rights and mode, the documents
// button following the links, and the levels it does not know.
#include "RdnFormsWorld.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPoint.h"

#include <QAction>
#include <QScopeGuard>

namespace rdnformstest {
namespace {

// Writes each right as its path, its translated path and its default groups. Overriding one
// RegisterRight hides the base's other overloads, so the using declaration brings them back for
// callers.
class TRightsRecorder : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u("\\")) + u(" | ") + Description.join(u("\\")) + u(" | ") + QString::number(DefaultGroups);
    }
    using IRightsReg::RegisterRight;
    QStringList Lines;
};

// The road-network layer with the commands' operations written down.
class TRecordingRdn : public TLayerRdn
{
public:
    // Notes which find was active at the moment of the call, so the log also proves that the
    // command had set it before running the operation.
    void FindRoad() override { Calls << u("FindRoad ") + ActiveFind(); }
    void FindRoadLap() override { Calls << u("FindRoadLap ") + ActiveFind(); }
    void FindJunction() override { Calls << u("FindJunction ") + ActiveFind(); }
    void BrwRoad() override { Calls << u("BrwRoad"); }
    void BrwRoadLap() override { Calls << u("BrwRoadLap"); }
    void BrwJunction() override { Calls << u("BrwJunction"); }
    void DocumentsBrw() override { Calls << u("DocumentsBrw"); }
    void DocumentsEdit(const TGrfIdt& Idt, bool Edit) override
    {
        // The flag is written as a number: 1 for editing, 0 for looking. The hook runs after the
        // entry is made and lets a test change the links as a user would in the dialog.
        Calls << u("DocumentsEdit %1 %2").arg(Idt.Number).arg(Edit);
        if (OnDocumentsEdit)
            OnDocumentsEdit();
    }
    bool EditJunction(int32_t Junction, bool Edit) override
    {
        Calls << u("EditJunction %1 %2").arg(Junction).arg(Edit);
        return false;
    }
    // Gives "-" when the main menu is not the recording one or no find has been set yet.
    static QString ActiveFind()
    {
        auto* menu = dynamic_cast<TFindRecordingMenu*>(MapMainMenu());
        return menu && !menu->FindSet.isEmpty() ? menu->FindSet.last() : u("-");
    }
    QStringList Calls;
    std::function<void()> OnDocumentsEdit;
};

class RdnForms : public RdnFormsWorld
{
protected:
    // Describes each entry as {action name} or, without an action, as tag and (caption), followed
    // by @ and its position. A null item gives an empty list, so a missing menu fails in the
    // comparison and does not crash.
    static QStringList Children(const IMapMenuItemPtr& Item)
    {
        QStringList out;
        for (int i = 0; Item && i < Item->ItemCount(); ++i) {
            const IMapMenuItemPtr c = Item->GetItem(i);
            QString text = c->TagName();
            text += c->Action() ? u("{") + c->Action()->objectName() + u("}") : u("(") + c->Caption() + u(")");
            out << text + u("@") + QString::number(c->Position());
        }
        return out;
    }
    // Takes the rights from the module's own table, so a right added there is granted here as
    // well.
    void GrantAll()
    {
        for (const TLayerRdnActions::TRightDef& r : TLayerRdnActions::RightDefs())
            Rights->Granted << r.Path.join(u("\\"));
    }
    // The frame as the identification window makes it from the class the
    // layer's activation registered, showing Obj.
    TRdnIdentFrame* Frame(const IGrfObjectPtr& Obj)
    {
        // The frame is made once per test by the registered factory and then reused, so later
        // calls show how it switches from one object to the next. FParent owns it. The cast gives
        // null if some other frame class was registered.
        if (!FFrame) {
            const TIdentFrameClass frameClass = Ident->GetLayerFrame(ltRdn);
            if (!frameClass) {
                ADD_FAILURE() << "no frame registered for the road network";
                return nullptr;
            }
            FFrame = qobject_cast<TRdnIdentFrame*>(frameClass(&FParent));
        }
        // A null object returns the frame as it is, without an update.
        if (FFrame && Obj)
            FFrame->Update(Obj);
        return FFrame;
    }
    QWidget FParent;
    TRdnIdentFrame* FFrame = nullptr;
};

// The two menus name their branch differently, Rdn under the tools and RDN under the finding, and
// the tags have to match exactly. Only the second one has a set position, 6.
TEST_F(RdnForms, TheActivationHangsTheCommandsUnderTheirMenus)
{
    Start();
    const IMapMenuItemPtr tools = Item({u("ToolsMnu"), u("Rdn")});
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->Caption(), u("Silniční síť"));
    EXPECT_EQ(tools->Position(), -1);
    EXPECT_EQ(Children(tools), (QStringList{u("{A_RdnBrwRoad}@-1"), u("{A_RdnBrwRoadLap}@-1"),
                                            u("{A_RdnBrwJunction}@-1"), u("{A_RdnBrwDocuments}@-1")}));
    const IMapMenuItemPtr find = Item({u("LocalizationMnu"), u("RDN")});
    ASSERT_TRUE(find);
    EXPECT_EQ(find->Caption(), u("Silniční síť"));
    EXPECT_EQ(find->Position(), 6);
    EXPECT_EQ(Children(find),
              (QStringList{u("{A_RdnFindRoad}@-1"), u("{A_RdnFindRoadLap}@-1"), u("{A_RdnFindJunction}@-1")}));
    EXPECT_EQ(Module->A_RdnBrwRoadLap->toolTip(), u("Sezsnam silničních úseků"));
    EXPECT_EQ(Module->A_RdnBrwJunction->toolTip(), u("Seznam silničních ulů"));
}

TEST_F(RdnForms, TheFifteenRightsInOrder)
{
    Start();
    auto reg = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(reg);
    // Browsing and finding have the default groups 0, while showing and editing have 2. The order
    // is part of the check.
    const QStringList expected{
        u("Tools\\Rdn\\BrwRoad | Nástroje\\Silniční síť\\Seznam silnic | 0"),
        u("Tools\\Rdn\\BrwRoadLap | Nástroje\\Silniční síť\\Seznam úseků | 0"),
        u("Tools\\Rdn\\BrwJunction | Nástroje\\Silniční síť\\Seznam uzlů | 0"),
        u("Tools\\Rdn\\DocumentsBrw | Nástroje\\Silniční síť\\Seznam dokumentace | 0"),
        u("Tools\\Rdn\\ShowRoad | Nástroje\\Silniční síť\\Prohlížet záznamy silnic | 2"),
        u("Tools\\Rdn\\ShowRoadLap | Nástroje\\Silniční síť\\Prohlížet záznamy úseků | 2"),
        u("Tools\\Rdn\\ShowJunction | Nástroje\\Silniční síť\\Prohlížet záznamy uzlů | 2"),
        u("Tools\\Rdn\\DocumentsShow | Nástroje\\Silniční síť\\Prohlížení dokumentace | 2"),
        u("Tools\\Rdn\\EditRoad | Nástroje\\Silniční síť\\Editovat jména silnic | 2"),
        u("Tools\\Rdn\\EditRoadLap | Nástroje\\Silniční síť\\Editovat záznamy úseků | 2"),
        u("Tools\\Rdn\\EditJunction | Nástroje\\Silniční síť\\Editovat záznamy uzlů | 2"),
        u("Tools\\Rdn\\DocumentsEdit | Nástroje\\Silniční síť\\Editace dokumentace | 2"),
        u("Localization\\Rdn\\Road | Vyhledat\\Silniční síť\\Silnice | 0"),
        u("Localization\\Rdn\\RoadLap | Vyhledat\\Silniční síť\\Úseky | 0"),
        u("Localization\\Rdn\\Junction | Vyhledat\\Silniční síť\\Uzly | 0")};
    // The module's own rights come first.
    ASSERT_GE(reg->Lines.size(), expected.size());
    // Compares only the last 15 lines. With 18 registered, for example, it would skip the first 3.
    // The assertion above keeps the starting index from going below zero.
    EXPECT_EQ(reg->Lines.mid(reg->Lines.size() - expected.size()), expected);
}

TEST_F(RdnForms, EachCommandRunsItsLayerOperationAndTheFindsSetTheActiveFind)
{
    // Has to come before Start, which creates the layer from the registered class.
    RegisterLayerClass(ltRdn, [] { return std::make_shared<TRecordingRdn>(); });
    GrantAll();
    Start();
    // Rights first, then the state of the actions. Triggering a disabled QAction does nothing, so
    // without these two calls the log would stay empty.
    Module->RefreshRights(Rights);
    Module->UpdateActions();
    auto rdn = std::dynamic_pointer_cast<TRecordingRdn>(Layers->GetRdn());
    ASSERT_TRUE(rdn);
    for (QAction* a : Module->Actions)
        a->trigger();
    // The order is that of Module->Actions, where each find stands before the list of the same
    // kind. The three finds name themselves as the active one.
    EXPECT_EQ(rdn->Calls, (QStringList{u("FindRoad A_RdnFindRoad"), u("BrwRoad"), u("FindRoadLap A_RdnFindRoadLap"),
                                       u("BrwRoadLap"), u("FindJunction A_RdnFindJunction"), u("BrwJunction"),
                                       u("DocumentsBrw")}));
    EXPECT_EQ(Menu->FindSet, (QStringList{u("A_RdnFindRoad"), u("A_RdnFindRoadLap"), u("A_RdnFindJunction")}));
}

// Three conditions are combined: a missing right hides a command and disables it, while a tracked
// process or a missing table disables commands that do have their right.
TEST_F(RdnForms, CommandsFollowRightsTablesAndTrackedProcesses)
{
    Rights->Granted = {u("Tools\\Rdn\\BrwRoad"), u("Localization\\Rdn\\Junction")};
    Start();
    Module->RefreshRights(Rights);
    Module->UpdateActions();
    EXPECT_TRUE(Module->A_RdnBrwRoad->isEnabled());
    EXPECT_TRUE(Module->A_RdnFindJunction->isEnabled());
    EXPECT_FALSE(Module->A_RdnBrwRoadLap->isVisible());
    EXPECT_FALSE(Module->A_RdnBrwRoadLap->isEnabled());
    SetAppState(asProcess);
    // The state alone changes nothing in the actions. They follow only when they are updated.
    Module->UpdateActions();
    EXPECT_FALSE(Module->A_RdnBrwRoad->isEnabled());
    EXPECT_FALSE(Module->A_RdnFindJunction->isEnabled());
    // The application state is shared, so it has to be taken back before the checks that follow
    // and before other tests.
    ResetAppState(asProcess);
    // Without the junction table the find of junctions is off.
    Layers->FreeLayers();
    // The layers are freed first and the login comes after, so the new layer starts without the
    // junction table. Browsing roads does not need it and stays enabled.
    ASSERT_TRUE(World.Ida->TableDelete(World.Ida->GetDefaultSession(), Db, JunctionTableName));
    Rdn = LogIn();
    Module->UpdateActions();
    EXPECT_TRUE(Module->A_RdnBrwRoad->isEnabled());
    EXPECT_FALSE(Module->A_RdnFindJunction->isEnabled());
}

// ---- the identification frame -------------------------------------------------------------

TEST_F(RdnForms, TheFramesPagesForALapARoadAndAJunction)
{
    // EditRoad is left out on purpose: the edit button shows for the lap but must disappear when
    // the same frame moves on to a road.
    Grant({"ShowRoadLap", "EditRoadLap", "ShowRoad", "ShowJunction", "EditJunction"});
    Start();
    TRdnIdentFrame* f = Frame(Rdn->GetObject(rdntest::LapIdt(1)));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->HeadPnl->text(), u("Úsek silniční sítě"));
    EXPECT_EQ(f->PageControl->ActivePage(), f->LapSht);
    // Lap 2-3 of road D11. The end at junction 2 is named by the crossing road 125, the other end
    // by its number.
    EXPECT_EQ(f->RoadLapNameEdi->text(), u("D11 (125 - uzel 3)"));
    EXPECT_EQ(f->Junction1Edi->text(), u("2"));
    EXPECT_EQ(f->Junction2Edi->text(), u("3"));
    EXPECT_EQ(f->RoadLapClassEdi->text(), RdnRoadClassNames[rcHighWay]);
    EXPECT_EQ(f->LapLengthEdi->text(), u("20000"));
    EXPECT_TRUE(f->ShowBtn->isVisible());
    EXPECT_TRUE(f->EditBtn->isVisible());
    EXPECT_EQ(f->CopyBtn, Copy);

    // The same frame is updated with an object of another kind, so the heading, the page and the
    // buttons all have to change over.
    f = Frame(Rdn->RoadObj(u("125")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->HeadPnl->text(), u("Silnice"));
    EXPECT_EQ(f->PageControl->ActivePage(), f->RoadSht);
    EXPECT_EQ(f->RoadNumberEdi->text(), u("125"));
    EXPECT_EQ(f->RoadClassEdi->text(), RdnRoadClassNames[rcMotorWay2]);
    EXPECT_EQ(f->RoadLengthTotalEdi->text(), u("20000"));
    EXPECT_EQ(f->RoadLengthStatEdi->text(), u("0"));
    EXPECT_FALSE(f->EditBtn->isVisible());

    f = Frame(Rdn->GetObject(rdntest::JunctionIdt(2)));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->HeadPnl->text(), u("Uzel silniční sítě"));
    EXPECT_EQ(f->PageControl->ActivePage(), f->JunctionSht);
    EXPECT_EQ(f->JunctionNumberEdi->text(), u("2 (D11 x 125)"));
    EXPECT_EQ(f->JunctionCharacterEdi->text(), JunctionCharacterNames[jsFlyowerCrossing]);
}

TEST_F(RdnForms, WhileAnEditModeIsFirstTheJunctionCanOnlyBeLookedAt)
{
    Grant({"ShowJunction", "EditJunction", "DocumentsShow", "DocumentsEdit"});
    // Identification runs behind a point edit mode. The edit rights are granted, so it is this
    // order alone that hides both edit buttons. The show buttons stay.
    Modes->Chain = {omEditPoint, omIdent};
    Start();
    TRdnIdentFrame* f = Frame(Rdn->GetObject(rdntest::JunctionIdt(3)));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->ShowBtn->isVisible());
    EXPECT_FALSE(f->EditBtn->isVisible());
    EXPECT_FALSE(f->DocumentsEditBtn->isVisible());
    EXPECT_TRUE(f->DocumentsShowBtn->isVisible());
}

TEST_F(RdnForms, TheDocumentsButtonFollowsTheLinksWithoutIdentifyingAgain)
{
    RegisterLayerClass(ltRdn, [] { return std::make_shared<TRecordingRdn>(); });
    Grant({"DocumentsShow", "DocumentsEdit", "ShowJunction", "EditJunction"});
    int documents = 0;
    // Holds a reference to the counter, so the number of documents can change while the frame is
    // already open.
    class TDocs : public IDocumentLinkFile
    {
    public:
        explicit TDocs(int& Count) : FCount(Count) {}
        int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return FCount; }
        TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }

    private:
        int& FCount;
    };
    const auto docs = std::make_shared<TDocs>(documents);
    // SetOpen returns the opener used so far. It is replaced before Start so that the layer and
    // the frame get the double.
    const TDocumentLinkFile::TOpenProc kept = TDocumentLinkFile::SetOpen(
        [docs](const QString&, const QString&, const QString&, const QString&, bool, TIdaError&) -> IDocumentLinkFilePtr {
            return docs;
        });
    // Puts the opener back even when one of the assertions below leaves the test early.
    const auto restore = qScopeGuard([&] { TDocumentLinkFile::SetOpen(kept); });
    Start();
    auto rdn = std::dynamic_pointer_cast<TRecordingRdn>(Layers->GetRdn());
    ASSERT_TRUE(rdn);
    // Plays the user adding two documents while the edit dialog is open.
    rdn->OnDocumentsEdit = [&] { documents = 2; };
    TRdnIdentFrame* f = Frame(rdn->GetObject(rdntest::JunctionIdt(4)));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->DocumentsShowBtn->isVisible());
    // The right makes the button visible, but with no documents there is nothing to open, so it is
    // disabled.
    EXPECT_FALSE(f->DocumentsShowBtn->isEnabled());
    // The click logs the edit, the hook raises the count from 0 to 2, and the frame has to ask for
    // the count again itself, since nobody updates it with the object.
    f->DocumentsEditBtnClick();
    EXPECT_TRUE(f->DocumentsShowBtn->isEnabled());
    f->ShowBtnClick();
    f->EditBtnClick();
    // Both buttons end in EditJunction and differ only in the last number: 0 from the show button,
    // 1 from the edit button.
    EXPECT_EQ(rdn->Calls, (QStringList{u("DocumentsEdit 4 1"), u("EditJunction 4 0"), u("EditJunction 4 1")}));
}

TEST_F(RdnForms, AnUnknownLevelIsLoggedAndACharacterThatIsNoNumberRaises)
{
    Start();
    TRdnIdentFrame frame;
    // Must exist before the update, as it collects only what is logged while it lives.
    karbo::test::LogCapture log;
    const IGrfObjectPtr other = NewMapObject<TObjPoint>();
    // An identifier that belongs to none of the three pages. The frame has to log this one line
    // and go on without throwing.
    other->SetIdt(TGrfIdt::Make(1, 4, 0, 1));
    frame.Update(other);
    EXPECT_EQ(log.Lines(), QStringList{u("TRdnIdentFrame: Unexcepted level")});
    const IGrfObjectPtr junction = NewMapObject<TObjPoint>();
    junction->SetIdt(rdntest::JunctionIdt(4));
    junction->SetAppData(u("JunctionNumber"), u("4"));
    // The character is stored as text and read as a number. The junction number beside it is
    // valid, so the exception can come only from this value.
    junction->SetAppData(u("JunctionCharacter"), u("x"));
    EXPECT_THROW(frame.Update(junction), EConvertError);
}

} // namespace
} // namespace rdnformstest
