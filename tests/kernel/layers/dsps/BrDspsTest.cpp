// The list of DSPS actions offscreen over the real action table and its
// real document links, with a DSPS layer whose configuration keeps the drawn
// flags: the list and the selection form, the check boxes as the drawn flags
// (the flag decides), marking all, inverting and clearing, the status panel,
// the commands enabled by selection, form, rights and documents, and what
// the commands ask of the layer and show.
#include "DspsImportFixture.h"

#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/dsps/BrDsps.h"
#include "kernel/layers/dsps/EdDspsAction.h"
#include "kernel/layers/dsps/ImportDspsDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "support/ScriptedMessages.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace dspstables;

namespace brdspstest {

// Keeps only the caption of each call and drops the object, so a test can compare what was asked
// for without any map window moving.
class TRecordingLocalization : public ILocalizationMgr
{
public:
    QStringList Captions;
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>&) override { Captions << Caption; }
};

// Every test starts from the same three actions, 3, 7 and 12, with only 3 drawn. The expected
// lists, counts and status texts further down are worked out from that start, so another action
// here changes most of them.
class BrDsps : public DspsImportWorld
{
protected:
    void SetUp() override
    {
        DspsImportWorld::SetUp();
        const IDspsDatFilePtr dat = OpenDat();
        ASSERT_TRUE(dat->RecordWrite(Action(3, QStringLiteral("3/2019"), QStringLiteral("Voda"))));
        ASSERT_TRUE(dat->RecordWrite(Action(7, QStringLiteral("7/2019"), QStringLiteral("Plyn"))));
        ASSERT_TRUE(dat->RecordWrite(Action(12, QStringLiteral("12/2020"), QStringLiteral("Kanalizace"))));
        // The table is closed again before a test body runs, so the list opens it on its own and
        // reads what was written here.
        dat->Close();
        // The flags are keyed by action Id. One on and two off gives marking all, inverting and
        // clearing three different results: 3, 7, 12, then 7, 12, then nothing.
        Cfg->Draw = {{3, true}, {7, false}, {12, false}};
        // The full set of rights, spelled in mixed case. The enabling tests grant the same paths
        // in lower case, so the rights check has to accept both spellings.
        SysAdmin->Granted->Granted = {QStringLiteral("Tools\\Dsp\\Action\\ShowDat"), QStringLiteral("Tools\\Dsp\\Action\\New"),
                                   QStringLiteral("Tools\\Dsp\\Action\\EditDat"), QStringLiteral("Tools\\Dsp\\Action\\Delete"),
                                   QStringLiteral("Tools\\Dsp\\Action\\ShowDoc"), QStringLiteral("Tools\\Dsp\\Action\\EditDoc")};
    }

    // One document linked to action 7.
    void LinkDocument()
    {
        TIdaError error;
        const IDocumentLinkFilePtr links =
            TDocumentLinkFile::Open(Map->GetIda()->GetDefaultSession(), Db, DocTable, QString(), true, error);
        ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
        const IDocumentSiteFilePtr store = links->GetDocSite();
        ASSERT_TRUE(store);
        ASSERT_TRUE(links->AddLink(ActionDocIdt(7), {QString(), AddDoc(store, QStringLiteral("plan.jpg"))}));
    }

