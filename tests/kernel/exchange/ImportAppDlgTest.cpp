// The wizard of the complete import from another application's graphic
// file, offscreen over the real stores of GrfToGrfWorld.h: its pages and
// captions, the levels tree with the levels the application permits and
// their groups, the refusals of the parameters page, and a whole run opened
// by the graphic-file layer's class name.
#include "GrfToGrfWorld.h"
#include "WizardFromTheLayer.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/import/ImportAppDlg.h"

#include <QGroupBox>

namespace ImportAppDlgTest {

using namespace grftogrftest;

class ImportAppDlg : public GrfToGrf
{
protected:
    void SetUp() override
    {
        GrfToGrf::SetUp();
        // Two lines on level 5, one on level 12 and a point on level 3. The tree rows, the object
        // count of level 5 and the final total of 4 in the tests below all rest on this set.
        AddToSource({Line(5, 1, 2), Line(5, 2, 2), Line(12, 3, 0), Point(3, 4, 0)});
    }
    void TearDown() override
    {
        // The hook and the registration are static and outlive the test, so they are cleared here
        // or they would carry over into the next one.
        TfrmProcessing::OnShownForTest = nullptr;
        TfrmImportApp::Unregister();
        GrfToGrf::TearDown();
    }
    std::unique_ptr<TfrmImportApp> Dialog(const QList<uint16_t>& Selected)
    {
        auto d = std::make_unique<TfrmImportApp>();
        d->Open(Db, ActiveTbl, QString());
        d->Controller()->SetSourceConnectionType(ctTCP);
        d->Controller()->SetSourceFileName(SrcDb + u("->") + SrcTbl);
        d->Controller()->SetSelectedLevels(Selected);
        return d;
    }
    static bool Load(TfrmImportApp& D, int Page);
    static bool Save(TfrmImportApp& D, int Page, bool Forward);
    // One string per row: level, text, then [x] when checked and a dash when disabled. Level 12,
    // unchecked and disabled, becomes "12 Vedlejší -", and a group row carries level 0, as in "0
    // Silnice".
    static QStringList Rows(const TfrmImportApp& D)
    {
        QStringList out;
        for (const auto& [n, on, enabled] : D.LevelNodes())
            out << u("%1 %2%3%4").arg(n.Level).arg(n.Text).arg(on ? u(" [x]") : u("")).arg(enabled ? u("") : u(" -"));
        return out;
    }
};

class TOpenAppDlg : public TfrmImportApp
{
public:
    using TfrmImportApp::LoadOptions;
    using TfrmImportApp::SaveOptions;
};

bool ImportAppDlg::Load(TfrmImportApp& D, int Page)
{
    bool skip = false;
    return static_cast<TOpenAppDlg&>(D).LoadOptions(Page, skip);
}

bool ImportAppDlg::Save(TfrmImportApp& D, int Page, bool Forward)
{
    return static_cast<TOpenAppDlg&>(D).SaveOptions(Page, Forward);
}

TEST_F(ImportAppDlg, ThePagesCarryTheirCaptions)
{
    const auto d = Dialog({5});
    EXPECT_EQ(d->windowTitle(), u("Import (kompletní) z aplikačního do aktivního souboru"));
    EXPECT_EQ(d->chbImportDocuments->text(), u("Importovat dokumentaci objektu"));
    EXPECT_EQ(d->chbImportDefs->text(), u("Importovat definice objektů"));
    EXPECT_EQ(d->CollisionEdi[3]->objectName(), u("Collision3Edi"));
    EXPECT_EQ(d->CollisionEdi[3]->text(), u("Přidat s novým identifikátorem"));
    EXPECT_EQ(d->CollisionDefEdi[1]->objectName(), u("CollisionDef1Edi"));
    const auto* objects = qobject_cast<QGroupBox*>(d->CollisionEdi[0]->parentWidget());
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects->title(), u("Kolize s objekty:"));
    EXPECT_EQ(objects->toolTip(), u("Kolize s již existujícími objekty:"));
}

