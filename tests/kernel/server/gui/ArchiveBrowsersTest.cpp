// The browsers of the archive over archive tables filled by the real archive
// manager on a store of the embedded engine, shown offscreen without
// blocking; the questions are answered through the message seam.
#include "kernel/server/gui/ArchiveBrowsers.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/ArchiveMgr.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/StoreFile.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace archivebrowserstest {

using karbo::test::StoreFileRows;

// These names also stand as literals in the expected texts and in the SQL of Records(), for
// example "Aplikace|Archive|úprava (2)|2" and "tool Nehody 8", so a rename here has to be followed
// there.
const QString Ses = QStringLiteral("applic");
const QString Db = QStringLiteral("Aplikace");
const QString Tbl = QStringLiteral("Nehody");

// Built on the first call and kept in a static local, so callers may hold the reference. Name
// takes 40 characters; the values that the tests write through Put have to fit in that width.
const TidaFields& Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    });
    return f;
}
// The table has one index, and Put depends on it: it activates the primary index and then looks a
// record up by Id alone.
const TidaIndices& Indices()
{
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return i;
}

// Grants exactly the names in Granted; the comparison is case-sensitive and on the whole name. The
// using line brings back the overloads that the override would otherwise hide.
class TRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    // The time stays the same even when a test changes Granted, so it gives no hint that the
    // rights have changed. Tests therefore set the rights before they create the dialog.
    TDateTime GetUpdateTime() override { return 1; }
    QStringList Granted;
};

class TAsc : public karbo::test::TAscDouble
{
public:
    TAsc()
    {
        // ArchiveDbOf and ArchiveActOf open the archive files with the same application name and
        // owner 3. If one side changes, the other has to change with it.
        AppName = QStringLiteral("Karbolinex");
        AppOwner = 3;
        Time = 46000.5;
    }
    bool SyncArchiveUpdate(const QString&, uint32_t, QString& Error) override
    {
        Error.clear();
        return true;
    }
    // Refuses the tables listed in Refused and agrees to the rest. Msg is left empty even on a
    // refusal, so a test can rely only on the returned value.
    bool SyncTableAccess(const QString&, const QString& TableName, bool, QString& Msg) override
    {
        Msg.clear();
        return !Refused.contains(TableName);
    }
    QStringList Refused;
};

// The graphic-file layer as the browsers ask it: its selection and the
// names of its objects.
// The application's consent to the archive tool on a file and to a replay.
class TApp : public IGrfAppInterface
{
public:
    // Notes the question before answering, so Asked shows the order of the questions even when one
    // is refused. An empty ToolRefusal means consent; any other text is both the refusal and its
    // reason.
    bool FileAccessTool(const QString& TableName, int Tool, QString& LogText) override
    {
        Asked << QStringLiteral("tool %1 %2").arg(TableName).arg(Tool);
        LogText = ToolRefusal;
        return ToolRefusal.isEmpty();
    }
    // Works like FileAccessTool with its own refusal text, so a test can let the tool pass and
    // still refuse the replay. The last number noted is the archive action, as in "action 0
    // Aplikace 3" for action 3.
    bool AcceptArchiveAction(TArchiveAction Action, const QString& DatabaseName, int Act, QString& LogText) override
    {
        Asked << QStringLiteral("action %1 %2 %3").arg(int(Action)).arg(DatabaseName).arg(Act);
        LogText = ActionRefusal;
        return ActionRefusal.isEmpty();
    }
    QString ToolRefusal;
    QString ActionRefusal;
    QStringList Asked;
};

class TGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return App; }
    // Null unless a test sets it, and GetApp then returns null: the browsers run without an
    // application to ask. ArchiveConsent is where it gets filled.
    std::shared_ptr<TApp> App;
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
    // The name depends on the number alone, not on the file or kind: number 9 gives "Bod 9". The
    // expected filter descriptions and object columns are built on this.
    QString ObjectName(const QString&, const TGrfIdt& Idt) override
    {
        return QStringLiteral("Bod ") + QString::number(Idt.Number);
    }
    using ILayerGRF::ObjectName;
    // Shares the selection with the fixture's own Selection member, so a test that changes the one
    // changes what the browsers read from the layer.
    std::shared_ptr<ISelectFile> Selection;
};

// The street network as the action browser asks it: one street known.
class TStn : public ILayerStn
{
public:
    QString StreetName(int32_t Number, const QString& Default) override
    {
        return Number == 7 ? QStringLiteral("Dlouhá") : Default;
    }
    using ILayerStn::StreetName;
};

// The graphic layer exists from the start, the street layer is null until a test fills Stn, and
// GetLayer returns null for each type. The map knows none of this until a test calls SetLayers,
// which lets tests also cover the state without layers.
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrf> Grf = std::make_shared<TGrf>();
    std::shared_ptr<TStn> Stn;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
};

// The administration naming users and servers.
class TAdmin : public karbo::test::TSysAdminDouble
{
public:
    using TSysAdminDouble::TSysAdminDouble;
    // Starts from the record for an unknown ID and names just server 3, the number that
    // ActionColumnsShowBoundsInMetresAndNames writes as OriginalServerId to get "Centrála".
    TUserInfoRec GetInfo(TUserInfoKind Kind, uint32_t ID) override
    {
        TUserInfoRec rec = UnknownUserInfo(Kind, ID);
        if (Kind == uikServer && ID == 3)
            rec.Name = QStringLiteral("Centrála");
        return rec;
    }
};

