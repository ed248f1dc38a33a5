// The group edit mode's selected members clipped by an area drawn in the real
// area edit mode running on top of it, and converted into the plain objects
// of their drawing through the real group canvas: one undo step each, an
// interrupt keeping what was done.
#include "EditGroupWorld.h"

#include "kernel/base/AreaOps.h"
#include "kernel/display/group/MapCanvasGroup.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/MapCanvasGroup.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <cmath>

namespace editgroupcliptest {

using namespace editgroupworld;

namespace {

// The square Y 1000..1040, X 2000..2040, closed.
TDynCoordFArray ClipSquare()
{
    return TDynCoordFArray{{1000, 2000}, {1000, 2040}, {1040, 2040}, {1040, 2000}, {1000, 2000}};
}

// A progress display that interrupts the run at its Stop-th step.
class TInterrupting : public TProgressPresenter
{
public:
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(int& Steps, int Stop) : FSteps(Steps), FStop(Stop) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString&) override { (void)Caption; }
        void ProgressDone() override {}
        void ProgressMessage(const QString&) override {}
        bool ProgressMessagesExists() const override { return false; }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int) override
        {
            if (++FSteps == FStop)
                ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        int& FSteps;
        int FStop;
    };
    explicit TInterrupting(int Stop) : FStop(Stop) {}
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Steps, FStop); }
    int Steps = 0;

private:
    int FStop;
};

} // namespace

