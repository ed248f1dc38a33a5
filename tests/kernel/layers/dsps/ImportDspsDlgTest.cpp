// The wizard of a new DSPS action offscreen, over drawings in a temporary
// folder and the real action table and pile: the folder's drawings listed
// and checked, the first page's refusals, the registry number with and
// without its automatic form, the levels read again from the first checked
// drawing with the DSPS level names, and whole runs through Execute: left
// with "Návrat", and two actions made one after the other by the question.
#include "DspsImportFixture.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/layers/dsps/ImportDspsDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "support/ActionRights.h"
#include "support/ScriptedMessages.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

namespace importdspsdlgtest {

// Lifts the steps behind the wizard's buttons into public view, so a test can leave a page by
// calling SaveOptions with the page index and the direction (true for forward) and read its
// answer, without a shown window.
class TOpenDlg : public TfrmImportDSPS
{
public:
    using TfrmImportDSPS::InitOptions;
    using TfrmImportDSPS::LoadConfiguration;
    using TfrmImportDSPS::LastPageIndex;
    using TfrmImportDSPS::SaveOptions;
};

// Shared base of the dialog tests. Each test sets Cfg and writes its drawings, then builds the
// wizard with Dialog(), fills its controls and reads the result from the controls or from
// DspsController().
class DspsImportDlg : public DspsImportWorld
{
protected:
    // Both hooks are static and outlive the test, while the lambdas put into them capture the
    // test's locals by reference. Left set, they would be called in a later test with dangling
    // references.
    void TearDown() override
    {
        TfrmProcessing::OnShownForTest = nullptr;
        TfrmImportDSPS::OnChooseFolderForTest = nullptr;
        DspsImportWorld::TearDown();
    }
    std::unique_ptr<TOpenDlg> Dialog()
    {
        auto d = std::make_unique<TOpenDlg>();
        d->Open(ltDsp, QString(), QString());
        // As the shown wizard does: its options first, then the pages.
        d->LoadConfiguration(TMapCfgStorage::Create(), d->FormStorage.Section);
        d->InitOptions();
        return d;
    }
    // Gives each listed drawing as one string, the checked ones with a mark ("a.dgn ✓"), so a
    // single comparison covers both the names and the checks. Sorting makes the result independent
    // of the order of the rows.
    static QStringList Files(TOpenDlg& D)
    {
        QStringList out;
        for (const auto& [name, on] : D.FileRows())
            out << name + (on ? QStringLiteral(" ✓") : QString());
        out.sort();
        return out;
    }
};

TEST_F(DspsImportDlg, CaptionPagesAndShiftLimit)
{
    auto d = Dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Nová akce DSPS"));
    EXPECT_EQ(d->pgcProcessingOptions->PageCount(), 3);
    EXPECT_EQ(d->LastPageIndex(), 1) << "the destination page is never shown";
    EXPECT_EQ(d->edtShiftLev->MaxValue().toInt(), 192);
    EXPECT_EQ(d->edtRok->AsInteger(), QDate::currentDate().year());
}

// The extension is matched in either case, so "b.DGN" is listed with its spelling kept and "c.txt"
// is left out. Setting the text of edSource is enough to fill the list.
TEST_F(DspsImportDlg, TheFolderListsItsDrawingsUnchecked)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("b.DGN"), LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("c.txt"), QByteArray());
    auto d = Dialog();
    d->edSource->setText(Dir.path());
    EXPECT_EQ(Files(*d), (QStringList{QStringLiteral("a.dgn"), QStringLiteral("b.DGN")}));
    // The enabled states belong to the moment of this call, so it is repeated after the checks
    // change and before the buttons are read again.
    d->UpdateFileMenu();
    EXPECT_TRUE(d->tbiAll->isEnabled());
    EXPECT_FALSE(d->tbiNone->isEnabled());
    d->tbiAll->trigger();
    EXPECT_EQ(Files(*d), (QStringList{QStringLiteral("a.dgn ✓"), QStringLiteral("b.DGN ✓")}));
    d->UpdateFileMenu();
    EXPECT_FALSE(d->tbiAll->isEnabled());
    EXPECT_TRUE(d->tbiNone->isEnabled());
    EXPECT_FALSE(d->edtNazev->text().isEmpty()) << "the first drawing named the action";
    d->tbiNone->trigger();
    EXPECT_EQ(Files(*d), (QStringList{QStringLiteral("a.dgn"), QStringLiteral("b.DGN")}));
}