// Each test starts with three archived actions holding four changes, and with the records "1|Brno"
// and "2|Opava". Tests rely on these numbers: they open action 2 by its number, and the first
// action that a test adds itself is number 4.
class ArchiveBrowsers : public testing::Test
{
public:
    void SetUp() override
    {
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, Ses, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Ses);
        // The database is created in the temporary directory and has to exist before the table is
        // created in it. The ASSERTs stop the set-up at the first step that fails.
        ASSERT_TRUE(Ida->SessionOpen(Ses)->DatabaseCreate(Db, {Dir.path()}));
        ASSERT_TRUE(Ida->TableCreate(Ses, Db, Tbl, QString(), Fields(), Indices(), TidaTableInfo(), false, QString()));
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        // User 5 is the ID that SysAdmin is constructed with, so the actions recorded below show
        // "Novák" in their User column.
        SysAdmin->UserNames = {{5, QStringLiteral("Novák")}};
        SysAdmin->UserRights = Rights;
        // The restore right is granted by default so that the undo and redo tests need no
        // preparation. The test of the right itself overwrites this list.
        Rights->Granted = {QStringLiteral("Tools\\DbArchive\\Restore")};
        Map->SetSysAdmin(SysAdmin);
        Map->SetArchive(Archive);
        // Activation comes after the map has received the engine, the server double, the
        // administration and the archive, and before the first Operation, whose changes have to
        // reach the archive.
        Archive->Activate();
        Table = Ida->TableOpen(Ses, Db, Tbl, QString());
        ASSERT_TRUE(Table);
        // Three actions: 1 creates record 1, 2 renames it and creates
        // record 2, 3 renames record 2.
        Operation(QStringLiteral("založení"), [&] { Put(1, QStringLiteral("Praha")); });
        // Two Puts in one block make one action with two changes. They are numbered within the
        // action, so the rename of record 1 is later asked about as "2 / 1".
        Operation(QStringLiteral("úprava"), [&] {
            Put(1, QStringLiteral("Brno"));
            Put(2, QStringLiteral("Olomouc"));
        });
        Operation(QStringLiteral("oprava"), [&] { Put(2, QStringLiteral("Opava")); });
    }
    void TearDown() override
    {
        // The hook is static and outlives the test, while the function stored in it may refer to
        // the test's local variables. Clearing it keeps a later dialog from calling into a
        // finished test.
        TInputEditDlg::OnShownForTest = nullptr;
        // The selection is held twice, by the fixture and by the layer, so both references have to
        // go. They and the open table are released before the archive is deactivated and the
        // database deleted.
        Selection.reset();
        Layers->Grf->Selection.reset();
        Table.reset();
        Archive->Deactivate();
        Map.reset();
        Ida->SessionOpen(Ses)->DatabaseDelete(Db);
    }
    // The memory block lives until this method returns, so whatever Writes records falls into one
    // action with this caption. An ASSERT that fails inside Writes leaves just that function; the
    // block is still closed normally.
    void Operation(const QString& Caption, const std::function<void()>& Writes)
    {
        TArchiveMemoryBlock block(Caption, {Db});
        Writes();
    }
    // Adds the record or, if the Id is already there, modifies it, and then hands both images to
    // the archive. The default Idt stands for a change that is not bound to a graphic object.
    void Put(int32_t Id, const QString& Name, const TGrfIdt& Idt = TGrfIdt())
    {
        TidaRecordBuffer old(Table);
        TidaRecordBuffer rec(Table);
        Table->ActivatePrimaryIndex();
        old.Set(QStringLiteral("Id"), Id);
        // The buffer holds the key going in and the stored record coming out, which is why it can
        // serve as the old image below. The search also has to come before the write, because
        // afterwards the previous name is gone.
        const bool exists = Table->RecordFind(old.Data(), true, 1);
        rec.Set(QStringLiteral("Id"), Id);
        rec.Set(QStringLiteral("Name"), Name);
        // A failed write returns from here, so the archive does not get a change that the table
        // never took.
        ASSERT_TRUE(exists ? Table->RecordModify(rec.Data(), true) : Table->RecordAdd(rec.Data()));
        // The table is written directly, so the archive has to be told explicitly. A null old
        // image marks a creation: the first Put of record 1 passes null, the second passes the
        // image with "Praha".
        Archive->MemoryDb(Table, Idt, exists ? old.Data() : nullptr, rec.Data());
    }
    // Reads the rows from the store's files with SQL instead of through Table or a browser, so a
    // test checks what was really stored. Columns are joined by a bar, as in "1|Brno".
    QStringList Records() const
    {
        return StoreFileRows(Dir.path(), QStringLiteral("SELECT \"Id\", \"Name\" FROM \"Nehody\" ORDER BY \"Id\""));
    }
    // Focuses the grid's row Index.
    static void Focus(TBrowserDlg& Form, int Index)
    {
        const auto& rows = Form.IdaBrowser->RootNode()->Children;
        // A failed ASSERT returns from Focus, not from the calling test, which then goes on with
        // the row that was focused before.
        ASSERT_GT(int(rows.size()), Index);
        Form.IdaBrowser->SetFocusedNode(rows[size_t(Index)].get());
        // The tests read the states of the buttons right after this call, so the controls are
        // refreshed here explicitly and not left to the event loop.
        Form.UpdateControls();
    }

    // Opens the changes of the archive with base name "Archive", the name the tests give to
    // Prepare; ArchiveActOf does the same for the actions. Tests use both to read or write archive
    // rows past the archive manager.
    IArchiveDbFilePtr ArchiveDbOf()
    {
        return TArchiveDbFile::Open(Ida->SessionOpen(Ses), Db, QStringLiteral("Archive_Db"),
                                    QStringLiteral("Karbolinex"), 3, true);
    }
    IArchiveActFilePtr ArchiveActOf()
    {
        return TArchiveActFile::Open(Ida->SessionOpen(Ses), Db, QStringLiteral("Archive_Act"),
                                     QStringLiteral("Karbolinex"), 3, true);
    }
    // A selection of the graphic file "Mapa" in the archive's database,
    // handed to the layer, holding points 1 … Count of level 2.
    void Select(int Count)
    {
        Selection = TSelectFile::Create();
        Selection->Assign(Ses, Db, QStringLiteral("Mapa"), QString(), true);
        TGrfIdts idts;
        // Only identities are selected; no such objects are created here. That is enough for the
        // filters, which compare identities, and makes a selection of 1001 points cheap. A Count
        // of 0 gives an empty selection.
        for (int i = 1; i <= Count; ++i)
            idts << Point(i);
        Selection->Make(idts);
        Layers->Grf->Selection = Selection;
        Map->SetLayers(Layers);
    }
    // The arguments are kind, level, specif and number, as the filter text
    // "((Kind=1)and(Level=2)and(Specif=0)and(Number=1))" shows.
    static TGrfIdt Point(int32_t Number) { return TGrfIdt::Make(1, 2, 0, Number); }
    // The visible items of the filter menu as it pops up.
    static QStringList FilterItems(TBrowserDlg& Form)
    {
        // Emitting the signal makes the form fill its menu as if it were popping up, without
        // opening a popup that would wait for the user. Disabled items get " (off)" so that a test
        // can check the caption and the state in one comparison.
        Q_EMIT Form.FilterMnu->aboutToShow();
        QStringList items;
        for (QAction* a : Form.FilterMnu->actions())
            if (!a->isSeparator())
                items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return items;
    }
    // Returns null when there is no item with exactly this caption. Fetch the action anew for each
    // use: the menu is rebuilt at each popup, so a pointer kept from an earlier call may no longer
    // belong to it.
    static QAction* FilterItem(TBrowserDlg& Form, const QString& Caption)
    {
        Q_EMIT Form.FilterMnu->aboutToShow();
        for (QAction* a : Form.FilterMnu->actions())
            if (a->text() == Caption)
                return a;
        return nullptr;
    }

    // Declared first and so destroyed last: the directory of the store outlives the manager and
    // the table that work in it.
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TSelectFile> Selection;
    std::shared_ptr<TAsc> Asc = std::make_shared<TAsc>();
    std::shared_ptr<TAdmin> SysAdmin = std::make_shared<TAdmin>(5);
    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<TArchiveMgr> Archive = std::make_shared<TArchiveMgr>();
    IidaTablePtr Table;
    // The texts of questions and warnings in the order they appeared. A test that compares the
    // whole list clears it first if an earlier step has already asked something.
    QStringList Asked;
    // While the fixture lives, messages come here instead of opening a box that would block the
    // run. Questions return Answer, other kinds return true, and both are noted in Asked.
    TMessagePresenterScope Messages{[this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int,
                                           bool, bool, bool&) {
        Asked << Msg;
        return Kind == dtQST ? Answer : true;
    }};
    bool Answer = true;
};