    // Takes the Id from the record behind the row, so the tests address rows by action and not by
    // their position in the list.
    static int32_t RowId(TfrmBrDsps& F, PVirtualNode Node)
    {
        return F.IdaBrowser->DataSource()->GetTrueValue(F.IdaBrowser->Row(Node)->Record.data(), QStringLiteral("Id")).toInt();
    }
    // Searches the top level rows for the Id. The tree owns the node, so the pointer should not be
    // kept across a reload. A missing Id is recorded as a failure but still returns null, and
    // callers such as the flag test use the result at once, so pass only Ids that are in the list.
    static PVirtualNode Node(TfrmBrDsps& F, int32_t Id)
    {
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (RowId(F, node.get()) == Id)
                return node.get();
        ADD_FAILURE() << "no row " << Id;
        return nullptr;
    }
    // Reads the boxes of the rows in row order, while DrawnActions reads the flags in the
    // configuration. Tests compare both with the same ascending list, so a box that disagrees with
    // its flag shows up, and so does a changed row order.
    static QList<int32_t> Checked(TfrmBrDsps& F)
    {
        QList<int32_t> out;
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (node->CheckState == csCheckedNormal)
                out << RowId(F, node.get());
        return out;
    }
    // Sets the check state through the model, the way an item view passes on a click, so the
    // browser's own handling runs. Writing CheckState on the node would change only the picture.
    // On is what the view would ask for, which need not be what the flag becomes.
    static void ClickBox(TfrmBrDsps& F, int32_t Id, bool On)
    {
        const QModelIndex cell = F.IdaBrowser->IndexOf(Node(F, Id), F.IdaBrowser->Header().MainColumn());
        F.IdaBrowser->model()->setData(cell, On ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static void Focus(TfrmBrDsps& F, int32_t Id) { F.IdaBrowser->SetFocusedNode(Node(F, Id)); }
    static QString Panel(TfrmBrDsps& F) { return F.stbBaseBrowser->Panels().Items(1)->Text(); }
    QList<int32_t> DrawnActions() const
    {
        QList<int32_t> out;
        for (auto it = Cfg->Draw.begin(); it != Cfg->Draw.end(); ++it)
            if (it.value())
                out << it.key();
        return out;
    }
    // Runs Body while the list is open. The hook has to be set before Execute, which returns only
    // after the modal form has closed. The ran flag is needed because a form that never opened
    // would skip every check in Body and the test would pass. An ASSERT inside Body leaves only
    // the lambda.
    void RunList(const std::function<void(TfrmBrDsps&)>& Body)
    {
        bool ran = false;
        karbo::test::WhileModal<TfrmBrDsps>([&](TfrmBrDsps& F) {
            ran = true;
            Body(F);
        });
        TfrmBrDsps::Execute();
        EXPECT_TRUE(ran);
    }
};

TEST_F(BrDsps, AnUnopenableTableShowsTheErrorAndNoForm)
{
    // A table of that name that is no action table.
    TidaTableInfo info;
    info.FileType = ftExternalDatabase;
    info.Version = TVersion::Make(1, 0);
    // The layer holds the table open, so it has to let go of it before the table can be deleted
    // and made anew.
    Layer->Dat->Close();
    Layer->Dat.reset();
    const QString session = Map->GetIda()->GetDefaultSession();
    ASSERT_TRUE(Map->GetIda()->TableDelete(session, Db, DatTable));
    // The new table has the expected name but a single ID field, so it exists and still cannot
    // serve as an action table.
    ASSERT_TRUE(Map->GetIda()->TableCreate(
        session, Db, DatTable, QString(),
        {TidaField::Make(QStringLiteral("ID"), QString(), idaInt32, 0, fmData, QString())},
        {TidaIndex::Make(QStringLiteral("Primary"), QStringLiteral("ID"), QString(), true, true, false, false)}, info,
        false, QString()));
    TScriptedMessages messages;
    TfrmBrDsps::Execute();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // One message for the failed list, counted before Select is tried below.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(DatTable)) << messages.Texts[0].toStdString();
    TDspsDatRec rec;
    // Set to a value other than 0 so that the check below proves Select clears the record on
    // failure and does not merely leave it untouched.
    rec.Id = 5;
    EXPECT_FALSE(TfrmBrDsps::Select(rec));
    EXPECT_EQ(rec.Id, 0);
}

TEST_F(BrDsps, TheListItsColumnsAndItsBoxes)
{
    RunList([&](TfrmBrDsps& F) {
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Seznam akcí DSPS"));
        const TWizardFields& wizards = F.IdaBrowser->Wizards();
        // The loop below uses the same index for the wizards and the header columns, so the size
        // is asserted first. Of the 25 fields 12 are shown.
        ASSERT_EQ(wizards.size(), 25);
        QStringList shown;
        for (int i = 0; i < wizards.size(); ++i)
            if (wizards[i].Visible == wvShow)
                shown << F.IdaBrowser->Header().Columns().Items(i)->Text();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Výběr"), QStringLiteral("Připojené dokumenty"),
                                      QStringLiteral("Počet objektů"), QStringLiteral("Evidenční číslo"),
                                      QStringLiteral("Rok"), QStringLiteral("Pořadové číslo DSPS"),
                                      QStringLiteral("Název akce"), QStringLiteral("Datum převzetí"),
                                      QStringLiteral("Datum realizace"), QStringLiteral("Název katastru"),
                                      QStringLiteral("Investor"), QStringLiteral("Druh zaměření")}));
        EXPECT_EQ(F.IdaBrowser->DataSource()->GetRecordCount(), 3);
        EXPECT_EQ(Checked(F), QList<int32_t>{3});
        EXPECT_EQ(Panel(F), QStringLiteral(" Vybrané: 1  "));
        EXPECT_TRUE(F.NewMnu->isVisible());
        EXPECT_TRUE(F.RecalcMnu->isEnabled());
    });
}

