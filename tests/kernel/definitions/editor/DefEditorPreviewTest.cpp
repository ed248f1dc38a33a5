// The sample of the edited definition and the preview tool window,
// offscreen, rendered into images and read at the pixels where the sample
// is fixed: a point symbol's frame centred on the origin, a line of no
// length not drawn but its vertices marked, the cache's preview definition
// set only while drawing (also when drawing fails), the window's stored
// scale, the settings of each definition kind apart, and the sample
// dialogs with their angle in degrees.
#include "ObjDefEditorFixture.h"

#include "kernel/base/services/GRFCache.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/definitions/editor/TwDefPreview.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/definitions/ObjPointDef.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

namespace defeditorpreviewtest {

namespace {

using karbo::test::TObjDefEditorTest;
using deftest::Off;

QString u(const char* s) { return QString::fromUtf8(s); }

// Opaque white, to which TPicture clears its image; Painted() counts each pixel that differs from
// it, so white drawing goes uncounted.
constexpr QRgb Background = 0xFFFFFFFF;

// A point symbol whose parts cannot be read while Fail is set, so that
// drawing it fails half-way.
class TFailingDef : public tObjPointDef
{
public:
    // Static, so it acts on whichever instance the drawing asks for its parts. It outlives a test,
    // so the test that sets it has to clear it.
    static inline bool Fail = false;
    static inline int Failed = 0;
    IGrfObjectPtr GetObjects(int Index) const override
    {
        if (Fail) {
            ++Failed;
            throw std::runtime_error("drawing failed");
        }
        return tObjPointDef::GetObjects(Index);
    }
};

} // namespace

class DefEditorPreview : public TObjDefEditorTest
{
protected:
    void SetUp() override
    {
        TObjDefEditorTest::SetUp();
        RegisterDefPreviewToolWindow();
    }
    void TearDown() override
    {
        // The hook is static and one test's lambda captures a local by reference, so a hook left
        // behind would write to a dead variable in a later test.
        TInputEditDlg::OnShownForTest = nullptr;
        TObjDefEditorTest::TearDown();
    }
    // A 200 x 200 picture centred on the origin, 10 pixels a metre.
    struct TPicture
    {
        QImage Image{200, 200, QImage::Format_ARGB32_Premultiplied};
        // Declared after Image, because members are initialised in order of declaration and the
        // canvas is made from the image's address. For the same reason a TPicture must not be
        // copied or moved.
        TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        TPicture()
        {
            // An inch is 0.0254 m, so 96 pixels an inch are 96 / 0.0254 pixels a metre on paper;
            // divided by the scale 96 / 0.254 that leaves 10 pixels a metre of the map.
            Canvas->Projection()->SetProjection(96, DefOrigin, 96 / 0.254, 0);
            Canvas->SetBkColor(Background);
            Canvas->Clear();
        }
        QRgb At(const TMapCoordF& P) const
        {
            // The lookup goes through the projection, so tests name map points instead of pixels.
            // P has to lie within 10 m of the origin on each axis: 200 pixels at 10 a metre show
            // 20 m.
            const QPoint w = Canvas->Projection()->TransformR2W(P);
            return Image.pixel(w);
        }
        int Painted() const
        {
            int n = 0;
            for (int y = 0; y < Image.height(); ++y)
                for (int x = 0; x < Image.width(); ++x)
                    n += Image.pixel(x, y) != Background;
            return n;
        }
    };
    static TTwDefPreview* Window()
    {
        return qobject_cast<TTwDefPreview*>(Map->GetGUI()->FindToolWindow(TTwDefPreview::staticMetaObject));
    }
    static IGRFCachePtr Cache() { return Map->GetGRFCache(); }
};

TEST_F(DefEditorPreview, APointSymbolsFrameCentreFallsOnTheOrigin)
{
    auto def = defsamples::Point(5, u("Roh"));
    // The frame measures 2 m by 2 m and lies wholly to one side of the point on both axes, so its
    // centre is 1 m from the point along each. Centring the frame therefore moves the point's mark
    // 1 m, or 10 pixels, each way.
    def->SetLeft(2);
    def->SetRight(0);
    def->SetTop(0);
    def->SetBottom(2);
    TObjDefDlg& d = OpenEditor(134, def);
    TPicture p;
    d.Preview(*p.Canvas, true, 1, 1, llTrim, 0);
    // The black cross of the point's vertex mark, with its white copy one
    // pixel off.
    EXPECT_EQ(p.At(Off(-1, -1)), 0xFF000000u);
    // Without the shift the mark would stand here, on the origin.
    EXPECT_NE(p.At(DefOrigin), 0xFF000000u);
}

TEST_F(DefEditorPreview, ALineWithoutLengthIsNotDrawnButItsVerticesAreMarked)
{
    auto def = defsamples::Line(3, u("Nová"));
    def->SetLength(0);
    def->SetStartLength(0);
    TObjDefDlg& d = OpenEditor(135, def);
    {
        // A picture of its own, so that the next one starts white. The two Preview calls differ in
        // their second argument alone: false leaves every pixel white, true adds the vertex marks.
        TPicture p;
        d.Preview(*p.Canvas, false, 1, 1, llTrim, 0);
        EXPECT_EQ(p.Painted(), 0);
    }
    TPicture p;
    d.Preview(*p.Canvas, true, 1, 1, llTrim, 0);
    // The corner of the sample line lies at (6, 6) eighths of the view.
    const IMapProjectionPtr pr = p.Canvas->Projection();
    const TMapRectF view = pr->BoundingRect();
    // The view is 20 m wide and high, so six eighths are 15 m from P1, which is 5 m past the
    // origin on both axes. The width belongs to Y and the height to X.
    const TMapCoordF corner{view.P1.Y + 6 * pr->ViewWidth() / 8, view.P1.X + 6 * pr->ViewHeight() / 8};
    EXPECT_EQ(p.At(corner), 0xFF000000u);
    EXPECT_GT(p.Painted(), 0);
}

TEST_F(DefEditorPreview, ALineWithALengthIsDrawnThroughThePreviewDefinition)
{
    auto def = defsamples::Line(3, u("Čárka"));
    TObjDefDlg& d = OpenEditor(135, def);
    // Taken after the editor has opened, so the comparison at the end covers what Preview alone
    // does to the edited definition.
    const QByteArray before = defsamples::Content(*def);
    TPicture p;
    d.Preview(*p.Canvas, false, 1, 1, llTrim, 0);
    EXPECT_GT(p.Painted(), 0);
    EXPECT_EQ(Cache()->GetPreviewDef(), nullptr);
    EXPECT_EQ(defsamples::Content(*d.Obj()), before);
}

TEST_F(DefEditorPreview, APreviewThatFailsToDrawLeavesNoPreviewDefinition)
{
    auto def = NewMapObject<TFailingDef>();
    def->SetNumber(5);
    def->SetLeft(5);
    def->SetRight(5);
    def->SetTop(5);
    def->SetBottom(5);
    // One part is enough to make the drawing call GetObjects, where the failure is raised.
    def->ObjectAdd(deftest::FrameLine({{-5, 0}, {5, 0}}, 1));
    TObjDefDlg& d = OpenEditor(134, def);
    TPicture p;
    // Raised after OpenEditor, since a part read while opening would throw outside the try block.
    // The count starts from zero here for the same drawing.
    TFailingDef::Fail = true;
    TFailingDef::Failed = 0;
    // Whether the point's drawing reports the failure or passes it on, the
    // cache answers with the stored definition again.
    try {
        d.Preview(*p.Canvas, false, 1, 1, llTrim, 0);
    } catch (const std::runtime_error&) {
    }
    TFailingDef::Fail = false;
    // Proves that the drawing reached the failing part; without this the null preview definition
    // below would also be seen if nothing had been drawn.
    EXPECT_GE(TFailingDef::Failed, 1);
    EXPECT_EQ(Cache()->GetPreviewDef(), nullptr);
}

TEST_F(DefEditorPreview, AStoredScaleTheMenuLacksChecksNothingAndDraws)
{
    // Stored before the editor opens, because the test expects the window to have the value as
    // soon as OpenEditor returns.
    Cfg->Store->WriteFloat(u("ToolWins\\PointDef\\TTwDefPreview\\PointDef"), u("Scale"), 300);
    OpenEditor(134, defsamples::Point(5, u("Kříž")));
    TTwDefPreview* w = Window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Scale(), 300);
    for (QAction* item : w->ScaleMnu)
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
    w->RedrawPreview();
    EXPECT_FALSE(w->Picture().isNull());
    EXPECT_NEAR(w->PictureScale(), 300, 1e-6);
    // Choosing a scale from the menu redraws by itself: the picture has the new scale with no call
    // to RedrawPreview in between.
    w->ScaleMnu[7]->trigger();
    EXPECT_TRUE(w->ScaleMnu[7]->isChecked());
    EXPECT_NEAR(w->PictureScale(), 500, 1e-6);
}