TEST_F(ArchiveBrowsers, RecordBrowserOfOneActionShowsOnlyItsChangesUnderItsOwnName)
{
    TArchiveDbDlg form;
    // The last argument limits the browser to one action, and 0 stands for all of them. Action 2
    // holds two changes, the rename of record 1 and the creation of record 2, hence the count of 2
    // below.
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QStringLiteral("úprava (2)"), QString(), 2));
    form.Browse(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Archiv změn - úprava (2)"));
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 2);
    const auto& changes = form.IdaBrowser->RootNode()->Children;
    EXPECT_EQ(form.IdaBrowser->FocusedNode(), changes.front().get()) << "on the action's first change";
    // The view of one action keeps its settings in a section of its own, so the columns it hides
    // do not affect the view of all the changes, which is checked at the end of this test.
    EXPECT_TRUE(form.CfgSection().contains(QStringLiteral("ArchiveAct"))) << form.CfgSection().toStdString();
    form.Hide();
    const TWizardFields base = TArchiveDbFile::Wizards();
    // Any non-zero action number would do. Within one action GroupId and the Act_ columns repeat
    // the same value in each row, so they are never offered, while the other columns keep the
    // visibility of the base list.
    const TWizardFields one = TArchiveDbDlg::WizardsFor(17);
    ASSERT_EQ(one.size(), base.size());
    for (qsizetype i = 0; i < one.size(); ++i)
        if (one[i].Name == QStringLiteral("GroupId") || one[i].Name.startsWith(QStringLiteral("Act_")))
            EXPECT_EQ(one[i].Visible, wvNever) << one[i].Name.toStdString();
        else
            EXPECT_EQ(one[i].Visible, base[i].Visible) << one[i].Name.toStdString();
    // All the changes: every column may be shown, under the base name.
    TArchiveDbDlg all;
    // Action 0 brings the changes of all three actions: 1 + 2 + 1 = 4.
    ASSERT_TRUE(all.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 0));
    all.Browse(false);
    EXPECT_EQ(all.IdaBrowser->RecordCount(), 4);
    EXPECT_FALSE(all.CfgSection().contains(QStringLiteral("ArchiveAct")));
    all.Hide();
}

TEST_F(ArchiveBrowsers, UndoNeedsTheRestoreRightAndTheServersConsent)
{
    for (const bool granted : {false, true}) {
        Rights->Granted = granted ? QStringList{QStringLiteral("Tools\\DbArchive\\Restore")} : QStringList();
        TArchiveActDlg form;
        ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
        form.Browse(false);
        Focus(form, 0);
        EXPECT_EQ(form.UndoBtn->isEnabled(), granted);
        EXPECT_EQ(form.RedoBtn->isEnabled(), granted);
        // Opening the changes of an action only reads them, so this button stays enabled in both
        // runs, with the right and without it.
        EXPECT_TRUE(form.DbBtn->isEnabled());
        form.Hide();
    }
    // The loop ended with the right granted, so the disabled button below can come from the
    // server's refusal alone. Action 3 has a single change, and that change is in the refused
    // table.
    Asc->Refused = {Tbl};
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 3));
    form.Browse(false);
    Focus(form, 0);
    EXPECT_FALSE(form.UndoBtn->isEnabled()) << "the server refuses changes of the table";
    form.Hide();
}

TEST_F(ArchiveBrowsers, ActionBrowserUndoesAndRedoesTheNewestActionAfterTheQuestion)
{
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    form.Browse(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Archiv akcí"));
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 3);
    EXPECT_EQ(form.IdaBrowser->FocusedNode(), form.IdaBrowser->RootNode()->Children.front().get())
        << "on the newest action";
    EXPECT_TRUE(form.UndoBtn->isEnabled());
    Focus(form, 0);
    // The first run answers No and must leave both records alone; the second repeats the same
    // click with Yes. Undoing action 3 then turns record 2 from "Opava" back to "Olomouc".
    Answer = false;
    form.UndoBtn->trigger();
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Brno"), QStringLiteral("2|Opava")})) << "answered No";
    Answer = true;
    form.UndoBtn->trigger();
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Brno"), QStringLiteral("2|Olomouc")}));
    EXPECT_EQ(Asked.first(), QStringLiteral("Vrátit původní stav podle archivního záznamu č. 3 <br>oprava?"));
    // The replay is an action of its own, now the newest row.
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 4);
    EXPECT_EQ(Archive->Steps().last().Caption, QStringLiteral("vrátit původní stav podle akce archivu"));
    // The undo was archived as action 4 and took row 0, so action 3 has moved to row 1. Redoing it
    // writes its new image again and record 2 is "Opava" once more.
    Focus(form, 1);
    Asked.clear();
    form.RedoBtn->trigger();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Provést znovu podle archivního záznamu č. 3 <br>oprava?")});
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Brno"), QStringLiteral("2|Opava")}));
    form.Hide();
}

TEST_F(ArchiveBrowsers, RecordBrowserUndoesOneChangeOfAnAction)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 2));
    form.Browse(false);
    Focus(form, 0);
    form.UndoBtn->trigger();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Vrátit původní stav podle archivního záznamu č. 2 / 1?")});
    // Only change 1 of action 2 is reversed, "Brno" back to "Praha". Record 2, which the same
    // action created, keeps the name that action 3 gave it.
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Praha"), QStringLiteral("2|Opava")}));
    form.Hide();
}

TEST_F(ArchiveBrowsers, ActionBrowserOpensTheChangesOfTheSelectedAction)
{
    QStringList opened;
    // The static hook takes the place of opening the second browser and notes what would be
    // opened. The caption consists of the action's own caption and its number, here "úprava (2)".
    TArchiveActDlg::OpenRecords = [&](const QString& Database, const QString& Base, const QString& Caption,
                                      int32_t Group) {
        opened << Database + u'|' + Base + u'|' + Caption + u'|' + QString::number(Group);
        return false;
    };
    TArchiveActDlg form;
    // The master filter lets actions 1 and 2 through, so the first row is action 2 and not action
    // 3, the newest in the archive.
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QStringLiteral("GroupId in (1,2)")));
    form.Browse(false);
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 2) << "the master filter";
    Focus(form, 0);
    form.DbBtn->trigger();
    // The hook refers to the local list and outlives this test, so it is reset as soon as the
    // click is done.
    TArchiveActDlg::OpenRecords = nullptr;
    EXPECT_EQ(opened, QStringList{QStringLiteral("Aplikace|Archive|úprava (2)|2")});
    form.Hide();
}

