// The browser of video managers offscreen over a real video database: the
// shared definitions "VIDEO_DEF", the managers PRAHA1 (two videos, a track
// file linked to the definitions), BRNO (no track file) and ZLIN (a track
// file linked elsewhere), and JINA, a graphic file that is no manager. The
// layer, the network and the rights are doubles; the name dialog and the
// questions are answered through the program's seams.
#include "VideoFixture.h"
#include "VidIdentSupport.h"

#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/video/BrVidMgr.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/VidMgrDlg.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace brvidmgr_test {

using vidident_support::TGrantedRights;

// Table names as the database holds them, in upper case. A manager's track file is a second table,
// named after the manager with "_OBJ" added, such as PRAHA1_OBJ.
const QString Praha = QStringLiteral("PRAHA1");
const QString Brno = QStringLiteral("BRNO");
const QString Zlin = QStringLiteral("ZLIN");
const QString Other = QStringLiteral("JINA");

// The video layer as the browser meets it: its configuration, the cached
// track file it drops, and the browser of sections it opens.
class TMgrLayer : public ILayerVID
{
public:
    // Hands out the shared configuration itself, so a test that sets Cfg->Active changes what the
    // browser sees, and a change by the browser shows up in the test.
    ILayerVidCfgPtr GetVidCfg() override { return Cfg; }
    bool ActiveVideoMgr() override { return !Cfg->Active.isEmpty(); }
    // Only counts the call and leaves Cfg->Active alone. A test that finds Active empty afterwards
    // therefore knows that the browser cleared it, not this double.
    void DeactiveVideoMgr() override { ++Dropped; }
    // OnShow runs before the call returns, so whatever the hook does to the table is already there
    // when the browser counts the videos afterwards.
    void ShowVideoLap(const QString& MgrName, bool AllowView) override
    {
        Shown << MgrName;
        AllowedView = AllowView;
        if (OnShow)
            OnShow(MgrName);
    }
    std::shared_ptr<TVidCfg> Cfg = std::make_shared<TVidCfg>();
    int Dropped = 0;
    QStringList Shown;
    // Starts as true, so a check for false passes only if ShowVideoLap was really called with
    // false.
    bool AllowedView = true;
    std::function<void(const QString&)> OnShow;
};

// The name dialog answered by the test: the typed values, then OK; the
// dialog's own result goes back (0 while it refuses).
class TNameAnswer
{
public:
    // FSaved takes the current handler before the body replaces it; the destructor needs it to put
    // things back. The new handler holds this object's address, so the object has to stay in place
    // for as long as the handler is installed.
    TNameAnswer(QString Name, QString Desc)
        : FSaved(TAplikRes::ExecDialog)
    {
        TAplikRes::ExecDialog = [this, Name, Desc](QDialog& D) {
            auto* dlg = dynamic_cast<TfrmVidMgr*>(&D);
            // Other dialogs go to the handler that was there before, so nesting this answer inside
            // another seam keeps both working.
            if (!dlg)
                return FSaved(D);
            ++Runs;
            // The shown values are noted before anything is typed; later the fields would hold the
            // test's own texts.
            NameReadOnly = dlg->edtName->isReadOnly();
            ShownName = dlg->edtName->text();
            ShownDesc = dlg->edtDesc->text();
            // QLineEdit::setText works on a read-only edit as well, so without this condition the
            // test would overwrite a name that a user cannot change.
            if (!NameReadOnly)
                dlg->edtName->setText(Name);
            dlg->edtDesc->setText(Desc);
            // Zero is set first because a refused OK leaves the result untouched. An accepted OK
            // replaces it, and the caller sees the difference in the returned value.
            dlg->setResult(0);
            dlg->btnOK->click();
            return dlg->result();
        };
    }
    // Restores the handler even when an ASSERT leaves the test early, so the next test does not
    // call into a destroyed object.
    ~TNameAnswer() { TAplikRes::ExecDialog = FSaved; }
    int Runs = 0;
    bool NameReadOnly = false;
    QString ShownName, ShownDesc;

private:
    std::function<int(QDialog&)> FSaved;
};

class VideoManagers : public VideoStore
{
protected:
    void SetUp() override
    {
        VideoStore::SetUp();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Layer = std::make_shared<TMgrLayer>();
        Layers->SetLayer(ltVid, Layer);
        Layers->SetLayer(ltStn, std::make_shared<TVidStn>());
        Rights = std::make_shared<TGrantedRights>();
        // The rights pass through MgrRight, the same function the tests use to take one away.
        // Tests change Granted and then call UpdateControls, since the button states are computed
        // there.
        for (const char* r : {"Create", "Del", "Fill", "Edit", "Import"})
            Rights->Granted << TfrmBrVidMgr::MgrRight(QString::fromLatin1(r));
        Admin->UserRights = Rights;
        for (const QString& c : {TfrmBrVidMgr::ImportVidClass, TfrmBrVidMgr::ImportMgrClass,
                                 TfrmBrVidMgr::LapBrowserClass})
            RegisterClassCreator(c, [this, c](QVariantMap& P) {
                // Each run is logged as class and table joined by a colon, so filling BRNO leaves
                // the ImportVidClass name followed by ":BRNO". The reply is success with a count
                // of 5, and no table is touched.
                Ran << c + u':' + P.value(QStringLiteral("Table")).toString();
                P.insert(QStringLiteral("Result"), true);
                P.insert(QStringLiteral("Count"), 5);
                return true;
            });
    }
    void TearDown() override
    {
        // The registered creators hold the fixture's address and the registry outlives the
        // fixture, so they are replaced by empty ones before the fixture goes away.
        for (const QString& c : {TfrmBrVidMgr::ImportVidClass, TfrmBrVidMgr::ImportMgrClass,
                                 TfrmBrVidMgr::LapBrowserClass})
            RegisterClassCreator(c, {});
        VideoStore::TearDown();
    }