TEST_F(DefEditorPreview, AnEmptyLineFitsWithoutFailing)
{
    auto def = defsamples::Line(3, u("Prázdná"));
    def->SetLength(0);
    def->SetStartLength(0);
    def->SetEndLength(0);
    OpenEditor(135, def);
    TTwDefPreview* w = Window();
    ASSERT_TRUE(w);
    // Nothing is stored, so the scale is 0 and the window has to find one itself, here for a line
    // whose three lengths are all zero.
    EXPECT_EQ(w->Scale(), 0);
    w->RedrawPreview();
    EXPECT_FALSE(w->Picture().isNull());
}

TEST_F(DefEditorPreview, EachDefinitionKindKeepsItsOwnSettings)
{
    // The zooms differ, 3 for lines and 2 for hatches, so a value read from the other kind's
    // section would show.
    Cfg->Store->WriteFloat(u("ToolWins\\LineDef\\TTwDefPreview\\LineDef"), u("YZoom"), 3);
    Cfg->Store->WriteFloat(u("ToolWins\\HatchDef\\TTwDefPreview\\HatchDef"), u("YZoom"), 2);
    Cfg->Store->WriteFloat(u("ToolWins\\HatchDef\\TTwDefPreview\\HatchDef"), u("Scale"), 1000);
    OpenEditor(135, defsamples::Line(3, u("Čára")));
    EXPECT_EQ(Window()->YZoom(), 3);
    EXPECT_TRUE(Window()->LineAttribsMnu->isVisible() || !Window()->AreaAttribsMnu->isVisible());
    // The line editor has to end before the hatch editor opens, so that Window() finds the new
    // editor's window with its own settings.
    Editor->hide();
    Editor.reset();
    OpenEditor(136, defsamples::Hatch(4, u("Šrafa")));
    EXPECT_EQ(Window()->YZoom(), 2);
    EXPECT_EQ(Window()->Scale(), 1000);
}