// Walks the flags from 3 alone to all three and back to none, checking after the changes that
// configuration, boxes and panel agree.
TEST_F(BrDsps, TheFlagDecidesWhatAClickDoes)
{
    RunList([&](TfrmBrDsps& F) {
        ClickBox(F, 7, true);
        EXPECT_EQ(DrawnActions(), (QList<int32_t>{3, 7}));
        EXPECT_EQ(Checked(F), (QList<int32_t>{3, 7}));
        EXPECT_EQ(Panel(F), QStringLiteral(" Vybrané: 2  "));
        // The box shows ticked, the flag is off: a click turns the flag on.
        Node(F, 12)->CheckState = csCheckedNormal;
        // The click asks for off, but the flag of 12 is off, so it is turned on and the box stays
        // ticked. A form that obeyed the requested state would leave 3 and 7 only.
        ClickBox(F, 12, false);
        EXPECT_EQ(DrawnActions(), (QList<int32_t>{3, 7, 12}));
        EXPECT_EQ(Checked(F), (QList<int32_t>{3, 7, 12}));
        ClickBox(F, 3, false);
        ClickBox(F, 7, false);
        ClickBox(F, 12, false);
        EXPECT_TRUE(DrawnActions().isEmpty());
        // With nothing drawn the panel is empty and does not show a zero.
        EXPECT_EQ(Panel(F), QString());
    });
}

// Drawn is expected both of the flags in the configuration and of the boxes in the list.
struct TMarkCase
{
    const char* Name;
    int Item; // 0 all, 1 invert, 2 none
    QList<int32_t> Drawn;
    QString Status;
};

// GoogleTest finds this by argument lookup and prints the name in its reports. It has to stay in
// the namespace of the type, or the parameter is printed as raw bytes.
void PrintTo(const TMarkCase& C, std::ostream* Os) { *Os << C.Name; }

class BrDspsMarks : public BrDsps, public testing::WithParamInterface<TMarkCase>
{
};

TEST_P(BrDspsMarks, MarkingEveryAction)
{
    const TMarkCase& c = GetParam();
    RunList([&](TfrmBrDsps& F) {
        // The order must follow the numbering of Item in TMarkCase, which indexes this array.
        QAction* items[] = {F.SelectAllMnu, F.InvertAllMnu, F.DeselectAllMnu};
        items[c.Item]->trigger();
        EXPECT_EQ(DrawnActions(), c.Drawn);
        EXPECT_EQ(Checked(F), c.Drawn);
        EXPECT_EQ(Panel(F), c.Status);
    });
}

// The names become part of the test names, so they must be unique and made of letters and digits
// only. Inverting turns 3 off and 7 and 12 on, hence two selected.
INSTANTIATE_TEST_SUITE_P(Table, BrDspsMarks,
                         testing::Values(TMarkCase{"all", 0, {3, 7, 12}, QStringLiteral(" Vybrané: 3  ")},
                                         TMarkCase{"invert", 1, {7, 12}, QStringLiteral(" Vybrané: 2  ")},
                                         TMarkCase{"none", 2, {}, QString()}),
                         [](const testing::TestParamInfo<TMarkCase>& I) { return std::string(I.param.Name); });

TEST_F(BrDsps, StatusTextGroupsItsDigits)
{
    // Zero gives an empty text, the same that clears the panel when no action is drawn.
    EXPECT_EQ(TfrmBrDsps::SelectedStatusText(0), QString());
    EXPECT_EQ(TfrmBrDsps::SelectedStatusText(1234), QStringLiteral(" Vybrané: 1 234  "));
}

// One combination of form, rights and row. Enabled holds object names of the actions in the order
// the test walks them, not in menu order.
struct TEnableCase
{
    const char* Name;
    bool SelectForm;
    QStringList Rights; // the operations granted
    int32_t Row;
    QStringList Enabled;
    int Image; // of the documents column in the focused row
};

void PrintTo(const TEnableCase& C, std::ostream* Os) { *Os << C.Name; }

class BrDspsEnabling : public BrDsps, public testing::WithParamInterface<TEnableCase>
{
};