// The name comes from the first drawing checked, not from the first in the list: b.dgn is checked
// first and its name stays when a.dgn follows.
TEST_F(DspsImportDlg, CheckingADrawingNamesAnUnnamedActionOnly)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("b.dgn"), LineAt(600050, 1100050, 5));
    auto d = Dialog();
    d->edSource->setText(Dir.path());
    d->SetFileChecked(QStringLiteral("b.dgn"), true);
    EXPECT_EQ(d->edtNazev->text(), QStringLiteral("b.dgn"));
    d->SetFileChecked(QStringLiteral("a.dgn"), true);
    EXPECT_EQ(d->edtNazev->text(), QStringLiteral("b.dgn"));
}

TEST_F(DspsImportDlg, TheBrowseButtonTakesAnotherFolder)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    QString caption, start;
    // Stands in for the folder chooser: it records the caption and the starting folder it was
    // given, and the path it returns ends up in edSource.
    TfrmImportDSPS::OnChooseFolderForTest = [&](const QString& C, const QString& S) {
        caption = C;
        start = S;
        return Dir.path();
    };
    auto d = Dialog();
    // A folder other than Dir, so that Dir.path() in the edit afterwards can only have come from
    // the hook.
    d->edSource->setText(QStringLiteral("/nikde"));
    d->edSourceButtonClick();
    EXPECT_EQ(caption, QStringLiteral("Cesta zdrojových souborů DGN"));
    EXPECT_EQ(start, QStringLiteral("/nikde"));
    EXPECT_EQ(d->edSource->text(), Dir.path());
    EXPECT_EQ(Files(*d), QStringList{QStringLiteral("a.dgn")});
}

// One way of filling in the first page, with the warning expected on leaving it. The flags say
// what the test prepares: the folder exists, a.dgn is written, a.dgn is checked, registry numbers
// are automatic.
struct TPageCase
{
    const char* Name;
    bool Folder = true;
    bool Drawing = true;
    bool Check = true;
    bool AutoEc = false;
    QString Ec;
    QString Warning; // empty: the page is left
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TPageCase& C, std::ostream* Os) { *Os << C.Name; }

class DspsImportFirstPage : public DspsImportDlg, public testing::WithParamInterface<TPageCase>
{
};

TEST_P(DspsImportFirstPage, LeavingIt)
{
    const TPageCase& c = GetParam();
    // The number 5/2020 is taken in every case, which is what the "takenEc" and "autoEcTaken" rows
    // run into.
    ASSERT_TRUE(OpenDat()->RecordWrite(Action(1, QStringLiteral("5/2020"), QStringLiteral("Voda"))));
    if (c.Drawing)
        WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    Cfg->AutoEc = c.AutoEc;
    TScriptedMessages messages;
    auto d = Dialog();
    d->edSource->setText(c.Folder ? Dir.path() : Dir.filePath(QStringLiteral("chybi")));
    if (c.Check)
        d->SetFileChecked(QStringLiteral("a.dgn"), true);
    d->edtAkce->setText(c.Ec);
    // The page is checked the same way going back as going forward. The texts are cleared for each
    // direction, so one refusal must give exactly one warning and a page that is left gives none.
    for (const bool forward : {true, false}) {
        messages.Texts.clear();
        EXPECT_EQ(d->SaveOptions(0, forward), c.Warning.isEmpty());
        EXPECT_EQ(messages.Texts, c.Warning.isEmpty() ? QStringList() : QStringList{c.Warning});
    }
    if (c.Warning.isEmpty()) {
        EXPECT_EQ(d->DspsController()->GetImportFiles(), QStringList{QStringLiteral("a.dgn")});
        // The typed number reaches the controller unchanged even when numbers are automatic:
        // "autoEcTaken" still hands over 5/2020.
        EXPECT_EQ(d->DspsController()->GetEc(), c.Ec);
        EXPECT_EQ(d->DspsController()->GetSourceFileName(), Dir.path());
    }
}

// The first three rows carry the free number "1", so only the folder or the selection can be
// refused. The two "autoEc" rows repeat "emptyEc" and "takenEc" with only the flag turned on,
// which shows that the flag alone lifts both refusals.
INSTANTIATE_TEST_SUITE_P(
    Table, DspsImportFirstPage,
    testing::Values(TPageCase{"missingFolder", false, false, false, false, QStringLiteral("1"),
                              QStringLiteral("Neplatná cesta zdrojových souborů !")},
                    TPageCase{"noDrawing", true, false, false, false, QStringLiteral("1"),
                              QStringLiteral("Nebyl vybrán soubor !")},
                    TPageCase{"noneChecked", true, true, false, false, QStringLiteral("1"),
                              QStringLiteral("Nebyl vybrán soubor !")},
                    TPageCase{"emptyEc", true, true, true, false, QString(),
                              QStringLiteral("Neplatné evidenční číslo akce !")},
                    TPageCase{"takenEc", true, true, true, false, QStringLiteral("5/2020"),
                              QStringLiteral("Zadané evidenční číslo akce již existuje !")},
                    TPageCase{"freeEc", true, true, true, false, QStringLiteral("6/2020"), QString()},
                    TPageCase{"autoEcEmpty", true, true, true, true, QString(), QString()},
                    TPageCase{"autoEcTaken", true, true, true, true, QStringLiteral("5/2020"), QString()}),
    [](const testing::TestParamInfo<TPageCase>& I) { return std::string(I.param.Name); });

