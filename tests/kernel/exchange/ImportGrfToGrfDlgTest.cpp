// The wizard of the import from another graphic file into the active file,
// offscreen, over the real stores of GrfToGrfWorld.h: the source page's
// refusals, the levels tree built from the source's levels, the level links
// and the levels the application permits, the new destination level, the
// identifier method that needs a right, the two remembered source names,
// the browse button for a network and for a local source, and whole runs
// from the graphic-file layer's class name.
#include "GrfToGrfWorld.h"
#include "WizardFromTheLayer.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/exchange/import/ImportGrfToGrfDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/users/StandInUsers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

namespace ImportGrfToGrfDlgTest {

using namespace grftogrftest;

// Shared by every fixture below. The helpers load or save one wizard page directly, without paging
// through the dialog, so a test can look at a page by itself and read a refusal as a plain false.
// The messages a page shows are collected in Shown, prefixed E:, W: or I: by kind.
class GrfToGrfDlg : public GrfToGrf
{
protected:
    void SetUp() override
    {
        GrfToGrf::SetUp();
        // The first argument is the level: two lines on 5, one line on 12, one point on 3. Many
        // expected values rest on this: the object counts 2, 1 and 1 in the levels tree, the three
        // level links, the kinds {1, 2} and the four imported objects. An object added here
        // changes them all.
        AddToSource({Line(5, 1, 2), Line(5, 2, 2), Line(12, 3, 0), Point(3, 4, 0)});
    }
    void TearDown() override
    {
        // The hook and the class registration are static, so they outlive the test that set them.
        // They are undone before the base fixture takes its world down; otherwise a later test
        // could meet a callback whose captured locals are gone.
        TfrmProcessing::OnShownForTest = nullptr;
        TfrmImportGrfToGrf::Unregister();
        GrfToGrf::TearDown();
    }

    // A dialog over the active file whose controller takes the source.
    std::unique_ptr<TfrmImportGrfToGrf> Dialog(const TGrfLevelLinks& Links = {{5, 7, u("Hlavní")}},
                                               const QList<uint16_t>& Selected = {5})
    {
        // The default link sends level 5 to 7, which the active file does not have, so tests using
        // the defaults also go through the fallback to the first destination. The settings must
        // reach the controller before a page is loaded, because loading fills the controls from
        // them.
        auto d = std::make_unique<TfrmImportGrfToGrf>();
        d->Open(Db, ActiveTbl, QString());
        d->Controller()->SetSourceConnectionType(ctTCP);
        // A network source is written as one string, database->table, both in the controller and
        // in the source page's edit.
        d->Controller()->SetSourceFileName(SrcDb + u("->") + SrcTbl);
        d->Controller()->SetLevelLinks(Links);
        d->Controller()->SetSelectedLevels(Selected);
        return d;
    }
    // For tests that don't look at the page's skip flag. False means the page refused to be shown.
    static bool Load(TfrmImportGrfToGrf& D, int Page)
    {
        bool skip = false;
        return static_cast<TfrmProcessing&>(D).metaObject() && LoadPage(D, Page, skip);
    }
    static bool LoadPage(TfrmImportGrfToGrf& D, int Page, bool& Skip);
    static bool SavePage(TfrmImportGrfToGrf& D, int Page, bool Forward);
    static QStringList Rows(const TfrmImportGrfToGrf& D)
    {
        // One string per level, such as "5>1 Jedna [x]": source level 5 goes to level 1 named
        // Jedna and is ticked. Group nodes give no row, so a tree of four nodes yields three rows
        // here.
        QStringList out;
        for (const auto& [n, on] : D.LevelNodes())
            out << u("%1>%2 %3%4").arg(n.SourceLevel).arg(n.DestLevel).arg(n.DestName).arg(on ? u(" [x]") : u(""));
        return out;
    }
    static QList<uint16_t> DestNumbers(const TfrmImportGrfToGrf& D)
    {
        QList<uint16_t> out;
        for (const tGrfLevelRec& r : D.DestLevels())
            out << r.Number;
        return out;
    }

