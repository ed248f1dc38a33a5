// The wizard of the graphic-file import into a reference file, offscreen
// over real stores: the sources it refuses, the level tree grouped by the
// folders of the names, the kinds, styles, documents and themes the source
// offers, the choices it refuses, the collision controls and the two
// connection types' names, and a whole run through the pages.
#include "GrfToRefWorld.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/import/ImportGrfToGrfDlg.h"
#include "kernel/layers/reference/ImportGrfToRefDlg.h"

#include <QComboBox>
#include <QLabel>

namespace importgrftorefdlgtest {

using namespace grftoreftest;

namespace {

// The using declarations make LoadOptions and SaveOptions callable from the tests, so a single
// page can be filled or stored without showing the dialog.
class TWizard : public TfrmImportGrfToRef
{
public:
    using TfrmImportGrfToRef::LoadOptions;
    using TfrmImportGrfToRef::SaveOptions;
    // The skip flag is discarded; what comes back is whether the page could be entered, false
    // meaning that the wizard stays where it was.
    bool Load(int Page)
    {
        bool skip = false;
        return LoadOptions(Page, skip);
    }
};

class ImportGrfToRefDlg : public GrfToRefWorld
{
public:
    // The world is set up first, because the wizard works on its stores. The source is preset in
    // the network form "database->table", so a test that names no source of its own reads SrcTbl.
    void SetUp() override
    {
        GrfToRefWorld::SetUp();
        Dlg = std::make_unique<TWizard>();
        Dlg->Controller()->SetSourceConnectionType(ctTCP);
        Dlg->Controller()->SetSourceFileName(SrcDb + u("->") + SrcTbl);
    }
    // The wizard goes before the stores it works on. Resetting an empty pointer does nothing, so a
    // test may drop Dlg itself.
    void TearDown() override
    {
        Dlg.reset();
        GrfToRefWorld::TearDown();
    }
    // Flattens the level tree into comparable lines: two spaces per depth, the column texts joined
    // by "|", and " +" for a checked node. A checked level 6 with one object at depth 1 gives "  6
    // Vedlejší|1 +"; a folder has no count and ends in a bare "|".
    QStringList Tree() const
    {
        QStringList out;
        // The nodes come as a copy: held by value, not by a reference into it.
        const auto nodes = Dlg->LevelNodes();
        for (int i = 0; i < nodes.size(); ++i) {
            const auto& n = nodes[i];
            out << QString(n.Depth * 2, u' ') + Dlg->LevelNodeTexts(i).join(u("|")) + (n.Checked ? u(" +") : u(""));
        }
        return out;
    }
    std::unique_ptr<TWizard> Dlg;
};

} // namespace

// ---- the sources refused ---------------------------------------------------------------------------------

struct TRefusalCase
{
    const char* Name;
    // A function and not a string, because the case list is built before any fixture exists. The
    // tables can only be made once SetUp has run, when the test body calls it.
    std::function<QString()> Source; // database->table
    // Only the beginning of the expected message; whatever follows it is not compared.
    const char* Shown;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

class ImportGrfToRefDlgRefusals : public ImportGrfToRefDlg, public testing::WithParamInterface<TRefusalCase>
{};

TEST_P(ImportGrfToRefDlgRefusals, KeepTheUserOnTheSourcePage)
{
    const TRefusalCase& c = GetParam();
    // Calling Source() here also creates the table of the case, so it has to come before the page
    // is loaded.
    Dlg->Controller()->SetSourceFileName(c.Source());
    EXPECT_FALSE(Dlg->Load(1));
    ASSERT_EQ(ShownTexts().size(), 1);
    EXPECT_TRUE(ShownTexts()[0].startsWith(u(c.Shown))) << ShownTexts()[0].toStdString();
}

// The last argument turns the case name into the suffix of the test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportGrfToRefDlgRefusals,
    testing::Values(TRefusalCase{"unreadable", []() -> QString { return SrcDb + u("->Neni"); }, "<B>Nepodařilo se otevřít soubor"},
                    TRefusalCase{"noObjects",
                                 []() -> QString {
                                     // Opening a table and closing it again is enough to leave an
                                     // empty one behind, which is told apart from a table that
                                     // cannot be opened.
                                     GrfToRefWorld::Open(SrcDb, u("Prazdny"))->Close();
                                     return SrcDb + u("->Prazdny");
                                 },
                                 "Zdrojový soubor neobsahuje žádné grafické objekty."},
                    TRefusalCase{"noLevels",
                                 []() -> QString {
                                     const IGrfFilePtr f = GrfToRefWorld::Open(SrcDb, u("BezVrstev"));
                                     // EXPECT and not ASSERT: a failing ASSERT does a plain
                                     // return, which does not compile in a lambda that returns a
                                     // QString.
                                     EXPECT_TRUE(f->ObjectWrite(Line(1, 1), false));
                                     f->Close();
                                     return SrcDb + u("->BezVrstev");
                                 },
                                 "Zdrojový soubor neobsahuje tabulku vrstev."}),
    [](const testing::TestParamInfo<TRefusalCase>& i) { return std::string(i.param.Name); });

// ---- the parameters page ---------------------------------------------------------------------------------

TEST_F(ImportGrfToRefDlg, LevelsAreGroupedByTheirFirstPartAndThoseWithoutObjectsLeftOut)
{
    {
        const IGrfFilePtr src = Open(SrcDb, u("Skupiny"));
        // Level 7 writes its folder in capitals and must still join "Silnice". Level 9 has the
        // same folder but comes after level 8, which has none. Level 10 gets no object.
        WriteLevels(src, {{5, u("Silnice\\Hlavní")},
                          {6, u("Silnice\\Vedlejší")},
                          {7, u("SILNICE\\Polní")},
                          {8, u("Ostatní")},
                          {9, u("Silnice\\Nová")},
                          {10, u("Prázdná")}});
        for (uint16_t level : {5, 6, 7, 8, 9})
            ASSERT_TRUE(src->ObjectWrite(Line(level, level), false));
        // The second object on level 9 makes its count 2, where the other levels show 1.
        ASSERT_TRUE(src->ObjectWrite(Line(9, 90), false));
        src->Close();
    }
    Dlg->Controller()->SetSourceFileName(SrcDb + u("->Skupiny"));
    Dlg->Controller()->SetSelectedLevels({6, 9});
    ASSERT_TRUE(Dlg->Load(1)) << Everything().toStdString();
    // Only neighbouring levels share a folder node, so "Silnice" appears twice. The first one is
    // unchecked with one of its three levels chosen, the second is checked because its single
    // level 9 is.
    EXPECT_EQ(Tree(), (QStringList{u("Silnice|"), u("  5 Hlavní|1"), u("  6 Vedlejší|1 +"), u("  7 Polní|1"),
                                   u("8 Ostatní|1"), u("Silnice| +"), u("  9 Nová|2 +")}));
    // Only lines are there.
    EXPECT_EQ(TfrmImportGrfToGrf::CheckedKinds(*Dlg->trvSelectedKinds), (TDroKinds{2}));
    // Saving gives back just the level numbers 6 and 9; the checked folder node adds nothing of
    // its own.
    ASSERT_TRUE(Dlg->SaveOptions(1, true));
    EXPECT_EQ(Dlg->Controller()->GetSelectedLevels(), (QList<uint16_t>{6, 9}));
}

TEST_F(ImportGrfToRefDlg, StylesDocumentsAndThemesAreOfferedWhenTheSourceHasThem)
{
    AddToSource({Line(5, 1)});
    Dlg->Controller()->SetSelectedLevels({5});
    ASSERT_TRUE(Dlg->Load(1));
    EXPECT_FALSE(Dlg->chbApplyStyle->isEnabled());
    EXPECT_FALSE(Dlg->chbImportDocuments->isEnabled());
    EXPECT_FALSE(Dlg->ThemeEdi->isEnabled());
    // Saving while the boxes are disabled stores both options as off, which is why they are
    // switched on again further down.
    ASSERT_TRUE(Dlg->SaveOptions(1, true));
    EXPECT_FALSE(Dlg->Controller()->GetApplyStyle());
    EXPECT_FALSE(Dlg->Controller()->GetImportDocuments());

    // An empty Styles table in the source database is enough to enable the style box.
    Open(SrcDb, u("Styles"))->Close();
    AddSourceDocument(TGrfIdt::Make(2, 5, 0, 1), "foto");
    {
        const IGrfFilePtr src = Open(SrcDb, SrcTbl);
        auto themes = NewMapObject<TObjStyleThemes>();
        themes->SetLayerType(ltGrf);
        ASSERT_TRUE(themes->AddTheme(3, u("Letní")));
        ASSERT_TRUE(themes->AddTheme(8, u("Zimní")));
        ASSERT_TRUE(src->ObjectWrite(themes, false));
        src->Close();
    }
    // The save above turned both options off. Without setting them again the boxes would be
    // enabled but unchecked after the reload.
    Dlg->Controller()->SetApplyStyle(true);
    Dlg->Controller()->SetImportDocuments(true);
    ASSERT_TRUE(Dlg->Load(1));
    EXPECT_TRUE(Dlg->chbApplyStyle->isEnabled());
    EXPECT_TRUE(Dlg->chbApplyStyle->isChecked());
    EXPECT_TRUE(Dlg->chbImportDocuments->isEnabled());
    EXPECT_TRUE(Dlg->chbImportDocuments->isChecked());
    // Every table of themes holds theme 0 besides its own.
    ASSERT_EQ(Dlg->ThemeEdi->count(), 3);
    EXPECT_EQ(Dlg->ThemeEdi->itemText(0), u("0 bez tématu"));
    EXPECT_EQ(Dlg->ThemeEdi->itemText(1), u("3 Letní"));
    EXPECT_EQ(Dlg->ThemeEdi->currentIndex(), 0);
    // Index 2 is the third entry, theme 8. The controller must receive the number of the theme and
    // not its position in the list.
    Dlg->ThemeEdi->setCurrentIndex(2);
    ASSERT_TRUE(Dlg->SaveOptions(1, true));
    EXPECT_EQ(Dlg->Controller()->GetTheme(), 8);
}

TEST_F(ImportGrfToRefDlg, NoKindOrNoLevelKeepsThePageAndGoingBackDoesNot)
{
    AddToSource({Line(5, 1)});
    // Loading fills both trees, so it has to precede the checking and unchecking of their nodes.
    ASSERT_TRUE(Dlg->Load(1));
    // One of the two trees is fully checked each time, so the refusal can only come from the
    // other.
    ExchangeCheckAll(*Dlg->trvSelectedLevels, true);
    ExchangeCheckAll(*Dlg->trvSelectedKinds, false);
    EXPECT_FALSE(Dlg->SaveOptions(1, true));
    EXPECT_EQ(ShownTexts(), QStringList{u("Vyberte prosím druh(y) objektu(ů) pro import.")});
    Shown.clear();
    ExchangeCheckAll(*Dlg->trvSelectedKinds, true);
    ExchangeCheckAll(*Dlg->trvSelectedLevels, false);
    EXPECT_FALSE(Dlg->SaveOptions(1, true));
    EXPECT_EQ(ShownTexts(), QStringList{u("Vyberte prosím vrstvu(y) pro import objektů.")});
    Shown.clear();
    // With false, the direction back, nothing is validated: no level is checked at this point and
    // still no message appears.
    EXPECT_TRUE(Dlg->SaveOptions(1, false));
    EXPECT_TRUE(Shown.isEmpty());
}

// ---- the source page ---------------------------------------------------------------------------------------

TEST_F(ImportGrfToRefDlg, SwitchingTheConnectionAndBackRestoresTheTextTypedBefore)
{
    Dlg->Controller()->SetSourceConnectionType(ctLocalServer);
    Dlg->Controller()->SetSourceFileName(u("/data/mapy/Praha.nx3"));
    ASSERT_TRUE(Dlg->Load(0));
    EXPECT_EQ(Dlg->cmbSourceConnectionType->currentText(), u("Lokální"));
    // Index 0 is the local connection and index 1 the network one. Nothing has been typed for the
    // network yet, so the box comes up empty.
    Dlg->cmbSourceConnectionType->setCurrentIndex(1);
    EXPECT_TRUE(Dlg->cbeSourceFileName->text().isEmpty());
    Dlg->cbeSourceFileName->setText(u("Mapy->Brno"));
    Dlg->cmbSourceConnectionType->setCurrentIndex(0);
    EXPECT_EQ(Dlg->cbeSourceFileName->text(), u("/data/mapy/Praha.nx3"));
    Dlg->cmbSourceConnectionType->setCurrentIndex(1);
    EXPECT_EQ(Dlg->cbeSourceFileName->text(), u("Mapy->Brno"));
    // An empty network name is no source.
    Dlg->cbeSourceFileName->setText(QString());
    EXPECT_FALSE(Dlg->SaveOptions(0, true));
    EXPECT_EQ(ShownTexts(), QStringList{u("Zadejte prosím umístění a název zdrojového souboru.")});
    // The connection type reaches the controller although the page was refused.
    EXPECT_EQ(Dlg->Controller()->GetSourceConnectionType(), ctTCP);
}

// ---- the destination page ----------------------------------------------------------------------------------

struct TPolicyCase
{
    const char* Name;
    TTriStateCollision Policy;
    // The object name by which the button is looked up in the dialog.
    const char* Radio;
};
void PrintTo(const TPolicyCase& c, std::ostream* os) { *os << c.Name; }

class ImportGrfToRefDlgPolicy : public ImportGrfToRefDlg, public testing::WithParamInterface<TPolicyCase>
{};

TEST_P(ImportGrfToRefDlgPolicy, TheRadioButtonsShowAndStoreThePolicy)
{
    const TPolicyCase& c = GetParam();
    Dlg->Controller()->SetGlobalCollision(c.Policy);
    ASSERT_TRUE(Dlg->Load(2));
    // findChild gives null when no button bears the name, hence the ASSERT before it is used.
    auto* radio = Dlg->findChild<QRadioButton*>(u(c.Radio));
    ASSERT_TRUE(radio);
    EXPECT_TRUE(radio->isChecked());
    // The controller gets a policy other than the one shown, so the final check passes only if
    // saving wrote the button's choice back. For gcsSkipAll it is set to gcsRequest; for
    // gcsRequest itself to gcsSkipAll.
    Dlg->Controller()->SetGlobalCollision(c.Policy == gcsRequest ? gcsSkipAll : gcsRequest);
    Dlg->Destination.FileName->setText(DestTbl);
    ASSERT_TRUE(Dlg->SaveOptions(2, true)) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_EQ(Dlg->Controller()->GetGlobalCollision(), c.Policy);
}

// The names do not match throughout: gcsInsertAll belongs to rbtRenumberAll.
INSTANTIATE_TEST_SUITE_P(Cases, ImportGrfToRefDlgPolicy,
                         testing::Values(TPolicyCase{"request", gcsRequest, "rbtRequest"},
                                         TPolicyCase{"overwriteAll", gcsOverwriteAll, "rbtOverwriteAll"},
                                         TPolicyCase{"skipAll", gcsSkipAll, "rbtSkipAll"},
                                         TPolicyCase{"insertAll", gcsInsertAll, "rbtRenumberAll"}),
                         [](const testing::TestParamInfo<TPolicyCase>& i) { return std::string(i.param.Name); });

TEST_F(ImportGrfToRefDlg, TheCollisionChoiceIsOpenOnlyForAnExistingFileThatIsNotEmptied)
{
    Dlg->Controller()->SetDestTableName(u("nova"));
    ASSERT_TRUE(Dlg->Load(2));
    EXPECT_FALSE(Dlg->Destination.Clear->isEnabled());
    EXPECT_FALSE(Dlg->rbtSkipAll->isEnabled());
    // This creates the destination. The controls are enabled only after the page is loaded again.
    Open(Db, DestTbl)->Close();
    Dlg->Controller()->SetDestTableName(DestTbl);
    ASSERT_TRUE(Dlg->Load(2));
    EXPECT_TRUE(Dlg->Destination.Clear->isEnabled());
    EXPECT_TRUE(Dlg->rbtSkipAll->isEnabled());
    EXPECT_TRUE(Dlg->lblCollision->isEnabled());
    // Ticking Clear takes effect at once, without a reload: in an emptied file nothing is left to
    // collide with.
    Dlg->Destination.Clear->setChecked(true);
    EXPECT_FALSE(Dlg->rbtSkipAll->isEnabled());
    EXPECT_FALSE(Dlg->lblCollision->isEnabled());
    Dlg->Destination.Clear->setChecked(false);
    EXPECT_TRUE(Dlg->rbtRequest->isEnabled());
}

// ---- a whole run -----------------------------------------------------------------------------------------

TEST_F(ImportGrfToRefDlg, FinishingRunsTheImportOnceAndClosesWithYes)
{
    AddToSource({Line(5, 1), Line(12, 2)});
    Dlg.reset();
    int runs = 0;
    // ShowModal does not return until the dialog closes, so the pages are driven from this hook,
    // which runs when the dialog is shown.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& D) {
        // The cast is unchecked and relies on the dialog shown below being a TfrmImportGrfToRef.
        auto& w = static_cast<TfrmImportGrfToRef&>(D);
        w.cmbSourceConnectionType->setCurrentIndex(1);
        w.cbeSourceFileName->setText(SrcDb + u("->") + SrcTbl);
        w.NextClick();
        // The level tree is filled on entering the second page, so its nodes can be checked only
        // after the first NextClick.
        ExchangeCheckAll(*w.trvSelectedLevels, true);
        w.NextClick();
        w.Destination.FileName->setText(DestTbl);
        ++runs;
        w.NextClick();
    };
    TfrmImportGrfToRef dialog;
    const int result = dialog.ShowModal();
    // The hook is static and captures the local runs by reference; left in place, it would outlive
    // that variable.
    TfrmProcessing::OnShownForTest = nullptr;
    EXPECT_EQ(result, TfrmProcessing::mrYes) << Everything().toStdString();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog.ProcessingCompleted());
    EXPECT_EQ(dialog.Controller()->DestCount(), 2);
    EXPECT_EQ(ObjectsOf(Db, DestTbl).size(), 2);
}

} // namespace importgrftorefdlgtest