// ---------------------------------------------------------------- the application's consent

struct TConsentCase
{
    const char* Name;
    // UTF-8 text of the refusal, empty for consent; the same holds for ActionRefusal. The test
    // converts both with fromUtf8, because they contain Czech letters.
    const char* ToolRefusal;
    const char* ActionRefusal;
    QStringList Asked;
    QStringList Warned;
    QStringList Records;
};
// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const TConsentCase& C, std::ostream* Os) { *Os << C.Name; }

class ArchiveConsent : public ArchiveBrowsers, public testing::WithParamInterface<TConsentCase>
{
};

TEST_P(ArchiveConsent, TheApplicationMayRefuseTheReplay)
{
    // The application has to be in the layer, and the layer in the map, before the undo is
    // triggered, because that is when the consent is asked for.
    Layers->Grf->App = std::make_shared<TApp>();
    Layers->Grf->App->ToolRefusal = QString::fromUtf8(GetParam().ToolRefusal);
    Layers->Grf->App->ActionRefusal = QString::fromUtf8(GetParam().ActionRefusal);
    Map->SetLayers(Layers);
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    form.Browse(false);
    Focus(form, 0);
    form.UndoBtn->trigger();
    // The order matters as well as the content: the tool on the table is asked about first, and
    // its refusal ends the replay before the question about the action.
    EXPECT_EQ(Layers->Grf->App->Asked, GetParam().Asked);
    // The question first, then the refusal as a warning.
    EXPECT_EQ(Asked.mid(1), GetParam().Warned);
    EXPECT_EQ(Records(), GetParam().Records);
    form.Hide();
}

// A refused replay leaves "2|Opava" in place; a granted one restores "2|Olomouc". The refusal text
// is escaped for the message, which is rich text: "<3>" arrives as "&lt;3&gt;", otherwise it would
// be taken for a tag.
INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveConsent,
    testing::Values(TConsentCase{"Granted", "", "", {"tool Nehody 8", "action 0 Aplikace 3"}, {}, {"1|Brno", "2|Olomouc"}},
                    TConsentCase{"ToolRefused",
                                 "Archiv souboru nelze použít",
                                 "",
                                 {"tool Nehody 8"},
                                 {"Archiv souboru nelze použít"},
                                 {"1|Brno", "2|Opava"}},
                    TConsentCase{"ActionRefused",
                                 "",
                                 "Akce <3> je chráněna",
                                 {"tool Nehody 8", "action 0 Aplikace 3"},
                                 {"Akce &lt;3&gt; je chráněna"},
                                 {"1|Brno", "2|Opava"}}));

// ---------------------------------------------------------------- columns and images

TEST_F(ArchiveBrowsers, ActionColumnsShowBoundsInMetresAndNames)
{
    TArchiveActRec act;
    {
        // The archive file is held in an inner scope, so it is released before the dialog opens
        // the same table and loads the values written here.
        const IArchiveActFilePtr acts = ArchiveActOf();
        ASSERT_TRUE(acts && acts->Read(3, act));
        act.OriginalServerId = 3;
        act.Street = 7;
        // Bounds are stored in thousandths of a metre, with Y before X, and shown in metres
        // rounded to two places: 1234567 gives "1 234,57" and 2500 gives "2,50".
        act.Rect = {{1234567, 1000}, {1240000, 2500}};
        // A lock time that is set marks the action as unfinished. It gives row 0 its image below,
        // while action 2, which has no lock, shows none (-1).
        act.Lock = 46000.25;
        ASSERT_TRUE(acts->Write(act));
        // Reading action 2 replaces the whole record, so the bounds, server and lock set for
        // action 3 do not carry over. Street 8 is one that TStn does not know.
        ASSERT_TRUE(acts->Read(2, act));
        act.Street = 8;
        ASSERT_TRUE(acts->Write(act));
    }
    Layers->Stn = std::make_shared<TStn>();
    Map->SetLayers(Layers);
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    form.Browse(false);
    const IidaDataSourcePtr source = form.ArchiveAct()->GetDataSource();
    // Takes the record as the browser holds it and formats it through the form's data source, so
    // the test sees the displayed text and not the stored number. Row 0 is action 3, row 1 is
    // action 2 and row 2 is action 1.
    const auto shown = [&](int Row, const char* Field) {
        const auto& rows = form.IdaBrowser->RootNode()->Children;
        const TidaBrowserRow* row = form.IdaBrowser->Row(rows[size_t(Row)].get());
        return source->GetValueAsString(row->Record.data(), source->FieldIndex(QString::fromLatin1(Field)));
    };
    // The newest action first.
    EXPECT_EQ(shown(0, "RectY1"), QStringLiteral("1 234,57"));
    EXPECT_EQ(shown(0, "RectX1"), QStringLiteral("1,00"));
    EXPECT_EQ(shown(0, "RectX2"), QStringLiteral("2,50"));
    EXPECT_EQ(shown(0, "OriginalServerId"), QStringLiteral("Centrála"));
    EXPECT_EQ(shown(0, "Street"), QStringLiteral("Dlouhá"));
    EXPECT_EQ(shown(1, "Street"), QStringLiteral("???")) << "a street the network does not know";
    EXPECT_EQ(shown(2, "Street").trimmed(), QString()) << "no street";
    EXPECT_EQ(shown(0, "User"), QStringLiteral("Novák"));
    const int lock = source->FieldIndex(QStringLiteral("Lock"));
    const auto& rows = form.IdaBrowser->RootNode()->Children;
    EXPECT_EQ(form.CellImageIndex(rows[0].get(), lock), 252) << "an unfinished action";
    EXPECT_EQ(form.CellImageIndex(rows[1].get(), lock), -1);
    form.Hide();
}

TEST_F(ArchiveBrowsers, ChangeColumnsShowTheObjectAndItsStateImages)
{
    // Becomes action 4 with one change. The record stays an ordinary one that is merely bound to
    // an object, so its GrfObject cell shows no image (-1) although the object's name is filled.
    Operation(QStringLiteral("bod"), [&] { Put(7, QStringLiteral("A"), TGrfIdt::Make(1, 2, 40, 9)); });
    Map->SetLayers(Layers);
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 0));
    form.Browse(false);
    const IidaDataSourcePtr source = form.ArchiveDb()->GetDataSource();
    QStringList lines;
    for (const auto& child : form.IdaBrowser->RootNode()->Children) {
        const TidaBrowserRow* row = form.IdaBrowser->Row(child.get());
        QStringList cells;
        for (const char* field : {"Kind", "Level", "Specif", "ObjectName"})
            cells << source->GetValueAsString(row->Record.data(), source->FieldIndex(QString::fromLatin1(field))).trimmed();
        cells << QString::number(form.CellImageIndex(child.get(), source->FieldIndex(QStringLiteral("State"))));
        cells << QString::number(form.CellImageIndex(child.get(), source->FieldIndex(QStringLiteral("GrfObject"))));
        lines << cells.join(u'|');
    }
    // Creations, edits; the record of point 9 names its kind, level and specif
    // (no levels definition: the level's number).
    EXPECT_EQ(lines, (QStringList{QStringLiteral("||||132|-1"), QStringLiteral("||||133|-1"),
                                  QStringLiteral("||||132|-1"), QStringLiteral("||||133|-1"),
                                  QStringLiteral("Bod|2|40|Bod 9|132|-1")}));
    form.Hide();
}