    // A failed ASSERT in a helper like this ends only the helper. The calling test goes on, so the
    // first reported failure is the one to read.
    void MakeDefinitions()
    {
        ASSERT_TRUE(Ida->TableCreate(VidSession, VidDb, VideoDefTableName, QString(), TGrfFile::Fields(),
                                     TGrfFile::Indices(), TGrfFile::TableInfo(0, Asc->AppName), false, QString()));
    }
    // Creates the manager's table with Desc as its comment and writes the given number of videos.
    // The sections run from 10+i to 20+i, so two videos lie on 10-20 and 11-21; the showing test
    // later looks up 10-20 by these numbers.
    void MakeManager(const QString& Name, const QString& Desc, int Videos, bool Track)
    {
        TIdaError e;
        const IVidFilePtr t = TVidFile::Open(Session(), VidDb, Name, Desc, e, true);
        ASSERT_TRUE(t) << IdaErrorToStr(e).toStdString();
        for (int i = 0; i < Videos; ++i) {
            const tVidFileRec r = Street(10 + i, 20 + i, vdForward, 0, 45000, i + 1);
            ASSERT_TRUE(t->RecordWrite(r.StreetLap, vdForward, 0, 45000, r, false));
        }
        // Each file is closed as soon as it is filled. A file left open could not be dropped, as
        // the test with the held track file shows, and the delete tests would fail for the wrong
        // reason.
        t->Close();
        if (Track) {
            // Creating the track file is enough to link it to the shared definitions: a manager
            // made here has the status vsOK until Relink changes it.
            const IVidObjFilePtr obj = TVidObjFile::Open(VidDb, Name + QStringLiteral("_OBJ"), true, e);
            ASSERT_TRUE(obj) << IdaErrorToStr(e).toStdString();
            obj->Close();
        }
    }
    // Points the definitions link of an existing track file at another table or database. It reads
    // the link table object, changes the one entry named VideoLinkName and writes the object back.
    // The file is opened without creating it, so the manager must have been made with Track set.
    void Relink(const QString& Name, const QString& Table, const QString& Database = VidDb)
    {
        TIdaError e;
        const IVidObjFilePtr obj = TVidObjFile::Open(VidDb, Name + QStringLiteral("_OBJ"), false, e);
        ASSERT_TRUE(obj);
        const auto links = std::dynamic_pointer_cast<tObjLinkTable>(
            obj->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0)));
        ASSERT_TRUE(links);
        links->LinkUpdate(VideoLinkName, TIdaFullName::Make(Database, Table, QString()));
        // The update changes the object that was read; this write carries it into the file, where
        // LinkStatus will look.
        ASSERT_TRUE(obj->ObjectWrite(links, false));
        obj->Close();
    }
    // Builds the common set of tables. The expected statuses follow from it: PRAHA1 is linked
    // correctly, BRNO has nothing to check and ZLIN points to a table that is not the shared
    // definitions.
    void MakeAll()
    {
        MakeDefinitions();
        MakeManager(Praha, QStringLiteral("Videa Prahy 1"), 2, true);
        MakeManager(Brno, QStringLiteral("Brno bez stop"), 0, false);
        MakeManager(Zlin, QStringLiteral("Zlín"), 1, true);
        Relink(Zlin, QStringLiteral("JINE_DEF"));
        // JINA gets the same plain graphic layout as the definitions table, not the manager's file
        // type. It must stay out of the list, and yet its name counts as taken.
        ASSERT_TRUE(Ida->TableCreate(VidSession, VidDb, Other, QString(), TGrfFile::Fields(), TGrfFile::Indices(),
                                     TGrfFile::TableInfo(0, Asc->AppName), false, QString()));
    }

    // The list's rows as (name -> record), through the list's own data source.
    static QMap<QString, tVidMgrRec> Rows(TfrmBrVidMgr& Form)
    {
        // A QMap keeps its keys sorted, so keys() can be compared with a fixed alphabetical list
        // whatever order the list table returns.
        QMap<QString, tVidMgrRec> rows;
        const IidaTablePtr list = Form.ListTable();
        // A form without a list gives an empty map, so the calling test fails on its comparison
        // and not on a null pointer.
        if (!list)
            return rows;
        TidaRecordBuffer rec(list);
        for (bool more = list->First(); more; more = list->Next())
            if (list->RecordRead(rec.Data(), false)) {
                tVidMgrRec r;
                r.VidMgrName = list->GetTrueValue(rec.Data(), QStringLiteral("VidMgrName")).toString();
                r.Description = list->GetTrueValue(rec.Data(), QStringLiteral("Description")).toString();
                r.CreationDate = list->GetTrueValue(rec.Data(), QStringLiteral("CreationDate")).toDouble();
                r.RecordCount = list->GetTrueValue(rec.Data(), QStringLiteral("RecordCount")).toInt();
                // The list stores the status as a number; the cast turns it back into the
                // enumeration that the tests compare with.
                r.Status = tVidStatus(list->GetTrueValue(rec.Data(), QStringLiteral("Status")).toInt());
                rows.insert(r.VidMgrName, r);
            }
        return rows;
    }
    // Opens the browser without a modal loop and reads its grid.
    static void Open(TfrmBrVidMgr& Form, bool Selecting)
    {
        // Prepare has to come first, because it builds the list table that Show is given on the
        // next line. With Selecting true, the list leaves out the active manager.
        ASSERT_TRUE(Form.Prepare(Selecting));
        Form.Show(Form.ListTable(), TfrmBrVidMgr::Wizards(), QStringLiteral("VidMgr"), QString(),
                  TfrmBrVidMgr::Caption);
        ASSERT_TRUE(Form.isVisible());
        Form.IdaBrowser->RereadRecords();
    }
    // Finds the row by walking the grid's nodes, so the grid must have been read first, as Open
    // does. Returns false, with the focus unmoved, when no row has that name.
    static bool Focus(TfrmBrVidMgr& Form, const QString& Name)
    {
        TidaBrowser* grid = Form.IdaBrowser;
        const IidaDataSourcePtr source = grid->DataSource();
        for (PVirtualNode n = grid->GetFirst(); n; n = grid->GetNext(n))
            if (const TidaBrowserRow* row = grid->Row(n);
                row && source->GetTrueValue(row->Record.data(), QStringLiteral("VidMgrName")).toString() == Name) {
                grid->SetFocusedNode(n);
                // The buttons depend on the focused row. Updating them here lets a test check
                // isEnabled or trigger an action right after the call.
                Form.UpdateControls();
                return true;
            }
        return false;
    }
    // The list record of Name as the grid's focused row.
    static const void* RowRec(TfrmBrVidMgr& Form, const QString& Name)
    {
        // Looking up a record moves the focus as a side effect: after RowRec(form, Brno) the grid
        // stands on BRNO. The returned pointer leads to the grid's own data and is not the
        // caller's to free; it is null when the row is not found.
        if (!Focus(Form, Name))
            return nullptr;
        void* data = nullptr;
        return Form.IdaBrowser->GetSelectedPointer(data) ? data : nullptr;
    }
    // Asks the database, not the browser's list, so a test can tell a dropped table from a row
    // that merely disappeared.
    bool Exists(const QString& Table) { return Ida->TableExists(VidSession, VidDb, Table); }

    std::shared_ptr<TMgrLayer> Layer;
    std::shared_ptr<TGrantedRights> Rights;
    QStringList Ran;
};

