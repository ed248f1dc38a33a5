#include "kernel/print/WizardReport.h"

#include "PrintTestSupport.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/gui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <functional>
#include <memory>
#include <ostream>

namespace wizardreporttest {

using namespace printtest;

// A wizard report on a blank A4 template of a printer without margins,
// shown offscreen, with its changes counted.
struct Sheet
{
    TPinnedPrinter Printer;
    std::unique_ptr<TcrWizardReport> Report = std::make_unique<TcrWizardReport>();
    int Changes = 0;

    Sheet()
    {
        Report->OnComponentChange = [this](TcrWizardReport*, TrCustomBranch*, TrCustomComponent*) { ++Changes; };
        Report->LoadBlankTemplate();
        Report->show();
    }
    TrCustomBranch* Detail() const { return Report->Branches().first(); }
    TrCustomComponent* Add(TrComponentType Type, QRect Bounds, TrCustomBranch* Branch = nullptr)
    {
        TrCustomComponent* c = (Branch ? Branch : Detail())->ComponentAdd(Type);
        c->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
        return c;
    }
};

// Selects a component as a click (smSelect), a Shift-click on an unselected
// one (smAdd) or on a selected one (smRemove) does.
void Pick(TrCustomComponent* C, TSelectMode Mode)
{
    const TSelectMode old = C->SelectMode();
    C->SetSelectMode(Mode);
    C->SetSelected(Mode != smRemove);
    C->SetSelectMode(old);
}

void Click(TrCustomComponent* C, Qt::KeyboardModifiers Mods = Qt::NoModifier)
{
    const QPoint centre(C->width() / 2, C->height() / 2);
    Press(C, centre, Mods);
    Release(C, centre, Mods);
}

QByteArray ClipboardBytes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(TcrWizardReport::ClipboardFormat()) : QByteArray();
}

