// The reference layer's identification frame over a real reference file
// (its level table, its link table of documents) and its action module:
// the object's fields, the external-database button or submenu, the
// documents button, the copy command; the command's rights and state and
// the eight rights registered.
#include "RefFixture.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/layers/reference/LayerRefActions.h"
#include "kernel/layers/reference/RefIdentFrame.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace refidentframetest {

using namespace reftest;

namespace {

// Feeds the identification frame with lines built in memory and reads its widgets back, then
// drives the action module with hand-written rights. The frame tests share one fixture, whose file
// "plan" defines level 1 alone and whose GUI already holds a copy command before the frame is
// made. The action tests use neither store nor GUI: a recorder turns the registered rights into
// text, and a list of granted names answers the right checks. There, RefreshRights has to come
// before UpdateActions for a changed grant to show.
QString u(const char* s) { return QString::fromUtf8(s); }

class TActions : public IMapActions
{
public:
    // Keeps the bare pointer and takes no ownership, so an action must outlive its use through
    // this list.
    void RegisterAction(QAction* Action) override { List << Action; }
    // Matches the exact object name, case included; the first action registered wins, and an
    // unknown name gives null.
    QAction* Find(const QString& Name) override
    {
        for (QAction* a : List)
            if (a->objectName() == Name)
                return a;
        return nullptr;
    }
    QList<QAction*> List;
};

class TFrameGui : public IMapGUI
{
public:
    TActions Actions;
    void RefreshCfg() override {}
    // Points into this object, so the result is valid only as long as the GUI lives.
    IMapActions* GetActions() override { return &Actions; }
};

class RefIdentFrame : public RefFixture
{
public:
    // The base comes first because it creates the map, the store and the user. The copy command is
    // registered and the GUI set before the frame is constructed and activated, so either step can
    // find them.
    void SetUp() override
    {
        RefFixture::SetUp();
        RegisterGrfObjectClasses();
        Gui = std::make_shared<TFrameGui>();
        Copy = new QAction(&Owner);
        Copy->setObjectName(u("A_Copy"));
        Gui->Actions.RegisterAction(Copy);
        Map->SetGUI(Gui);
        MakeFile(u("plan"), {{1, u("Silnice\\Hlavní")}});
        Frame = std::make_unique<TRefIdentFrame>();
        Frame->Activate();
    }
    // Undoes SetUp in reverse: the frame goes while GUI, map and store still exist. The copy
    // action belongs to Owner, a fixture member destroyed only after TearDown, so no pointer to it
    // dangles here.
    void TearDown() override
    {
        Frame.reset();
        Gui.reset();
        RefFixture::TearDown();
    }
    // The line is never inserted into the file; only its table name ties it to "plan", where the
    // level name is looked up. Both user fields take the id that the administration double knows,
    // since any other id yields an empty name.
    std::shared_ptr<TObjLine> Line(uint16_t Level, const QStringList& Links)
    {
        auto o = NewMapObject<TObjLine>();
        // The arguments are kind, level, specification and number; the last two come back in the
        // frame as "3" and "42".
        o->SetIdt(TGrfIdt::Make(2, Level, 3, 42));
        o->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 920), TMapCoordF(1000, 980)});
        o->SetTable(TIdaFullName{Db, u("plan"), QString()});
        o->SetCreationUser(Admin->User);
        o->SetUpdateUser(Admin->User);
        // The order of adding matters: a link's position is the index its submenu entry carries.
        for (const QString& l : Links)
            o->TableExtDbAdd(l);
        return o;
    }

    QObject Owner;
    QAction* Copy = nullptr;
    std::shared_ptr<TFrameGui> Gui;
    std::unique_ptr<TRefIdentFrame> Frame;
};

// The second update reuses the frame with level 9, which "plan" doesn't define. The fallback text
// must replace the name left from level 1.
TEST_F(RefIdentFrame, ShowsTheObjectWithTheLevelNamedByItsOwnFile)
{
    Frame->Update(Line(1, {}));
    EXPECT_EQ(Frame->HeadPnl->text(), u("Referenční objekt"));
    EXPECT_EQ(Frame->TableNameEdi->text(), u("plan"));
    EXPECT_EQ(Frame->LevelNumberEdi->text(), u("1"));
    EXPECT_EQ(Frame->LevelNameEdi->text(), u("Silnice\\Hlavní"));
    EXPECT_EQ(Frame->SpecifEdi->text(), u("3"));
    EXPECT_EQ(Frame->NumberEdi->text(), u("42"));
    EXPECT_EQ(Frame->CreationUserEdi->text(), u("NOVAK"));
    EXPECT_EQ(Frame->UpdateUserEdi->text(), u("NOVAK"));
    Frame->Update(Line(9, {}));
    EXPECT_EQ(Frame->LevelNameEdi->text(), u("neznámé jméno vrstvy"));
}

// Three updates run on the same frame, so each one also has to undo what the previous one showed.
TEST_F(RefIdentFrame, OneLinkShowsTheButtonTwoTheSubmenuNoneDisablesBoth)
{
    Frame->Update(Line(1, {u("plan_Dat")}));
    EXPECT_TRUE(Frame->mniDbShow->isVisible());
    EXPECT_TRUE(Frame->mniDbShow->isEnabled());
    EXPECT_FALSE(Frame->mniDbShow2->isVisible());

    Frame->Update(Line(1, {u("plan_Dat"), u("plan_KATASTR")}));
    EXPECT_FALSE(Frame->mniDbShow->isVisible());
    EXPECT_TRUE(Frame->mniDbShow2->isVisible());
    EXPECT_TRUE(Frame->mniDbShow2->isEnabled());
    QStringList items;
    // Text and data are joined so that one comparison covers names, order and indexes: the second
    // link gives "plan_KATASTR=1".
    for (QAction* a : Frame->DbShowMenu->actions())
        items << a->text() + u("=") + a->data().toString();
    EXPECT_EQ(items, (QStringList{u("plan_Dat=0"), u("plan_KATASTR=1")}));

    Frame->Update(Line(1, {}));
    EXPECT_FALSE(Frame->mniDbShow->isEnabled());
    EXPECT_FALSE(Frame->mniDbShow2->isEnabled());
    // The two entries of the previous object must be gone, not merely disabled.
    EXPECT_TRUE(Frame->DbShowMenu->actions().isEmpty());
}

