// The police import's wizard, offscreen: what it shows outside and inside
// the detail-file variant, the clear option greying the radio buttons, the
// format buttons changing the extensions typed in, the options it hands its
// controller, and what it keeps between runs.
#include "PolImportWorld.h"

#include "accidents/import/ImportNehodyPolDlg.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QFrame>
#include <QToolButton>
#include <QLabel>

namespace importnehodypoldlgtest {

using namespace polimport_world;

// The storage is a member, so a wizard opened twice in one test finds what the first run wrote.
// GoogleTest builds a new fixture for the next test, which therefore starts without kept settings.
class TDynCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// The dialog with its page hooks reachable.
class TTestDlg : public TImportNehodyPolDlg
{
public:
    using TImportNehodyPolDlg::LoadOptions;
    using TImportNehodyPolDlg::SaveOptions;
};

class PolImportDlg : public PolImportWorld
{
protected:
    void SetUp() override
    {
        PolImportWorld::SetUp();
        Map->SetCfg(Cfg);
    }
    void TearDown() override
    {
        // The hook is static and its function refers to locals of Show that are gone by now; left
        // set, it would be called by a form of a later test.
        TfrmProcessing::OnShownForTest = nullptr;
        // Taken back before the base class takes its world down and before the fixture releases
        // Cfg.
        Map->SetCfg(nullptr);
        PolImportWorld::TearDown();
    }
    // Shows the wizard, runs Check on it and closes it.
    void Show(const std::function<void(TImportNehodyPolDlg&)>& Check)
    {
        // The checks run inside the hook, so a wizard that never opened would run none of them and
        // could still give false; the flag turns that into a failure.
        bool shown = false;
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& D) {
            shown = true;
            // A cast to a reference throws std::bad_cast when another form comes up, so the checks
            // cannot run on a wrong one.
            auto& dlg = dynamic_cast<TImportNehodyPolDlg&>(D);
            Check(dlg);
            // Clicked after the checks, which need the wizard still open. A cancelled wizard makes
            // Execute give false, as expected below.
            dlg.sbtCancel->click();
        };
        EXPECT_FALSE(TImportNehodyPolDlg::Execute());
        EXPECT_TRUE(shown);
    }
    std::shared_ptr<TDynCfg> Cfg = std::make_shared<TDynCfg>();
};

TEST_F(PolImportDlg, OutsideTheVariantShowsTheSourceAndTheFourOptionsMovedUp)
{
    // Kept outside the lambdas because the two positions compared come from two wizards, one for
    // each variant.
    int zefuTop = 0;
    SetZefu(true);
    Show([&](TImportNehodyPolDlg& d) {
        EXPECT_EQ(d.windowTitle(), u("Import ze souboru darad policie"));
        EXPECT_EQ(d.lblNeh->text(), u("Soubor darad - základní (s obsahem souřadnic) :"));
        for (QWidget* w : std::initializer_list<QWidget*>{d.pnlZefu, d.cbeChodci, d.cbeVozidla, d.cbeNasledky,
                                                          d.rbtXml, d.rbtCsv, d.lblForm, d.bvlForm})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        // A widget's own position is relative to its parent; mapped to the dialog, the tops of the
        // two runs can be compared.
        zefuTop = d.SkipBtn->mapTo(&d, QPoint()).y();
        EXPECT_EQ(d.pnlZefu->height() > 0, true);
    });
    SetZefu(false);
    Show([&](TImportNehodyPolDlg& d) {
        EXPECT_EQ(d.windowTitle(), u("Import ze souboru darad policejního prezidia"));
        EXPECT_EQ(d.lblNeh->text(), u("Soubor darad - základní :"));
        for (QWidget* w : std::initializer_list<QWidget*>{d.cbeSourceFileName, d.SkipBtn, d.OverrideBtn, d.chbClear,
                                                          d.chbUzemi})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{d.pnlZefu, d.rbtXml, d.rbtCsv, d.lblForm, d.bvlForm})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        const int plainTop = d.SkipBtn->mapTo(&d, QPoint()).y();
        EXPECT_LT(plainTop, zefuTop);
        // The options move up by about the height of the hidden panel, with five pixels of
        // tolerance: a panel of 100 asks for a move of at least 95.
        EXPECT_GE(zefuTop - plainTop, d.pnlZefu->sizeHint().height() - 5);
        EXPECT_EQ(d.opdSourceFile->FilterIndex(), 1);
        EXPECT_EQ(d.opdSourceFile->DefaultExt(), u("CSV"));
        EXPECT_EQ(d.opdSourceFile->windowTitle(), u("Soubor policie"));
        EXPECT_EQ(d.opdSourceFile->Filter(),
                  u("Soubor CSV (*.csv)|*.csv|Soubor XML (*.xml)|*.xml|Vše soubory (*.*)|*.*"));
        // The destination is the active file: the first page finishes.
        EXPECT_TRUE(d.KnownDestFileName());
    });
}