    // The wizard opened by the graphic-file layer's class name over the
    // active file: ChooseSource fills the source page, then the wizard goes
    // on with the default levels and the first identifier method.
    bool RunFromTheLayer(const std::function<void(TfrmImportGrfToGrf&)>& ChooseSource)
    {
        return wizardfromthelayer::RunFromTheLayer<TfrmImportGrfToGrf>(
            Db, ActiveTbl, u("Import z interního formátu do aktivního souboru"), [&](TfrmImportGrfToGrf& d) {
                // The source page must be filled before the first NextClick, because the levels
                // page is built from the source named there.
                ChooseSource(d);
                d.NextClick();
                // Ticks the levels and ties each one to the destination of its own number where
                // that is permitted, so the run depends on no remembered links.
                d.DefaultLevels();
                d.NextClick();
                d.NewIdtMethod1Edi->setChecked(true);
                d.NextClick();
            });
    }
    // The source's four objects in the active file under numbers of their own.
    void ExpectAllFourImported() const
    {
        EXPECT_EQ(Imported().size(), 4);
        // With NewIdtMethod1Edi checked, the new objects are expected to get numbers below zero.
        for (const IGrfObjectPtr& o : Imported())
            EXPECT_LT(o->GetNumber(), 0);
        // The text carries the count, so it is checked against the run as well as the stored
        // objects. Only its presence is required; the list may hold other messages, and they are
        // printed on failure.
        EXPECT_TRUE(Shown.contains(u("I: Import úspěšně dokončen.<br>Naimportováno 4 objektů")))
            << Shown.join(u("\n")).toStdString();
    }
};

// The wizard's hooks are protected: the tests reach them as a derived
// dialog would.
class TOpenDlg : public TfrmImportGrfToGrf
{
public:
    using TfrmImportGrfToGrf::LoadOptions;
    using TfrmImportGrfToGrf::SaveOptions;
};

bool GrfToGrfDlg::LoadPage(TfrmImportGrfToGrf& D, int Page, bool& Skip)
{
    return static_cast<TOpenDlg&>(D).LoadOptions(Page, Skip);
}

bool GrfToGrfDlg::SavePage(TfrmImportGrfToGrf& D, int Page, bool Forward)
{
    return static_cast<TOpenDlg&>(D).SaveOptions(Page, Forward);
}

// ---- page 1's refusals ------------------------------------------------------------

struct TRefusalCase
{
    // Also becomes the suffix of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* Name;
    // Makes the source the dialog is given: database->table.
    std::function<QString(GrfToGrfDlg&)> Source;
    // The start of the expected message, including the prefix for its kind.
    const char* Shown;
};
// Without this, googletest would print the parameter as raw bytes; with it, a failing case is
// reported by name.
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDlgRefusals : public GrfToGrfDlg, public testing::WithParamInterface<TRefusalCase>
{
public:
    // Public, because the lambdas of the case table stand outside the class. They rely on opening
    // a new table name to create that table.
    static IGrfFilePtr Make(const QString& Table) { return OpenFile(SrcDb, Table); }
};

TEST_P(GrfToGrfDlgRefusals, KeepTheUserOnTheSourcePage)
{
    const TRefusalCase& c = GetParam();
    auto d = Dialog();
    // Replaces the source that Dialog has set. The case's function runs only now, when SetUp has
    // built the stores it writes to.
    d->Controller()->SetSourceFileName(c.Source(*this));
    EXPECT_FALSE(Load(*d, 1));
    // One cause must give one message. The text is compared by its start, so the error for an
    // unreadable file may go on with further details.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u(c.Shown))) << Shown[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfDlgRefusals,
    testing::Values(TRefusalCase{"unreadable", [](GrfToGrfDlg&) -> QString { return SrcDb + u("->Neni"); },
                                 "E: <B>Nepodařilo se otevřít soubor</B><BR>Databáze: <I>Zdroj</I><BR>Tabulka: <I>Neni</I>"},
                    TRefusalCase{"noObjects",
                                 [](GrfToGrfDlg&) -> QString {
                                     // This table has neither objects nor a level table, yet the
                                     // expected message is the one about objects. The case thus
                                     // also fixes which of the two refusals the user sees.
                                     GrfToGrfDlgRefusals::Make(u("Prazdny"))->Close();
                                     return SrcDb + u("->Prazdny");
                                 },
                                 "W: Zdrojový soubor neobsahuje žádné grafické objekty."},
                    TRefusalCase{"noLevels",
                                 [](GrfToGrfDlg&) -> QString {
                                     const IGrfFilePtr f = GrfToGrfDlgRefusals::Make(u("BezVrstev"));
                                     // One object gets the file past the check for objects, so the
                                     // refusal can only come from the lack of a level table.
                                     EXPECT_TRUE(f->ObjectWrite(Line(1, 1, 0), true));
                                     f->Close();
                                     return SrcDb + u("->BezVrstev");
                                 },
                                 "I: Zdrojový soubor neobsahuje tabulku vrstev."}),
    [](const testing::TestParamInfo<TRefusalCase>& i) { return std::string(i.param.Name); });

// ---- the levels tree -----------------------------------------------------------------

TEST_F(GrfToGrfDlg, TheLevelsTreeFollowsTheLinksAndThePermittedLevels)
{
    GrfApp->ActionRefused.clear();
    // Refuses level 12, which is why 12 is absent from the destinations below although the source
    // has it.
    Hooks->ActionRefused = {12};
    // Both links are remembered but only 5 is selected, so level 3 gets its linked destination 1
    // and stays unticked.
    auto d = Dialog({{5, 7, u("Hlavní")}, {3, 1, u("Jedna")}}, {5});
    ASSERT_TRUE(Load(*d, 1));
    // The active file's level 1 and the source's permitted 3 and 5; 7 is no
    // destination, so level 5 goes to the first one; 12 keeps its own number
    // although it is none.
    EXPECT_EQ(DestNumbers(*d), (QList<uint16_t>{1, 3, 5}));
    EXPECT_EQ(Rows(*d), (QStringList{u("3>1 Jedna"), u("5>1 Jedna [x]"), u("12>1 Jedna")}));
    // Group, its two levels, then level 3: the group node shows its name only.
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << d->LevelNodeTexts(i).join(u("|"));
    // The source names 5 and 12 with a common part before a backslash, as in Silnice\Hlavní. The
    // tree turns that part into a group node and shows only the rest in the level's own node. The
    // columns are the source level, the destination and the number of source objects.
    EXPECT_EQ(texts, (QStringList{u("3 Ostatní|1 Jedna|1"), u("Silnice||"), u("5 Hlavní|1 Jedna|2"),
                                  u("12 Vedlejší|1 Jedna|1")}));
    // Every level is now ticked and the remembered links no longer count: 3 goes to 3 and 5 to 5.
    // Level 12 is refused as a destination, so it stays on the first one, 1.
    d->DefaultLevels();
    EXPECT_EQ(Rows(*d), (QStringList{u("3>3 Ostatní [x]"), u("5>5 Silnice\\Hlavní [x]"), u("12>1 Jedna [x]")}));
}

struct TNewLevelCase
{
    const char* Name;
    // The cases use 20 as a free number, 3 as one already among the destinations, 21 with a name
    // in use, and 40 as a level the application refuses.
    int Number;
    const char* LevelName;
    const char* Warning; // empty: added
};
void PrintTo(const TNewLevelCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDlgNewLevel : public GrfToGrfDlg, public testing::WithParamInterface<TNewLevelCase>
{};

TEST_P(GrfToGrfDlgNewLevel, IsAddedOnlyWhenFreeAndPermitted)
{
    const TNewLevelCase& c = GetParam();
    Hooks->AccessRefused = {40};
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 1));
    // Level 5's node is selected.
    for (PVirtualNode n = d->trvSelectedLevels->GetFirst(); n; n = d->trvSelectedLevels->GetNext(n))
        if (const auto* data = d->trvSelectedLevels->GetNodeData<TfrmImportGrfToGrf::TLevelNode>(n))
            d->trvSelectedLevels->SetSelected(n, data->SourceLevel == 5);
    // Taken before the attempt, so that a refused level can be shown to have left the destination
    // list as it was.
    const QList<uint16_t> before = DestNumbers(*d);
    const bool added = d->AddNewLevel(c.Number, u(c.LevelName));
    // An empty warning marks the case that must succeed. The first character is tested, because
    // comparing the pointers would say nothing about the text.
    EXPECT_EQ(added, *c.Warning == 0);
    if (added) {
        EXPECT_TRUE(Shown.isEmpty());
        EXPECT_TRUE(DestNumbers(*d).contains(uint16_t(c.Number)));
        // Adding a level also makes it the destination of the selected nodes. With level 5
        // selected, the free case turns its row into "5>20 Dvacet [x]"; the tick comes from the
        // default selection.
        EXPECT_TRUE(Rows(*d).contains(u("5>%1 %2 [x]").arg(c.Number).arg(u(c.LevelName))));
    } else {
        // Compares the whole list, so a second message would fail the case too.
        EXPECT_EQ(Shown, QStringList{u("W: ") + u(c.Warning)});
        EXPECT_EQ(DestNumbers(*d), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfDlgNewLevel,
    testing::Values(TNewLevelCase{"free", 20, "Dvacet", ""},
                    TNewLevelCase{"numberTaken", 3, "Nova", "Vrstva 3 je již existuje"},
                    TNewLevelCase{"nameTakenAnyCase", 21, "JEDNA", "Název je již použit u vrstvy č. 1"},
                    TNewLevelCase{"forbidden", 40, "Zakazana", "Grafický import není povolen pro vrstvu 40"}),
    [](const testing::TestParamInfo<TNewLevelCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfToGrfDlg, TheNewLevelDialogAsksForNumberAndName)
{
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 1));
    // Selects every node, the group included, so the new level is added with a mixed selection.
    for (PVirtualNode n = d->trvSelectedLevels->GetFirst(); n; n = d->trvSelectedLevels->GetNext(n))
        d->trvSelectedLevels->SetSelected(n, true);
    QString title;
    // Must be set before AddNewLevelAsk, which opens the dialog. The handler plays the user: it
    // fills row 0 with the number and row 1 with the name, then presses OK, so the call can
    // return.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        if (auto* number = dynamic_cast<TcrNumericEdit*>(D.RowControl(0)))
            number->SetValue(33);
        if (auto* edit = qobject_cast<QLineEdit*>(D.RowControl(1)))
            edit->setText(u("Nová"));
        D.OkBtn()->click();
    };
    d->AddNewLevelAsk();
    EXPECT_EQ(title, u("Přidat novou vrstvu?"));
    EXPECT_TRUE(DestNumbers(*d).contains(33));
    EXPECT_EQ(d->DestLevelName(33), u("Nová"));
}