// ---------------------------------------------------------------- on the map

// What the browsers show on the map: caption, kind and, for a group, its
// members' numbers; for an area its first element.
class TLocalization : public ILocalizationMgr
{
public:
    // Turns the object into one line that can be compared, without drawing anything. A group of
    // points 1 and 2 gives "caption|8|1|2": first the kind of the group, then the members'
    // numbers. An area gives its kind and then the pairs "Y X" of its first element.
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>& Obj) override
    {
        QString what = Caption + u'|' + QString::number(Obj->GetKind());
        if (const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj))
            for (const IGrfObjectPtr& member : group->GetObjects())
                what += u'|' + QString::number(member->GetNumber());
        if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
            for (const TMapCoordF& c : area->GetElementCoords(0))
                what += QStringLiteral("|%1 %2").arg(c.Y).arg(c.X);
        Shown << what;
    }
    using ILocalizationMgr::Localize;
    QStringList Shown;
};

// The field tree as lines (below, with the tree's cases).
void Lines(QTreeWidgetItem* Item, int Depth, QStringList& Out);

// Adds a graphic file with two points to the fixture, so the archive also holds changes of real
// map objects. Tests count on action 4 being the one that created them.
class ArchiveOnMap : public ArchiveBrowsers
{
public:
    void SetUp() override
    {
        // The base set-up comes first, because the graphic file is opened in the database it
        // creates. The object classes have to be registered before a point can be created by its
        // kind.
        ArchiveBrowsers::SetUp();
        RegisterGrfObjectClasses();
        TIdaError error;
        File = TGrfFile::Open(Db, QStringLiteral("Mapa"), QString(), true, error);
        ASSERT_TRUE(File);
        Map->SetLayers(Layers);
        Map->SetLocalization(Localization);
        // Action 4 creates points 1 and 2 of the graphic file.
        Operation(QStringLiteral("body"), [&] {
            // Both writes happen inside one block and so form action 4 with two changes. There is
            // no call to MemoryDb here, unlike in Put: writing through the graphic file brings the
            // change into the archive.
            for (const int32_t number : {1, 2}) {
                const auto p = std::dynamic_pointer_cast<IObjPoint>(CreateMapObjectByKind(1));
                ASSERT_TRUE(p);
                p->SetIdt(TGrfIdt::Make(1, 2, 0, number));
                p->SetOrigin(TMapCoordF(1000.0 * number, 2000));
                ASSERT_TRUE(File->ObjectWrite(p, true));
            }
        });
    }
    void TearDown() override
    {
        // The file is released before the base class deletes the database in which it is open.
        File.reset();
        ArchiveBrowsers::TearDown();
    }
    IGrfFilePtr File;
    // Receives the messages of ObjectReadGrf; the tests do not check it.
    QString Log;
    std::shared_ptr<TLocalization> Localization = std::make_shared<TLocalization>();
};

TEST_F(ArchiveOnMap, RecordBrowserShowsTheChangedObjectAndCloses)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 4));
    form.Browse(false);
    ASSERT_EQ(form.IdaBrowser->RecordCount(), 2);
    // Row 1 is the creation of point 2. The "1" at the end of the expected line is the kind of the
    // object, a point, and not its number.
    Focus(form, 1);
    EXPECT_TRUE(form.ShowBtn->isEnabled());
    form.ShowBtn->trigger();
    EXPECT_EQ(Localization->Shown, QStringList{QStringLiteral("objekt archivu v mapě|1")});
    // The browser reports through DoShow that it closed because something was shown. It hides
    // itself in that case, so this test needs no Hide.
    EXPECT_TRUE(form.DoShow());
    EXPECT_FALSE(form.isVisible()) << "the browser closes";
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
}

TEST_F(ArchiveOnMap, ARecordChangeHoldsNoGraphicObject)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 1));
    form.Browse(false);
    Focus(form, 0);
    EXPECT_FALSE(form.ShowBtn->isEnabled());
    // Triggering a disabled action does nothing in Qt, so the handler is called directly to reach
    // its own check of the record.
    form.ShowBtnClick();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Záznam neobsahuje grafický objekt!")});
    EXPECT_TRUE(Localization->Shown.isEmpty());
    EXPECT_FALSE(form.DoShow());
    EXPECT_TRUE(form.isVisible()) << "the browser stays open";
    form.Hide();
}

TEST_F(ArchiveOnMap, ActionBrowserShowsTheObjectsOrTheBounds)
{
    {
        // Action 2 changed no object but has bounds; action 3 has neither.
        TArchiveActRec act;
        // Each call opens the action file for one statement and releases it at the end, so the
        // dialogs opened later read the bounds just written.
        ASSERT_TRUE(ArchiveActOf()->Read(2, act));
        act.Rect = {{1500000, 700000}, {1502000, 701000}};
        ASSERT_TRUE(ArchiveActOf()->Write(act));
    }
    // Opens a new dialog for each row and returns whether it was still open after the click.
    // EXPECT is used instead of ASSERT, since a fatal assertion cannot stand in a function that
    // returns a value.
    const auto showRow = [&](int Row) {
        TArchiveActDlg form;
        EXPECT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
        form.Browse(false);
        Focus(form, Row);
        EXPECT_TRUE(form.ShowBtn->isEnabled());
        form.ShowBtnClick();
        const bool open = form.isVisible();
        form.Hide();
        return open;
    };
    EXPECT_FALSE(showRow(0)) << "the newest action, 4";
    EXPECT_TRUE(showRow(1)) << "action 3: nothing to show";
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Akce neobsahuje grafický objekt ani meze!")});
    EXPECT_FALSE(showRow(2));
    // Row 0 shows the two points of action 4 as a group. Row 2 is action 2, whose bounds become an
    // area: 1500000 and 700000 give "1500 700", and the ring of five coordinates ends where it
    // began. Row 1 adds nothing here.
    EXPECT_EQ(Localization->Shown,
              (QStringList{QStringLiteral("objekty akce archivu v mapě|8|1|2"),
                           QStringLiteral("meze akce archivu v mapě|3|1500 700|1500 701|1502 701|1502 700|1500 700")}));
}