TEST_F(VideoManagers, TheListHoldsOnlyManagersWithTheirCommentCreationCountAndLinkStatus)
{
    MakeAll();
    TfrmBrVidMgr form;
    ASSERT_TRUE(form.Prepare(false));
    const QMap<QString, tVidMgrRec> rows = Rows(form);
    // The database also holds JINA, VIDEO_DEF, PRAHA1_OBJ and ZLIN_OBJ at this point. Their
    // absence shows that the list is chosen by file type and does not take in every table.
    EXPECT_EQ(rows.keys(), (QStringList{Brno, Praha, Zlin}));
    EXPECT_EQ(rows[Praha].Description, QStringLiteral("Videa Prahy 1"));
    EXPECT_EQ(rows[Praha].RecordCount, 2);
    // The creation time differs with every run, so only a lower bound is checked. It is enough to
    // catch a value left at zero.
    EXPECT_GT(rows[Praha].CreationDate, 40000.0);
    EXPECT_EQ(rows[Praha].Status, vsOK);
    // No track file is no wrong link.
    EXPECT_EQ(rows[Brno].Status, vsOK);
    EXPECT_EQ(rows[Brno].RecordCount, 0);
    EXPECT_EQ(rows[Zlin].Status, vsErrLink);
    EXPECT_EQ(rows[Zlin].Description, QStringLiteral("Zlín"));
    // The list table is an in-memory one of the unique name's pattern.
    EXPECT_TRUE(form.ListName().startsWith(QStringLiteral("<_VIDMGR")));
    // "<_VIDMGR" takes 8 of the 13 characters, which leaves 5 for the part that makes the name
    // unique.
    EXPECT_EQ(form.ListName().size(), 13);
    // Refreshing builds the same list again, not a second copy.
    ASSERT_TRUE(form.BuildList());
    EXPECT_EQ(Rows(form).size(), 3);
}

TEST_F(VideoManagers, ALinkToAnotherDatabaseIsAWrongLinkToo)
{
    MakeDefinitions();
    MakeManager(Praha, QString(), 0, true);
    EXPECT_EQ(TfrmBrVidMgr::LinkStatus(VidDb, Praha), vsOK);
    // Compared without regard to case.
    EXPECT_EQ(TfrmBrVidMgr::LinkStatus(VidDb.toLower(), Praha), vsOK);
    // The table name stays VIDEO_DEF and only the database changes, so the status has to compare
    // both parts of the link.
    Relink(Praha, VideoDefTableName, StnDb);
    EXPECT_EQ(TfrmBrVidMgr::LinkStatus(VidDb, Praha), vsErrLink);
}