TEST_F(GrfToGrfDlg, TheMenusFollowTheChecksAndChangeTheSelectedDestinations)
{
    // No links are remembered, so each level starts on the destination of its own number. Only 5
    // is ticked, which makes both "all" and "none" useful and therefore enabled.
    auto d = Dialog({}, {5});
    ASSERT_TRUE(Load(*d, 1));
    // The tests refresh the actions themselves before reading their enabled state, so this call is
    // repeated after each change of ticks or selection.
    d->UpdateMenus();
    // Level 5 checked, 3 and 12 not; nothing selected.
    EXPECT_TRUE(d->actLevelsAll->isEnabled());
    EXPECT_TRUE(d->actLevelsNone->isEnabled());
    EXPECT_FALSE(d->actLevelsChange->isEnabled());
    EXPECT_EQ(d->actLevelsAdd->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(d->actLevelsChange->shortcut(), QKeySequence(Qt::Key_Space));
    d->actLevelsAll->trigger();
    d->UpdateMenus();
    EXPECT_FALSE(d->actLevelsAll->isEnabled());
    // The kinds tree has the same pair of actions; with nothing ticked, "none" is the disabled
    // one.
    d->actKindsNone->trigger();
    d->UpdateMenus();
    EXPECT_FALSE(d->actKindsNone->isEnabled());
    EXPECT_TRUE(d->actKindsAll->isEnabled());
    PVirtualNode focus = nullptr;
    for (PVirtualNode n = d->trvSelectedLevels->GetFirst(); n; n = d->trvSelectedLevels->GetNext(n))
        if (const auto* data = d->trvSelectedLevels->GetNodeData<TfrmImportGrfToGrf::TLevelNode>(n);
            data && data->SourceLevel != 0 && data->SourceLevel != 3) {
            // Selects levels 5 and 12 only: the group has source level 0 and is passed over, as is
            // level 3. The focus ends on the last node selected.
            d->trvSelectedLevels->SetSelected(n, true);
            focus = n;
        }
    d->trvSelectedLevels->SetFocusedNode(focus);
    d->UpdateMenus();
    EXPECT_TRUE(d->actLevelsChange->isEnabled());
    QString title;
    QStringList items;
    // Records the offered destinations and picks the first, "1 Jedna". The list holds full names
    // with the group in front, unlike the tree's nodes.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        if (auto* combo = qobject_cast<QComboBox*>(D.RowControl(0))) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            combo->setCurrentIndex(0);
        }
        D.OkBtn()->click();
    };
    d->actLevelsChange->trigger();
    EXPECT_EQ(title, u("Pro vybrabé vrstvy"));
    EXPECT_EQ(items, (QStringList{u("1 Jedna"), u("3 Ostatní"), u("5 Silnice\\Hlavní"), u("12 Silnice\\Vedlejší")}));
    // Only the two selected levels have moved to 1; level 3 keeps its own number. All three are
    // ticked because of the earlier actLevelsAll.
    EXPECT_EQ(Rows(*d), (QStringList{u("3>3 Ostatní [x]"), u("5>1 Jedna [x]"), u("12>1 Jedna [x]")}));
}