class GroupClip : public GroupMode
{
public:
    void SetUp() override
    {
        GroupMode::SetUp();
        RegisterObjArea();
        RegisterObjDimension();
        RegisterObjEllipse();
        RegisterEditAreaModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditArea)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), params, QStringLiteral("test")));
        SavedMaker = MapCanvasGroupMaker();
        RegisterMapCanvasGroup();
    }
    void TearDown() override
    {
        SetMapCanvasGroupMaker(SavedMaker);
        RegisterClassCreator(QStringLiteral("TOMEditArea"), nullptr);
        GroupMode::TearDown();
    }
    static IGrfObjectPtr Point(int32_t Number, double Y, double X)
    {
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 1, 0, Number));
        point->SetLayerType(ltGrf);
        point->SetOrigin(TMapCoordF(Y, X));
        return std::dynamic_pointer_cast<IGrfObject>(point);
    }
    static IGrfObjectPtr Dimension(int32_t Number, const TMapCoordF& A, const TMapCoordF& B)
    {
        auto dimension = NewMapObject<TObjDimension>();
        dimension->SetIdt(TGrfIdt::Make(6, 1, 0, Number));
        dimension->SetLayerType(ltGrf);
        dimension->SetPointA(A);
        dimension->SetPointB(B);
        dimension->SetPointC(B);
        return std::dynamic_pointer_cast<IGrfObject>(dimension);
    }
    static IGrfObjectPtr Area(int32_t Number, const TDynCoordFArray& Ring)
    {
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(TGrfIdt::Make(3, 1, 0, Number));
        area->SetLayerType(ltGrf);
        area->SetElements({Ring});
        return std::dynamic_pointer_cast<IGrfObject>(area);
    }
    static IGrfObjectPtr Ellipse(int32_t Number, const TMapCoordF& Centre)
    {
        auto ellipse = NewMapObject<tObjEllipse>();
        ellipse->SetIdt(TGrfIdt::Make(5, 1, 0, Number));
        ellipse->SetLayerType(ltGrf);
        ellipse->SetOrigin(Centre);
        ellipse->SetAxisA(50);
        ellipse->SetAxisB(30);
        return std::dynamic_pointer_cast<IGrfObject>(ellipse);
    }
    std::shared_ptr<TOMEditArea> TopArea() const
    {
        return std::dynamic_pointer_cast<TOMEditArea>(Omd->RunningActiveMode());
    }
    // Starts clipping and draws the clipping square in the area mode; Accept
    // decides whether the area mode ends with OK.
    void ClipBySquare(const std::shared_ptr<TOmEditGroup>& Mode, bool Accept = true)
    {
        Mode->Clip();
        const auto area = TopArea();
        ASSERT_TRUE(area);
        EXPECT_EQ(area->GetAction(), dbaNone);
        EXPECT_TRUE(Mode->InClipping());
        std::dynamic_pointer_cast<IObjArea>(area->GetGrfObject())->SetElements({ClipSquare()});
        if (Accept)
            area->Accept();
        ASSERT_TRUE(Omd->ModeDeactivate(omEditArea));
        EXPECT_FALSE(Mode->InClipping());
        EXPECT_EQ(Omd->RunningActiveMode(), Mode);
    }
    // The pixels of a band along the first line between X 2005 and 2035.
    QList<QRgb> AlongFirst(const QImage& Image) const
    {
        QList<QRgb> pixels;
        const IMapProjectionPtr pr = Win()->GetProjection();
        for (double x = 2005; x <= 2035; x += 1) {
            const QPoint p = pr->TransformR2W(TMapCoordF(1020, x));
            for (int dy = -2; dy <= 2; ++dy)
                if (Image.rect().contains(p.x(), p.y() + dy))
                    pixels << Image.pixel(p.x(), p.y() + dy);
        }
        return pixels;
    }
    QStringList Numbers(const std::shared_ptr<TOmEditGroup>& Mode) const
    {
        return Order(Mode->GroupObject()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    TMapCanvasGroupMaker SavedMaker;
};

TEST_F(GroupClip, OutsideMembersGoInsideOnesStayCrossingOnesAreCut)
{
    // 1 a line wholly above the square, 2 a point inside, 3 a dimension with
    // one end outside, 4 an area overlapping the square's corner, 5 a line
    // crossing the square, 6 a point outside, 7 a line inside but unselected.
    auto mode = StartGroup(Group(100, {Line(1, 1080, 2000, 2040), Point(2, 1020, 2020),
                                       Dimension(3, TMapCoordF(1020, 2020), TMapCoordF(1020, 2080)),
                                       Area(4, TDynCoordFArray{{1030, 2030}, {1030, 2060}, {1060, 2060},
                                                               {1060, 2030}, {1030, 2030}}),
                                       Line(5, 1010, 1980, 2060), Point(6, 1100, 2100), Line(7, 1090, 1990, 2000)}));
    ASSERT_TRUE(mode);
    mode->SetSelection({0, 1, 2, 3, 4, 5});
    TScriptedMessages messages;
    messages.Script = {'N'};
    ClipBySquare(mode);
    EXPECT_EQ(messages.Texts,
              QStringList{QStringLiteral("Zkonvertovat body, oblouky, elipsy, kóty na jednodušší objekty?")});
    EXPECT_EQ(Numbers(mode), (QStringList{"2", "4", "5", "7"}));
    const TGrfObjects m = mode->GroupObject()->GetObjects();
    // The area keeps the 10 × 10 m corner it shares with the square.
    EXPECT_NEAR(GetAreasSize(m[1]->BasicContour()), 100.0, 1e-6);
    // The crossing line keeps its piece from X 2000 to 2040.
    ASSERT_EQ(m[2]->BasicContour().size(), 1);
    const TDynCoordFArray piece = m[2]->BasicContour()[0];
    ASSERT_EQ(piece.size(), 2);
    EXPECT_NEAR(std::min(piece[0].X, piece[1].X), 2000, 1e-6);
    EXPECT_NEAR(std::max(piece[0].X, piece[1].X), 2040, 1e-6);
    EXPECT_EQ(m[3]->BasicContour()[0][0], TMapCoordF(1090, 1990));
    EXPECT_EQ(Sorted(mode->Selection()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("oříznout"));
    mode->Undo();
    EXPECT_EQ(Numbers(mode), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupClip, LinesAndAreasAskNoQuestion)
{
    auto mode = StartGroup(Group(100, {Line(1, 1080, 2000, 2040), Line(2, 1020, 2010, 2030)}));
    ASSERT_TRUE(mode);
    mode->SetSelection({0, 1});
    TScriptedMessages messages;
    ClipBySquare(mode);
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(Numbers(mode), QStringList{"2"});
}

TEST_F(GroupClip, ACancelledAreaChangesNothing)
{
    auto mode = StartGroup(Group(100, {Line(1, 1080, 2000, 2040), Point(2, 1100, 2100)}));
    ASSERT_TRUE(mode);
    mode->SetSelection({0, 1});
    TScriptedMessages messages;
    ClipBySquare(mode, false);
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(Numbers(mode), (QStringList{"1", "2"}));
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupClip, AnUnconvertedEllipseStaysAsItIs)
{
    auto mode = StartGroup(Group(100, {Ellipse(1, TMapCoordF(1020, 2020))}));
    ASSERT_TRUE(mode);
    mode->SetSelection({0});
    const TLines before = mode->GroupObject()->GetObjects()[0]->BasicContour();
    TScriptedMessages messages;
    messages.Script = {'N'};
    ClipBySquare(mode);
    ASSERT_EQ(mode->ObjectCount(), 1);
    EXPECT_EQ(mode->GroupObject()->GetObjects()[0]->GetKind(), 5);
    EXPECT_EQ(mode->GroupObject()->GetObjects()[0]->BasicContour(), before);
}

TEST_F(GroupClip, AConvertedDimensionIsClippedPieceByPieceInOneStep)
{
    // The dimension reaches from inside the square to 40 m beyond it.
    auto mode = StartGroup(
        Group(100, {Line(1, 1090, 1990, 2000), Dimension(2, TMapCoordF(1020, 2010), TMapCoordF(1020, 2080))}));
    ASSERT_TRUE(mode);
    mode->SetSelection({1});
    TScriptedMessages messages;
    messages.Script = {'Y'};
    ClipBySquare(mode);
    EXPECT_EQ(messages.Texts.size(), 1);
    ASSERT_GE(mode->ObjectCount(), 2);
    EXPECT_EQ(Numbers(mode).first(), QStringLiteral("1"));
    // The dimension became plain pieces, each cut to the square.
    const TGrfObjects m = mode->GroupObject()->GetObjects();
    for (int i = 1; i < m.size(); ++i) {
        EXPECT_NE(m[i]->GetKind(), 6);
        if (m[i]->GetKind() != 2 && m[i]->GetKind() != 3)
            continue;
        for (const TDynCoordFArray& e : m[i]->BasicContour())
            for (const TMapCoordF& c : e) {
                EXPECT_GE(c.Y, 1000 - 1e-6);
                EXPECT_LE(c.Y, 1040 + 1e-6);
                EXPECT_GE(c.X, 2000 - 1e-6);
                EXPECT_LE(c.X, 2040 + 1e-6);
            }
    }
    // The conversion made no step of its own: one undo brings the dimension
    // back.
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("oříznout"));
    mode->Undo();
    EXPECT_EQ(Numbers(mode), (QStringList{"1", "2"}));
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupClip, AnInterruptKeepsWhatWasDone)
{
    // Three lines outside the square, taken from the highest position down.
    auto mode = StartGroup(
        Group(100, {Line(1, 1080, 2000, 2040), Line(2, 1085, 2000, 2040), Line(3, 1090, 2000, 2040)}));
    ASSERT_TRUE(mode);
    mode->SetSelection({0, 1, 2});
    auto progress = std::make_shared<TInterrupting>(1);
    TProgressPresenterScope scope(progress);
    ClipBySquare(mode);
    EXPECT_EQ(Numbers(mode), (QStringList{"1", "2"}));
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("oříznout"));
}

TEST_F(GroupClip, TheSelectionStaysHighlightedWhileTheAreaIsDrawn)
{
    // The second line keeps the frame around all members off the first.
    auto mode = StartGroup(Group(100, {Line(1, 1020, 2000, 2040), Line(2, 1060, 2000, 2040)}));
    ASSERT_TRUE(mode);
    // Whether the selection of the first line changes what is painted.
    auto highlighted = [&] {
        mode->SetSelection({0});
        const QList<QRgb> selected = AlongFirst(Paint(mode));
        mode->SetSelection({});
        const QList<QRgb> plain = AlongFirst(Paint(mode));
        mode->SetSelection({0});
        return selected != plain;
    };
    EXPECT_TRUE(highlighted());
    mode->Clip();
    ASSERT_TRUE(TopArea());
    EXPECT_TRUE(highlighted());
    ASSERT_TRUE(Omd->ModeDeactivate(omEditArea));
    // Without clipping a group mode under another one leaves the selection
    // plain.
    Omd->ModeActivate(omEditArea, dbaNone);
    ASSERT_TRUE(TopArea());
    EXPECT_FALSE(highlighted());
    ASSERT_TRUE(Omd->ModeDeactivate(omEditArea));
}

// ---- conversion -------------------------------------------------------------------------------

TEST_F(GroupClip, ConversionWithoutAWindowDoesNothing)
{
    auto mode = StartGroup(FiveLines());
    ASSERT_TRUE(mode);
    mode->SetSelection({1, 3});
    const auto active = Gui->Windows->Active;
    Gui->Windows->Active = nullptr;
    mode->Convert();
    Gui->Windows->Active = active;
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5"));
    EXPECT_EQ(mode->Selection(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(mode->CanUndo());
}

TEST_F(GroupClip, ConvertedMembersAreReplacedInPlaceBySelectedParts)
{
    auto group = FiveLines();
    // Member 2 (position 1) dashed, so that the canvas splits it into pieces.
    auto dashed = std::dynamic_pointer_cast<IObjLine>(group->GetObjects()[1]);
    dashed->SetLineDashStyle(dsDash);
    dashed->SetLineWidth(TMapSize{1, muMeter});
    auto mode = StartGroup(group);
    ASSERT_TRUE(mode);
    // What the real group canvas makes of each member on its own.
    const IMapProjectionPtr pr = Win()->GetProjection();
    auto partsOf = [&](const IGrfObjectPtr& M) {
        const auto canvas = MapCanvasGroupMaker()(*pr, Layer->WorkTable(), TPalette(), 0, true, true);
        M->Draw(canvas->Canvas(), dmNormal);
        return canvas->Objects();
    };
    const int parts1 = int(partsOf(mode->GroupObject()->GetObjects()[1]).size());
    const int parts3 = int(partsOf(mode->GroupObject()->GetObjects()[3]).size());
    ASSERT_GT(parts1, 1);
    ASSERT_GE(parts3, 1);
    mode->SetSelection({3, 1});
    mode->Convert();
    const TGrfObjects m = mode->GroupObject()->GetObjects();
    ASSERT_EQ(int(m.size()), 3 + parts1 + parts3);
    // The unselected members keep their order around the parts.
    EXPECT_EQ(m[0]->GetIdt().Number, 1);
    EXPECT_EQ(m[1 + parts1]->GetIdt().Number, 3);
    EXPECT_EQ(m.last()->GetIdt().Number, 5);
    std::vector<int> expected;
    for (int i = 1; i <= parts1; ++i)
        expected.push_back(i);
    for (int i = 2 + parts1; i < 2 + parts1 + parts3; ++i)
        expected.push_back(i);
    EXPECT_EQ(Sorted(mode->Selection()), expected);
    for (int pos : mode->Selection()) {
        // A dashed line of a width in metres becomes bands, a plain one lines.
        EXPECT_TRUE(m[pos]->GetKind() == 2 || m[pos]->GetKind() == 3) << int(m[pos]->GetKind());
        // Every piece lies along the converted line at Y 1020.
        for (const TDynCoordFArray& e : m[pos]->BasicContour())
            for (const TMapCoordF& c : e)
                EXPECT_NEAR(c.Y, 1020, 1.0);
    }
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("zkonvertovat"));
    mode->Undo();
    EXPECT_EQ(Order(mode->GroupObject()), QStringLiteral("1 2 3 4 5"));
}

} // namespace editgroupcliptest
