// The wizard of the shapefile import, offscreen, over the real store of
// ShpImportWorld.h: the refusals of the parameters page, the levels the
// application permits for the file's geometry, the coordinate format and
// unit, the templates edited in the attributes frame and kept in the
// configuration, the identifier method that needs a right, and a whole run
// from the graphic-file layer's class name.
#include "ShpImportWorld.h"
#include "WizardFromTheLayer.h"

#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/exchange/import/NewIdtMethodBox.h"
#include "kernel/exchange/shp/import/ImportShpToGrfDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/users/StandInUsers.h"

#include <QLabel>
#include <QToolButton>

namespace ImportShpToGrfDlgTest {

using namespace shpimporttest;

// The wizard's hooks are protected: the tests reach them as a derived
// dialog would.
class TOpenDlg : public TfrmImportShpToGrf
{
public:
    using TfrmImportShpToGrf::LoadConfiguration;
    using TfrmImportShpToGrf::LoadOptions;
    using TfrmImportShpToGrf::SaveConfiguration;
    using TfrmImportShpToGrf::SaveOptions;
};

class ShpImportDlg : public ShpImport
{
protected:
    void TearDown() override
    {
        TfrmImportShpToGrf::Unregister();
        ShpImport::TearDown();
    }

    // A dialog over the active file whose controller takes File.
    std::unique_ptr<TOpenDlg> Dialog(const QString& File)
    {
        auto d = std::make_unique<TOpenDlg>();
        d->Open(Db, ActiveTbl, QString());
        d->Controller()->SetSourceFileName(File);
        return d;
    }
    static bool Load(TOpenDlg& D, int Page)
    {
        bool skip = false;
        return D.LoadOptions(Page, skip);
    }
    static QStringList Items(const TcrComboBox* Combo)
    {
        QStringList out;
        for (int i = 0; i < Combo->count(); ++i)
            out << Combo->itemText(i);
        return out;
    }
    QString PointFile()
    {
        const QString f = Shp(u("body"));
        WriteShp(f, SHPT_POINT, {{{}, {At(0, 0)}}});
        return f;
    }
};

// ---- the parameters page's refusals ----------------------------------------------------

struct TRefusalCase
{
    const char* Name;
    // Writes the source at the path and scripts the application.
    std::function<void(const QString& File, TShpHookApp&)> Prepare;
    const char* Shown;
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportDlgRefusals : public ShpImportDlg, public testing::WithParamInterface<TRefusalCase>
{};

TEST_P(ShpImportDlgRefusals, KeepTheUserOnThePage)
{
    const TRefusalCase& c = GetParam();
    const QString file = Shp(u("zdroj"));
    c.Prepare(file, *Hooks);
    auto d = Dialog(file);
    EXPECT_FALSE(Load(*d, 1));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u(c.Shown))) << Shown[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportDlgRefusals,
    testing::Values(TRefusalCase{"multiPatch",
                                 [](const QString& File, TShpHookApp&) { WriteShp(File, SHPT_MULTIPATCH, {}); },
                                 "W: Soubor obsahuje nepodporovaný typ entity: MultiPatch"},
                    TRefusalCase{"noLevelAllowsAreas",
                                 [](const QString& File, TShpHookApp& H) {
                                     WriteShp(File, SHPT_POLYGON, {});
                                     // Areas are allowed on 4 and 6 only.
                                     H.ActionRefused = {4};
                                     H.AccessRefused = {6};
                                 },
                                 "W: Druh Plocha není povolen v žádné vrstvě"},
                    TRefusalCase{"unreadable", [](const QString&, TShpHookApp&) {},
                                 "E: <B>Nepodařilo se otevřít soubor formátu shapefile ...</B>"}),
    [](const testing::TestParamInfo<TRefusalCase>& i) { return std::string(i.param.Name); });

// ---- levels ----------------------------------------------------------------------------

struct TLevelCase
{
    const char* Name;
    int Type;
    // The level remembered by the controller.
    uint16_t Remembered;
    QStringList Items;
    const char* Selected;
};
void PrintTo(const TLevelCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportDlgLevels : public ShpImportDlg, public testing::WithParamInterface<TLevelCase>
{};

TEST_P(ShpImportDlgLevels, OfferThePermittedLevelsOfTheGeometry)
{
    const TLevelCase& c = GetParam();
    // Level 8 has no name of its own; level 9 is not permitted.
    {
        auto levels = NewMapObject<TObjLevels>();
        ASSERT_TRUE(Layer->File->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
        ASSERT_TRUE(levels->AddLevel(8, u("Skupina\\")));
        ASSERT_TRUE(levels->AddLevel(9, u("Zakázaná")));
        levels->SetLayerType(ltGrf);
        ASSERT_TRUE(Layer->File->ObjectWrite(levels, false));
    }
    Hooks->ActionRefused = {9};
    const QString file = Shp(u("zdroj"));
    WriteShp(file, c.Type, {});
    auto d = Dialog(file);
    d->Controller()->SetGrfLevel(c.Remembered);
    ASSERT_TRUE(Load(*d, 1)) << Shown.join(u("\n")).toStdString();
    EXPECT_EQ(Items(d->cmbGrfLevel), c.Items);
    EXPECT_EQ(d->cmbGrfLevel->currentText(), u(c.Selected));
    ASSERT_TRUE(d->SaveOptions(1, true));
    EXPECT_EQ(d->Controller()->GetGrfLevel(), QString(u(c.Selected)).section(u' ', 0, 0).toUShort());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShpImportDlgLevels,
    testing::Values(TLevelCase{"pointsRemembered", SHPT_POINT, 6, {u("1 Body"), u("6 Vše"), u("8 ???")}, "6 Vše"},
                    TLevelCase{"linesFirstWhenNoneRemembered", SHPT_ARC, 1,
                               {u("2 Hlavní"), u("6 Vše"), u("8 ???")}, "2 Hlavní"},
                    TLevelCase{"multiPointsAreLines", SHPT_MULTIPOINT, 8, {u("2 Hlavní"), u("6 Vše"), u("8 ???")},
                               "8 ???"},
                    TLevelCase{"areas", SHPT_POLYGONZ, 4, {u("4 Plochy"), u("6 Vše"), u("8 ???")}, "4 Plochy"}),
    [](const testing::TestParamInfo<TLevelCase>& i) { return std::string(i.param.Name); });

TEST_F(ShpImportDlg, ThePermittedLevelsAskTheApplicationForTheAction)
{
    GrfApp->Asked.clear();
    Hooks->AccessRefused = {2};
    auto d = Dialog(PointFile());
    QList<uint16_t> numbers;
    for (const TfrmImportShpToGrf::TLevelItem& l : d->PermittedLevels())
        numbers << l.Number;
    EXPECT_EQ(numbers, (QList<uint16_t>{1, 4, 6}));
    EXPECT_TRUE(Hooks->Asked.contains(u("action %1 2").arg(int(dbaShpImport))));
    EXPECT_TRUE(Hooks->Asked.contains(u("access %1 2 %2 []").arg(ActiveTbl).arg(int(dbaShpImport))));
}

// ---- coordinates ------------------------------------------------------------------------

TEST_F(ShpImportDlg, WithWgs84TheUnitIsAlwaysMetre)
{
    auto d = Dialog(PointFile());
    d->Controller()->SetCoordType(ctWGS);
    d->Controller()->SetUoM(uomtMillimetre);
    ASSERT_TRUE(Load(*d, 1));
    EXPECT_EQ(d->cmbCoordType->currentText(), u("WGS84"));
    EXPECT_EQ(d->cmbUoM->currentText(), u("metr"));
    EXPECT_FALSE(d->cmbUoM->isEnabled());
    EXPECT_FALSE(d->sttUoM->isEnabled());
    d->cmbCoordType->setCurrentIndex(ctJTSK);
    EXPECT_TRUE(d->cmbUoM->isEnabled());
    EXPECT_TRUE(d->sttUoM->isEnabled());
    d->cmbUoM->setCurrentIndex(uomtCentimetre);
    ASSERT_TRUE(d->SaveOptions(1, true));
    EXPECT_EQ(d->Controller()->GetUoM(), uomtCentimetre);
    // Switching to WGS84 selects the metre, whatever the list showed.
    d->cmbCoordType->setCurrentIndex(ctWGS);
    EXPECT_EQ(d->cmbUoM->currentText(), u("metr"));
    EXPECT_FALSE(d->cmbUoM->isEnabled());
    d->cmbUoM->setCurrentIndex(uomtMillimetre);
    ASSERT_TRUE(d->SaveOptions(1, true));
    EXPECT_EQ(d->Controller()->GetCoordType(), ctWGS);
    EXPECT_EQ(d->Controller()->GetUoM(), uomtMetre);
    EXPECT_EQ(d->cmbUoM->toolTip(), u("Vstupní jednotky souřadnice"));
}

TEST_F(ShpImportDlg, TheSourcePageWantsAnExistingFile)
{
    auto d = Dialog(Shp(u("neni")));
    ASSERT_TRUE(Load(*d, 0));
    EXPECT_EQ(d->cbeSourceFileName->text(), Shp(u("neni")));
    EXPECT_FALSE(d->SaveOptions(0, true));
    EXPECT_EQ(Shown, QStringList{u("W: Zadejte prosím umístění a název zdrojového souboru.")});
    d->cbeSourceFileName->setText(PointFile());
    EXPECT_TRUE(d->SaveOptions(0, true));
    EXPECT_EQ(d->Controller()->GetSourceFileName(), Shp(u("body")));
}

// ---- the templates in the attributes frame ------------------------------------------------

TEST_F(ShpImportDlg, TheFramesAttributesGoIntoTheTemplatesAndBackFromTheConfiguration)
{
    const QString file = Shp(u("linie"));
    WriteShp(file, SHPT_ARC, {{{0}, {At(0, 0), At(5, 5)}}});
    auto d = Dialog(file);
    ASSERT_TRUE(Load(*d, 1));
    // Only the file's geometry is edited.
    EXPECT_EQ(d->frmGrfAttributes->EditKinds(), TDroKinds{2});
    const PVirtualNode colour = d->frmGrfAttributes->FindAttrNode(2, akLineColor);
    ASSERT_TRUE(colour);
    d->frmGrfAttributes->StoreEditedValue(colour, QVariant(int(5)));
    const tPointDisplay pointBefore =
        std::dynamic_pointer_cast<IObjPoint>(d->Controller()->GetGrfAttrObjects(sftPoint))->GetDisplay();
    ASSERT_TRUE(d->SaveOptions(1, true));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(d->Controller()->GetGrfAttrObjects(sftPolyline))->GetLineColor(), 5);
    EXPECT_TRUE(SamePointDisplay(
        std::dynamic_pointer_cast<IObjPoint>(d->Controller()->GetGrfAttrObjects(sftPoint))->GetDisplay(), pointBefore));
    d->SaveConfiguration(Cfg->Dyn, u("Forms\\TfrmImportShpToGrf"));

    auto again = Dialog(file);
    again->LoadConfiguration(Cfg->Dyn, u("Forms\\TfrmImportShpToGrf"));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjLine>(again->Controller()->GetGrfAttrObjects(sftPolyline))->GetLineColor(),
              5);
    ASSERT_TRUE(Load(*again, 1));
    const PVirtualNode shown = again->frmGrfAttributes->FindAttrNode(2, akLineColor);
    ASSERT_TRUE(shown);
    EXPECT_EQ(again->frmGrfAttributes->NodeRec(shown)->Value.toInt(), 5);
}

// ---- identifiers ------------------------------------------------------------------------

struct TRightCase
{
    const char* Name;
    bool Granted;
};
void PrintTo(const TRightCase& c, std::ostream* os) { *os << c.Name; }

class ShpImportDlgRight : public ShpImportDlg, public testing::WithParamInterface<TRightCase>
{};

TEST_P(ShpImportDlgRight, TheFreeNumberMethodNeedsItsRight)
{
    const TRightCase& c = GetParam();
    GrantFreeNumbering(c.Granted);
    auto d = Dialog(PointFile());
    d->Controller()->SetNewIdtMethod(nimFree);
    ASSERT_TRUE(Load(*d, 2));
    EXPECT_EQ(d->NewIdtMethod->Radio(nimFree)->isEnabled(), c.Granted);
    EXPECT_EQ(d->NewIdtMethod->Radio(nimFree)->isChecked(), c.Granted);
    EXPECT_EQ(d->NewIdtMethod->Radio(nimUnique)->isChecked(), !c.Granted);
    ASSERT_TRUE(d->SaveOptions(2, true));
    EXPECT_EQ(d->Controller()->GetNewIdtMethod(), c.Granted ? nimFree : nimUnique);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShpImportDlgRight,
                         testing::Values(TRightCase{"granted", true}, TRightCase{"notGranted", false}),
                         [](const testing::TestParamInfo<TRightCase>& i) { return std::string(i.param.Name); });

// ---- a whole run --------------------------------------------------------------------------

// Reached by its class name, the wizard asks the user's right itself, and
// without it opens nothing and imports nothing.
TEST_F(ShpImportDlg, ByClassNameWithoutTheUsersRightNothingOpens)
{
    const QString file = Shp(u("linie"));
    WriteShp(file, SHPT_ARC, {{{0}, {At(0, 0), At(5, 5)}}});
    GrantImport(u("Shp"), false);
    bool opened = false;
    EXPECT_FALSE(wizardfromthelayer::RunFromTheLayer<TfrmImportShpToGrf>(
        Db, ActiveTbl, u("Import ze Shapefile do aktivního souboru"), [&](TfrmImportShpToGrf&) { opened = true; }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(Shown, QStringList{u("W: Nemáte oprávnění ke spuštění akce „Import ze Shapefile do aktivního souboru“.")});
    EXPECT_TRUE(Imported().isEmpty());
    // Granted again, the same entry opens the wizard.
    GrantImport(u("Shp"), true);
    EXPECT_FALSE(wizardfromthelayer::RunFromTheLayer<TfrmImportShpToGrf>(
        Db, ActiveTbl, u("Import ze Shapefile do aktivního souboru"), [&](TfrmImportShpToGrf&) { opened = true; }));
    EXPECT_TRUE(opened);
}

TEST_F(ShpImportDlg, TheLayerOpensTheWizardByClassNameAndItImports)
{
    const QString file = Shp(u("linie"));
    WriteShp(file, SHPT_ARC, {{{0}, {At(0, 0), At(5, 5)}}, {{0}, {At(9, 0), At(5, 15)}}});
    QString caption;
    QStringList pages;
    EXPECT_TRUE(wizardfromthelayer::RunFromTheLayer<TfrmImportShpToGrf>(
        Db, ActiveTbl, u("Import ze Shapefile do aktivního souboru"), [&](TfrmImportShpToGrf& d) {
            caption = d.windowTitle();
            d.cbeSourceFileName->setText(file);
            d.NextClick();
            pages << Items(d.cmbGrfLevel).join(u(","));
            d.cmbGrfLevel->setCurrentIndex(1);
            d.NextClick();
            d.NewIdtMethod->Radio(nimRandom)->setChecked(true);
            d.NextClick();
        }));
    EXPECT_EQ(caption, u("Import ze Shapefile do aktivního souboru"));
    EXPECT_EQ(pages, QStringList{u("2 Hlavní,6 Vše")});
    const QList<IGrfObjectPtr> objects = Imported();
    ASSERT_EQ(objects.size(), 2);
    for (const IGrfObjectPtr& o : objects) {
        EXPECT_EQ(o->GetLevel(), 6);
        EXPECT_LT(o->GetNumber(), 0);
    }
    EXPECT_TRUE(Shown.contains(u("I: Import úspěšně dokončen.<br>Naimportováno 2 objektů"))) << Shown.join(u("\n")).toStdString();
    // The settings stay for the next time.
    EXPECT_EQ(Cfg->Dyn->ReadString(u("Forms\\TfrmImportShpToGrf\\Controller"), u("SourceFileName"), QString()), file);
}

} // namespace ImportShpToGrfDlgTest