TEST_F(DefEditorPreview, CancelledSampleDialogsChangeNothing)
{
    OpenEditor(135, defsamples::Line(3, u("Čára")));
    TTwDefPreview& w = *Window();
    // The first row is changed before the dialog is rejected; with untouched fields a command that
    // ignored the cancel would pass unnoticed.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) {
        if (auto* e = qobject_cast<QLineEdit*>(D.RowControl(0)))
            e->setText(u("5"));
        D.reject();
    };
    EXPECT_FALSE(w.LineAttribsMnuClick());
    EXPECT_FALSE(w.AreaAttribsMnuClick());
    EXPECT_EQ(w.XZoom(), 1);
    EXPECT_EQ(w.YZoom(), 1);
    EXPECT_EQ(w.LineLayout(), llTrim);
    EXPECT_EQ(w.AreaAngle(), 0);
}

TEST_F(DefEditorPreview, TheAreaAngleIsShownInDegreesAndKeptExactly)
{
    // Seventeen significant digits bring a double back exactly. The default six would store
    // 0.785398, and the exact comparison below would fail.
    Cfg->Store->WriteString(u("ToolWins\\HatchDef\\TTwDefPreview\\HatchDef"), u("AreaAngle"),
                            QString::number(std::numbers::pi / 4, 'g', 17));
    OpenEditor(136, defsamples::Hatch(4, u("Šrafa")));
    TTwDefPreview& w = *Window();
    ASSERT_EQ(w.AreaAngle(), std::numbers::pi / 4);
    QString shown;
    TInputEditDlg::OnShownForTest = [&shown](TInputEditDlg& D) {
        // The row's control may be a spin box, a widget around a line edit or a line edit itself.
        // The spin box is tried first because it contains a line edit too, and findChild does not
        // return the widget it is called on.
        QWidget* c = D.RowControl(2);
        if (auto* spin = qobject_cast<QSpinBox*>(c))
            shown = QString::number(spin->value());
        else if (auto* e = c ? c->findChild<QLineEdit*>() : nullptr)
            shown = e->text();
        else if (auto* line = qobject_cast<QLineEdit*>(c))
            shown = line->text();
        QTest::mouseClick(D.OkBtn(), Qt::LeftButton);
    };
    EXPECT_TRUE(w.AreaAttribsMnuClick());
    EXPECT_EQ(shown, u("45"));
    // Compared exactly on purpose: accepting the 45 degrees shown must not replace the stored
    // angle by a rounded one.
    EXPECT_EQ(w.AreaAngle(), std::numbers::pi / 4);
    // And so it is kept.
    Editor->hide();
    Editor.reset();
    OpenEditor(136, defsamples::Hatch(4, u("Šrafa")));
    EXPECT_EQ(Window()->AreaAngle(), std::numbers::pi / 4);
}

} // namespace defeditorpreviewtest