TEST_F(VideoManagers, TheActiveManagerCarriesItsImageAndAWrongLinkIsGrey)
{
    MakeAll();
    // Set in lower case on purpose: the list holds PRAHA1, so the image and the calculated column
    // appear only if names are compared without regard to case.
    Layer->Cfg->Active = QStringLiteral("praha1");
    TfrmBrVidMgr form;
    Open(form, false);
    // 70 is an index into the shared image strip, one of those checked for a drawn picture further
    // below; -1 stands for no image.
    EXPECT_EQ(form.ActiveImage(RowRec(form, Praha)), 70);
    EXPECT_EQ(form.ActiveImage(RowRec(form, Brno)), -1);
    EXPECT_EQ(form.RowTextColor(RowRec(form, Zlin), false), QColor(Qt::gray));
    // With the second argument true, the ToolTipBase colour takes precedence over the grey of a
    // wrong link.
    EXPECT_EQ(form.RowTextColor(RowRec(form, Zlin), true), form.palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(form.RowTextColor(RowRec(form, Praha), false), form.palette().color(QPalette::WindowText));
    // The calculated column says which row is active.
    QVariant value;
    form.StoredProcedure(RowRec(form, Praha), 0, QStringLiteral("ActMgr"), value);
    EXPECT_TRUE(value.toBool());
    // The same variable still holds true from the call before, so the procedure must really write
    // false for an inactive row; leaving the value alone would fail.
    form.StoredProcedure(RowRec(form, Zlin), 0, QStringLiteral("ActMgr"), value);
    EXPECT_FALSE(value.toBool());
}

TEST_F(VideoManagers, AnEmptyDatabaseAllowsOnlyAddingAndRefreshing)
{
    TfrmBrVidMgr form;
    Open(form, false);
    EXPECT_TRUE(Rows(form).isEmpty());
    form.UpdateControls();
    EXPECT_TRUE(form.sbtAdd->isEnabled());
    EXPECT_TRUE(form.sbtRefresh->isEnabled());
    // These actions work on a focused row, and an empty list has none. All rights are granted
    // here, so the missing row is what turns them off.
    for (QAction* a : {form.sbtEdit, form.sbtDel, form.sbtShow, form.sbtFill, form.sbtImport, form.sbtAct})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Without its right, not even adding.
    Rights->Granted.clear();
    // Clearing the rights does not change the buttons by itself; they are computed again here.
    form.UpdateControls();
    EXPECT_FALSE(form.sbtAdd->isEnabled());
}

// One row of the name check table. Id becomes part of the test's name, so it has to be unique and
// made of letters and digits. The texts are UTF-8 and are converted with fromUtf8.
struct TNameCase
{
    const char* Id;
    const char* Name;
    const char* Message; // null: accepted
};

// GoogleTest finds this function through the namespace of TNameCase. Without it, a failing case
// would be printed as raw bytes instead of its Id.
void PrintTo(const TNameCase& C, std::ostream* os)
{
    *os << C.Id;
}

class ManagerNames : public VideoManagers, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(ManagerNames, TheNameIsCheckedInOrderAndTheDialogStaysOpen)
{
    MakeAll();
    TfrmVidMgr dlg;
    // The last argument true means a new manager. With false the name would be read-only and
    // CheckName would accept it without looking.
    dlg.Setup(QString(), QString(), true);
    dlg.edtName->setText(QString::fromUtf8(GetParam().Name));
    TScriptedMessages messages;
    const bool ok = dlg.CheckName();
    if (GetParam().Message) {
        EXPECT_FALSE(ok);
        // The whole list is compared, so a name that breaks several rules still has to give
        // exactly one message.
        EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(GetParam().Message)});
    } else {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(messages.Texts.isEmpty());
    }
}

// The cases follow the order of the checks: first an empty name, where blanks count as empty, then
// the characters, then the names already in use. JINA and VIDEO_DEF are no managers but are
// refused as well, because any table of that name is in the way. OSTRAVA passes all three.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerNames,
    testing::Values(TNameCase{"Empty", "", "Název správce není uveden !"},
                    TNameCase{"Blanks", "   ", "Název správce není uveden !"},
                    TNameCase{"Slash", "A/B", "Neplatný název souboru !"},
                    TNameCase{"Reserved", "NX$A", "Neplatný název souboru !"},
                    TNameCase{"Manager", "PRAHA1", "Správce zadaného jména již existuje !"},
                    TNameCase{"NotAManager", "JINA", "Správce zadaného jména již existuje !"},
                    TNameCase{"Definitions", "VIDEO_DEF", "Správce zadaného jména již existuje !"},
                    TNameCase{"New", "OSTRAVA", nullptr}),
    [](const testing::TestParamInfo<TNameCase>& I) { return std::string(I.param.Id); });