// ---- page 2 ------------------------------------------------------------------------

TEST_F(GrfToGrfDlg, TheFreeNumberMethodNeedsItsRight)
{
    for (const bool granted : {false, true}) {
        // Granted or withdrawn before the dialog is made, so the page is loaded under the right
        // being tested.
        GrantFreeNumbering(granted);
        auto d = Dialog();
        // The controller asks for the free-number method in both rounds. Without the right, the
        // page disables that button and checks the first one instead.
        d->Controller()->SetNewIdtMethod(nimFree);
        d->Controller()->SetGlobalCollisionDef(gcsSkipAll);
        ASSERT_TRUE(Load(*d, 2));
        EXPECT_EQ(d->NewIdtMethod2Edi->isEnabled(), granted);
        EXPECT_EQ(d->NewIdtMethod2Edi->isChecked(), granted);
        EXPECT_EQ(d->NewIdtMethod0Edi->isChecked(), !granted);
        EXPECT_TRUE(d->CollisionDef2Edi->isChecked());
        // Moves the collision choice from "skip all" to "insert all", so the save below must read
        // the buttons and can't pass by leaving the controller alone.
        d->CollisionDef3Edi->setChecked(true);
        ASSERT_TRUE(SavePage(*d, 2, true));
        // Without the right, saving replaces the remembered nimFree with nimUnique, so the
        // forbidden method does not reach the import.
        EXPECT_EQ(d->Controller()->GetNewIdtMethod(), granted ? nimFree : nimUnique);
        EXPECT_EQ(d->Controller()->GetGlobalCollisionDef(), gcsInsertAll);
    }
}

TEST_F(GrfToGrfDlg, SwitchingTheConnectionSwapsTheRememberedNames)
{
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 0));
    EXPECT_EQ(d->cmbSourceConnectionType->currentText(), u("Síťové"));
    EXPECT_EQ(d->cbeSourceFileName->text(), SrcDb + u("->") + SrcTbl);
    // Index 0 is the local connection and 1 the network. Switching puts the edit's text aside for
    // the connection being left and shows the one kept for the other, so the local name is empty
    // at first and /data/mapa.nx3 is back after the round trip.
    d->cmbSourceConnectionType->setCurrentIndex(0);
    EXPECT_TRUE(d->cbeSourceFileName->text().isEmpty());
    d->cbeSourceFileName->setText(u("/data/mapa.nx3"));
    d->cmbSourceConnectionType->setCurrentIndex(1);
    EXPECT_EQ(d->cbeSourceFileName->text(), SrcDb + u("->") + SrcTbl);
    d->cmbSourceConnectionType->setCurrentIndex(0);
    EXPECT_EQ(d->cbeSourceFileName->text(), u("/data/mapa.nx3"));
    // A local store that has no such table is refused.
    EXPECT_FALSE(SavePage(*d, 0, true));
    EXPECT_EQ(Shown, QStringList{u("W: Zadejte prosím umístění a název zdrojového souboru.")});
    // The connection type reaches the controller even though the page refused to be left.
    EXPECT_EQ(d->Controller()->GetSourceConnectionType(), ctLocalServer);
}

TEST_F(GrfToGrfDlg, TheNetworkBrowseButtonAsksForAGraphicTableOfAnyDatabase)
{
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 0));
    QStringList asked;
    // Answers the table dialog once it is up; a dialog that never comes
    // leaves the timer to end after a while and the test to fail.
    QTimer answer;
    // The browse call blocks in a modal dialog, so only a timer running in that dialog's event
    // loop can answer it. At 10 ms a tick, 500 empty ticks give up after about five seconds.
    int tries = 0;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* t = qobject_cast<TOpenTableDlg*>(QApplication::activeModalWidget());
        if (!t) {
            if (++tries > 500)
                answer.stop();
            return;
        }
        answer.stop();
        // The settings are gathered as strings so that one comparison covers them all: session,
        // database, table, whether the database is locked, whether a table may be created, whether
        // table info is read, and whether graphic tables are the only type offered.
        asked << t->FSession->GetName() << t->FTable.DatabaseName << t->FTable.TableName
              << QString::number(t->FDatabaseLock) << QString::number(t->FAllowCreateTable)
              << QString::number(t->FReadTableInfo) << QString::number(t->FFileTypes == TidaFileTypes{ftGrf});
        t->reject();
    });
    answer.start();
    d->cbeSourceFileNameButtonClick();
    // The database lock is 0, so the user may move to another database; the dialog still starts on
    // the current source.
    EXPECT_EQ(asked, (QStringList{Map->GetIda()->GetDefaultSession(), SrcDb, SrcTbl, u("0"), u("0"), u("1"), u("1")}));
    // Cancelled, the name stays.
    EXPECT_EQ(d->cbeSourceFileName->text(), QString(SrcDb + u("->") + SrcTbl));
    EXPECT_TRUE(d->SourcePassword().isEmpty());
}