TEST_P(BrDspsEnabling, Items)
{
    const TEnableCase& c = GetParam();
    LinkDocument();
    // The fixture grants everything, so its rights are dropped before those of the case are added.
    // This has to happen before the form opens.
    SysAdmin->Granted->Granted.clear();
    for (const QString& r : c.Rights)
        SysAdmin->Granted->Granted << QStringLiteral("tools\\dsp\\action\\") + r.toLower();
    const auto check = [&](TfrmBrDsps& F) {
        Focus(F, c.Row);
        // Called directly so that the states belong to the row just focused, however the form
        // reacts to a change of focus.
        F.UpdateControls();
        QStringList enabled;
        // An action counts only when it is both enabled and visible, since the selection form
        // hides commands such as deleting. The sequence here fixes the order of the names in each
        // expected list.
        for (QAction* a : {F.ShowDatMnu, F.NewMnu, F.EditDatMnu, F.DeleteMnu, F.ShowDocMnu, F.EditDocMnu,
                           F.mniDeleteElementsNonexistentAction, F.RecalcMnu, F.ViewMnu})
            if (a->isEnabled() && a->isVisible())
                enabled << a->objectName();
        EXPECT_EQ(enabled, c.Enabled);
        // Starts at -1, a value no case expects, so a handler that leaves the image alone cannot
        // pass for the 0 of a row without documents.
        int image = -1;
        bool ghosted = false;
        const int column = 1; // "Documents"
        F.IdaBrowser->OnGetImageIndex(F.IdaBrowser, Node(F, c.Row), ikNormal, column, ghosted, image);
        EXPECT_EQ(image, c.Image);
    };
    if (!c.SelectForm) {
        RunList(check);
        return;
    }
    // Nothing is confirmed in the selection form here, so the record and the result of Select do
    // not matter.
    karbo::test::WhileModal<TfrmBrDsps>(check);
    TDspsDatRec rec;
    TfrmBrDsps::Select(rec);
}

// Row 7 has the linked document and row 3 has none, which takes away ShowDocMnu but leaves
// EditDocMnu. Without the Delete right both DeleteMnu and the cleanup go. RecalcMnu and ViewMnu
// need no right in the list, yet the selection form offers neither, even with all rights granted.
INSTANTIATE_TEST_SUITE_P(
    Table, BrDspsEnabling,
    testing::Values(
        TEnableCase{"listAllRightsDocs", false, {"ShowDat", "New", "EditDat", "Delete", "ShowDoc", "EditDoc"}, 7,
                    {"ShowDatMnu", "NewMnu", "EditDatMnu", "DeleteMnu", "ShowDocMnu", "EditDocMnu",
                     "mniDeleteElementsNonexistentAction", "RecalcMnu", "ViewMnu"},
                    137},
        TEnableCase{"listNoDocs", false, {"ShowDat", "New", "EditDat", "Delete", "ShowDoc", "EditDoc"}, 3,
                    {"ShowDatMnu", "NewMnu", "EditDatMnu", "DeleteMnu", "EditDocMnu",
                     "mniDeleteElementsNonexistentAction", "RecalcMnu", "ViewMnu"},
                    0},
        TEnableCase{"listNoDelete", false, {"ShowDat", "New", "EditDat", "ShowDoc", "EditDoc"}, 7,
                    {"ShowDatMnu", "NewMnu", "EditDatMnu", "ShowDocMnu", "EditDocMnu", "RecalcMnu", "ViewMnu"}, 137},
        TEnableCase{"listNoRights", false, {}, 7, {"RecalcMnu", "ViewMnu"}, 137},
        TEnableCase{"selectAllRights", true, {"ShowDat", "New", "EditDat", "Delete", "ShowDoc", "EditDoc"}, 7,
                    {"ShowDatMnu", "ShowDocMnu"}, 137},
        TEnableCase{"selectNoDocs", true, {"ShowDat", "ShowDoc"}, 3, {"ShowDatMnu"}, 0}),
    [](const testing::TestParamInfo<TEnableCase>& I) { return std::string(I.param.Name); });