TEST_F(VideoManagers, TheNameIsUpperCaseAndReadOnlyForAnExistingManager)
{
    TfrmVidMgr dlg;
    EXPECT_EQ(dlg.edtName->maxLength(), 40);
    EXPECT_EQ(dlg.edtDesc->maxLength(), 80);
    // An existing name is given in lower case, and Name() still returns it in upper case.
    dlg.Setup(QStringLiteral("praha"), QStringLiteral("popis"), false);
    EXPECT_TRUE(dlg.edtName->isReadOnly());
    EXPECT_EQ(dlg.Name(), QStringLiteral("PRAHA"));
    // Read-only, OK closes without a check, even for a taken name.
    TScriptedMessages messages;
    EXPECT_TRUE(dlg.CheckName());
    dlg.Setup(QString(), QString(), true);
    EXPECT_FALSE(dlg.edtName->isReadOnly());
    for (const char c : {'b', 'r', 'n', 'o'}) {
        // The key code is counted from 'a', so 'b' gives Key_B, while the event's text stays the
        // small letter. The edit itself must turn it into a capital. sendEvent delivers straight
        // to the edit, so the dialog needs neither focus nor a visible window.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(dlg.edtName, &key);
    }
    EXPECT_EQ(dlg.edtName->text(), QStringLiteral("BRNO"));
}

TEST_F(VideoManagers, CreatingMakesTheTableWithItsCommentTheTrackFileAndARow)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    TNameAnswer answer(QStringLiteral("OSTRAVA"), QStringLiteral("Videa Ostravy"));
    TScriptedMessages messages;
    // trigger() runs the whole action before it returns, including the name dialog, which
    // TNameAnswer fills in and confirms. The results can be checked on the next line.
    form.sbtAdd->trigger();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(answer.Runs, 1);
    EXPECT_FALSE(answer.NameReadOnly);
    ASSERT_TRUE(Exists(QStringLiteral("OSTRAVA")));
    EXPECT_TRUE(Exists(QStringLiteral("OSTRAVA_OBJ")));
    TidaTableInfo info;
    // Type and comment are read from the database, since the list could show values that were
    // never written to the table.
    ASSERT_TRUE(Session()->GetDatabase(VidDb)->TableInfo(QStringLiteral("OSTRAVA"), QString(), info));
    EXPECT_EQ(info.FileType, ftVidMgr);
    EXPECT_EQ(info.Comment, QStringLiteral("Videa Ostravy"));
    // Read before BuildList is called again, so this checks the row that adding put into the list
    // by itself.
    const QMap<QString, tVidMgrRec> rows = Rows(form);
    ASSERT_TRUE(rows.contains(QStringLiteral("OSTRAVA")));
    EXPECT_EQ(rows[QStringLiteral("OSTRAVA")].RecordCount, 0);
    EXPECT_EQ(rows[QStringLiteral("OSTRAVA")].Description, QStringLiteral("Videa Ostravy"));
    // The new track file links the shared definitions: a rebuilt list agrees.
    ASSERT_TRUE(form.BuildList());
    EXPECT_EQ(Rows(form)[QStringLiteral("OSTRAVA")].Status, vsOK);
    // The grid stands on the new row.
    tVidMgrRec focused;
    ASSERT_TRUE(form.SelectedRec(focused));
    EXPECT_EQ(focused.VidMgrName, QStringLiteral("OSTRAVA"));
}

TEST_F(VideoManagers, ARefusedNameCreatesNothing)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    // JINA is taken by a table that is no manager. The dialog refuses it, its result stays 0, and
    // the browser must stop there.
    TNameAnswer answer(QStringLiteral("JINA"), QStringLiteral("x"));
    TScriptedMessages messages;
    form.sbtAdd->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Správce zadaného jména již existuje !")});
    EXPECT_EQ(Rows(form).size(), 3);
    TidaTableInfo info;
    ASSERT_TRUE(Session()->GetDatabase(VidDb)->TableInfo(Other, QString(), info));
    // The existing table must not have been turned into a manager on the way to the refusal.
    EXPECT_NE(info.FileType, ftVidMgr);
}

TEST_F(VideoManagers, EditingTheDescriptionWritesTheCommentAndTheRow)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Praha));
    // "IGNORED" would be typed only if the name could be edited. The last check of the test, that
    // no such table exists, rests on this.
    TNameAnswer answer(QStringLiteral("IGNORED"), QStringLiteral("Nový popis"));
    TScriptedMessages messages;
    form.sbtEdit->trigger();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    EXPECT_TRUE(answer.NameReadOnly);
    EXPECT_EQ(answer.ShownName, Praha);
    EXPECT_EQ(answer.ShownDesc, QStringLiteral("Videa Prahy 1"));
    TidaTableInfo info;
    ASSERT_TRUE(Session()->GetDatabase(VidDb)->TableInfo(Praha, QString(), info));
    EXPECT_EQ(info.Comment, QStringLiteral("Nový popis"));
    // Writing the comment must keep the file type, because the type is what makes the table appear
    // among the managers.
    EXPECT_EQ(info.FileType, ftVidMgr);
    EXPECT_EQ(Rows(form)[Praha].Description, QStringLiteral("Nový popis"));
    EXPECT_FALSE(Exists(QStringLiteral("IGNORED")));
}

TEST_F(VideoManagers, DeletingAsksAndDropsTheTableAndTheTrackFile)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Zlin));
    {
        TScriptedMessages messages;
        // The letters answer the questions in order. The block ends this recorder before the next
        // one is created, so each sees only its own messages.
        messages.Script = {'N'};
        form.sbtDel->trigger();
        EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Zrušit správce: ZLIN ?")});
    }
    EXPECT_TRUE(Exists(Zlin));
    TScriptedMessages messages;
    messages.Script = {'Y'};
    form.sbtDel->trigger();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Zrušit správce: ZLIN ?")});
    EXPECT_FALSE(Exists(Zlin));
    EXPECT_FALSE(Exists(Zlin + QStringLiteral("_OBJ")));
    EXPECT_EQ(Rows(form).keys(), (QStringList{Brno, Praha}));
    // Not the active one: the layer keeps its track file.
    EXPECT_EQ(Layer->Dropped, 0);
}