TEST_F(PolImportDlg, CheckingTheClearOptionGreysBothRadioButtons)
{
    Show([&](TImportNehodyPolDlg& d) {
        EXPECT_TRUE(d.SkipBtn->isEnabled());
        // click() takes the user's way and emits clicked() besides toggled(), which setChecked()
        // would not do. The second click below must give both buttons back.
        d.chbClear->click();
        EXPECT_FALSE(d.SkipBtn->isEnabled());
        EXPECT_FALSE(d.OverrideBtn->isEnabled());
        d.chbClear->click();
        EXPECT_TRUE(d.SkipBtn->isEnabled());
        EXPECT_TRUE(d.OverrideBtn->isEnabled());
    });
}

TEST_F(PolImportDlg, AFormatClickChangesOnlyTheNamesTypedIn)
{
    SetZefu(true);
    Show([&](TImportNehodyPolDlg& d) {
        // The four names cover a lower-case extension, an empty field that must stay empty, a name
        // without extension below a folder with a dot, and a mixed-case extension behind a drive
        // colon.
        d.cbeSourceFileName->setText(u("/data/nehody.csv"));
        d.cbeChodci->setText(QString());
        d.cbeVozidla->setText(u("/data/v2024.d/vozidla"));
        d.cbeNasledky->setText(u("C:nasledky.Csv"));
        d.rbtXml->click();
        EXPECT_EQ(d.cbeSourceFileName->text(), u("/data/nehody.xml"));
        EXPECT_EQ(d.cbeChodci->text(), QString());
        EXPECT_EQ(d.cbeVozidla->text(), u("/data/v2024.d/vozidla.XML"));
        EXPECT_EQ(d.cbeNasledky->text(), u("C:nasledky.XML"));
        // The second click starts from the names the first one left: ".xml" becomes ".csv" and
        // ".XML" becomes ".CSV", so the spelling "Csv" does not come back.
        d.rbtCsv->click();
        EXPECT_EQ(d.cbeSourceFileName->text(), u("/data/nehody.csv"));
        EXPECT_EQ(d.cbeNasledky->text(), u("C:nasledky.CSV"));
    });
}

struct TExtCase
{
    const char* Name;
    const char* File;
    const char* Expected;
};

// GoogleTest finds this function through the argument's namespace and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const TExtCase& c, std::ostream* os)
{
    *os << c.Name;
}