TEST_F(BrDsps, TheSelectionFormConfirmsByDoubleClickWithoutBoxes)
{
    karbo::test::WhileModal<TfrmBrDsps>([&](TfrmBrDsps& F) {
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Vyhledat akci DSPS"));
        EXPECT_TRUE(Checked(F).isEmpty());
        EXPECT_FALSE(F.DeleteMnu->isVisible());
        Focus(F, 7);
        // The signal is emitted by hand in place of a mouse event. It alone has to close the form
        // with a positive result, since nothing else in the hook confirms.
        Q_EMIT F.IdaBrowser->doubleClicked(F.IdaBrowser->IndexOf(Node(F, 7), 3));
    });
    TDspsDatRec rec;
    ASSERT_TRUE(TfrmBrDsps::Select(rec));
    EXPECT_EQ(rec.Id, 7);
    EXPECT_EQ(rec.Nazev, QStringLiteral("Plyn"));
}

TEST_F(BrDsps, ViewingShowsTheRecordReadOnly)
{
    RunList([&](TfrmBrDsps& F) {
        Focus(F, 12);
        QString name;
        // Starts true, so the check below fails if the record form never opens.
        bool okShown = true;
        // Set before the click, because the command opens the record form modally and comes back
        // only once it is closed.
        karbo::test::WhileModal<TfrmDsps>([&](TfrmDsps& D) {
            if (const auto* e = D.findChild<QLineEdit*>(QStringLiteral("edtNazev")))
                name = e->text();
            const auto* ok = D.findChild<QPushButton*>(QStringLiteral("OKBtn"));
            okShown = ok && ok->isVisible();
        });
        F.ShowDatMnuClick();
        EXPECT_EQ(name, QStringLiteral("Kanalizace"));
        EXPECT_FALSE(okShown);
    });
    EXPECT_EQ(Layer->Writes, 0);
}

TEST_F(BrDsps, EditingWritesThroughTheLayerOrSaysItFailed)
{
    TScriptedMessages messages;
    // The order matters: the good pass stores the new name, and the failing pass must leave
    // exactly that name in the table.
    for (const bool fail : {false, true}) {
        Layer->FailWrite = fail;
        messages.Texts.clear();
        RunList([&](TfrmBrDsps& F) {
            Focus(F, 3);
            karbo::test::WhileModal<TfrmDsps>([&](TfrmDsps& D) {
                if (auto* e = D.findChild<QLineEdit*>(QStringLiteral("edtNazev")))
                    e->setText(fail ? QStringLiteral("Nezapsáno") : QStringLiteral("Voda nová"));
                if (auto* ok = D.findChild<QPushButton*>(QStringLiteral("OKBtn")))
                    ok->click();
            });
            F.EditDatMnuClick();
        });
        TDspsDatRec rec;
        // Read from the table anew, so the check sees what was stored and not what the form still
        // holds.
        ASSERT_TRUE(OpenDat()->RecordRead(3, rec));
        EXPECT_EQ(rec.Nazev, QStringLiteral("Voda nová"));
        EXPECT_EQ(messages.Texts.contains(TfrmBrDsps::MsgWriteFailed), fail);
    }
}

TEST_F(BrDsps, DeletingAsksExactlyAndReloads)
{
    TScriptedMessages messages;
    // The answers are used up in order: the first question is refused, the second accepted.
    messages.Script = {'N', 'Y'};
    RunList([&](TfrmBrDsps& F) {
        Focus(F, 12);
        F.DeleteMnuClick();
        EXPECT_TRUE(Layer->Deleted.isEmpty());
        // Focused again so that the second question is certain to concern the same action.
        Focus(F, 12);
        F.DeleteMnuClick();
        EXPECT_EQ(Layer->Deleted, QList<int32_t>{12});
        EXPECT_EQ(Layer->Reloads, 1);
        // Three actions less the deleted one. The count is taken while the form is open, so the
        // list itself has to have been reloaded.
        EXPECT_EQ(F.IdaBrowser->DataSource()->GetRecordCount(), 2);
    });
    EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("Smazat akci 12/2020 Kanalizace?"),
                                           QStringLiteral("Smazat akci 12/2020 Kanalizace?")}));
}

TEST_F(BrDsps, TheCleanupIsGuardedAndTheRecalculationIsNot)
{
    TScriptedMessages messages;
    messages.Script = {'N', 'Y'};
    RunList([&](TfrmBrDsps& F) {
        Focus(F, 3);
        F.mniDeleteElementsNonexistentActionClick();
        EXPECT_EQ(Layer->Cleanups, 0);
        F.mniDeleteElementsNonexistentActionClick();
        EXPECT_EQ(Layer->Cleanups, 1);
        // No answer is left in the script for this call, and the texts compared below hold only
        // the two cleanup questions, so the recalculation must ask nothing.
        F.RecalcMnuClick();
        EXPECT_EQ(Layer->Recalcs, 1);
    });
    EXPECT_EQ(messages.Texts, (QStringList{TfrmBrDsps::MsgCleanupQuestion, TfrmBrDsps::MsgCleanupQuestion}));
}