TEST_F(VideoManagers, AManagerWithoutItsTrackFileIsDeletedAllTheSame)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    // BRNO was made without a BRNO_OBJ table. A track file that does not exist must not count as a
    // failed drop, or such a manager could never be deleted.
    ASSERT_TRUE(Focus(form, Brno));
    TScriptedMessages messages;
    messages.Script = {'Y'};
    form.sbtDel->trigger();
    EXPECT_FALSE(Exists(Brno));
    EXPECT_FALSE(Rows(form).contains(Brno));
}

TEST_F(VideoManagers, DeletingTheActiveManagerClearsItAndTheLayersTrackFile)
{
    MakeAll();
    Layer->Cfg->Active = Praha;
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Praha));
    TScriptedMessages messages;
    messages.Script = {'Y'};
    form.sbtDel->trigger();
    EXPECT_FALSE(Exists(Praha));
    EXPECT_TRUE(Layer->Cfg->Active.isEmpty());
    // Deleting has to make the layer let go of its cached track file, since an open one cannot be
    // dropped. How many times it is told does not matter, so the check is for at least one call.
    EXPECT_GE(Layer->Dropped, 1);
}

TEST_F(VideoManagers, AFailingSecondDropKeepsBothTablesAndTheRow)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Praha));
    // The track file held open elsewhere cannot be dropped.
    TIdaError e;
    // Opened without creating it, and kept open until after the delete attempt. This makes the
    // drop of PRAHA1_OBJ fail while the manager's own table is free.
    const IVidObjFilePtr held = TVidObjFile::Open(VidDb, Praha + QStringLiteral("_OBJ"), false, e);
    ASSERT_TRUE(held);
    TScriptedMessages messages;
    messages.Script = {'Y'};
    form.sbtDel->trigger();
    EXPECT_EQ(messages.Texts,
              (QStringList{QStringLiteral("Zrušit správce: PRAHA1 ?"), QStringLiteral("Chyba při mazání správce: PRAHA1 ?")}));
    // Released before the checks, so that the second attempt at the end of the test can drop both
    // tables.
    held->Close();
    EXPECT_TRUE(Exists(Praha));
    EXPECT_TRUE(Exists(Praha + QStringLiteral("_OBJ")));
    EXPECT_TRUE(Rows(form).contains(Praha));
    // The table came back whole, its videos with it.
    const IVidFilePtr table = TVidFile::Open(Session(), VidDb, Praha, QString(), e, false);
    ASSERT_TRUE(table);
    // Two is the number MakeAll wrote. A table that was merely created again under the same name
    // would count 0.
    EXPECT_EQ(table->RecordCount(), 2);
    table->Close();
    // Once nothing holds it, the manager goes as a whole.
    ASSERT_TRUE(TfrmBrVidMgr::DropManager(VidDb, Praha));
    EXPECT_FALSE(Exists(Praha));
    EXPECT_FALSE(Exists(Praha + QStringLiteral("_OBJ")));
}

TEST_F(VideoManagers, AWrongLinkWarnsAndBecomesActiveAllTheSame)
{
    MakeAll();
    Layer->Cfg->Active = Praha;
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Zlin));
    // The right and the import class are both there; the import is off only because ZLIN is not
    // the active manager.
    EXPECT_FALSE(form.sbtImport->isEnabled());
    TScriptedMessages messages;
    form.sbtAct->trigger();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith(QStringLiteral("Vybraný správce videopasportu nemá korektní tabulku")));
    EXPECT_EQ(Layer->Cfg->Active, Zlin);
    // Changing the active manager makes the layer drop the track file it cached for the old one,
    // PRAHA1, exactly once.
    EXPECT_EQ(Layer->Dropped, 1);
    // The import follows: right, row of the active manager, edit mode.
    EXPECT_TRUE(form.sbtImport->isEnabled());
    EXPECT_EQ(form.ActiveImage(RowRec(form, Zlin)), 70);
    EXPECT_EQ(form.ActiveImage(RowRec(form, Praha)), -1);
    ASSERT_TRUE(Focus(form, Praha));
    EXPECT_FALSE(form.sbtImport->isEnabled());
    // Activating the active one again says nothing and keeps it.
    ASSERT_TRUE(Focus(form, Zlin));
    form.sbtAct->trigger();
    // The link of ZLIN is still wrong, yet the count stays at 1: the warning belongs to the change
    // of manager, not to each press of the button.
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(Layer->Cfg->Active, Zlin);
    Rights->Granted.remove(TfrmBrVidMgr::MgrRight(QStringLiteral("Import")));
    form.UpdateControls();
    EXPECT_FALSE(form.sbtImport->isEnabled());
}

