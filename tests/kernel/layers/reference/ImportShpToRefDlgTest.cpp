// The wizard of the shapefile import into a reference file, shown
// offscreen over a real store and shapefiles written with shapelib: the
// parameters page by the file's geometry, the unit under WGS84, the level
// name that cannot be left empty, the preview table of the user's own, and
// the checks of the source and destination pages.
#include "RefFixture.h"

#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/exchange/import/ImportDlg.h"
#include "kernel/layers/reference/ImportShpToRefDlg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"

#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <shapefil.h>

namespace importshptorefdlgtest {

using namespace reftest;

namespace {

// Decodes the literal as UTF-8, so Czech texts and names with accents compare equal to what the
// wizard shows.
QString u(const char* s) { return QString::fromUtf8(s); }

// The wizard's page hooks, reached as the page walk reaches them.
class TWizard : public TfrmImportShpToRef
{
public:
    using TfrmImportShpToRef::LoadOptions;
    using TfrmImportShpToRef::SaveOptions;
    // Gives each call a fresh skip flag and drops its outcome, so a test sees just whether the
    // page agreed to load.
    bool Load(int Page)
    {
        bool skip = false;
        return LoadOptions(Page, skip);
    }
};

// The wizard under test, together with a temporary directory for its source files. Tests set up
// the wizard's controller, then call the page hooks by page number: 0 is the source, 1 the
// parameters, 2 the destination.
class ImportShpToRefDlg : public RefFixture
{
public:
    // The order matters: the base fixture and the registered object classes have to stand before
    // the wizard is built over them. A failed ASSERT here keeps the test body from running, so Dlg
    // is never used while null.
    void SetUp() override
    {
        RefFixture::SetUp();
        RegisterGrfObjectClasses();
        ASSERT_TRUE(Dir.isValid());
        Dlg = std::make_unique<TWizard>();
    }
    // The wizard goes first, while what the base fixture set up for it still exists.
    void TearDown() override
    {
        Dlg.reset();
        RefFixture::TearDown();
    }
    // A shapefile of shapelib's Type with one shape of two points.
    QString WriteShp(const QString& Name, int Type)
    {
        const QString path = Dir.filePath(Name + u(".shp"));
        const SHPHandle h = SHPCreate(QFile::encodeName(path).constData(), Type);
        // EXPECT and not ASSERT, since the function returns a value and the fatal macros compile
        // only in void functions.
        EXPECT_TRUE(h);
        double x[] = {-740000, -740010, -740010};
        double y[] = {-1045000, -1045000, -1045010};
        double z[] = {0, 0, 0};
        int start = 0;
        int partType = SHPP_TRIFAN;
        // A point takes just the first vertex, other types take all three as one part starting at
        // vertex 0. The part type is passed for a multipatch alone; with null shapelib falls back
        // to its default part type.
        SHPObject* o = SHPCreateObject(Type, -1, 1, &start, Type == SHPT_MULTIPATCH ? &partType : nullptr,
                                       Type == SHPT_POINT ? 1 : 3, x, y, z, nullptr);
        // Shape number -1 appends; the result is the number of the new shape, or negative when the
        // write failed.
        EXPECT_GE(SHPWriteObject(h, -1, o), 0);
        SHPDestroyObject(o);
        // Closing writes the final header with extent and shape count, so the file may be opened
        // by the wizard only after this.
        SHPClose(h);
        return path;
    }