TEST_F(DspsImportDlg, AutomaticRegistryNumbersDisableTheirEdit)
{
    Cfg->AutoEc = true;
    auto d = Dialog();
    EXPECT_EQ(d->lblAkce->text(), QStringLiteral("Evidenční číslo akce : (bude automaticky doplněno dle čísla akce)"));
    EXPECT_FALSE(d->edtAkce->isEnabled());
    // The setting is changed before a second wizard is built, and the label and the edit are read
    // from that new one.
    Cfg->AutoEc = false;
    auto e = Dialog();
    EXPECT_EQ(e->lblAkce->text(), QStringLiteral("Evidenční číslo akce :"));
    EXPECT_TRUE(e->edtAkce->isEnabled());
}

TEST_F(DspsImportDlg, GoingBackAndForwardReadsTheFirstCheckedDrawingAgain)
{
    // Level 5 has a configured name, which wins over "Kanal" from the drawing in the last column.
    // Level 7 has none, so there the drawing's own "Voda" is carried over.
    Cfg->Names.insert(5, QStringLiteral("Splašková"));
    WriteDrawing(QStringLiteral("a.dgn"), LevelNames({{5, QStringLiteral("Kanal")}}) + LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("b.dgn"), LevelNames({{7, QStringLiteral("Voda")}}) + LineAt(600050, 1100050, 7));
    auto d = Dialog();
    d->edSource->setText(Dir.path());
    d->SetFileChecked(QStringLiteral("a.dgn"), true);
    // Needed for the page to be left at all, since an empty number is refused while numbers are
    // not automatic.
    d->edtAkce->setText(QStringLiteral("1/2024"));
    ASSERT_TRUE(d->SaveOptions(0, true));
    ASSERT_EQ(d->LevelRows().size(), 1);
    EXPECT_EQ(d->LevelRowTexts(0), (QStringList{QStringLiteral("5"), QStringLiteral("Kanal"), QStringLiteral("5"),
                                                QStringLiteral("Splašková")}));
    // Back to the first page, another drawing, forward again.
    EXPECT_TRUE(d->SaveOptions(1, false));
    // The levels come from the first checked drawing, so a.dgn has to be unchecked for b.dgn to
    // take its place.
    d->SetFileChecked(QStringLiteral("a.dgn"), false);
    d->SetFileChecked(QStringLiteral("b.dgn"), true);
    ASSERT_TRUE(d->SaveOptions(0, true));
    ASSERT_EQ(d->LevelRows().size(), 1);
    EXPECT_EQ(d->LevelRowTexts(0), (QStringList{QStringLiteral("7"), QStringLiteral("Voda"), QStringLiteral("7"),
                                                QStringLiteral("Voda")}));
}

TEST_F(DspsImportDlg, DestinationLevelNamesComeFromTheConfiguration)
{
    Cfg->Names.insert(12, QStringLiteral("Plyn"));
    auto d = Dialog();
    EXPECT_EQ(d->DefaultLevelName(12), QStringLiteral("Plyn"));
    EXPECT_EQ(d->DefaultLevelName(13), QStringLiteral("Vrstva13"));
    // A new controller's link of level 12 takes the name at the start.
    const TLevelLinks links = d->DspsController()->GetLevelLinks();
    // Links are indexed from 0 and levels from 1, so level 12 sits at index 11. The assertion
    // stops the test before an index past the end.
    ASSERT_GE(links.size(), 12);
    EXPECT_EQ(links[11].GrfLevel.Name, QStringLiteral("Plyn"));
}

TEST_F(DspsImportDlg, TheParametersPageTakesTheShift)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    auto d = Dialog();
    d->edtShiftLev->SetText(QStringLiteral("30"));
    EXPECT_TRUE(d->SaveOptions(1, true));
    EXPECT_EQ(d->DspsController()->GetShiftLev(), 30);
    d->edtShiftLev->SetText(QStringLiteral("500"));
    // Going back stores the shift as well. Only the stored value matters here: 500 is cut to the
    // edit's maximum of 192.
    d->SaveOptions(1, false);
    EXPECT_EQ(d->DspsController()->GetShiftLev(), 192) << "the edit keeps its limit";
}