TEST_F(VideoManagers, AButtonWhosePieceIsMissingIsOffWithTheReason)
{
    MakeAll();
    Layer->Cfg->Active = Praha;
    // An empty creator counts as a missing class. Both are taken out before the form is built, so
    // it never sees them registered.
    RegisterClassCreator(TfrmBrVidMgr::ImportVidClass, {});
    RegisterClassCreator(TfrmBrVidMgr::ImportMgrClass, {});
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Praha));
    EXPECT_FALSE(form.sbtFill->isEnabled());
    EXPECT_TRUE(form.sbtFill->toolTip().contains(MissingClassReason(TfrmBrVidMgr::ImportVidClass)));
    EXPECT_FALSE(form.sbtImport->isEnabled());
    EXPECT_TRUE(form.sbtImport->toolTip().contains(MissingClassReason(TfrmBrVidMgr::ImportMgrClass)));
    // Showing goes through the layer and needs neither import class, so it stays available.
    EXPECT_TRUE(form.sbtShow->isEnabled());
}

TEST_F(VideoManagers, FillAndImportRunTheImportsByNameAndTakeTheCount)
{
    MakeAll();
    Layer->Cfg->Active = Praha;
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Brno));
    ASSERT_TRUE(form.sbtFill->isEnabled());
    form.sbtFill->trigger();
    EXPECT_EQ(Ran, QStringList{TfrmBrVidMgr::ImportVidClass + QStringLiteral(":BRNO")});
    EXPECT_EQ(Rows(form)[Brno].RecordCount, 5);
    // The import into the active manager counts the table again.
    ASSERT_TRUE(Focus(form, Praha));
    ASSERT_TRUE(form.sbtImport->isEnabled());
    {
        TIdaError e;
        const IVidFilePtr t = TVidFile::Open(Session(), VidDb, Praha, QString(), e, false);
        const tVidFileRec r = Street(30, 40, vdBack, 0, 45001, 9);
        ASSERT_TRUE(t->RecordWrite(r.StreetLap, vdBack, 0, 45001, r, false));
        t->Close();
    }
    form.sbtImport->trigger();
    EXPECT_EQ(Ran.last(), TfrmBrVidMgr::ImportMgrClass + QStringLiteral(":PRAHA1"));
    EXPECT_EQ(Rows(form)[Praha].RecordCount, 3);
    // Without a network, no filling.
    Layers->Layers.erase(ltStn);
    form.UpdateControls();
    EXPECT_FALSE(form.sbtFill->isEnabled());
    EXPECT_FALSE(form.sbtShow->isEnabled());
}

TEST_F(VideoManagers, SelectionHidesTheActiveManagerAndEveryChangeButShowing)
{
    MakeAll();
    // A name with a quote stays a value of the filter.
    MakeManager(QStringLiteral("O'NEIL"), QString(), 0, false);
    // With this name active, the filter that hides it contains a quote. If the quote ended the
    // value early, the filter would break and the three other managers would not come back.
    Layer->Cfg->Active = QStringLiteral("O'NEIL");
    {
        TfrmBrVidMgr form;
        ASSERT_TRUE(form.Prepare(true));
        EXPECT_EQ(Rows(form).keys(), (QStringList{Brno, Praha, Zlin}));
    }
    Layer->Cfg->Active = Praha;
    TfrmBrVidMgr form;
    Open(form, true);
    // Now PRAHA1 is the active one, so it is hidden and O'NEIL appears between BRNO and ZLIN.
    EXPECT_EQ(Rows(form).keys(), (QStringList{Brno, QStringLiteral("O'NEIL"), Zlin}));
    ASSERT_TRUE(Focus(form, Zlin));
    // All the rights are granted in this fixture, so it is the selection mode that switches these
    // off.
    for (QAction* a : {form.sbtAdd, form.sbtEdit, form.sbtDel, form.sbtFill, form.sbtImport, form.sbtAct})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(form.sbtShow->isEnabled());
}

TEST_F(VideoManagers, ShowingAnEmptyManagerInformsAndShowingAnotherTakesTheNewCount)
{
    MakeAll();
    TfrmBrVidMgr form;
    Open(form, false);
    ASSERT_TRUE(Focus(form, Brno));
    {
        TScriptedMessages messages;
        form.sbtShow->trigger();
        EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Správce videopasportu je prázdný.")});
        // The layer must not be called at all for an empty manager; the message takes the place of
        // the browser of sections.
        EXPECT_TRUE(Layer->Shown.isEmpty());
    }
    // The section browser deletes one of the two videos.
    Layer->OnShow = [this](const QString& Name) {
        TIdaError e;
        const IVidFilePtr t = TVidFile::Open(Session(), VidDb, Name, QString(), e, false);
        ASSERT_TRUE(t);
        tVidFileRec r;
        // 10-20 is the first section MakeManager wrote. The find fills r, and its ID is what the
        // delete needs.
        ASSERT_TRUE(t->RecordFind(TStreetLap{10, 20}, vdForward, 0, 45000, r, false));
        ASSERT_TRUE(t->RecordDelete(r.ID));
        t->Close();
    };
    ASSERT_TRUE(Focus(form, Praha));
    form.sbtShow->trigger();
    EXPECT_EQ(Layer->Shown, QStringList{Praha});
    EXPECT_FALSE(Layer->AllowedView);
    // Two videos less the one deleted in the hook. The browser has to count again once
    // ShowVideoLap returns, or the row would still say 2.
    EXPECT_EQ(Rows(form)[Praha].RecordCount, 1);
}