TEST_F(ArchiveOnMap, TheFieldTreeShowsItsNamesWholeAtTheDialogsSize)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 4));
    form.Browse(false);
    // The widths mean something only after the layout has been done at this size, hence the resize
    // and the processing of events before anything is measured, and once more after the tree is
    // filled.
    form.resize(800, 500);
    QApplication::processEvents();
    Focus(form, 0);
    form.UpdateTree();
    QApplication::processEvents();
    ASSERT_EQ(form.Tree->topLevelItemCount(), 1);
    const QFontMetrics fm(form.Tree->font());
    // A name can be cut by its column or by the edge of the visible area, so the smaller of the
    // two widths counts.
    const int room = std::min(form.Tree->columnWidth(0), form.Tree->viewport()->width());
    QStringList cut;
    // A std::function and not a plain auto lambda, because the walk calls itself. Each level costs
    // one more indentation: the root is charged one, its children two.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* Item, int Depth) {
        const int need = fm.horizontalAdvance(Item->text(0)) + form.Tree->indentation() * (Depth + 1);
        if (need > room)
            cut << QStringLiteral("%1 needs %2 px, has %3").arg(Item->text(0)).arg(need).arg(room);
        for (int i = 0; i < Item->childCount(); ++i)
            walk(Item->child(i), Depth + 1);
    };
    walk(form.Tree->topLevelItem(0), 0);
    // Without any fields the walk would find nothing to cut and the test would pass without
    // checking the names.
    EXPECT_GT(form.Tree->topLevelItem(0)->childCount(), 0);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    form.Hide();
}

TEST_F(ArchiveOnMap, TheFieldTreeShowsAGraphicObjectInItsOwnForm)
{
    // A change whose record image names no kind of object.
    TArchiveDbRec broken;
    // The change is added straight to the archive as number 3 of action 4, after the two that the
    // set-up recorded, and before the dialog loads its rows; it therefore becomes row 2.
    broken.GroupId = 4;
    broken.Id = 3;
    broken.TableName = QStringLiteral("Mapa");
    broken.Idt = TGrfIdt::Make(1, 2, 0, 3);
    broken.GrfObject = true;
    broken.State = asCreate;
    broken.NewRec = QStringLiteral("<record><Nic>1</Nic></record>");
    ASSERT_TRUE(ArchiveDbOf()->RecordsAdd({broken}, 1));
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 4));
    form.Browse(false);
    ASSERT_EQ(form.IdaBrowser->RecordCount(), 3);
    Focus(form, 0);
    form.UpdateTree();
    ASSERT_EQ(form.Tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = form.Tree->topLevelItem(0);
    QStringList lines;
    Lines(root, 0, lines);
    // The point's own XML, not the columns of the file's row.
    const IXmlDocumentPtr own = TXmlDocument::CreateFromXml(File->ObjectReadGrf(TGrfIdt::Make(1, 2, 0, 1), Log)->SaveToXMLDoc()->Text());
    ASSERT_TRUE(own && own->DocumentElement());
    // Makes sure the comparison below can tell the two forms apart: the image of a plain row has
    // "record" as its root element, the object's own XML does not.
    EXPECT_NE(own->DocumentElement()->Name(), QStringLiteral("record"));
    ASSERT_FALSE(lines.isEmpty());
    // The expected lines come from a second tree filled by the same FillTree in captions mode. The
    // item is owned by that temporary tree and goes away with it.
    EXPECT_EQ(lines, [&] {
        QTreeWidget expected;
        auto* item = new QTreeWidgetItem(&expected);
        TArchiveDbDlg::FillTree(item, QString(), own->Text(), true);
        QStringList out;
        Lines(item, 0, out);
        return out;
    }());
    Focus(form, 2);
    form.UpdateTree();
    lines.clear();
    Lines(form.Tree->topLevelItem(0), 0, lines);
    // An image that cannot be read gives one line with the reason instead of an empty tree, and it
    // also replaces the fields of the row shown before.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Chyba čtení = "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("neznámý druh objektu"))) << lines[0].toStdString();
    form.Hide();
}

// ---------------------------------------------------------------- filters

TEST_F(ArchiveBrowsers, SelectionFiltersAreOfferedWhileObjectsAreSelected)
{
    TArchiveActDlg acts;
    ASSERT_TRUE(acts.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    acts.Browse(false);
    TArchiveDbDlg changes;
    ASSERT_TRUE(changes.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 0));
    changes.Browse(false);
    EXPECT_TRUE(FilterItems(acts).contains(QStringLiteral("Akce vybraných objektů (off)"))) << "no layer";
    Select(1);
    const QStringList items = FilterItems(changes);
    // The second popup of the actions' menu, checked below, finds the same item enabled: the state
    // follows the selection at the moment of opening, without creating the form again.
    EXPECT_EQ(items.mid(0, 2), (QStringList{QStringLiteral("Změny vybraných objektů"), QStringLiteral("Obsah položky")}));
    EXPECT_EQ(items.count(QStringLiteral("Obsah položky")), 1) << "the menu is rebuilt, not piled up";
    EXPECT_TRUE(FilterItems(acts).contains(QStringLiteral("Akce vybraných objektů")));
    acts.Hide();
    changes.Hide();
}

TEST_F(ArchiveBrowsers, ActionFilterHoldsTheActionsOfTheSelectedObjects)
{
    // Record 7 bound to point 1 in two actions, record 8 to point 9.
    Operation(QStringLiteral("bod 1"), [&] { Put(7, QStringLiteral("A"), Point(1)); });
    Operation(QStringLiteral("bod 9"), [&] { Put(8, QStringLiteral("B"), Point(9)); });
    Operation(QStringLiteral("bod 1 znovu"), [&] { Put(7, QStringLiteral("C"), Point(1)); });
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    form.Browse(false);
    Select(1);
    FilterItem(form, QStringLiteral("Akce vybraných objektů"))->trigger();
    EXPECT_EQ(form.Filter(), QStringLiteral("GroupId in (6,4)"));
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Akce vybraných objektů (Bod 1)"));
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 2);
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
    // Objects that no action changed.
    Selection->Make({Point(3), Point(4)});
    form.SelectedObjectsFilterClick();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Nenalezeny žádné akce pro vybrané objekty!")});
    EXPECT_EQ(form.Filter(), QStringLiteral("GroupId in (6,4)")) << "the filter stays";
    form.Hide();
}