TEST_F(GrfToGrfDlg, ANetworkSourceNeedsAName)
{
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 0));
    d->cbeSourceFileName->setText(QString());
    EXPECT_FALSE(SavePage(*d, 0, true));
    // Going back is allowed without a name. Only the forward step is checked, hence a single
    // warning in the list.
    EXPECT_TRUE(SavePage(*d, 0, false));
    EXPECT_EQ(Shown, QStringList{u("W: Zadejte prosím umístění a název zdrojového souboru.")});
}

TEST_F(GrfToGrfDlg, PageOneRefusesNoKindAndNoLevel)
{
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 1));
    for (PVirtualNode n = d->trvSelectedKinds->GetFirst(); n; n = d->trvSelectedKinds->GetNext(n))
        d->trvSelectedKinds->SetCheckState(n, csUncheckedNormal);
    EXPECT_FALSE(SavePage(*d, 1, true));
    // The kinds are ticked again so that the next refusal can only be about the levels.
    for (PVirtualNode n = d->trvSelectedKinds->GetFirst(); n; n = d->trvSelectedKinds->GetNext(n))
        d->trvSelectedKinds->SetCheckState(n, csCheckedNormal);
    for (PVirtualNode n = d->trvSelectedLevels->GetFirst(); n; n = d->trvSelectedLevels->GetNext(n))
        d->trvSelectedLevels->SetCheckState(n, csUncheckedNormal);
    EXPECT_FALSE(SavePage(*d, 1, true));
    EXPECT_EQ(Shown, (QStringList{u("W: Vyberte prosím druh(y) objektu(ů) pro import."),
                                  u("W: Vyberte prosím vrstvu(y) pro import objektů.")}));
    // Every level node gives a link, checked or not.
    EXPECT_EQ(d->Controller()->GetLevelLinks().size(), 3);
    // The kinds and the links are both in the controller although the page refused to go on.
    EXPECT_EQ(d->Controller()->GetSelectedKinds(), (TDroKinds{1, 2}));
}

// ---- a whole run --------------------------------------------------------------------

TEST_F(GrfToGrfDlg, TheLayerOpensTheWizardByClassNameAndItImports)
{
    QString caption;
    EXPECT_TRUE(RunFromTheLayer([&](TfrmImportGrfToGrf& d) {
        caption = d.windowTitle();
        // The connection comes before the name, because switching it replaces the text of the
        // edit.
        d.cmbSourceConnectionType->setCurrentIndex(1);
        d.cbeSourceFileName->setText(SrcDb + u("->") + SrcTbl);
    }));
    EXPECT_EQ(caption, u("Import z interního formátu do aktivního souboru"));
    ExpectAllFourImported();
}

} // namespace ImportGrfToGrfDlgTest