// Run by its class name past the browser, the wizard asks the right of a
// new action itself: without it a warning and no wizard.
TEST_F(DspsImportDlg, ByClassNameItOpensOnlyWithTheRightOfANewAction)
{
    TfrmImportDSPS::Register();
    // The guards run in reverse order on any way out of the test, so the former administrator is
    // back on the map before the class is unregistered.
    const auto unregister = qScopeGuard([] { TfrmImportDSPS::Unregister(); });
    const ISysAdminMgrPtr old = Map->GetSysAdmin();
    const auto restore = qScopeGuard([old] { Map->SetSysAdmin(old); });
    auto rights = std::make_shared<karbo::test::TRights>();
    auto admin = std::make_shared<karbo::test::TSysAdminDouble>();
    admin->UserRights = rights;
    Map->SetSysAdmin(admin);
    int opened = 0;
    TfrmProcessing::OnShownForTest = [&opened](TfrmProcessing& P) {
        ++opened;
        // Closes the wizard as soon as it is shown, so that the run by class name returns.
        P.sbtCancel->click();
    };
    QVariantMap params;
    TShownMessages shown;
    EXPECT_FALSE(RunClassCreator(QString::fromLatin1(TfrmImportDSPS::ClassName), params, QStringLiteral("test")));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Nemáte oprávnění ke spuštění akce „Nová akce DSPS“.")});
    EXPECT_EQ(Layer->Writes, 0);
    // The administrator double shares this rights object, so the grant takes effect for the next
    // run without setting a new administrator.
    rights->Granted << QStringLiteral("Tools\\Dsp\\Action\\New");
    RunClassCreator(QString::fromLatin1(TfrmImportDSPS::ClassName), params, QStringLiteral("test"));
    EXPECT_EQ(opened, 1);
}

TEST_F(DspsImportDlg, ReturnBeforeFinishingGivesNoAction)
{
    TfrmProcessing::OnShownForTest = [](TfrmProcessing& P) { P.sbtCancel->click(); };
    // A value other than 0, so that the 0 read afterwards proves Execute cleared it.
    int32_t id = 77;
    EXPECT_FALSE(TfrmImportDSPS::Execute(id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Layer->Writes, 0);
}

TEST_F(DspsImportDlg, TheQuestionStartsAFurtherActionAndTheLastOneIsReported)
{
    WriteDrawing(QStringLiteral("a.dgn"), LineAt(600050, 1100050, 5));
    WriteDrawing(QStringLiteral("b.dgn"), LineAt(600150, 1100150, 5));
    TScriptedMessages messages;
    // One answer for each question: 'Y' after the first import keeps the wizard open for another
    // action, 'N' after the second closes it.
    messages.Script = {'Y', 'N'};
    QStringList namesAtStart;
    // Called once for the whole run: both actions are made inside this one callback, because the
    // same wizard goes on after 'Y'.
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& P) {
        auto& d = static_cast<TfrmImportDSPS&>(P);
        d.edSource->setText(Dir.path());
        int run = 0;
        for (const char* file : {"a.dgn", "b.dgn"}) {
            // Taken before a drawing is checked, since checking one would name the unnamed action.
            namesAtStart << d.edtNazev->text();
            // Clears the checks left from the round before, otherwise the second action could
            // import a.dgn again along with b.dgn.
            d.tbiNoneClick();
            d.SetFileChecked(QString::fromLatin1(file), true);
            d.edtAkce->setText(QStringLiteral("%1/2024").arg(++run));
            d.NextClick(); // to the parameters
            d.NextClick(); // "Dokončit": the import, then the question
            if (!d.isVisible())
                break;
        }
        // If the wizard is still open after both rounds, it is cancelled here so that Execute
        // returns and the checks below can report the failure.
        if (d.isVisible())
            d.sbtCancel->click();
    };
    int32_t id = 0;
    EXPECT_TRUE(TfrmImportDSPS::Execute(id));
    ASSERT_EQ(Layer->Writes, 2) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(namesAtStart, (QStringList{QString(), QString()})) << "the second action starts unnamed";
    TDspsDatRec first, second;
    ASSERT_TRUE(OpenDat()->RecordRead(QStringLiteral("1/2024"), first));
    ASSERT_TRUE(OpenDat()->RecordRead(QStringLiteral("2/2024"), second));
    EXPECT_EQ(first.Nazev, QStringLiteral("a.dgn"));
    EXPECT_EQ(second.Nazev, QStringLiteral("b.dgn"));
    // Execute gives back one number, and after several actions it is that of the last, here the
    // action 2/2024.
    EXPECT_EQ(id, second.Id);
    EXPECT_NE(first.Id, second.Id);
    EXPECT_EQ(messages.Texts.count(TfrmImportDSPS::AgainQuestion), 2);
}

} // namespace importdspsdlgtest