// An extension wholly in lower case is replaced in lower case, while a mixed, empty or absent one
// gives upper case. One that already matches, whatever its case, leaves the name alone:
// "nehody.Xml" stays, "nehody.Csv" becomes "nehody.XML". Only a dot after the last folder
// separator or drive colon begins an extension.
const TExtCase extCases[] = {
    {"ReplacesTheExtension", "a/b/nehody.csv", "a/b/nehody.xml"},
    {"ReplacesAnUpperCaseOne", "A/NEHODY.CSV", "A/NEHODY.XML"},
    {"ReplacesAMixedCaseOneInUpperCase", "a/nehody.Csv", "a/nehody.XML"},
    {"KeepsTheSameInLowerCase", "a/b/nehody.xml", "a/b/nehody.xml"},
    {"KeepsTheSameInMixedCase", "a/b/nehody.Xml", "a/b/nehody.Xml"},
    {"AppendsToANameWithout", "a/b/nehody", "a/b/nehody.XML"},
    {"LeavesADotInAFolder", "a/b.c/nehody", "a/b.c/nehody.XML"},
    {"LeavesADotInAWindowsFolder", "c:\\x.y\\nehody", "c:\\x.y\\nehody.XML"},
    {"StopsAtADriveColon", "c:nehody", "c:nehody.XML"},
    {"ReplacesOnlyTheLastExtension", "nehody.2024.csv", "nehody.2024.xml"},
    {"ReplacesAnEmptyOne", "nehody.", "nehody.XML"},
};

class PolImportDlgExt : public testing::TestWithParam<TExtCase>
{
};

TEST_P(PolImportDlgExt, ChangeFileExt)
{
    // Format 0 is XML, as the expected names show; the extension goes in as FormatExtension gives
    // it, and the case is settled inside ChangeFileExt.
    EXPECT_EQ(TImportNehodyPolDlg::ChangeFileExt(u(GetParam().File), TImportNehodyPolDlg::FormatExtension(0)),
              u(GetParam().Expected));
}

// The name becomes part of the test's name, so it must be unique within the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Police, PolImportDlgExt, testing::ValuesIn(extCases),
                         [](const testing::TestParamInfo<TExtCase>& i) { return std::string(i.param.Name); });

// A refused file (here one of the other variant's form) is named as such,
// and the wizard stays on its page with the path typed, for another choice.
TEST_F(PolImportDlg, ARefusedFileKeepsTheWizardOpenWithItsPath)
{
    SetZefu(false);
    const QString source = WriteFile(u("nehody.csv"), "Policie CR\nobdobi\n-\np1;p2a\nA5;1.2.2024\n");
    bool stayed = false;
    Show([&](TImportNehodyPolDlg& d) {
        d.cbeSourceFileName->setText(source);
        // Next is clicked until a message appears, at most three times, so the test does not
        // depend on the number of pages before the import starts.
        for (int i = 0; i < 3 && Shown.isEmpty(); ++i)
            d.sbtNext->click();
        // Read inside the check, because Show cancels the wizard right afterwards.
        stayed = d.isVisible();
        EXPECT_EQ(d.cbeSourceFileName->text(), source);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].contains(u("Soubor má tvar souborů policie"))) << Shown[0].toStdString();
}

TEST_F(PolImportDlg, SaveOptionsHandsEveryOptionToTheController)
{
    SetZefu(true);
    const QString source = WriteFile(u("nehody.csv"), "p1;p2a\n");
    // This dialog is opened but never run, so SaveOptions can be called directly, without the hook
    // and without a page change.
    TTestDlg d;
    d.Open(ltGrf, QString(), QString());
    d.cbeSourceFileName->setText(source);
    d.cbeChodci->setText(u("ch.csv"));
    d.cbeVozidla->setText(u("vo.csv"));
    d.cbeNasledky->setText(u("na.csv"));
    d.OverrideBtn->setChecked(true);
    d.chbClear->setChecked(true);
    d.chbUzemi->setChecked(true);
    d.rbtXml->setChecked(true);
    ASSERT_TRUE(d.SaveOptions(0, true));
    // The pointer is borrowed from the dialog's controller. It is read again after the second
    // SaveOptions, which must therefore update this same controller.
    const auto* c = dynamic_cast<const IImportNehodyPol*>(d.Controller().get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetSourceFileName(), source);
    // The two radio buttons make one option: Override checked means Skip is false, and the second
    // round below checks the opposite.
    EXPECT_FALSE(c->GetSkip());
    EXPECT_TRUE(c->GetClearDb());
    EXPECT_EQ(c->GetChodciFile(), u("ch.csv"));
    EXPECT_EQ(c->GetVozidlaFile(), u("vo.csv"));
    EXPECT_EQ(c->GetNasledkyFile(), u("na.csv"));
    EXPECT_TRUE(c->GetUzemi());
    EXPECT_EQ(c->GetImpFormat(), ifXml);
    d.rbtCsv->setChecked(true);
    d.SkipBtn->setChecked(true);
    ASSERT_TRUE(d.SaveOptions(0, true));
    EXPECT_EQ(c->GetImpFormat(), ifCvs);
    EXPECT_TRUE(c->GetSkip());
    // Without an existing source file the page stays, a missing file named
    // as such, an empty field asked to be filled.
    d.cbeSourceFileName->setText(FilePath(u("chybi.csv")));
    // Only the source has to exist: the detail names "ch.csv", "vo.csv" and "na.csv" were accepted
    // above although the test creates no such files.
    EXPECT_FALSE(d.SaveOptions(0, true));
    EXPECT_TRUE(Shown.contains(u("W: Zdrojový soubor <I>") + FilePath(u("chybi.csv")) + u("</I> neexistuje.")))
        << Shown.join(u'|').toStdString();
    d.cbeSourceFileName->setText(QString());
    EXPECT_FALSE(d.SaveOptions(0, true));
    EXPECT_TRUE(Shown.contains(u("W: ") + TfrmImport::MsgNoSource)) << Shown.join(u'|').toStdString();
}