namespace ImportGrfToGrfDlgTest {

// ---- the destination level edited in place ------------------------------------------

PVirtualNode levelNode(TfrmImportGrfToGrf& D, uint16_t SourceLevel)
{
    // Walks the whole tree, groups and their children alike, and gives null when the source has no
    // such level. Callers that need the node assert it first.
    for (PVirtualNode n = D.trvSelectedLevels->GetFirst(); n; n = D.trvSelectedLevels->GetNext(n))
        if (const auto* data = D.trvSelectedLevels->GetNodeData<TfrmImportGrfToGrf::TLevelNode>(n);
            data && data->SourceLevel == SourceLevel)
            return n;
    return nullptr;
}

// A group node is known by source level 0; the first one found is returned.
PVirtualNode groupNode(TfrmImportGrfToGrf& D)
{
    for (PVirtualNode n = D.trvSelectedLevels->GetFirst(); n; n = D.trvSelectedLevels->GetNext(n))
        if (const auto* data = D.trvSelectedLevels->GetNodeData<TfrmImportGrfToGrf::TLevelNode>(n);
            data && data->SourceLevel == 0)
            return n;
    return nullptr;
}

struct TEditCase
{
    const char* Name;
    // The item chosen (its text), and whether the edit is accepted.
    const char* Choice;
    bool Accept;
    // The row of source level 5 afterwards.
    const char* Row;
};
void PrintTo(const TEditCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDlgLevelEditor : public GrfToGrfDlg, public testing::WithParamInterface<TEditCase>
{};

TEST_P(GrfToGrfDlgLevelEditor, ChoosesTheDestinationAmongTheDestinationLevels)
{
    const TEditCase& c = GetParam();
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 1));
    const PVirtualNode five = levelNode(*d, 5);
    ASSERT_TRUE(five);
    // Column 1, the destination, is the one that can be edited.
    ASSERT_TRUE(d->trvSelectedLevels->EditNode(five, 1));
    // The editor is a combo box placed on the tree's viewport for the time of the edit, so it has
    // to be looked up while editing is on.
    auto* combo = d->trvSelectedLevels->viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{u("1 Jedna"), u("3 Ostatní"), u("5 Silnice\\Hlavní"), u("12 Silnice\\Vedlejší")}));
    // The node's destination (7 is none, so the first level) is the one
    // the list starts on.
    EXPECT_EQ(combo->currentText(), u("1 Jedna"));
    combo->setCurrentIndex(combo->findText(u(c.Choice)));
    if (c.Accept)
        d->trvSelectedLevels->EndEditNode();
    else
        d->trvSelectedLevels->CancelEditNode();
    EXPECT_FALSE(d->trvSelectedLevels->IsEditing());
    EXPECT_TRUE(Rows(*d).contains(u(c.Row))) << Rows(*d).join(u(", ")).toStdString();
    // Saving carries the tree's rows into the controller's links, which shows that an accepted
    // choice gets past the display and a cancelled one doesn't.
    ASSERT_TRUE(SavePage(*d, 1, true));
    const TGrfLevelLinks links = d->Controller()->GetLevelLinks();
    const auto link = std::find_if(links.begin(), links.end(), [](const TGrfLevelLinkRec& L) { return L.SrcLevel == 5; });
    ASSERT_NE(link, links.end());
    // Takes the expected number out of the row text. From "5>12 Silnice\Vedlejší [x]" the part
    // after ">" starts with "12", and that first word is compared with the link.
    EXPECT_EQ(QString::number(link->DestLevel), QString(u(c.Row)).section(u'>', 1).section(u' ', 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfToGrfDlgLevelEditor,
                         testing::Values(TEditCase{"accepted", "12 Silnice\\Vedlejší", true, "5>12 Silnice\\Vedlejší [x]"},
                                         TEditCase{"cancelled", "12 Silnice\\Vedlejší", false, "5>1 Jedna [x]"}),
                         [](const testing::TestParamInfo<TEditCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfToGrfDlg, OnlyTheDestinationOfALevelIsEditedInPlace)
{
    auto d = Dialog();
    ASSERT_TRUE(Load(*d, 1));
    EXPECT_FALSE(d->trvSelectedLevels->EditNode(levelNode(*d, 5), 0));
    EXPECT_FALSE(d->trvSelectedLevels->EditNode(levelNode(*d, 5), 2));
    // Makes sure there is a group, because the refusal below would prove nothing for a null node.
    ASSERT_TRUE(groupNode(*d));
    EXPECT_FALSE(d->trvSelectedLevels->EditNode(groupNode(*d), 1));
    EXPECT_FALSE(d->trvSelectedLevels->IsEditing());
}

// ---- the trees' layout -----------------------------------------------------------------

// A first run remembers no levels: every level with objects is offered
// ticked, and the columns are wide enough for their captions and names.
TEST_F(GrfToGrfDlg, WithoutARememberedChoiceEveryLevelIsTickedAndTheColumnsHoldTheirNames)
{
    // Empty links and an empty selection stand for a dialog used for the first time. An empty
    // selection means every level, not none.
    auto d = Dialog({}, {});
    ASSERT_TRUE(Load(*d, 1));
    const QStringList rows = Rows(*d);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& r : rows)
        EXPECT_TRUE(r.endsWith(u(" [x]"))) << r.toStdString();
    for (TcrTreeView* tree : {d->trvSelectedLevels, d->trvSelectedKinds}) {
        // Widths are measured with the tree's own font and not compared with fixed numbers, as
        // fonts differ between machines.
        const QFontMetrics fm(tree->font());
        TVirtualTreeColumns& columns = tree->Header().Columns();
        for (int c = 0; c < columns.Count(); ++c) {
            EXPECT_GE(columns[c]->Width(), fm.horizontalAdvance(columns[c]->Text())) << columns[c]->Text().toStdString();
            for (PVirtualNode n : ExchangeTreeNodes(*tree))
                EXPECT_GE(columns[c]->Width(), fm.horizontalAdvance(tree->Text(n, c)))
                    << tree->Text(n, c).toStdString();
        }
    }
}

TEST_F(GrfToGrfDlg, TheTreesColumnsKeepTheirLayoutWithThePlacement)
{
    {
        auto d = Dialog();
        // The two trees get different widths in different columns, so a layout stored under the
        // wrong tree or column would show up.
        d->trvSelectedLevels->Header().Columns().Items(1)->SetWidth(177);
        d->trvSelectedKinds->Header().Columns().Items(0)->SetWidth(133);
        // The storage handler is called directly, with the same ini object and section as the
        // restore below. The inner block then destroys this dialog, so only the ini can carry the
        // widths over.
        d->FormStorage.OnSavePlacement(*Cfg->Dyn->GetIniFileObject(), d->FormStorage.Section);
    }
    auto d = Dialog();
    // Shows that a new dialog starts with another width; without this the restore could pass
    // without doing anything.
    EXPECT_NE(d->trvSelectedLevels->Header().Columns().Items(1)->Width(), 177);
    d->FormStorage.OnRestorePlacement(*Cfg->Dyn->GetIniFileObject(), d->FormStorage.Section);
    EXPECT_EQ(d->trvSelectedLevels->Header().Columns().Items(1)->Width(), 177);
    EXPECT_EQ(d->trvSelectedKinds->Header().Columns().Items(0)->Width(), 133);
}

// ---- styles and themes -------------------------------------------------------------------

struct TThemeCase
{
    const char* Name;
    // Whether the source's database has a "Styles" table, and the
    // controller's remembered choice.
    bool Styles;
    // The remembered wish to apply styles. It shows as checked only when the source's database
    // also has a "Styles" table.
    bool Apply;
    // The themes listed (the table's own theme 0 first) and whether the style choice is offered and checked.
    QStringList Themes;
    bool Enabled;
    bool Checked;
};
void PrintTo(const TThemeCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDlgThemes : public GrfToGrfDlg, public testing::WithParamInterface<TThemeCase>
{};

TEST_P(GrfToGrfDlgThemes, TheStyleChoiceFollowsTheSourcesStylesAndThemes)
{
    const TThemeCase& c = GetParam();
    {
        const IGrfFilePtr src = OpenFile(SrcDb, SrcTbl);
        auto themes = NewMapObject<TObjStyleThemes>();
        themes->SetLayerType(ltGrf);
        // Theme 4 is added before theme 2, while the list is expected in the order 0, 2, 4: the
        // page sorts by number.
        ASSERT_TRUE(themes->AddTheme(4, u("Letní")));
        ASSERT_TRUE(themes->AddTheme(2, u("Zimní")));
        ASSERT_TRUE(src->ObjectWrite(themes, false));
        src->Close();
    }
    // An empty table is enough, because the choice depends on the table being there. It has to
    // exist before the page is loaded.
    if (c.Styles)
        OpenFile(SrcDb, u("Styles"))->Close();
    auto d = Dialog();
    d->Controller()->SetApplyStyle(c.Apply);
    ASSERT_TRUE(Load(*d, 1));
    QStringList themes;
    for (int i = 0; i < d->ThemeEdi->count(); ++i)
        themes << d->ThemeEdi->itemText(i);
    EXPECT_EQ(themes, c.Themes);
    EXPECT_EQ(d->chbApplyStyle->isEnabled(), c.Enabled);
    EXPECT_EQ(d->chbApplyStyle->isChecked(), c.Checked);
    EXPECT_EQ(d->ThemeEdi->isEnabled(), c.Enabled);
    d->ThemeEdi->setCurrentIndex(int(c.Themes.size()) - 1);
    ASSERT_TRUE(SavePage(*d, 1, true));
    // In the noStylesTable case the controller starts with true and ends with false: the page
    // writes back what it shows, not what was remembered.
    EXPECT_EQ(d->Controller()->GetApplyStyle(), c.Checked);
    // The number is the first word of the chosen item, so "4 Letní" must give 4. This holds for
    // the case with the theme list disabled as well.
    EXPECT_EQ(d->Controller()->GetTheme(), c.Themes.last().section(u' ', 0, 0).toInt());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfToGrfDlgThemes,
    testing::Values(TThemeCase{"stylesApplied", true, true, {u("0 bez tématu"), u("2 Zimní"), u("4 Letní")}, true, true},
                    TThemeCase{"stylesNotApplied", true, false, {u("0 bez tématu"), u("2 Zimní"), u("4 Letní")}, true, false},
                    TThemeCase{"noStylesTable", false, true, {u("0 bez tématu"), u("2 Zimní"), u("4 Letní")}, false, false}),
    [](const testing::TestParamInfo<TThemeCase>& i) { return std::string(i.param.Name); });

} // namespace ImportGrfToGrfDlgTest

// ---- a local source ------------------------------------------------------------------

namespace ImportGrfToGrfDlgTest {

// A local store is a folder opened by its path on the session "local",
// which the server client adds at connect; the world's server has none, so
// it is added here the same way. The folder is the one the source's
// database lies in.
class GrfToGrfDlgLocal : public GrfToGrfDlg
{
protected:
    void SetUp() override
    {
        GrfToGrfDlg::SetUp();
        TidaSessionConfig local;
        // The controller looks for local sources on the session of this name, so the constant is
        // used here instead of a literal.
        local.Name = TImportGrfToGrfController::LocalSession;
        local.DBType = stNexus4;
        local.ConnType = ctLocalServer;
        local.AutoStart = true;
        local.Params = u("MaxRAM=50");
        // Should the shared world ever bring a local session of its own, the setup stops here and
        // does not add a second one.
        ASSERT_FALSE(Ida->SessionExists(local.Name));
        ASSERT_TRUE(Ida->SessionAdd(local));
        Folder = DatabaseDir(SrcDb);
        ASSERT_FALSE(Folder.isEmpty());
    }

    // A dialog whose source page shows a local source.
    std::unique_ptr<TfrmImportGrfToGrf> LocalDialog(const QString& Shown)
    {
        auto d = Dialog();
        // A function that returns a value can't use ASSERT_TRUE, which returns nothing; a failed
        // load is reported and the dialog is still handed back.
        EXPECT_TRUE(Load(*d, 0));
        d->cmbSourceConnectionType->setCurrentIndex(0);
        // Shown is the path parameter here and hides the fixture's list of messages. The text is
        // set after the switch of connection, which would otherwise replace it.
        d->cbeSourceFileName->setText(Shown);
        return d;
    }

    // Absolute folder of the source's database; local paths are built from it as folder/table.nx3.
    QString Folder;
};

struct TLocalBrowseCase
{
    const char* Name;
    // The folder answered (cancelled when false), then the table chosen
    // (cancelled when empty).
    bool PickFolder;
    // Compared with the names in the table dialog. An empty one matches no table, so the dialog is
    // cancelled.
    const char* Table;
};
void PrintTo(const TLocalBrowseCase& c, std::ostream* os) { *os << c.Name; }

class GrfToGrfDlgLocalBrowse : public GrfToGrfDlgLocal, public testing::WithParamInterface<TLocalBrowseCase>
{
};

TEST_P(GrfToGrfDlgLocalBrowse, PicksAFolderThenAGraphicTableInIt)
{
    const TLocalBrowseCase& c = GetParam();
    // Starts on another table than the one picked later, so an accepted choice visibly changes the
    // edit.
    const QString before = Folder + u("/") + DefsTbl + u(".nx3");
    auto d = LocalDialog(before);
    QStringList asked;
    QStringList listed;
    // Answers the folder dialog, then the table dialog, as they come up; a
    // dialog that never comes leaves the timer to end after a while and the
    // test to fail.
    QTimer answer;
    int tries = 0;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* f = qobject_cast<QFileDialog*>(modal)) {
            asked << u("folder ") + f->directory().absolutePath()
                         + (f->fileMode() == QFileDialog::Directory ? u(" dirs") : u(" files"));
            if (!c.PickFolder) {
                answer.stop();
                f->reject();
                return;
            }
            f->setDirectory(Folder);
            // The call goes through QDialog because QFileDialog declares accept as protected.
            static_cast<QDialog*>(f)->accept();
            // The timer keeps running, so a later tick finds the table dialog that follows the
            // folder dialog.
            return;
        }
        auto* t = qobject_cast<TOpenTableDlg*>(modal);
        if (!t) {
            if (++tries > 500)
                answer.stop();
            return;
        }
        answer.stop();
        asked << u("table ") + t->FSession->GetName() << t->FTable.DatabaseName << t->FTable.TableName
              << QString::number(t->FDatabaseLock) << QString::number(t->FAllowCreateTable)
              << QString::number(t->FReadTableInfo) << QString::number(t->FFileTypes == TidaFileTypes{ftGrf});
        // The dialog's tree has the folder as its first node and the tables as that node's
        // children. All of them are recorded, so the test can check what is offered as well as
        // pick one.
        PVirtualNode folder = t->Tree->GetFirstChild(t->Tree->RootNode());
        PVirtualNode chosen = nullptr;
        for (PVirtualNode n = folder ? t->Tree->GetFirstChild(folder) : nullptr; n; n = t->Tree->GetNextSibling(n)) {
            const auto* data = t->Tree->GetNodeData<TOpenTableNodeData>(n);
            listed << (data ? data->Name : u("?"));
            if (data && data->Name == u(c.Table))
                chosen = n;
        }
        if (!chosen) {
            t->reject();
            return;
        }
        t->Tree->ClearSelection();
        t->Tree->SetSelected(chosen, true);
        // Confirms as the OK button would, with the chosen table as the only selected node.
        t->OkBtnClick();
    });
    answer.start();
    d->cbeSourceFileNameButtonClick();

    // Cancelling at the folder must leave just this entry, which shows that no table dialog was
    // opened.
    QStringList expected{u("folder ") + Folder + u(" dirs")};
    // Unlike the network case, the database lock is 1: the folder has already been chosen, so only
    // its tables are offered. The table name from the edit is still the starting point.
    if (c.PickFolder)
        expected << u("table ") + TImportGrfToGrfController::LocalSession << Folder << DefsTbl << u("1") << u("0")
                 << u("1") << u("1");
    EXPECT_EQ(asked, expected);
    if (c.PickFolder) {
        // The folder's graphic tables, and nothing else of it.
        listed.sort();
        EXPECT_EQ(listed, (QStringList{SrcTbl, DefsTbl})) << listed.join(u(",")).toStdString();
    }
    // Only a completed choice changes the edit: picking Mapa gives folder/Mapa.nx3, and cancelling
    // at either step keeps the earlier path.
    const QString after = *c.Table ? Folder + u("/") + u(c.Table) + u(".nx3") : before;
    EXPECT_EQ(d->cbeSourceFileName->text(), after);
    EXPECT_TRUE(d->SourcePassword().isEmpty());
    // The page passes on what the edit shows: the folder is the database and
    // the table is the name without its extension; the local session finds it.
    EXPECT_TRUE(SavePage(*d, 0, true)) << Shown.join(u("\n")).toStdString();
    EXPECT_EQ(d->Controller()->GetSourceConnectionType(), ctLocalServer);
    EXPECT_EQ(d->Controller()->SourceSessionName(), TImportGrfToGrfController::LocalSession);
    EXPECT_EQ(d->Controller()->SourceDatabaseName(), Folder);
    EXPECT_EQ(d->Controller()->SourceTableName(), *c.Table ? u(c.Table) : DefsTbl);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfToGrfDlgLocalBrowse,
                         testing::Values(TLocalBrowseCase{"accepted", true, "Mapa"},
                                         TLocalBrowseCase{"cancelledAtTheFolder", false, ""},
                                         TLocalBrowseCase{"cancelledAtTheTable", true, ""}),
                         [](const testing::TestParamInfo<TLocalBrowseCase>& i) { return std::string(i.param.Name); });

TEST_F(GrfToGrfDlgLocal, TheLayerImportsFromALocalFolder)
{
    QString source;
    EXPECT_TRUE(RunFromTheLayer([&](TfrmImportGrfToGrf& d) {
        d.cmbSourceConnectionType->setCurrentIndex(0);
        d.cbeSourceFileName->setText(Folder + u("/") + SrcTbl + u(".nx3"));
        // Saved here by hand so that the controller's split of the path can be read while the
        // dialog is still open; the wizard's own NextClick follows afterwards. A failed assertion
        // leaves only this lambda, and the run goes on.
        ASSERT_TRUE(SavePage(d, 0, true));
        source = d.Controller()->SourceSessionName() + u("|") + d.Controller()->SourceDatabaseName() + u("|")
                 + d.Controller()->SourceTableName();
    }));
    // The one path has become three parts: the local session, the folder as the database, and the
    // table name without its extension.
    EXPECT_EQ(source, TImportGrfToGrfController::LocalSession + u("|") + Folder + u("|") + SrcTbl);
    ExpectAllFourImported();
}

} // namespace ImportGrfToGrfDlgTest