TEST_F(ImportAppDlg, TheLevelsTreeOffersOnlyPermittedLevelsAndOpensTheirGroups)
{
    GrfApp->ActionRefused = {12};
    Hooks->ActionRefused = {12};
    const auto d = Dialog({5, 12});
    ASSERT_TRUE(Load(*d, 0));
    ASSERT_TRUE(Load(*d, 1));
    // Level 12 was preselected by Dialog but is refused, so its row is unchecked and disabled, and
    // saving the page drops it from the selection: {5, 12} becomes {5}.
    EXPECT_EQ(Rows(*d), (QStringList{u("3 Ostatní"), u("0 Silnice"), u("5 Hlavní [x]"), u("12 Vedlejší -")}));
    // Row 2, counted from 0, is level 5; its second column matches the two lines SetUp puts there.
    EXPECT_EQ(d->LevelNodeTexts(2), (QStringList{u("5 Hlavní"), u("2")}));
    ASSERT_TRUE(Save(*d, 1, true));
    EXPECT_EQ(d->Controller()->GetSelectedLevels(), QList<uint16_t>{5});

    for (PVirtualNode n : ExchangeTreeNodes(*d->trvSelectedLevels))
        d->trvSelectedLevels->SetCheckState(n, csUncheckedNormal);
    EXPECT_FALSE(Save(*d, 1, true));
    EXPECT_TRUE(Shown.contains(u("W: Vyberte prosím vrstvu(y) pro import objektů."))) << Shown.join(u("\n")).toStdString();
}

TEST_F(ImportAppDlg, TheCollisionAnswersGoToTheController)
{
    const auto d = Dialog({5});
    // Set before the page loads, so the checked button proves the way from the controller to the
    // page, and the save below proves the way back. Button 2 stands for gcsSkipAll, 3 for
    // gcsInsertAll, and definition button 1 for gcsOverwriteAll.
    d->Controller()->SetGlobalCollision(gcsSkipAll);
    ASSERT_TRUE(Load(*d, 2));
    EXPECT_TRUE(d->CollisionEdi[2]->isChecked());
    d->CollisionEdi[3]->setChecked(true);
    d->CollisionDefEdi[1]->setChecked(true);
    ASSERT_TRUE(Save(*d, 2, true));
    EXPECT_EQ(d->Controller()->GetGlobalCollision(), gcsInsertAll);
    EXPECT_EQ(d->Controller()->GetGlobalCollisionDef(), gcsOverwriteAll);
}

TEST_F(ImportAppDlg, AWholeRunFromTheLayerImportsUnderTheSourceIdentifiers)
{
    QString caption;
    // The lambda fills the pages in the order the wizard shows them: the source, then the levels,
    // then the parameters left as they are. The last NextClick starts the import, so the objects
    // and the message can be checked once the call returns.
    EXPECT_TRUE(wizardfromthelayer::RunFromTheLayer<TfrmImportApp>(
        Db, ActiveTbl, u("Import (kompletní) z aplikačního do aktivního souboru"), [&](TfrmImportApp& d) {
            caption = d.windowTitle();
            d.cmbSourceConnectionType->setCurrentIndex(1);
            d.cbeSourceFileName->setText(SrcDb + u("->") + SrcTbl);
            d.NextClick();
            d.actLevelsAll->trigger();
            d.NextClick();
            d.NextClick();
        }));
    EXPECT_EQ(caption, u("Import (kompletní) z aplikačního do aktivního souboru"));
    EXPECT_EQ(Imported().size(), 4);
    for (const IGrfObjectPtr& o : Imported())
        EXPECT_GT(o->GetNumber(), 0) << "the source's own numbers";
    EXPECT_TRUE(Shown.contains(u("I: Import úspěšně dokončen.<br>Naimportováno 4 objektů")))
        << Shown.join(u("\n")).toStdString();
}

} // namespace ImportAppDlgTest
