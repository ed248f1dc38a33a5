/*
 * Checks how a report branch behaves on the design surface: creating, selecting, moving, resizing,
 * pasting and removing components, and drawing, XML and resolution changes. Apart from the factory
 * test, each test builds a Surface, which pins a PDF printer, makes a report at 96 dpi and shows
 * one detail branch. Mouse events then go straight to the branch or a component, and the test
 * reads geometry, selection and events back. Surface::Chosen decides what a gesture means: a type
 * draws a new component, rctNone leaves selecting, moving or the splitter. Expected pixels rest on
 * 96 ÷ 25.4 = 3.78 pixels a millimetre.
 */
#include "kernel/print/ReportBranches.h"

#include "PrintTestSupport.h"
#include "kernel/print/CustomReport.h"

#include <functional>
#include <memory>
#include <ostream>

namespace reportbranchestest {

using namespace printtest;

// A report at 96 dpi on A4 with one detail branch of 190 × 100 mm, shown
// offscreen, whose palette type the test chooses.
struct Surface
{
    // Declared before Report and therefore destroyed after it, so the report never outlives the
    // printer pinned for it.
    std::unique_ptr<TPinnedPrinter> Printer;
    std::unique_ptr<TcrCustomReport> Report;
    TrCustomBranch* Branch = nullptr;
    // Read each time the create event runs, so a test may change it between two gestures. With
    // rctNone no component is made.
    TrComponentType Chosen = rctNone;
    int Created = 0;