void PutOnClipboard(const QByteArray& Bytes)
{
    auto* mime = new QMimeData;
    mime->setData(TcrWizardReport::ClipboardFormat(), Bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// ---------------------------------------------------------------------------

TEST(WizardReport, BlankTemplateHasOneEmptyDetailBranchAndIsUnchanged)
{
    Sheet s;
    s.Add(rctCaption, {10, 10, 50, 20});
    s.Report->ComponentsSelectAll();
    EXPECT_TRUE(s.Report->Changed());
    s.Report->LoadBlankTemplate();
    ASSERT_EQ(s.Report->Branches().size(), 1);
    EXPECT_EQ(s.Detail()->BranchType(), rbtDetail);
    EXPECT_EQ(s.Report->ReportComponentCount(), 0);
    EXPECT_EQ(s.Report->ActiveComponent(), nullptr);
    EXPECT_FALSE(s.Report->Changed());
}

TEST(WizardReport, SheetHasTheTemplatesPaperAndTheBranchFillsItInsideTheMargins)
{
    Sheet s;
    TrTemplateProperties t = s.Report->TemplateProperties();
    t.Width = 210;
    t.Height = 297;
    t.Orientation = 2;
    t.Margins = {10, 20, 10, 20};
    s.Report->SetTemplateProperties(t);
    EXPECT_EQ(s.Report->PaperWidth(), 297);
    EXPECT_EQ(s.Report->PaperHeight(), 210);
    const TrDpi dpi = s.Report->Dpi();
    EXPECT_EQ(s.Report->width(), MmToPixels(dpi.X, 297));
    EXPECT_EQ(s.Detail()->geometry(),
              QRect(MmToPixels(dpi.X, 10), MmToPixels(dpi.Y, 20),
                    MmToPixels(dpi.X, 297) - 2 * MmToPixels(dpi.X, 10),
                    MmToPixels(dpi.Y, 210) - 2 * MmToPixels(dpi.Y, 20)));
    t.Orientation = 0;
    s.Report->SetTemplateProperties(t);
    EXPECT_EQ(s.Report->PaperWidth(), 0);
}

TEST(WizardReport, BranchesOfAColumnTemplateStackAndFollowASplitterDrag)
{
    Sheet s;
    TrTemplateProperties t = s.Report->TemplateProperties();
    t.TemplateType = rttColumn;
    t.Margins = {10, 10, 10, 10};
    s.Report->SetTemplateProperties(t);
    s.Report->LoadBlankTemplate();
    s.Report->SetTemplateProperties(t);
    TrCustomBranch* detail = s.Detail();
    detail->resize(detail->width(), 100);
    TrCustomBranch* footer = s.Report->BranchAdd(rbtPageFooter);
    footer->resize(footer->width(), 40);
    const int top = MmToPixels(s.Report->Dpi().Y, 10);
    EXPECT_EQ(detail->y(), top);
    EXPECT_EQ(footer->y(), top + 100);
    EXPECT_EQ(footer->x(), MmToPixels(s.Report->Dpi().X, 10));
    // The splitter along the detail's lower edge dragged 30 pixels down.
    ASSERT_TRUE(detail->Resizeable());
    const QPoint grip = detail->SplitterRect().center();
    Drag(detail, grip, grip + QPoint(0, 30));
    EXPECT_EQ(detail->height(), 130);
    EXPECT_EQ(footer->y(), top + 130);
}

TEST(WizardReport, SheetMarksThePrintableAreaWithASilverDashedFrame)
{
    TPinnedPrinter printer(QPageSize::A4, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    TcrWizardReport report;
    report.LoadBlankTemplate();
    TrTemplateProperties t = report.TemplateProperties();
    t.Margins = {0, 0, 0, 0};
    report.SetTemplateProperties(t);
    report.Branches().first()->hide();
    QImage image(report.size(), QImage::Format_ARGB32);
    image.fill(Qt::gray);
    report.render(&image);
    const TrDpi dpi = report.Dpi();
    const int x = MmToPixels(dpi.X, report.PrinterProperties().Offset.Left);
    const int y = MmToPixels(dpi.Y, report.PrinterProperties().Offset.Top);
    const auto silver = [](const QColor& c) { return c == QColor(0xC0, 0xC0, 0xC0); };
    // Dashes along the left edge of the printable area, none beside it.
    EXPECT_GT(CountPixels(image, QRect(x, y, 1, 200), silver), 50);
    EXPECT_LT(CountPixels(image, QRect(x, y, 1, 200), silver), 200);
    EXPECT_EQ(CountPixels(image, QRect(x + 3, y + 3, 1, 200), silver), 0);
}

TEST(WizardReport, CreateTemplateGivesOneCanvasAnchoredOnAllSidesFillingTheMargins)
{
    TPinnedPrinter printer(QPageSize::A4, QPageLayout::Portrait, QMarginsF(5, 6, 7, 8));
    TcrWizardReport report;
    int created = 0;
    report.OnAfterComponentCreate = [&](TcrWizardReport*, TrCustomBranch*, TrCustomComponent* c) {
        ++created;
        EXPECT_EQ(c->ComponentType(), rctCanvas);
    };
    IXmlDocumentPtr doc;
    report.CreateTemplate(rttColumn, {QStringLiteral("ignored")}, doc);
    ASSERT_TRUE(doc && doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->Name(), QStringLiteral("report_file"));
    EXPECT_EQ(created, 1);

    // The document read back: one detail branch, one canvas.
    TcrWizardReport back;
    back.LoadFromXML(doc);
    ASSERT_EQ(back.Branches().size(), 1);
    TrCustomBranch* b = back.Branches().first();
    EXPECT_EQ(b->BranchType(), rbtDetail);
    ASSERT_EQ(b->Components().size(), 1);
    TrCustomComponent* c = b->Components().first();
    EXPECT_EQ(c->ComponentType(), rctCanvas);
    EXPECT_EQ(c->Anchors(), (TrAnchors{akLeft, akTop, akRight, akBottom}));
    const TrDpi dpi = back.Dpi();
    const TrMargins m = back.TemplateProperties().Margins;
    EXPECT_EQ(c->pos(), QPoint(0, 0));
    EXPECT_EQ(c->width(), back.width() - MmToPixels(dpi.X, m.Left) - MmToPixels(dpi.X, m.Right));
    EXPECT_EQ(c->height(), back.height() - MmToPixels(dpi.Y, m.Top) - MmToPixels(dpi.Y, m.Bottom));
    EXPECT_EQ(c->size(), b->size());
    EXPECT_FALSE(back.Changed());
}

// ---------------------------------------------------------------------------
// Selection

struct SelectionCase
{
    const char* name;
    // Steps on components 0, 1, 2: which one and how.
    std::vector<std::pair<int, TSelectMode>> Steps;
    std::vector<bool> Selected;
    int Active; // -1: none
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class WizardSelection : public testing::TestWithParam<SelectionCase>
{
};

TEST_P(WizardSelection, FollowsTheRules)
{
    const SelectionCase& k = GetParam();
    Sheet s;
    TrCustomComponent* c[3] = {s.Add(rctCaption, {10, 10, 40, 20}), s.Add(rctCanvas, {10, 50, 40, 20}),
                               s.Add(rctPicture, {10, 90, 40, 20})};
    for (auto [index, mode] : k.Steps)
        Pick(c[index], mode);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c[i]->Selected(), k.Selected[i]) << i;
    EXPECT_EQ(s.Report->ActiveComponent(), k.Active < 0 ? nullptr : c[k.Active]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c[i]->Active(), i == k.Active) << i;
    EXPECT_EQ(s.Report->SelectedComponentCount(), int(std::count(k.Selected.begin(), k.Selected.end(), true)));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WizardSelection,
    testing::Values(
        SelectionCase{"SelectMakesActive", {{1, smSelect}}, {false, true, false}, 1},
        SelectionCase{"SelectDeselectsOthers", {{0, smAdd}, {2, smAdd}, {1, smSelect}}, {false, true, false}, 1},
        SelectionCase{"AddFirstBecomesActive", {{2, smAdd}}, {false, false, true}, 2},
        SelectionCase{"AddSecondKeepsActive", {{2, smAdd}, {0, smAdd}}, {true, false, true}, 2},
        SelectionCase{"RemoveActiveMovesToFirstSelected",
                      {{2, smSelect}, {1, smAdd}, {0, smAdd}, {2, smRemove}},
                      {true, true, false},
                      0},
        SelectionCase{"RemoveOtherKeepsActive", {{1, smSelect}, {0, smAdd}, {0, smRemove}}, {false, true, false}, 1},
        SelectionCase{"RemoveLastLeavesNone", {{1, smSelect}, {1, smRemove}}, {false, false, false}, -1},
        SelectionCase{"AddAfterAllRemovedBecomesActive",
                      {{1, smSelect}, {1, smRemove}, {2, smAdd}},
                      {false, false, true},
                      2}),
    [](const testing::TestParamInfo<SelectionCase>& i) { return std::string(i.param.name); });

TEST(WizardReport, ActiveComponentFollowsAcrossBranches)
{
    Sheet s;
    TrTemplateProperties t = s.Report->TemplateProperties();
    t.TemplateType = rttColumn;
    s.Report->SetTemplateProperties(t);
    TrCustomBranch* title = s.Report->BranchAdd(rbtTitle);
    TrCustomComponent* a = s.Add(rctCaption, {10, 10, 40, 20});
    TrCustomComponent* b = s.Add(rctCaption, {10, 10, 40, 20}, title);
    Pick(a, smSelect);
    Pick(b, smAdd);
    EXPECT_EQ(s.Report->ActiveComponent(), a);
    EXPECT_EQ(s.Report->GetReportComponent(0), a);
    EXPECT_EQ(s.Report->GetReportComponent(1), b);
    EXPECT_EQ(s.Report->GetReportComponent(2), nullptr);
    EXPECT_EQ(s.Report->GetReportComponent(-1), nullptr);
    Pick(a, smRemove);
    EXPECT_EQ(s.Report->ActiveComponent(), b);
    // A plain click in one branch deselects the other branch's components.
    Pick(a, smSelect);
    EXPECT_FALSE(b->Selected());
}

TEST(WizardReport, RealClicksSelectAddAndRemove)
{
    Sheet s;
    TrCustomComponent* a = s.Add(rctCaption, {10, 10, 60, 30});
    TrCustomComponent* b = s.Add(rctCaption, {10, 60, 60, 30});
    Click(a);
    EXPECT_EQ(s.Report->ActiveComponent(), a);
    Click(b, Qt::ShiftModifier);
    EXPECT_TRUE(a->Selected() && b->Selected());
    EXPECT_EQ(s.Report->ActiveComponent(), a);
    Click(a, Qt::ShiftModifier);
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(s.Report->ActiveComponent(), b);
    EXPECT_GT(s.Changes, 0);
    EXPECT_TRUE(s.Report->Changed());
}

TEST(WizardReport, NoChangeIsReportedWhileATemplateLoads)
{
    Sheet s;
    s.Add(rctCaption, {10, 10, 60, 30});
    s.Report->ComponentsSelectAll();
    QString xml;
    s.Report->SaveToXMLText(xml);
    EXPECT_FALSE(s.Report->Changed());
    s.Changes = 0;
    s.Report->LoadFromXMLText(xml);
    EXPECT_EQ(s.Changes, 0);
    EXPECT_FALSE(s.Report->Changed());
    EXPECT_EQ(s.Report->ReportComponentCount(), 1);
}

// ---------------------------------------------------------------------------
// Properties

TEST(WizardReport, PropertyKindsAreTheIntersectionOfTheSelection)
{
    Sheet s;
    TrCustomComponent* caption = s.Add(rctCaption, {10, 10, 40, 20});
    TrCustomComponent* canvas = s.Add(rctCanvas, {10, 50, 40, 20});
    EXPECT_TRUE(s.Report->PropertyKinds().IsEmpty());
    Pick(caption, smSelect);
    EXPECT_EQ(s.Report->PropertyKinds(), caption->PropertyKinds());
    Pick(canvas, smAdd);
    EXPECT_EQ(s.Report->PropertyKinds(), PropertyKindRange(pkLeft, pkPenWidth));
}

TEST(WizardReport, GetPropertiesReadsTheActiveAndSetPropertiesWritesEverySelectedInEveryBranch)
{
    Sheet s;
    TrTemplateProperties t = s.Report->TemplateProperties();
    t.TemplateType = rttColumn;
    s.Report->SetTemplateProperties(t);
    TrCustomBranch* footer = s.Report->BranchAdd(rbtPageFooter);
    auto* a = static_cast<TrCaption*>(s.Add(rctCaption, {10, 10, 40, 20}));
    auto* b = static_cast<TrCaption*>(s.Add(rctCaption, {10, 10, 40, 20}, footer));
    auto* c = static_cast<TrCaption*>(s.Add(rctCaption, {60, 10, 40, 20}));
    EXPECT_FALSE(s.Report->GetProperties(pkCaption).isValid());
    Pick(a, smSelect);
    Pick(b, smAdd);
    s.Report->SetChanged(false);
    s.Report->SetProperties(pkCaption, QStringLiteral("Mapa"));
    EXPECT_TRUE(s.Report->Changed());
    EXPECT_EQ(a->Text(), QStringLiteral("Mapa"));
    EXPECT_EQ(b->Text(), QStringLiteral("Mapa"));
    EXPECT_NE(c->Text(), QStringLiteral("Mapa"));
    a->SetText(QStringLiteral("Jen aktivní"));
    EXPECT_EQ(s.Report->GetProperties(pkCaption).toString(), QStringLiteral("Jen aktivní"));
}

// Each setter of the report sets Changed; loading and saving clear it.
struct ChangedCase
{
    const char* name;
    std::function<void(Sheet&)> Run;
};
void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }

class WizardChanged : public testing::TestWithParam<ChangedCase>
{
};

TEST_P(WizardChanged, SetsTheFlag)
{
    Sheet s;
    TrCustomComponent* c = s.Add(rctCaption, {10, 10, 40, 20});
    Pick(c, smSelect);
    QString xml;
    s.Report->SaveToXMLText(xml);
    ASSERT_FALSE(s.Report->Changed());
    GetParam().Run(s);
    EXPECT_TRUE(s.Report->Changed());
    s.Report->LoadFromXMLText(xml);
    EXPECT_FALSE(s.Report->Changed());
}

INSTANTIATE_TEST_SUITE_P(
    Setters, WizardChanged,
    testing::Values(
        ChangedCase{"SetProperties", [](Sheet& s) { s.Report->SetProperties(pkPenDraw, true); }},
        ChangedCase{"SetTemplateProperties",
                    [](Sheet& s) { s.Report->SetTemplateProperties(s.Report->TemplateProperties()); }},
        ChangedCase{"ComponentsRemove", [](Sheet& s) { s.Report->ComponentsRemove(cfSelect); }},
        ChangedCase{"ComponentsSelectAll", [](Sheet& s) { s.Report->ComponentsSelectAll(); }},
        ChangedCase{"ComponentsDeselect", [](Sheet& s) { s.Report->ComponentsDeselect(false); }},
        ChangedCase{"ComponentsAlignment", [](Sheet& s) { s.Report->ComponentsAlignment(caSendToBack); }},
        ChangedCase{"ComponentMoved",
                    [](Sheet& s) {
                        TrCustomComponent* c = s.Report->ActiveComponent();
                        Drag(c, QPoint(20, 10), QPoint(60, 40));
                    }}),
    [](const testing::TestParamInfo<ChangedCase>& i) { return std::string(i.param.name); });

TEST(WizardReport, RemovingTheSelectionClearsTheActiveComponent)
{
    Sheet s;
    TrCustomComponent* a = s.Add(rctCaption, {10, 10, 40, 20});
    s.Add(rctCaption, {10, 50, 40, 20});
    Pick(a, smSelect);
    s.Report->ComponentsRemove(cfSelect);
    EXPECT_EQ(s.Report->ReportComponentCount(), 1);
    EXPECT_EQ(s.Report->ActiveComponent(), nullptr);
}

TEST(WizardReport, CanvasDataIsTheListedCaptionOrTheIdentifier)
{
    Sheet s;
    s.Report->CanvasNames() = QStringList{QStringLiteral("Map=Mapa"), QStringLiteral("Rose=Růžice")};
    TrCustomComponent* c = s.Add(rctCanvas, {10, 10, 100, 100});
    c->SetProperties(pkCanvasName, QStringLiteral("Rose"));
    QVariant data;
    s.Report->DoComponentGetData(s.Detail(), c, data);
    EXPECT_EQ(data.toString(), QStringLiteral("Růžice"));
    c->SetProperties(pkCanvasName, QStringLiteral("Scale"));
    s.Report->DoComponentGetData(s.Detail(), c, data);
    EXPECT_EQ(data.toString(), QStringLiteral("Scale"));
}

TEST(WizardReport, ShowingTheSheetAsksForTheCanvasNames)
{
    TPinnedPrinter printer;
    TcrWizardReport report;
    report.CanvasNames() = QStringList{QStringLiteral("Old=Stará")};
    report.OnGetComponentNames = [](QStringList& Names) { Names << QStringLiteral("Map=Mapa"); };
    report.LoadBlankTemplate();
    report.show();
    EXPECT_EQ(report.CanvasNames(), QStringList{QStringLiteral("Map=Mapa")});
    EXPECT_EQ(report.CurrentPageIndex(), 0);
    EXPECT_GT(report.CurrentDateTime(), 0);
}

// ---------------------------------------------------------------------------
// Alignment

// Three components in a 500 × 300 branch: A at (100, 40) 60 × 30, B at
// (15, 25) 41 × 21, C at (300, 200) 80 × 51; all three selected with A
// active, or B and C selected after the active A was freed.
struct AlignCase
{
    std::string name;
    TComponentAlignment Command;
    bool WithActive;
    QRect B, C; // expected bounds
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

const QRect cB(15, 25, 41, 21);
const QRect cC(300, 200, 80, 51);

std::vector<AlignCase> AlignCases()
{
    const std::vector<AlignCase> with = {
        {"LeftEdges", caLeftEdges, true, {100, 25, 41, 21}, {100, 200, 80, 51}},
        {"RightEdges", caRightEdges, true, {119, 25, 41, 21}, {80, 200, 80, 51}},
        // A's centre 40 + 15 = 55; B: 55 − 10 = 45; C: 55 − 25 = 30.
        {"VerticalCenters", caVerticalCenters, true, {15, 45, 41, 21}, {300, 30, 80, 51}},
        {"TopEdges", caTopEdges, true, {15, 40, 41, 21}, {300, 40, 80, 51}},
        {"BottomEdges", caBottomEdges, true, {15, 49, 41, 21}, {300, 19, 80, 51}},
        // A's centre 100 + 30 = 130; B: 130 − 20 = 110; C: 130 − 40 = 90.
        {"HorizontalCenters", caHorizontalCenters, true, {110, 25, 41, 21}, {90, 200, 80, 51}},
        // 15 → 20 and 25 → 20 (halves to even); 300, 200 stay.
        {"AlignToGrid", caAlignToGrid, true, {20, 20, 41, 21}, cC},
        {"SizeAsParent", caSizeAsParent, true, {0, 0, 500, 300}, {0, 0, 500, 300}},
        // Box: top 25 … 251, height 226; (300 − 226) div 2 = 37; shift 25 − 37 = −12.
        {"CenterVertically", caCenterVertically, true, {15, 37, 41, 21}, {300, 212, 80, 51}},
        // Box: left 15 … 380, width 365; (500 − 365) div 2 = 67; shift 15 − 67 = −52.
        {"CenterHorizontally", caCenterHorizontally, true, {67, 25, 41, 21}, {352, 200, 80, 51}},
        {"BringToFront", caBringToFront, true, cB, cC},
        {"SendToBack", caSendToBack, true, cB, cC}};
    std::vector<AlignCase> all = with;
    for (AlignCase k : with) {
        k.name += "WithoutActive";
        k.WithActive = false;
        if (k.Command <= caHorizontalCenters) {
            k.B = cB;
            k.C = cC;
        }
        all.push_back(k);
    }
    return all;
}

class WizardAlignment : public testing::TestWithParam<AlignCase>
{
};

TEST_P(WizardAlignment, MovesTheSelection)
{
    const AlignCase& k = GetParam();
    Sheet s;
    s.Report->SetGridSize(10);
    s.Detail()->resize(500, 300);
    TrCustomComponent* a = s.Add(rctCaption, {100, 40, 60, 30});
    TrCustomComponent* b = s.Add(rctCaption, cB);
    TrCustomComponent* c = s.Add(rctCaption, cC);
    Pick(a, smSelect);
    Pick(b, smAdd);
    Pick(c, smAdd);
    ASSERT_EQ(s.Report->ActiveComponent(), a);
    const QRect aBefore = a->geometry();
    if (!k.WithActive) {
        delete a;
        a = nullptr;
        ASSERT_EQ(s.Report->ActiveComponent(), nullptr);
        ASSERT_EQ(s.Report->SelectedComponentCount(), 2);
    }
    s.Report->SetChanged(false);
    s.Report->ComponentsAlignment(k.Command);
    EXPECT_TRUE(s.Report->Changed());
    EXPECT_EQ(b->geometry(), k.B);
    EXPECT_EQ(c->geometry(), k.C);
    if (a && k.Command <= caHorizontalCenters) {
        EXPECT_EQ(a->geometry(), aBefore);
    }
    QList<QObject*> order = s.Detail()->children();
    order.removeIf([](QObject* o) { return !dynamic_cast<TrCustomComponent*>(o); });
    if (k.Command == caBringToFront) {
        EXPECT_EQ(order.last(), c);
    }
    if (k.Command == caSendToBack) {
        EXPECT_EQ(order.first(), c);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, WizardAlignment, testing::ValuesIn(AlignCases()),
                         [](const testing::TestParamInfo<AlignCase>& i) { return i.param.name; });

TEST(WizardReport, LeftEdgesFollowTheComponentClickedPlainly)
{
    Sheet s;
    TrCustomComponent* first = s.Add(rctCaption, {20, 20, 60, 30});
    TrCustomComponent* second = s.Add(rctCaption, {200, 80, 60, 30});
    TrCustomComponent* third = s.Add(rctCaption, {120, 160, 60, 30});
    Click(first);
    Click(second, Qt::ShiftModifier);
    Click(third, Qt::ShiftModifier);
    ASSERT_EQ(s.Report->SelectedComponentCount(), 3);
    // A Shift-click adds without taking the mark; a plain click on a
    // component of the selection gives it the mark and keeps the selection.
    ASSERT_EQ(s.Report->ActiveComponent(), first);
    Click(third);
    ASSERT_EQ(s.Report->SelectedComponentCount(), 3);
    ASSERT_EQ(s.Report->ActiveComponent(), third);
    EXPECT_TRUE(third->Active());
    EXPECT_FALSE(first->Active());
    s.Report->ComponentsAlignment(caLeftEdges);
    EXPECT_EQ(first->x(), 120);
    EXPECT_EQ(second->x(), 120);
    EXPECT_EQ(third->x(), 120);
}

TEST(WizardReport, CentreHorizontallyOfTwoSpanning40To100In500MovesBoth180)
{
    Sheet s;
    s.Detail()->resize(500, 300);
    TrCustomComponent* a = s.Add(rctCaption, {40, 10, 20, 20});
    TrCustomComponent* b = s.Add(rctCaption, {70, 50, 30, 20});
    Pick(a, smSelect);
    Pick(b, smAdd);
    s.Report->ComponentsAlignment(caCenterHorizontally);
    EXPECT_EQ(a->x(), 220);
    EXPECT_EQ(b->x(), 250);
}

TEST(WizardReport, KeyboardMovesReachSelectedComponentsOfEveryBranch)
{
    Sheet s;
    TrTemplateProperties t = s.Report->TemplateProperties();
    t.TemplateType = rttColumn;
    s.Report->SetTemplateProperties(t);
    TrCustomBranch* footer = s.Report->BranchAdd(rbtPageFooter);
    TrCustomComponent* a = s.Add(rctCaption, {10, 10, 40, 20});
    TrCustomComponent* b = s.Add(rctCaption, {30, 5, 40, 20}, footer);
    TrCustomComponent* c = s.Add(rctCaption, {90, 5, 40, 20}, footer);
    Pick(a, smSelect);
    Pick(b, smAdd);
    s.Changes = 0;
    s.Report->ComponentsMoveBy(3, -2, 0, 0);
    s.Report->ComponentsMoveBy(0, 0, 1, -1);
    EXPECT_EQ(a->geometry(), QRect(13, 8, 41, 19));
    EXPECT_EQ(b->geometry(), QRect(33, 3, 41, 19));
    EXPECT_EQ(c->geometry(), QRect(90, 5, 40, 20));
    EXPECT_GT(s.Changes, 0);
}

// ---------------------------------------------------------------------------
// Clipboard

TEST(WizardReport, ClipboardRoundTripBetweenTwoReports)
{
    Sheet from;
    auto* caption = static_cast<TrCaption*>(from.Add(rctCaption, {10, 10, 80, 20}));
    caption->SetText(QStringLiteral("Nehody 2026"));
    TrCustomComponent* canvas = from.Add(rctCanvas, {10, 40, 200, 150});
    from.Add(rctPicture, {300, 40, 50, 50});
    Pick(caption, smSelect);
    Pick(canvas, smAdd);
    from.Report->ComponentsCopyToClipboard();
    EXPECT_TRUE(TcrWizardReport::ClipboardHasComponents());

    Sheet to;
    TrCustomComponent* old = to.Add(rctCaption, {0, 0, 10, 10});
    Pick(old, smSelect);
    to.Report->ComponentsPasteFromClipboard();
    ASSERT_EQ(to.Report->ReportComponentCount(), 3);
    EXPECT_FALSE(old->Selected());
    EXPECT_EQ(to.Report->SelectedComponentCount(), 2);
    auto* pasted = static_cast<TrCaption*>(to.Report->GetReportComponent(1));
    ASSERT_EQ(pasted->ComponentType(), rctCaption);
    EXPECT_EQ(pasted->Text(), QStringLiteral("Nehody 2026"));
    EXPECT_EQ(pasted->pos(), QPoint(15, 15));
    EXPECT_EQ(to.Report->GetReportComponent(2)->ComponentType(), rctCanvas);
    EXPECT_EQ(to.Report->GetReportComponent(2)->geometry(), QRect(15, 45, 200, 150));
}

TEST(WizardReport, CopyWithNothingSelectedGivesEmptyComponentsPerBranchAndPastesNothing)
{
    Sheet s;
    TrTemplateProperties t = s.Report->TemplateProperties();
    t.TemplateType = rttColumn;
    s.Report->SetTemplateProperties(t);
    s.Report->BranchAdd(rbtPageHeader);
    s.Add(rctCaption, {10, 10, 40, 20});
    s.Report->ComponentsCopyToClipboard();
    auto doc = std::make_shared<TXmlDocument>(QString());
    ASSERT_TRUE(doc->LoadFromBytes(ClipboardBytes()));
    const IXmlNodePtr root = doc->DocumentElement();
    EXPECT_EQ(root->Name(), QStringLiteral("report_clipboard"));
    ASSERT_EQ(root->ChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(root->GetChildNodes(i)->Name(), QStringLiteral("components"));
        EXPECT_EQ(root->GetChildNodes(i)->ChildCount(), 0);
    }
    s.Report->ComponentsPasteFromClipboard();
    EXPECT_EQ(s.Report->ReportComponentCount(), 1);
}

struct BadPaste
{
    const char* name;
    QByteArray Bytes;
};
void PrintTo(const BadPaste& c, std::ostream* os) { *os << c.name; }

class WizardBadPaste : public testing::TestWithParam<BadPaste>
{
};

TEST_P(WizardBadPaste, RaisesAndPastesNothing)
{
    Sheet s;
    TrCustomComponent* c = s.Add(rctCaption, {10, 10, 40, 20});
    Pick(c, smSelect);
    PutOnClipboard(GetParam().Bytes);
    try {
        s.Report->ComponentsPasteFromClipboard();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid XML structure."));
    }
    EXPECT_EQ(s.Report->ReportComponentCount(), 1);
    EXPECT_TRUE(c->Selected());
}

QByteArray ReportRootWithComponent()
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?><report><components><component type=\"1\"/></components></report>");
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, WizardBadPaste,
    testing::Values(BadPaste{"RootReport", ReportRootWithComponent()}, BadPaste{"NotXml", QByteArrayLiteral("\x01\x02 garbage")},
                    BadPaste{"TooLarge", QByteArray(TcrWizardReport::MaxClipboardSize + 1, ' ')}),
    [](const testing::TestParamInfo<BadPaste>& i) { return std::string(i.param.name); });

TEST(WizardReport, PasteWithoutDataOfTheFormatDoesNothing)
{
    Sheet s;
    QGuiApplication::clipboard()->setText(QStringLiteral("<report_clipboard/>"));
    EXPECT_FALSE(TcrWizardReport::ClipboardHasComponents());
    s.Report->ComponentsPasteFromClipboard();
    EXPECT_EQ(s.Report->ReportComponentCount(), 0);
}

} // namespace wizardreporttest