TEST_F(PolImportDlg, KeepsTheRadioButtonsAndNeverTheClearOption)
{
    SetZefu(true);
    Show([&](TImportNehodyPolDlg& d) {
        // The defaults of a first run over empty settings; without them the second run could pass
        // by showing values that were never kept.
        EXPECT_TRUE(d.SkipBtn->isChecked());
        EXPECT_FALSE(d.chbClear->isChecked());
        d.OverrideBtn->setChecked(true);
        d.chbClear->setChecked(true);
        d.chbUzemi->setChecked(true);
    });
    Show([&](TImportNehodyPolDlg& d) {
        EXPECT_TRUE(d.OverrideBtn->isChecked());
        EXPECT_FALSE(d.SkipBtn->isChecked());
        // The clear option was on when the first wizard closed. Coming back checked, it would
        // empty the accident data of a user who did not ask for it this time.
        EXPECT_FALSE(d.chbClear->isChecked());
        EXPECT_TRUE(d.SkipBtn->isEnabled());
    });
}

TEST_F(PolImportDlg, TheControllersSettingsFillThePage)
{
    SetZefu(true);
    // The path is the dialog's name, the branch for a destination not known beforehand, and the
    // controller's own subsection.
    const QString section = u("TImportNehodyPolDlg\\UnknownDestFileName\\Controller");
    Cfg->Dyn->WriteString(section, u("SourceFileName"), u("/data/nehody.xml"));
    Cfg->Dyn->WriteString(section, u("ChodFile"), u("ch.xml"));
    Cfg->Dyn->WriteString(section, u("VozFile"), u("vo.csv"));
    Cfg->Dyn->WriteString(section, u("NaslFile"), u("na"));
    Cfg->Dyn->WriteBoolean(section, u("Uzemi"), true);
    Cfg->Dyn->WriteInteger(section, u("ImpFormat"), ifXml);
    Show([&](TImportNehodyPolDlg& d) {
        // Each name as it was kept, where its extension is already the
        // format's: a file system that tells cases apart finds it only so.
        EXPECT_EQ(d.cbeSourceFileName->text(), u("/data/nehody.xml"));
        EXPECT_EQ(d.cbeChodci->text(), u("ch.xml"));
        // With XML as the kept format, "vo.csv" gets the new extension in lower case and "na",
        // which has none, gets it in upper case.
        EXPECT_EQ(d.cbeVozidla->text(), u("vo.xml"));
        EXPECT_EQ(d.cbeNasledky->text(), u("na.XML"));
        EXPECT_TRUE(d.chbUzemi->isChecked());
        EXPECT_TRUE(d.rbtXml->isChecked());
    });
}

} // namespace importnehodypoldlgtest