TEST_F(VideoManagers, TheClassNameRunsTheSelectionAndFillsTheRecord)
{
    MakeAll();
    RegisterBrVidMgrClass();
    Layer->Cfg->Active = Praha;
    const auto saved = TAplikRes::ExecDialog;
    QStringList offered;
    // Takes the place of the modal loop: shows the form, reads the grid, notes the offered names
    // and presses OK on ZLIN. Returning 0 stands for a cancelled dialog, so a failure in here
    // makes the selection report that nothing was chosen.
    TAplikRes::ExecDialog = [&offered](QDialog& D) {
        auto* form = dynamic_cast<TfrmBrVidMgr*>(&D);
        if (!form)
            return 0;
        form->show();
        form->IdaBrowser->RereadRecords();
        for (PVirtualNode n = form->IdaBrowser->GetFirst(); n; n = form->IdaBrowser->GetNext(n))
            offered << form->ListTable()
                           ->GetTrueValue(form->IdaBrowser->Row(n)->Record.data(), QStringLiteral("VidMgrName"))
                           .toString();
        if (!Focus(*form, Zlin))
            return 0;
        form->OkBtn->click();
        return form->result();
    };
    // The same map carries the request in and the chosen record out.
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("Select")}};
    const bool chosen = RunClassCreator(TfrmBrVidMgr::ClassName, params, QStringLiteral("test"));
    // Handler and registration are put back before the first check, because a failing ASSERT would
    // leave the test and pass them on to the next one.
    TAplikRes::ExecDialog = saved;
    RegisterClassCreator(TfrmBrVidMgr::ClassName, {});
    // PRAHA1 is active and therefore not offered, which shows that the Mode parameter reached
    // Prepare as a selection.
    EXPECT_EQ(offered, (QStringList{Brno, Zlin}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(params.value(QStringLiteral("VidMgrName")).toString(), Zlin);
    EXPECT_EQ(params.value(QStringLiteral("Description")).toString(), QStringLiteral("Zlín"));
    EXPECT_EQ(params.value(QStringLiteral("RecordCount")).toInt(), 1);
}

// The images of the manager browser's buttons and of the video commands are
// drawn in the shared strip, each its own picture.
TEST(VideoManagerImages, EveryButtonImageIsDrawnAndDistinct)
{
    TBtnImageList list;
    list.SetDllName(QStringLiteral("XarnComm3.dll"));
    list.SetId(QStringLiteral("BMPIMGLIST"));
    ASSERT_TRUE(list.Loaded());
    QList<QImage> seen;
    for (int index : {70, 132, 133, 134, 139, 162, 204, 211, 238}) {
        // One common format lets the alpha values be read the same way and the pictures be
        // compared pixel by pixel.
        const QImage picture = list.GetPicture(index).convertToFormat(QImage::Format_ARGB32);
        // Counts the pixels that are not fully transparent. An index without a picture would stay
        // at or near zero and fail the limit of 20.
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << index;
        // Each picture is compared with those before it, so every pair is met once: 36 comparisons
        // for the nine indices.
        for (const QImage& other : seen)
            EXPECT_NE(picture, other) << index;
        seen << picture;
    }
}

// The layer's selection of a manager runs the browser by its class name and
// takes the chosen record back; without the browser nothing is chosen.
TEST(VideoManagerSelection, TheLayerTakesTheRecordTheBrowserChose)
{
    // The real layer this time, not the double, and without the fixture: the browser is replaced
    // by a creator registered under its class name.
    TLayerVID layer;
    tVidMgrRec rec;
    rec.VidMgrName = QStringLiteral("START");
    RegisterClassCreator(TfrmBrVidMgr::ClassName, {});
    EXPECT_FALSE(layer.SelectVideoMgr(rec));
    // A selection that fails must leave the caller's record as it was.
    EXPECT_EQ(rec.VidMgrName, QStringLiteral("START"));
    QVariantMap asked;
    RegisterClassCreator(TfrmBrVidMgr::ClassName, [&asked](QVariantMap& P) {
        // Copied before the results are inserted, so asked holds only what the layer sent,
        // including START under the same key that BRNO overwrites a line later.
        asked = P;
        P.insert(QStringLiteral("VidMgrName"), QStringLiteral("BRNO"));
        P.insert(QStringLiteral("CreationDate"), 45000.5);
        P.insert(QStringLiteral("Description"), QStringLiteral("Brno"));
        P.insert(QStringLiteral("RecordCount"), 12);
        return true;
    });
    EXPECT_TRUE(layer.SelectVideoMgr(rec));
    RegisterClassCreator(TfrmBrVidMgr::ClassName, {});
    EXPECT_EQ(asked.value(QStringLiteral("Mode")).toString(), QStringLiteral("Select"));
    // The name already in the record travels with the request, so the browser can know the current
    // choice.
    EXPECT_EQ(asked.value(QStringLiteral("VidMgrName")).toString(), QStringLiteral("START"));
    EXPECT_EQ(rec.VidMgrName, QStringLiteral("BRNO"));
    EXPECT_DOUBLE_EQ(rec.CreationDate, 45000.5);
    EXPECT_EQ(rec.Description, QStringLiteral("Brno"));
    EXPECT_EQ(rec.RecordCount, 12);
}

} // namespace brvidmgr_test