    QTemporaryDir Dir;
    // Held by pointer so that TearDown can end the wizard before the base fixture.
    std::unique_ptr<TWizard> Dlg;
};

TEST_F(ImportShpToRefDlg, APolylineFileLetsTheFrameEditLinesOnlyAndTheOtherTemplatesKeepTheirValues)
{
    // Templates are indexed from zero: index 2 is the area, while the kind 2 expected of the frame
    // below is the line. The colour set here marks a template that the line page must leave alone.
    const auto area = std::dynamic_pointer_cast<tObjArea>(Dlg->Controller()->GetGrfAttrObjects(2));
    ASSERT_TRUE(area);
    area->SetFillingFgColor(TPaletteColor(7));
    Dlg->Controller()->SetSourceFileName(WriteShp(u("osy"), SHPT_ARC));
    // The page picks the frame's kinds from the file's geometry, so the source name has to be set
    // before it loads.
    ASSERT_TRUE(Dlg->Load(1)) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_TRUE(Dlg->FramePrepared());
    EXPECT_EQ(Dlg->GrfAttributesFrame->EditKinds(), TDroKinds{2});
    EXPECT_EQ(Dlg->GrfAttributesFrame->LayerType(), ltRef);
    EXPECT_EQ(Dlg->GrfAttributesFrame->TableName(), TfrmImportShpToRef::PreviewTableName());
    ASSERT_TRUE(Dlg->SaveOptions(1, true));
    EXPECT_EQ(area->GetFillingFgColor(), TPaletteColor(7));
}

TEST_F(ImportShpToRefDlg, AnUnsupportedShapeTypeWarnsWithItsNameAndLeavesTheFrameUnprepared)
{
    Dlg->Controller()->SetSourceFileName(WriteShp(u("plast"), SHPT_MULTIPATCH));
    // Loading succeeds all the same: the page is shown with a warning, and just the attribute
    // frame stays unprepared.
    EXPECT_TRUE(Dlg->Load(1));
    EXPECT_FALSE(Dlg->FramePrepared());
    ASSERT_EQ(ShownTexts().size(), 1);
    EXPECT_EQ(ShownTexts()[0], TfrmImportShpToRef::MsgUnsupported + ShpTypeName(TShpKind(SHPT_MULTIPATCH)));
}

TEST_F(ImportShpToRefDlg, Wgs84DisablesTheUnitAndStoresMetresWhateverWasShown)
{
    Dlg->Controller()->SetSourceFileName(WriteShp(u("body"), SHPT_POINT));
    // A unit other than the metre is chosen first, otherwise the stored metre at the end would
    // prove nothing.
    Dlg->Controller()->SetUoM(uomtCentimetre);
    ASSERT_TRUE(Dlg->Load(1));
    EXPECT_EQ(Dlg->cmbUoM->currentIndex(), int(uomtCentimetre));
    // Changing the index emits the combo's signal at once, so the unit is already disabled on the
    // next line.
    Dlg->cmbCoord->setCurrentIndex(ctWGS);
    EXPECT_FALSE(Dlg->cmbUoM->isEnabled());
    EXPECT_FALSE(Dlg->lbUoM->isEnabled());
    ASSERT_TRUE(Dlg->SaveOptions(1, true));
    EXPECT_EQ(Dlg->Controller()->GetCoordType(), ctWGS);
    EXPECT_EQ(Dlg->Controller()->GetUoM(), uomtMetre);
    // The unit is disabled only while WGS84 is chosen; going back to S-JTSK frees it again.
    Dlg->cmbCoord->setCurrentIndex(ctJTSK);
    EXPECT_TRUE(Dlg->cmbUoM->isEnabled());
}

TEST_F(ImportShpToRefDlg, AnEmptyLevelNameCannotBeLeftInEitherDirection)
{
    Dlg->Controller()->SetSourceFileName(WriteShp(u("body"), SHPT_POINT));
    Dlg->Controller()->SetGrfLevel({4, u("Body")});
    ASSERT_TRUE(Dlg->Load(1));
    EXPECT_EQ(Dlg->edtGrfNumber->value(), 4);
    EXPECT_EQ(Dlg->edtGrfName->text(), u("Body"));
    Dlg->edtGrfName->clear();
    // The number is changed as well, to show that a refused page stores none of its values: the
    // controller must still hold 4, not 9.
    Dlg->edtGrfNumber->setValue(9);
    EXPECT_FALSE(Dlg->SaveOptions(1, true));
    EXPECT_FALSE(Dlg->SaveOptions(1, false));
    EXPECT_EQ(ShownTexts(), (QStringList{TfrmImportShpToRef::MsgNoLevelName, TfrmImportShpToRef::MsgNoLevelName}));
    EXPECT_EQ(Dlg->Controller()->GetGrfLevel().Number, 4) << "nothing of the page is stored";
}

TEST_F(ImportShpToRefDlg, TwoUsersUseDifferentPreviewTables)
{
    const QString first = TfrmImportShpToRef::PreviewTableName();
    // The table name is built from the current user at each call. The fixture's user is 5, so the
    // name ends in 5 before this line and in 6 after it.
    Admin->User = 6;
    const QString second = TfrmImportShpToRef::PreviewTableName();
    EXPECT_EQ(first, u("<ImportShpToRef_5>"));
    EXPECT_EQ(second, u("<ImportShpToRef_6>"));
}

TEST_F(ImportShpToRefDlg, TheSourceAndDestinationPagesCheckWhatTheyAreLeftWith)
{
    Dlg->cbeSourceFileName->setText(Dir.filePath(u("chybi.shp")));
    EXPECT_FALSE(Dlg->SaveOptions(0, true));
    // Going back is not checked and adds no message, which is why three texts are expected below
    // for the three refused steps forward.
    EXPECT_TRUE(Dlg->SaveOptions(0, false));
    Dlg->Destination.FileName->setText(QString());
    EXPECT_FALSE(Dlg->SaveOptions(2, true));
    Dlg->Destination.FileName->setText(u("špatný\"název"));
    EXPECT_FALSE(Dlg->SaveOptions(2, true));
    EXPECT_EQ(ShownTexts(), (QStringList{TfrmImport::MsgNoSource, u("Zadejte prosím název cílové tabulky."),
                                         TfrmImport::MsgInvalidTable}));
    // A valid name passes the same check and reaches the controller, which the refused names
    // before it did not.
    Dlg->Destination.FileName->setText(u("mapa"));
    EXPECT_TRUE(Dlg->SaveOptions(2, true)) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_EQ(Dlg->Controller()->GetDestTableName(), u("mapa"));
    // The file exists now: emptying it is offered.
    ASSERT_TRUE(Dlg->Load(2));
    EXPECT_TRUE(Dlg->Destination.Clear->isEnabled());
}

} // namespace

} // namespace importshptorefdlgtest