TEST_F(RefIdentFrame, WithoutADocumentTableTheDocumentsButtonIsDisabledAndCopyIsTheGuisCommand)
{
    Frame->Update(Line(1, {}));
    EXPECT_TRUE(Frame->mniDocumentsShow->isVisible());
    EXPECT_FALSE(Frame->mniDocumentsShow->isEnabled());
    // Compares pointers: the frame has to offer the very action the GUI registered, not a copy of
    // its own with the same text.
    EXPECT_EQ(Frame->mniCopy, Copy);
    EXPECT_TRUE(Frame->Toolbar->actions().contains(Copy));
    EXPECT_FALSE(Frame->Toolbar->actions().contains(Frame->mniSelect));
}

// ---- the action module ----------------------------------------------------------------------

class TRightsRecord : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup Groups, const QStringList& Description) override
    {
        // Flattens a registration to one line, with the group as a number: {Tools, Ref, Table}
        // starts the line "Tools\Ref\Table" and group 1 ends it with " / 1".
        Lines << Name.join(u'\\') + u(" = ") + Description.join(u'|') + u(" / ") + QString::number(int(Groups));
    }
    QStringList Lines;
};

// Grants the rights registered, names compared without regard to case as
// the rights manager does.
class TRegisteredRights : public IRightsMgr
{
public:
    // Full right names joined by backslashes; while the list is empty no right is held.
    QStringList Granted;
    bool HasRight(const QString& RightName) override
    {
        for (const QString& g : Granted)
            if (g.compare(RightName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // Stays 0 even when Granted changes, so the tests announce a change by calling RefreshRights
    // again.
    TDateTime GetUpdateTime() override { return 0; }
};

TEST(LayerRefActions, EightRightsAreRegisteredAndTheDgnImportAnswersToEitherCase)
{
    TLayerRefActions a;
    const auto record = std::make_shared<TRightsRecord>();
    a.RegisterRights(record);
    // The whole list is compared, so a right that is added, dropped, reordered or reworded fails
    // here.
    EXPECT_EQ(record->Lines,
              (QStringList{
                  u("Tools\\Ref\\Table = Nástroje|Referenční soubory|Tabulka připojených souborů / 1"),
                  u("Tools\\Ref\\Import\\Grf = Nástroje|Referenční soubory|Import|Interní formát / 1"),
                  u("Tools\\Ref\\Import\\DGN = Nástroje|Referenční soubory|Import|DGN / 1"),
                  u("Tools\\Ref\\Import\\Shp = Nástroje|Referenční soubory|Import|Shapefile / 1"),
                  u("Tools\\Ref\\Delete = Nástroje|Referenční soubory|Smazat soubor / 1"),
                  u("Tools\\Ref\\EditObjLinkDbTable = Nástroje|Referenční soubory|Editovat tabulku externích "
                    "databází / 2"),
                  u("Tools\\Ref\\EditObjPalette = Nástroje|Referenční soubory|Editovat paletu barev / 2"),
                  u("Tools\\Ref\\RenewFileInfo = Nástroje|Referenční soubory|Přepočítat systémovou entitu / 1")}));
    TRegisteredRights rights;
    // Cuts each line back to the name before the first " = ". The import is thus granted as
    // "...\DGN" and asked for below as "...\Dgn", which matches only because case is ignored.
    for (const QString& line : record->Lines)
        rights.Granted << line.section(u(" = "), 0, 0);
    EXPECT_TRUE(rights.HasRight(u("Tools\\Ref\\Import\\Dgn")));
}

TEST(LayerRefActions, TheTableCommandShowsWithItsRightAndIsDisabledWhileATrackedProcessRuns)
{
    TLayerRefActions a;
    EXPECT_EQ(a.A_RefTable->text(), u("Referenční soubory ..."));
    EXPECT_EQ(a.A_RefTable->toolTip(), u("Tabulka připojených referenčních souborů"));
    const auto rights = std::make_shared<TRegisteredRights>();
    // The grant list is still empty, so the command must be hidden as well as disabled.
    a.RefreshRights(rights);
    a.UpdateActions();
    EXPECT_FALSE(a.A_RefTable->isVisible());
    EXPECT_FALSE(a.A_RefTable->isEnabled());
    rights->Granted = {u("Tools\\Ref\\Table")};
    a.RefreshRights(rights);
    a.UpdateActions();
    EXPECT_TRUE(a.A_RefTable->isEnabled());
    // The application state lives outside the action object and would carry over into later tests,
    // so it is reset below. The checks in between are EXPECTs, which don't leave the test early
    // and skip that reset.
    SetAppState(asProcess);
    a.UpdateActions();
    EXPECT_FALSE(a.A_RefTable->isEnabled());
    ResetAppState(asProcess);
    // The state change reaches the command through this call; the rights needn't be refreshed
    // again.
    a.UpdateActions();
    EXPECT_TRUE(a.A_RefTable->isEnabled());
}

} // namespace

} // namespace refidentframetest