TEST_F(ArchiveBrowsers, ActionFilterTakesTheNewestThousandActionsAndWarns)
{
    // Each pass is an action of its own. The remainder i % 3 spreads the changes over records 10
    // to 12 and points 1 to 3, so the three selected points together cover all 1500 actions.
    for (int i = 0; i < 1500; ++i)
        Operation(QStringLiteral("krok"), [&] { Put(10 + i % 3, QString::number(i), Point(1 + i % 3)); });
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    form.Browse(false);
    Select(3);
    form.SelectedObjectsFilterClick();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Do filtru lze umístit jen prvních 1000 akcí!")});
    // Actions 4 … 1503 changed the objects; the newest 1000 are 1503 … 504.
    const QString filter = form.Filter();
    ASSERT_TRUE(filter.startsWith(QStringLiteral("GroupId in (1503,1502,"))) << filter.left(40).toStdString();
    EXPECT_TRUE(filter.endsWith(QStringLiteral(",505,504)"))) << filter.right(40).toStdString();
    // A thousand numbers have 999 commas between them. The oldest number kept is 1503 - 1000 + 1 =
    // 504.
    EXPECT_EQ(filter.count(u','), 999);
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Akce vybraných objektů (3)"));
    EXPECT_TRUE(form.FilterResult());
    // The filter is applied once more on a separately opened table, to prove that the engine
    // accepts a condition of this length and that each of the 1000 listed actions exists.
    const IidaTablePtr acts = Ida->TableOpen(Ses, Db, QStringLiteral("Archive_Act"), QString());
    ASSERT_TRUE(acts && acts->FilterApply(QStringLiteral("Akce"), filter));
    int passing = 0;
    for (bool ok = acts->First(); ok; ok = acts->Next())
        ++passing;
    EXPECT_EQ(passing, 1000);
    form.Hide();
}

TEST_F(ArchiveBrowsers, ChangesFilterTakesAThousandObjectsAndRefusesMore)
{
    Operation(QStringLiteral("body"), [&] {
        Put(7, QStringLiteral("A"), Point(1000));
        Put(8, QStringLiteral("B"), Point(1001));
    });
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 0));
    form.Browse(false);
    // One object above the limit. Here the whole filter is refused and stays empty, whereas the
    // filter of actions shortens its list and goes on.
    Select(1001);
    form.SelectedObjectsFilterClick();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Délka dotazu je technologicky omezena na 1000 objektů")});
    EXPECT_TRUE(form.Filter().isEmpty());
    Asked.clear();
    // Removing point 1001 leaves exactly 1000 objects, the largest number accepted. A thousand
    // conditions are joined by 999 "or".
    Selection->Delete(Point(1001));
    form.SelectedObjectsFilterClick();
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
    EXPECT_TRUE(form.Filter().contains(QStringLiteral("((Kind=1)and(Level=2)and(Specif=0)and(Number=1))or(")));
    EXPECT_EQ(form.Filter().count(QStringLiteral(")or(")), 999);
    EXPECT_EQ(form.Filter().count(QStringLiteral("(Kind=1)")), 1000);
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Změny vybraných objektů (1000)"));
    EXPECT_TRUE(form.FilterResult());
    // Point 1000 stands at the end of the selection, so finding its change shows that the end of
    // the long condition takes effect. The change of point 1001 is left out.
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 1) << "only the change of point 1000";
    form.Hide();
}

// The values that "Obsah položky" looks for, and the names of the records
// whose changes it must find (the fixture's and those the test adds: "b",
// "a'b" and "ab" tell a whole text from its end).
struct TContentCase
{
    const char* Name;
    const char* Value;
    // Names taken from the new images of the changes found, in any order; a change can be found by
    // its old image and still be listed here under its new name.
    QStringList Found;
};
void PrintTo(const TContentCase& C, std::ostream* Os) { *Os << C.Name; }

class ArchiveContent : public ArchiveBrowsers, public testing::WithParamInterface<TContentCase>
{
};

// The names in the new images of the changes that pass Filter.
QStringList NamesPassing(const IidaTablePtr& Changes, const QString& Filter)
{
    QStringList names;
    // A failed filter is reported but does not stop the function, which has to return a list. The
    // comparison in the test then fails as well.
    EXPECT_TRUE(Changes->FilterApply(QStringLiteral("Obsah"), Filter)) << Filter.toStdString();
    TidaRecordBuffer rec(Changes);
    for (bool ok = Changes->First(); ok && Changes->RecordRead(rec.Data(), true); ok = Changes->Next()) {
        const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(rec.Get(QStringLiteral("NewRec")).toString());
        const IXmlNodePtr name = doc ? doc->DocumentElement()->Find(QStringLiteral("Name"), 0) : nullptr;
        // An image that cannot be parsed or has no Name gives "?", so an unexpected change shows
        // up in the comparison instead of being dropped.
        names << (name ? name->Value().toString() : QStringLiteral("?"));
    }
    names.sort();
    return names;
}

TEST_P(ArchiveContent, FindsExactlyTheChangesHoldingTheValue)
{
    // Most values have a near twin that a careless condition would also find: "50x" if the percent
    // sign of "50%" were a wildcard, "xay" if the underscore of "x_y" were one, and "ab" or "a'b"
    // if "b" matched the end of a text.
    const QStringList values = {QStringLiteral("b"), QStringLiteral("a'b"), QStringLiteral("ab"), QStringLiteral("50%"),
                                QStringLiteral("50x"), QStringLiteral("x_y"), QStringLiteral("xay"),
                                QStringLiteral("') or 1=1 --"), QStringLiteral("a<b"), QStringLiteral("Žďár")};
    Operation(QStringLiteral("hodnoty"), [&] {
        for (qsizetype i = 0; i < values.size(); ++i)
            Put(int32_t(10 + i), values[i]);
    });
    QString filter, description, error;
    // The second item is empty, so the filter has a single condition. The function is static and
    // needs no dialog, which lets the test apply the text directly to the table of changes.
    ASSERT_TRUE(TArchiveDbDlg::ContentFilter(QStringLiteral("Name"), QString::fromUtf8(GetParam().Value), QString(),
                                             QString(), filter, description, error))
        << error.toStdString();
    EXPECT_EQ(description, QStringLiteral("Obsah položky Name=") + QString::fromUtf8(GetParam().Value));
    const IidaTablePtr changes = Ida->TableOpen(Ses, Db, QStringLiteral("Archive_Db"), QString());
    ASSERT_TRUE(changes);
    QStringList expected = GetParam().Found;
    expected.sort();
    EXPECT_EQ(NamesPassing(changes, filter), expected);
}

// "Praha" finds two changes: the creation of record 1, whose new name is "Praha", and its rename,
// which has "Praha" in the old image and "Brno" in the new one. In XML the value "a<b" is stored
// escaped, so the search has to look for that form.
INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveContent,
    testing::Values(TContentCase{"Apostrophe", "a'b", {"a'b"}},
                    TContentCase{"PercentIsNoWildcard", "50%", {"50%"}},
                    TContentCase{"UnderscoreIsNoWildcard", "x_y", {"x_y"}},
                    TContentCase{"InjectedConditionIsAValue", "') or 1=1 --", {"') or 1=1 --"}},
                    TContentCase{"WholeTextOnly", "b", {"b"}},
                    TContentCase{"MarkupCharacterAsStored", "a<b", {"a<b"}},
                    TContentCase{"CzechLettersAsStored", "Žďár", {"Žďár"}},
                    TContentCase{"OldOrNewImage", "Praha", {"Brno", "Praha"}}));