    explicit Surface(QMarginsF PrinterMargins = QMarginsF(0, 0, 0, 0), TrTemplateType Type = rttFullPage)
    {
        // The printer is pinned before the report exists, so the report meets this paper and these
        // margins and not those of a printer on the machine.
        Printer = std::make_unique<TPinnedPrinter>(QPageSize::A4, QPageLayout::Portrait, PrinterMargins);
        Report = std::make_unique<TcrCustomReport>();
        Report->SetDpi({96, 96});
        TrTemplateProperties t = Report->TemplateProperties();
        t.TemplateType = Type;
        t.Margins = {5, 5, 5, 5};
        Report->SetTemplateProperties(t);
        Branch = Report->BranchAdd(rbtDetail);
        Branch->SetSizeMm(190, 100);
        // The type comes in by reference, and writing it is how the branch learns what to create.
        // Both events capture this, so a Surface must stay where it was built; pass it by
        // reference.
        Branch->OnBranchBeforeComponentCreate = [this](TrCustomBranch*, TrComponentType& Type) { Type = Chosen; };
        Branch->OnBranchAfterComponentCreate = [this](TrCustomBranch*, TrCustomComponent*) { ++Created; };
        Branch->show();
    }
    // Bounds are pixels of the branch, unlike SetSizeMm and the geometry kinds of SetProperties,
    // which take millimetres. Because Bounds is a QRect written as x, y, width, height, {20, 60,
    // 50, 15} ends at 70, 75.
    TrCustomComponent* Add(TrComponentType Type, QRect Bounds)
    {
        TrCustomComponent* c = Branch->ComponentAdd(Type);
        c->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
        return c;
    }
    QImage Render() const
    {
        // The image starts grey, so a white pixel in it proves that the branch painted its own
        // background there. Without the DrawChildren flag the components are left out, and only
        // what the branch itself draws is counted.
        QImage image(Branch->size(), QImage::Format_ARGB32);
        image.fill(Qt::gray);
        Branch->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }
    int SelectedCount() const
    {
        int n = 0;
        for (TrCustomComponent* c : Branch->Components())
            n += c->Selected();
        return n;
    }
};

bool IsRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// ---------------------------------------------------------------------------

struct EdgeCase
{
    const char* name;
    std::function<void()> Run;
};
// PrintToStringParamName turns this text into the name of the test, so each name must be unique
// within its suite and made of letters, digits or underscores.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class BranchEdgeCases : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(BranchEdgeCases, Hold)
{
    // An ASSERT inside Run leaves only the lambda, not this body. Nothing may follow the call that
    // relies on the case having come to its end.
    GetParam().Run();
}

const EdgeCase cEdgeCases[] = {
    {"AClickWithCaptionChosenCreatesTheDefaultSizeSnappedDown",
     [] {
         Surface s;
         s.Branch->SetGridUse(true);
         s.Branch->SetGridSize(8);
         s.Chosen = rctCaption;
         // With a grid of 8 the position is rounded down, 13 to 8 and 21 to 16, while the default
         // size of 114 × 15 is not fitted to the grid.
         Press(s.Branch, {13, 21});
         Release(s.Branch, {13, 21});
         ASSERT_EQ(s.Branch->Components().size(), 1);
         TrCustomComponent* c = s.Branch->Components().front();
         EXPECT_EQ(c->geometry(), QRect(8, 16, 114, 15));
         EXPECT_TRUE(c->Selected());
         EXPECT_EQ(s.Created, 1);
     }},
    {"ADragOfThreePixelsIsAClick",
     [] {
         Surface s;
         s.Chosen = rctCaption;
         // Three pixels each way is still a click, so the default size is used. The grid is off
         // here, and the component starts exactly at the press point.
         Drag(s.Branch, {40, 50}, {43, 53});
         ASSERT_EQ(s.Branch->Components().size(), 1);
         EXPECT_EQ(s.Branch->Components().front()->geometry(), QRect(40, 50, 114, 15));
         // Four pixels both ways is a rectangle of its own.
         Drag(s.Branch, {100, 150}, {104, 154});
         ASSERT_EQ(s.Branch->Components().size(), 2);
         EXPECT_EQ(s.Branch->Components().back()->geometry(), QRect(100, 150, 4, 4));
     }},
    {"AGridOfFourPixelsIsDrawnEveryMillimetreAndADropAtTenLandsAtEight",
     [] {
         Surface s;
         s.Branch->SetGridUse(true);
         s.Branch->SetGridSize(4);
         const QImage image = s.Render();
         // 1 mm is pixel 4 (odd, dotted light), 2 mm pixel 8 (even, solid).
         auto solidAt = [&](int x) {
             // The 30 rows sampled include crossings with horizontal lines. A solid line must keep
             // its colour in all 30 of them, a dotted one in only some.
             int n = 0;
             for (int y = 30; y < 60; ++y)
                 n += image.pixelColor(x, y) == QColor(0xE0, 0xE8, 0xEB);
             return n;
         };
         auto dottedAt = [&](int x) {
             int n = 0;
             for (int y = 30; y < 60; ++y)
                 n += image.pixelColor(x, y) == QColor(0xE8, 0xEE, 0xF0);
             return n;
         };
         EXPECT_GT(dottedAt(4), 5);
         EXPECT_LT(dottedAt(4), 30);
         EXPECT_EQ(solidAt(8), 30);
         // Between the lines, away from the horizontal ones (30 and 34), nothing.
         EXPECT_EQ(image.pixelColor(6, 32), QColor(Qt::white));
         s.Chosen = rctCaption;
         // The lines are drawn by the millimetre, but snapping follows the grid size of 4 pixels:
         // 10 rounds down to 8.
         Press(s.Branch, {10, 30});
         Release(s.Branch, {10, 30});
         ASSERT_EQ(s.Branch->Components().size(), 1);
         EXPECT_EQ(s.Branch->Components().front()->x(), 8);
     }},
    {"ShiftAndABandAddTwoAndABandOverNothingClears",
     [] {
         Surface s;
         TrCustomComponent* a = s.Add(rctCaption, {20, 20, 50, 15});
         TrCustomComponent* b = s.Add(rctCaption, {20, 60, 50, 15});
         TrCustomComponent* c = s.Add(rctCaption, {300, 300, 50, 15});
         c->SetSelected(true);
         // Dragged up and to the left, so the band has to be put the right way round: from 100,
         // 100 to 10, 10 it is 90 × 90 at 10, 10. It takes in a and b; c lies outside and stays
         // selected only because of Shift.
         Press(s.Branch, {100, 100}, Qt::ShiftModifier);
         MoveHeld(s.Branch, {10, 10}, Qt::ShiftModifier);
         EXPECT_EQ(s.Branch->BandRect(), QRect(10, 10, 90, 90));
         Release(s.Branch, {10, 10}, Qt::ShiftModifier);
         EXPECT_TRUE(s.Branch->BandRect().isNull());
         EXPECT_TRUE(a->Selected());
         EXPECT_TRUE(b->Selected());
         EXPECT_TRUE(c->Selected());
         Drag(s.Branch, {150, 150}, {250, 250});
         EXPECT_EQ(s.SelectedCount(), 0);
     }},
    {"PastingTwiceGivesTwoSetsFivePixelsOffNamedAnew",
     [] {
         Surface s;
         TrCustomComponent* a = s.Add(rctCaption, {20, 30, 60, 15});
         s.Add(rctCanvas, {100, 100, 80, 40})->SetSelected(true);
         a->SetSelected(true);
         auto clip = TXmlNode::Create(QStringLiteral("report_clipboard"));
         s.Branch->ComponentsCopyToClipboard(clip);
         // The originals are deselected first, so the selection found later on the pasted
         // components comes from pasting.
         s.Branch->ComponentsDeselect(nullptr, false);
         s.Branch->ComponentsPasteFromClipboard(clip, 4);
         // The second paste is again 5 pixels off the originals, not 10, so it lies exactly over
         // the first. The first set also stays selected.
         s.Branch->ComponentsPasteFromClipboard(clip, 4);
         const auto& all = s.Branch->Components();
         ASSERT_EQ(all.size(), 6);
         // Indexes 0 and 1 are the originals, 2 and 3 the first paste, 4 and 5 the second, each
         // with the caption before the canvas.
         for (int i : {2, 4}) {
             EXPECT_EQ(all[i]->geometry(), QRect(25, 35, 60, 15)) << i;
             EXPECT_EQ(all[i + 1]->geometry(), QRect(105, 105, 80, 40)) << i;
             EXPECT_TRUE(all[i]->Selected());
             EXPECT_TRUE(all[i + 1]->Selected());
         }
         EXPECT_EQ(all[2]->ComponentName(), QStringLiteral("Popiska 2"));
         EXPECT_EQ(all[4]->ComponentName(), QStringLiteral("Popiska 3"));
         EXPECT_EQ(all[5]->ComponentName(), QStringLiteral("Kreslící plocha 3"));
     }},
    {"APrinterOffsetBeyondTheMarginDrawsADashedRedLine",
     [] {
         Surface s(QMarginsF(6.3, 0, 0, 0));
         ASSERT_NEAR(s.Report->PrinterProperties().Offset.Left, 6.3, 0.05);
         QImage image = s.Render();
         // The printer cannot print the first 6.3 mm and the template's margin is 5 mm, so the
         // line stands 1.3 mm inside the branch: 1.3 × 3.78 = 4.9, pixel 5.
         const int x = MmToPixels(96, 1.3);
         ASSERT_EQ(x, 5);
         EXPECT_GT(CountPixels(image, QRect(x, 0, 1, image.height()), IsRed), 20);
         EXPECT_EQ(CountPixels(image, QRect(0, 0, x, image.height()), IsRed), 0);
         EXPECT_EQ(CountPixels(image, QRect(x + 1, 0, image.width() - x - 1, image.height()), IsRed), 0);
         // With a margin as wide as the printer's offset nothing of the branch is lost, and the
         // line must disappear.
         s.Branch->SetrMargins({6.3f, 5, 5, 5});
         image = s.Render();
         EXPECT_EQ(CountPixels(image, image.rect(), IsRed), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Branches, BranchEdgeCases, testing::ValuesIn(cEdgeCases), testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// Moving and resizing together

TEST(ReportBranches, MovingOneSelectedComponentMovesTheOthersAndReportsOnce)
{
    Surface s;
    TrCustomComponent* a = s.Add(rctCaption, {20, 20, 60, 15});
    TrCustomComponent* b = s.Add(rctCaption, {20, 60, 60, 15});
    TrCustomComponent* c = s.Add(rctCaption, {120, 60, 60, 15});
    TrCustomComponent* d = s.Add(rctCaption, {220, 60, 60, 15});
    s.Branch->ComponentsSelectAll();
    d->SetSelected(false);
    int moves = 0;
    // Three components move, but the event comes once and names the one that was dragged.
    s.Branch->OnBranchComponentMove = [&](TrCustomBranch*, TrCustomComponent* x) {
        ++moves;
        EXPECT_EQ(x, a);
    };
    // The pointer goes 4, 2 and then 3, 1 further; the component itself
    // stays where it was until the release, so the points are in its
    // coordinates from before the drag.
    Press(a, {30, 7});
    MoveHeld(a, {34, 9});
    MoveHeld(a, {37, 10});
    // Releasing at the press point does not take the move back. The last held move decides: 37 −
    // 30 = 7 and 10 − 7 = 3 are added to each selected component.
    Release(a, {30, 7});
    EXPECT_EQ(a->pos(), QPoint(27, 23));
    EXPECT_EQ(b->pos(), QPoint(27, 63));
    EXPECT_EQ(c->pos(), QPoint(127, 63));
    EXPECT_EQ(d->pos(), QPoint(220, 60));
    EXPECT_EQ(moves, 1);
}

TEST(ReportBranches, ResizingOneSelectedComponentResizesTheOthersInTheSameDirection)
{
    Surface s;
    TrCustomComponent* a = s.Add(rctCaption, {20, 20, 60, 20});
    TrCustomComponent* b = s.Add(rctCaption, {20, 60, 60, 20});
    TrCustomComponent* c = s.Add(rctCaption, {120, 60, 40, 30});
    s.Branch->ComponentsSelectAll();
    int resizes = 0;
    s.Branch->OnBranchComponentResize = [&](TrCustomBranch*, TrCustomComponent*) { ++resizes; };
    // Two pixels inside the right and bottom edges of a 60 × 20 component, where a press takes
    // hold of the corner and resizes instead of moving.
    const QPoint corner(58, 18);
    Press(a, corner);
    MoveHeld(a, corner + QPoint(7, 3));
    Release(a, corner + QPoint(7, 3));
    EXPECT_EQ(a->geometry(), QRect(20, 20, 67, 23));
    EXPECT_EQ(b->geometry(), QRect(20, 60, 67, 23));
    // The others grow by the same 7 and 3 pixels, not in proportion: 40 × 30 becomes 47 × 33.
    EXPECT_EQ(c->geometry(), QRect(120, 60, 47, 33));
    EXPECT_EQ(resizes, 1);
}

TEST(ReportBranches, WithATypeChosenAPressOnAComponentDrawsANewOneOverIt)
{
    Surface s;
    TrCustomComponent* a = s.Add(rctCanvas, {20, 20, 200, 100});
    s.Chosen = rctCaption;
    // The points are in the coordinates of a, which lies at 20, 20. The press is therefore at 70,
    // 60 of the branch, and the new component must be placed there.
    Press(a, {50, 40});
    MoveHeld(a, {90, 70});
    Release(a, {90, 70});
    ASSERT_EQ(s.Branch->Components().size(), 2);
    EXPECT_EQ(s.Branch->Components().back()->geometry(), QRect(70, 60, 40, 30));
    EXPECT_EQ(a->pos(), QPoint(20, 20));
    // The press selected the component under it before the branch took the
    // action; the new one is selected too.
    EXPECT_TRUE(s.Branch->Components().back()->Selected());
    EXPECT_TRUE(a->Selected());
}

TEST(ReportBranches, WithoutATypeAPressOnAComponentSelectsAndMovesIt)
{
    Surface s;
    TrCustomComponent* a = s.Add(rctCanvas, {20, 20, 200, 100});
    Press(a, {50, 40});
    MoveHeld(a, {60, 45});
    Release(a, {50, 40});
    EXPECT_EQ(s.Branch->Components().size(), 1);
    EXPECT_TRUE(a->Selected());
    EXPECT_EQ(a->pos(), QPoint(30, 25));
}

// ---------------------------------------------------------------------------
// XML

TrCustomBranch* ThreeComponents(Surface& s)
{
    // The stored file branch_three.xml holds exactly this branch, so a change of any value here
    // needs the same change there.
    s.Branch->SetSizeMm(190, 50);
    TrCustomComponent* caption = s.Branch->ComponentAdd(rctCaption);
    caption->SetProperties(pkLeft, 10);
    caption->SetProperties(pkTop, 5);
    caption->SetProperties(pkCaption, QStringLiteral("Nadpis"));
    TrCustomComponent* canvas = s.Branch->ComponentAdd(rctCanvas);
    canvas->SetProperties(pkTop, 20);
    canvas->SetProperties(pkCanvasName, QStringLiteral("Map"));
    TrCustomComponent* sys = s.Branch->ComponentAdd(rctSysData);
    sys->SetProperties(pkLeft, 150);
    sys->SetProperties(pkTop, 40);
    sys->SetProperties(pkSysDataType, sdtPageNumber);
    return s.Branch;
}

QByteArray Saved(TrCustomBranch* B)
{
    // The branch writes into the root element, so the bytes compared are a whole document with
    // nothing else in it.
    auto doc = std::make_shared<TXmlDocument>(QStringLiteral("branch"));
    B->SaveToXML(doc->DocumentElement());
    return doc->SaveToBytes();
}

TEST(ReportBranches, ABranchOfThreeComponentsSavesTheStoredTextAndReadsItBack)
{
    Surface s;
    const QByteArray expected = Resource(QStringLiteral("branch_three.xml"));
    // Resource returns an empty array for a file it cannot open. Stopping here reports a missing
    // resource as such, not as a difference in the text.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(Saved(ThreeComponents(s)), expected);

    Surface t;
    auto doc = std::make_shared<TXmlDocument>(QString());
    ASSERT_TRUE(doc->LoadFromBytes(expected));
    // The stored text is read into a branch of another type and another report, so nothing can be
    // left over from the one that was saved.
    TrCustomBranch* fresh = t.Report->BranchAdd(rbtPageFooter);
    fresh->LoadFromXML(doc->DocumentElement(), 4);
    ASSERT_EQ(fresh->Components().size(), 3);
    EXPECT_EQ(fresh->Components()[0]->ComponentType(), rctCaption);
    EXPECT_EQ(fresh->Components()[1]->ComponentType(), rctCanvas);
    EXPECT_EQ(fresh->Components()[2]->ComponentType(), rctSysData);
    EXPECT_EQ(fresh->Components()[2]->GetProperties(pkSysDataType), QVariant(int(sdtPageNumber)));
    // 190 mm is 718.1 pixels at 96 dpi, kept as 718, and 718 × 25.4 ÷ 96 = 189.9708. The file
    // therefore holds the width of the rounded pixels.
    EXPECT_FLOAT_EQ(fresh->MmData().Width, 189.97084f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fresh->Components()[i]->geometry(), s.Branch->Components()[i]->geometry()) << i;
        EXPECT_EQ(fresh->Components()[i]->ComponentName(), s.Branch->Components()[i]->ComponentName()) << i;
    }
}

TEST(ReportBranches, UnknownTypesAreSkippedAndWithoutComponentsTheBranchStaysEmpty)
{
    Surface s;
    auto doc = TXmlDocument::CreateFromXml(QStringLiteral(
        "<branch><size><width>100,5</width><height>x</height></size><components>"
        "<component type=\"9\"><name>A</name></component><component type=\"1\"><name>B</name></component>"
        "<component><name>C</name></component></components></branch>"));
    // Of the three components only the one with type 1 is made; type 9 and the missing type are
    // passed over without stopping the load. The width is read with a decimal comma, and the
    // height that is no number becomes 0.
    s.Branch->LoadFromXML(doc->DocumentElement(), 4);
    ASSERT_EQ(s.Branch->Components().size(), 1);
    EXPECT_EQ(s.Branch->Components().front()->ComponentName(), QStringLiteral("B"));
    EXPECT_FLOAT_EQ(s.Branch->MmData().Width, 100.5f);
    EXPECT_EQ(s.Branch->height(), 0);
    TrCustomBranch* empty = s.Report->BranchAdd(rbtTitle);
    empty->LoadFromXML(TXmlDocument::CreateFromXml(QStringLiteral("<branch><size/></branch>"))->DocumentElement(), 4);
    EXPECT_TRUE(empty->Components().isEmpty());
}

// ---------------------------------------------------------------------------
// Removing and selecting

struct RemoveCase
{
    const char* name;
    TComponentFilter Filter;
    int Left;
    // Checked against the list after the removal, not against the four components as they were
    // added.
    int ActiveIndex; // of the survivors; -1 none
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class Remove : public testing::TestWithParam<RemoveCase>
{
};

// Four components, the second and the fourth selected; the fourth is active.
TEST_P(Remove, FreesWhatPassesTheFilterAndMovesTheActiveComponent)
{
    Surface s;
    std::vector<TrCustomComponent*> c;
    for (int i = 0; i < 4; ++i)
        c.push_back(s.Add(rctCaption, {10, 10 + 20 * i, 50, 15}));
    c[1]->SetSelected(true);
    c[3]->SetSelected(true);
    TrCustomComponent* active = c[3];
    // The fourth stays selected when only the unselected go.
    s.Branch->ComponentsRemove(active, GetParam().Filter);
    // ComponentsRemove takes the active pointer by reference and rewrites it, so it never points
    // to a freed component. Both Selected and Unselected leave two components, but only when the
    // survivors are selected ones does the first of them become active; otherwise the pointer is
    // null.
    ASSERT_EQ(s.Branch->Components().size(), GetParam().Left);
    if (GetParam().ActiveIndex < 0)
        EXPECT_EQ(active, nullptr);
    else
        EXPECT_EQ(active, s.Branch->Components()[GetParam().ActiveIndex]);
}

INSTANTIATE_TEST_SUITE_P(Branches, Remove,
                         testing::Values(RemoveCase{"All", cfAll, 0, -1}, RemoveCase{"Selected", cfSelect, 2, -1},
                                         RemoveCase{"Unselected", cfUnselect, 2, 0}),
                         testing::PrintToStringParamName());

TEST(ReportBranches, AnActiveComponentOfAnotherBranchStays)
{
    Surface s;
    TrCustomBranch* other = s.Report->BranchAdd(rbtPageHeader);
    TrCustomComponent* elsewhere = other->ComponentAdd(rctCaption);
    s.Add(rctCaption, {0, 0, 10, 10});
    TrCustomComponent* active = elsewhere;
    // The pointer belongs to the other branch, whose components are untouched, so it must not be
    // cleared even though everything in this branch goes.
    s.Branch->ComponentsRemove(active, cfAll);
    EXPECT_EQ(active, elsewhere);
    EXPECT_TRUE(s.Branch->Components().isEmpty());
}

TEST(ReportBranches, SelectAllAddsEachAndDeselectCanKeepTheActiveOne)
{
    Surface s;
    std::vector<TSelectMode> modes;
    s.Branch->OnBranchComponentSelectChange = [&](TrCustomBranch*, TrCustomComponent*, TSelectMode m) {
        modes.push_back(m);
    };
    TrCustomComponent* a = s.Add(rctCaption, {0, 0, 10, 10});
    TrCustomComponent* b = s.Add(rctCaption, {0, 20, 10, 10});
    s.Branch->ComponentsSelectAll();
    EXPECT_EQ(modes, (std::vector<TSelectMode>{smAdd, smAdd}));
    // smAdd is what the event reports while the selection grows; afterwards the component itself
    // is back at smSelect.
    EXPECT_EQ(a->SelectMode(), smSelect);
    // The flag decides whether the component given is spared: true keeps b selected, false
    // deselects it with the rest.
    s.Branch->ComponentsDeselect(b, true);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    s.Branch->ComponentsDeselect(b, false);
    EXPECT_FALSE(b->Selected());
    // Names are compared without regard to case, and an empty name never counts as taken.
    EXPECT_TRUE(s.Branch->ComponentExists(QStringLiteral("POPISKA 2")));
    EXPECT_FALSE(s.Branch->ComponentExists(QString()));
}

// ---------------------------------------------------------------------------
// Output and geometry

TEST(ReportBranches, PrintToClipsEachComponentAndDrawsThemInOrder)
{
    Surface s;
    // A red canvas and a blue one over it; the red one paints past its bounds.
    TrCustomComponent* red = s.Add(rctCanvas, {10, 10, 40, 40});
    TrCustomComponent* blue = s.Add(rctCanvas, {30, 30, 40, 40});
    s.Branch->OnBranchComponentDraw = [&](TrCustomBranch*, TrCustomComponent* c) {
        QPainter* p = static_cast<TrCanvas*>(c)->DrawHDC();
        // The fill is far larger than either canvas, so any pixel left white was kept so by
        // clipping.
        p->fillRect(QRect(-20, -20, 200, 200), c == red ? Qt::red : Qt::blue);
    };
    QImage image = WhiteImage(200, 200, 96);
    QPainter p(&image);
    s.Branch->PrintTo(&p, rpmPreview);
    p.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    // Right of the red canvas, which ends at 50, and above the blue one, which starts at 30.
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::blue)); // drawn later, on top
    EXPECT_EQ(image.pixelColor(75, 75), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(65, 65), QColor(Qt::blue));
    (void)blue;
}

TEST(ReportBranches, UpdateAnchorsSizesTheBranchAndItsAnchoredComponents)
{
    Surface s;
    TrCustomComponent* c = s.Branch->ComponentAdd(rctCanvas);
    c->SetProperties(pkWidth, 100);
    c->SetProperties(pkHeight, 50);
    c->SetProperties(pkAnchorsRight, true);
    c->SetProperties(pkAnchorsBottom, true);
    // The height difference comes first, then the width: the branch grows from 190 × 100 to 200 ×
    // 120 mm and the canvas, anchored right and bottom, from 100 × 50 to 110 × 70.
    s.Branch->UpdateAnchors(20, 10);
    EXPECT_EQ(s.Branch->size(), QSize(MmToPixels(96, 200), MmToPixels(96, 120)));
    EXPECT_EQ(c->size(), QSize(MmToPixels(96, 110), MmToPixels(96, 70)));
    // Only the pixels follow the paper; the recorded width stays at the 190 mm set before.
    EXPECT_FLOAT_EQ(s.Branch->MmData().Width, 190.0f);
}

TEST(ReportBranches, AResolutionChangeKeepsTheMillimetres)
{
    Surface s;
    TrCustomComponent* c = s.Branch->ComponentAdd(rctCaption);
    c->SetProperties(pkLeft, 25);
    c->SetProperties(pkWidth, 40);
    s.Branch->SetDpi({300, 300});
    EXPECT_EQ(s.Branch->size(), QSize(MmToPixels(300, 190), MmToPixels(300, 100)));
    EXPECT_EQ(s.Branch->contentsMargins().left(), MmToPixels(300, 5));
    // 25 mm is 94 pixels at 96 dpi. Scaling those pixels would give 294, while counting from the
    // millimetres gives 295, so this tells the two ways apart.
    EXPECT_EQ(c->x(), MmToPixels(300, 25));
    EXPECT_EQ(c->width(), MmToPixels(300, 40));
    // Half a pixel at 300 dpi is 0.042 mm, which the tolerance of 0.05 just covers.
    EXPECT_NEAR(c->GetProperties(pkWidth).toDouble(), 40, 0.05);
}

TEST(ReportBranches, TheSplitterMakesAResizeableBranchTallerByTheDrag)
{
    Surface s(QMarginsF(0, 0, 0, 0), rttColumn);
    ASSERT_TRUE(s.Branch->Resizeable());
    const int h = s.Branch->height();
    // Two pixels above the lower edge, inside the splitter. The drag must change the height and
    // create or select nothing.
    const QPoint grip(100, h - 2);
    ASSERT_TRUE(s.Branch->SplitterRect().contains(grip));
    Drag(s.Branch, grip, grip + QPoint(0, 30));
    EXPECT_EQ(s.Branch->height(), h + 30);
    EXPECT_TRUE(s.Branch->Components().isEmpty());

    // A full page branch cannot be resized, so the same drag of 30 pixels leaves its height alone.
    Surface full;
    ASSERT_FALSE(full.Branch->Resizeable());
    const int fh = full.Branch->height();
    full.Chosen = rctNone;
    Drag(full.Branch, QPoint(100, fh - 2), QPoint(100, fh + 28));
    EXPECT_EQ(full.Branch->height(), fh);
}

TEST(ReportBranches, CreateMakesEachTypeWithItsCaption)
{
    TcrCustomReport report;
    // Valid types run from 1 to 7; the factory answers null on either side of that range.
    EXPECT_EQ(CreateReportBranch(&report, 0), nullptr);
    EXPECT_EQ(CreateReportBranch(&report, 8), nullptr);
    // The design surface names the branches in the user's language.
    const char* captions[] = {"",        "Hlavička stránky", "Detail",           "Pata stránky",
                              "Titulek", "Sumář",            "Hlavička skupiny", "Pata skupiny"};
    for (int t = 1; t <= 7; ++t) {
        // The branch is deleted at the end of each turn, while the report given as its parent is
        // still alive.
        std::unique_ptr<TrCustomBranch> b(CreateReportBranch(&report, t));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->BranchType(), t);
        EXPECT_EQ(b->DesignCaption(), QString::fromUtf8(captions[t]));
    }
    EXPECT_EQ(BranchTypeName(3), QStringLiteral("Pata stránky"));
}

} // namespace reportbranchestest