TEST_F(BrDsps, FindingAnActionLocalisesItAndCloses)
{
    auto loc = std::make_shared<TRecordingLocalization>();
    Map->SetLocalization(loc);
    auto group = NewMapObject<tObjGroup>();
    // One element is enough to make the group count as found. An empty group is treated like none,
    // as the next test shows.
    group->ObjectAdd(NewMapObject<TObjLine>());
    Layer->Found = group;
    // Starts true, so only a form that has really gone from view after the command makes the check
    // pass.
    bool stillOpen = true;
    RunList([&](TfrmBrDsps& F) {
        Focus(F, 12);
        F.ViewMnuClick();
        stillOpen = F.isVisible();
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(Layer->Finds, (QList<std::pair<int32_t, uint16_t>>{{12, 2000}}));
    EXPECT_EQ(loc->Captions, QStringList{QStringLiteral("objekty akce DSPS (12/2020)")});
    Map->SetLocalization(nullptr);
}

TEST_F(BrDsps, AnActionWithoutElementsStaysInTheList)
{
    TScriptedMessages messages;
    // The layer may answer with no group at all or with an empty one. Both have to give the same
    // message and leave the list open.
    for (const bool empty : {false, true}) {
        Layer->Found = empty ? NewMapObject<tObjGroup>() : nullptr;
        bool stillOpen = false;
        RunList([&](TfrmBrDsps& F) {
            Focus(F, 12);
            F.ViewMnuClick();
            stillOpen = F.isVisible();
        });
        EXPECT_TRUE(stillOpen);
    }
    EXPECT_EQ(messages.Texts, (QStringList{QStringLiteral("K akci 12/2020 nenalezeny žádné objekty"),
                                           QStringLiteral("K akci 12/2020 nenalezeny žádné objekty")}));
}

TEST_F(BrDsps, ANewActionComesFromTheWizardAndIsShownAndReloaded)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    TScriptedMessages messages;
    messages.Script = {'N'}; // no further action
    // The hook is static and captures this test's locals by reference, so it is reset below before
    // they go out of scope.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& P) {
        // The cast is unchecked and relies on the import wizard being the only processing form
        // shown during this test.
        auto& d = static_cast<TfrmImportDSPS&>(P);
        d.edSource->setText(Dir.path());
        d.SetFileChecked(QStringLiteral("a.dgn"), true);
        d.edtAkce->setText(QStringLiteral("20/2024"));
        d.NextClick();
        d.NextClick();
        // If the wizard is still open after both steps it is cancelled, so a failed import ends in
        // the checks below and does not hang in the modal loop.
        if (d.isVisible())
            d.sbtCancel->click();
    };
    int rows = 0;
    QString focused;
    RunList([&](TfrmBrDsps& F) {
        F.NewMnuClick();
        rows = F.IdaBrowser->DataSource()->GetRecordCount();
        TDspsDatRec r;
        // The number typed in the wizard has to come back from the focused row, which shows that
        // the reload moved the focus to the new action.
        if (F.SelectedRecord(r))
            focused = r.Ec;
    });
    TfrmProcessing::OnShownForTest = nullptr;
    // Three actions from the fixture and the new one. The messages are added to the output because
    // they tell why an import stopped.
    EXPECT_EQ(rows, 4) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(focused, QStringLiteral("20/2024"));
    EXPECT_EQ(Layer->Reloads, 1);
    EXPECT_EQ(Layer->Writes, 1);
}

TEST_F(BrDsps, ALeftWizardChangesNothing)
{
    // Cancels the wizard as soon as it is shown, before any step has run.
    TfrmProcessing::OnShownForTest = [](TfrmProcessing& P) { P.sbtCancel->click(); };
    RunList([&](TfrmBrDsps& F) { F.NewMnuClick(); });
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_EQ(Layer->Reloads, 0);
    // Checked in the table as well, since a missing reload alone would not show that nothing was
    // written.
    EXPECT_EQ(OpenDat()->Actions(), (QList<int32_t>{3, 7, 12}));
}

} // namespace brdspstest