TEST(ArchiveContentItem, ItemsMustBeElementNames)
{
    struct TItem
    {
        const char* Item1;
        const char* Item2;
        bool Valid;
    };
    // Both items are checked, and one bad name refuses the filter. Spaces, quotes, ">" and "%" are
    // refused, as is a digit at the start; letters with accents, digits further on, underscores,
    // dots and hyphens pass. The first item is required, the second may be empty.
    for (const TItem& c : {TItem{"a b", "", false}, TItem{"Name>%", "", false}, TItem{"", "", false},
                           TItem{"1Name", "", false}, TItem{"Name", "x'y", false}, TItem{"Název_2", "Id", true},
                           TItem{"a.b-c", "", true}}) {
        QString filter, description, error;
        const bool valid = TArchiveDbDlg::ContentFilter(QString::fromUtf8(c.Item1), QStringLiteral("v"),
                                                        QString::fromUtf8(c.Item2), QStringLiteral("w"), filter,
                                                        description, error);
        EXPECT_EQ(valid, c.Valid) << c.Item1 << "|" << c.Item2;
        // Exactly one of the two texts is filled: a refusal gives an error and no filter, a valid
        // item gives a filter and no error.
        EXPECT_EQ(error.isEmpty(), c.Valid) << c.Item1;
        EXPECT_EQ(filter.isEmpty(), !c.Valid) << c.Item1;
    }
}

TEST_F(ArchiveBrowsers, ContentFilterAsksForTwoItemsAndKeepsTheEntries)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 0));
    form.Browse(false);
    QStringList rows;
    const auto answer = [&](const QStringList& Texts) {
        // The hook runs once the dialog is shown, notes what the rows were prefilled with, types
        // the answers and presses OK, so the modal dialog closes by itself. Texts is captured by
        // value because the caller's list is a temporary that is gone by then.
        TInputEditDlg::OnShownForTest = [&rows, Texts](TInputEditDlg& Dialog) {
            rows.clear();
            for (int i = 0; i < Dialog.RowCount(); ++i) {
                auto* edit = qobject_cast<QLineEdit*>(Dialog.RowControl(i));
                ASSERT_TRUE(edit);
                rows << edit->text();
                // A missing answer gives an empty text, so the second call with two entries also
                // clears the two rows of the second item.
                edit->setText(Texts.value(i));
            }
            Dialog.OkBtn()->click();
        };
    };
    // Name "Brno" in record 1, in either image of the change.
    answer({QStringLiteral("Name"), QStringLiteral("Brno"), QStringLiteral("Id"), QStringLiteral("1")});
    FilterItem(form, QStringLiteral("Obsah položky"))->trigger();
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Obsah položky Name=Brno a Id=1"));
    // Only change 1 of action 2 has both "Brno" and Id 1; either condition alone would not
    // identify the action's change of this record.
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 1);
    // The last entries come back, an invalid item is refused.
    answer({QStringLiteral("a b"), QStringLiteral("x")});
    form.ContentFilterClick();
    // The first filter's entries were offered again by the same form. The refusal of "a b" then
    // changes neither the filter nor its description.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Name"), QStringLiteral("Brno"), QStringLiteral("Id"),
                                 QStringLiteral("1")}));
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked.first().contains(QStringLiteral("a b"))) << Asked.first().toStdString();
    EXPECT_EQ(form.FilterDescription(), QStringLiteral("Obsah položky Name=Brno a Id=1")) << "the filter stays";
    form.Hide();
}

// ---------------------------------------------------------------- the field tree

// The tree as "name text image" lines, children indented.
void Lines(QTreeWidgetItem* Item, int Depth, QStringList& Out)
{
    // The item passed in is not printed, only what is below it. A child at depth 1 with image 132
    // gives "  b = 2 132"; without a value the second column is empty and two spaces remain, as in
    // "a  133". A field without an image prints 0.
    for (int i = 0; i < Item->childCount(); ++i) {
        QTreeWidgetItem* c = Item->child(i);
        Out << QString(Depth * 2, u' ') + c->text(0) + u' ' + c->text(1) + u' ' +
                   QString::number(c->data(0, Qt::UserRole).toInt());
        Lines(c, Depth + 1, Out);
    }
}

struct TTreeCase
{
    const char* Name;
    const char* Old;
    const char* New;
    // True shows captions and descriptions, false element names and raw values: the same change
    // reads "Druh = Auto (Chodec)" or "Druh = 5 (2)".
    bool Captions;
    QStringList Lines;
};
void PrintTo(const TTreeCase& C, std::ostream* Os) { *Os << C.Name; }

class FieldTree : public testing::TestWithParam<TTreeCase>
{
};

TEST_P(FieldTree, ComparesTheNewImageWithTheOld)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree);
    // The images as the archive keeps them: the UTF-8 document one byte
    // per character.
    TArchiveDbDlg::FillTree(root, AnsiDecode(QByteArray(GetParam().Old)), AnsiDecode(QByteArray(GetParam().New)),
                            GetParam().Captions);
    QStringList lines;
    Lines(root, 0, lines);
    EXPECT_EQ(lines, GetParam().Lines);
}

// Longer than what the tree shows of a value, so that LongTextsAreCut has something to cut.
const QString Long = QString(170, u'x');

// An edited field carries 133 with the old value in brackets and a new element 132. Its parent
// gets 133 although its own text did not change, which leads the user to the difference. With one
// image missing there is nothing to compare, so no field is marked.
INSTANTIATE_TEST_SUITE_P(
    Archive, FieldTree,
    testing::Values(
        TTreeCase{"ChangedValueWithTheOldInCaptionsMode",
                  R"(<record version="3.2"><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Chodec">2</Druh></record>)",
                  R"(<record version="3.2"><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Auto">5</Druh></record>)",
                  true,
                  {"Verze = 3.2 0", "Číslo = 1 0", "Druh = Auto (Chodec) 133"}},
        TTreeCase{"ChangedValueWithTheOldInValuesMode",
                  R"(<record><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Chodec">2</Druh></record>)",
                  R"(<record><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Auto">5</Druh></record>)",
                  false,
                  {"Id = 1 0", "Druh = 5 (2) 133"}},
        TTreeCase{"NewElementAndItsParentMarked",
                  R"(<o><a><b>1</b></a></o>)",
                  R"(<o><a><b>1</b><b>2</b></a></o>)",
                  false,
                  {"a  133", "  b = 1 0", "  b = 2 132"}},
        TTreeCase{"OnlyTheOldImageUncompared",
                  R"(<record><Id>4</Id></record>)",
                  "",
                  false,
                  {"Id = 4 0"}}));

TEST(FieldTreeText, LongTextsAreCut)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree);
    // Without an old image the value stands alone. Of its 170 characters the first 155 remain,
    // followed by three dots; the leading "= " is not counted among them.
    TArchiveDbDlg::FillTree(root, QString(), QStringLiteral("<record><T>") + Long + QStringLiteral("</T></record>"),
                            false);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(1), QStringLiteral("= ") + QString(155, u'x') + QStringLiteral("..."));
}

} // namespace archivebrowserstest
