// The drawing executive over records of line objects: drawing, hits of an
// identification with and without drawing, the cap of a text search, records
// that fail to load or to draw, and the user's abort.
#include "kernel/base/MapInterface.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <optional>

namespace commexecutivetest {

namespace {

// What the lines of the test did, by their number.
struct TLineBook
{
    std::map<int32_t, double> Reach; // how far the drawing reaches beside the line
    // Looked up with operator[], so a number without an entry counts as false here and as 0 in
    // Reach.
    std::map<int32_t, bool> Throws;
    QList<QPair<int32_t, TDrawMode>> Drawn;
};
// Global because the executive creates the drawn object itself through the class registry, and the
// test has no other way to reach it. SetUp replaces it before each test.
TLineBook Book;

// A line whose drawing is a band of its Reach around it, so that a test
// chooses how far it reaches beyond its own geometry.
class TBandLine : public TObjLine
{
public:
    QString ClassName() const override { return QStringLiteral("TBandLine"); }
    void Draw(IMapCanvas& MC, const TGrfDrawCfg&, TDrawMode Mode) override
    {
        // Noted before the possible throw, so a failed drawing is counted too.
        Book.Drawn.append({GetNumber(), Mode});
        if (Book.Throws[GetNumber()])
            throw Exception(QStringLiteral("pero chybí"));
        const double r = Book.Reach[GetNumber()];
        for (const TDynCoordFArray& e : GetElements()) {
            // The band is the line's bounding box grown by r on all sides: a line at Y 12 from X 0
            // to 10 with r 5 covers Y 7 to 17 and X -5 to 15.
            const TMapRectF b = CoordsRect(e, 0);
            MC.Brush()->AssignSolid(0xFF000000);
            MC.FillPolygon({TMapCoordF(b.P1.Y - r, b.P1.X - r), TMapCoordF(b.P1.Y - r, b.P2.X + r),
                            TMapCoordF(b.P2.Y + r, b.P2.X + r), TMapCoordF(b.P2.Y + r, b.P1.X - r)});
        }
    }

protected:
    // Keeps an instance made from a band line a band line too, with this class's Draw.
    IMapObjectPtr NewInstance() const override { return NewMapObject<TBandLine>(); }
};

// Counts progress and plays the user: with AbortAt 2 GetAbort is false after the first step and
// true from the second on; with -1 it stays false.
class TProcessDouble : public IProcessControlMgr
{
public:
    int Steps = 0;
    int AbortAt = -1; // the step after which the user aborts
    void Increment(int32_t Step) override { Steps += Step; }
    bool GetAbort() override { return AbortAt >= 0 && Steps >= AbortAt; }
};

// Hands out a real report manager, so that tests can read back the rows written about bad records.
class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

// A small cap lets a handful of records go over it.
class TLocationDouble : public ILocalizationMgr
{
public:
    int32_t Most = 3;
    int32_t GetFindTextMax() override { return Most; }
};

class CommExecutive : public testing::Test
{
protected:
    void SetUp() override
    {
        Book = TLineBook();
        // Kind 2 now stands for TBandLine. The records are written by plain TObjLine objects, but
        // the executive loads them into this class, so its drawing ends up in Book.
        RegisterMapObjectClass<TBandLine>(2);
        Exec.emplace(ltGrf, 2);
        Map = TMapInterface::Create();
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        Map->SetLocalization(Location);
        // A new QImage has undefined pixels, so it is cleared before the canvas draws on it.
        Image.fill(Qt::transparent);
        Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        Canvas->Projection()->SetProjection(0.0254, {0, 0}, 1, 0);
        Canvas->SetQuality(rqStandard);
        // The executive gets a plain pointer and does not own the canvas. Exec is declared last in
        // the fixture and so is destroyed before Canvas, and Canvas before Image.
        Exec->SetMapCanvas(Canvas.get());
        Exec->SetObjects(Found);
        TGrfDrawCfg cfg;
        // The table name "Mapa" is what begins a row of the drawing report.
        cfg.Table = TIdaFullName::Make(QStringLiteral("GrfData"), QStringLiteral("Mapa"), QString());
        Exec->SetDrawCfg(cfg);
    }
    void TearDown() override
    {
        Map.reset();
        // The interrupt stays until the next outermost run starts.
        ProgressInit(pmNone, 0, QString(), QString());
        ProgressDone();
    }

    // A horizontal line at Y from X1 to X2 as the record a file would give.
    static TGrfFileRec Line(int32_t Number, double Y, double X1, double X2, double Reach = 0)
    {
        // A record has no place for the reach, so it goes into Book under the line's number, where
        // Draw looks it up. Two lines with one number would share it.
        Book.Reach[Number] = Reach;
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 10, 0, Number));
        line->SetElements({{TMapCoordF(Y, X1), TMapCoordF(Y, X2)}});
        TGrfFileRec rec;
        line->SaveToData(rec);
        return rec;
    }
    void Target(TTarget Target) { Exec->SetTargetId(TTargetID{Target, 0}); }
    QList<int32_t> FoundNumbers() const
    {
        QList<int32_t> n;
        for (int i = 0; i < Found->GetCount(); ++i)
            n << Found->GetObject(i)->GetNumber();
        return n;
    }

    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    std::shared_ptr<TLocationDouble> Location = std::make_shared<TLocationDouble>();
    QImage Image{101, 101, QImage::Format_ARGB32_Premultiplied};
    TMapCanvasGdi::Ptr Canvas;
    IMapObjectsPtr Found = std::make_shared<TMapObjects>();
    // Made after the test's line class is registered.
    std::optional<TCommExecutive> Exec;
};

TEST_F(CommExecutive, PaintDrawsEveryRecordWithOneReusedObject)
{
    Target(twPaint);
    Exec->RecExecute(Line(1, 0, 0, 10));
    const IGrfObjectPtr reused = Exec->GrfObject();
    Exec->RecExecute(Line(2, 5, 0, 10));
    // The second record was loaded into the object that served the first, so a pointer kept from
    // GrfObject() changes its content with the next record.
    EXPECT_EQ(Exec->GrfObject(), reused);
    EXPECT_EQ(reused->GetLayerType(), ltGrf);
    ASSERT_EQ(Book.Drawn.size(), 2);
    EXPECT_EQ(Book.Drawn[0], qMakePair(1, dmNormal));
    EXPECT_EQ(Book.Drawn[1], qMakePair(2, dmNormal));
    EXPECT_EQ(Found->GetCount(), 0);
    // One step of progress for each record.
    EXPECT_EQ(Process->Steps, 2);
}

TEST_F(CommExecutive, PrintDrawsForPrinting)
{
    Target(twPrint);
    Exec->RecExecute(Line(1, 0, 0, 10));
    ASSERT_EQ(Book.Drawn.size(), 1);
    EXPECT_EQ(Book.Drawn[0].second, dmPrint);
}

TEST_F(CommExecutive, ALineHalfInsideIsHitWithoutDrawing)
{
    Target(twIdent);
    Exec->SetRect(TMapRectF{TMapCoordF(0, 0), TMapCoordF(10, 10), 0});
    // The line runs from X 5 to 15 at Y 5 and the rectangle ends at 10, so its geometry alone
    // decides and Draw is not called.
    Exec->RecExecute(Line(7, 5, 5, 15));
    EXPECT_EQ(FoundNumbers(), QList<int32_t>{7});
    EXPECT_TRUE(Book.Drawn.isEmpty());
    // The hit is a copy: the reused object is not handed out.
    EXPECT_NE(Found->GetObject(0), std::static_pointer_cast<IMapObject>(Exec->GrfObject()));
}

TEST_F(CommExecutive, AWideLineBesideTheRectangleIsHitThroughTheIdentificationCanvas)
{
    Target(twIdent);
    Exec->SetRect(TMapRectF{TMapCoordF(0, 0), TMapCoordF(10, 10), 0});
    Exec->RecExecute(Line(1, 14, 0, 10, 1)); // its band ends 3 away
    Exec->RecExecute(Line(2, 12, 0, 10, 5)); // its band reaches in
    // Neither line itself touches the rectangle, which ends at Y 10, so both are drawn to find
    // out. The first band covers Y 13 to 15 and misses; the second covers 7 to 17 and hits.
    EXPECT_EQ(FoundNumbers(), QList<int32_t>{2});
    ASSERT_EQ(Book.Drawn.size(), 2);
    EXPECT_EQ(Book.Drawn[0].second, dmIdent);
}

TEST_F(CommExecutive, ARotatedRectangleCountsByItsTurnedCorners)
{
    Target(twIdent);
    // A square of side 2 turned by 45 degrees around its centre reaches
    // sqrt(2) along the axes: a line 1.2 off the centre crosses it, though it
    // misses the square before it was turned; one 1.6 off misses it.
    const TMapRectF square = RotateRect(TMapRectF{TMapCoordF(19, 19), TMapCoordF(21, 21), 0}, TMapCoordF(20, 20),
                                        M_PI / 4);
    Exec->SetRect(square);
    // Without a canvas the width of a drawing cannot make a hit, so the geometry alone is judged.
    Exec->SetMapCanvas(nullptr);
    Exec->RecExecute(Line(1, 21.2, 15, 25));
    Exec->RecExecute(Line(2, 20.6, 15, 25));
    // The turned square reaches up to about 21.414. Y 21.2 is under that though above the unturned
    // edge at 21, 20.6 is inside either way, and 21.6 is beyond.
    Exec->RecExecute(Line(3, 21.6, 15, 25));
    EXPECT_EQ(FoundNumbers(), (QList<int32_t>{1, 2}));
}

TEST_F(CommExecutive, ATextSearchKeepsNoMoreThanTheLocationServiceAllows)
{
    Target(twFind);
    for (int32_t n = 1; n <= 5; ++n)
        Exec->RecExecute(Line(n, 0, 0, 10));
    EXPECT_EQ(FoundNumbers(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(Exec->FindCount(), 3);
    // The cap limits what is kept and not what is read: records 4 and 5 still count as steps.
    EXPECT_EQ(Process->Steps, 5);
}

TEST_F(CommExecutive, ARecordThatFailsToLoadIsReportedAndDrawnAllTheSame)
{
    Target(twPaint);
    TGrfFileRec rec = Line(4, 0, 0, 10);
    // Replaces the stored data with three bytes that do not load, while the record keeps its
    // identification.
    rec.Data = NewMemoryIStream(QByteArray(3, char(1)));
    QString reason;
    // A separate object loads the same record first, both to prove that it fails and to get the
    // reason the report has to repeat.
    ASSERT_FALSE(NewMapObject<TObjLine>()->LoadFromData(rec, reason));
    Exec->RecExecute(rec);
    EXPECT_EQ(Paint->Report->Rows(),
              QStringList{QStringLiteral("Mapa: ") + GrfIdtToStr(rec.Idt) + QLatin1Char(' ') + reason});
    ASSERT_EQ(Book.Drawn.size(), 1);
    EXPECT_EQ(Book.Drawn[0].first, 4);
}

TEST_F(CommExecutive, AnObjectThatThrowsIsLoggedAndTheReadGoesOn)
{
    karbo::test::LogCapture log;
    Target(twPaint);
    Book.Throws[1] = true;
    Exec->RecExecute(Line(1, 0, 0, 10));
    Exec->RecExecute(Line(2, 0, 0, 10));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral(
                                    "TDrawExcecutive.InternalTreatProc: Object drawing failed (%1, pero chybí)")
                                                .arg(GrfKindNames[2])});
    // The throwing line was noted before it threw, and the exception stayed inside RecExecute, so
    // the second line was drawn as well.
    EXPECT_EQ(Book.Drawn.size(), 2);
    EXPECT_EQ(Process->Steps, 2);
}

TEST_F(CommExecutive, TheUsersAbortRaisesTheInterruptFlag)
{
    Target(twPaint);
    Process->AbortAt = 2;
    Exec->RecExecute(Line(1, 0, 0, 10));
    // The first step is still below AbortAt; the flag rises with the second. It belongs to the
    // progress module and not to Exec, so it would outlive this test if TearDown did not clear it.
    EXPECT_FALSE(ProgressInterrupted());
    Exec->RecExecute(Line(2, 0, 0, 10));
    EXPECT_TRUE(ProgressInterrupted());
}

TEST_F(CommExecutive, AnOwnLoadingReplacesTheBuiltInOne)
{
    Target(twFind);
    QList<int32_t> seen;
    Exec->SetOnLoadData([&](TCommExecutive& Sender, TTargetID Id, const TGrfFileRec& Data, IGrfObjectPtr& Obj) {
        EXPECT_EQ(&Sender, &*Exec);
        EXPECT_EQ(Id.Target, twFind);
        seen << Data.Idt.Number;
        auto own = NewMapObject<TObjLine>();
        // The number is moved by 100, so 101 among the hits proves that the handler's object was
        // taken and not one loaded from record 1.
        own->SetIdt(TGrfIdt::Make(2, 1, 1, Data.Idt.Number + 100));
        Obj = own;
    });
    Exec->RecExecute(Line(1, 0, 0, 10));
    EXPECT_EQ(seen, QList<int32_t>{1});
    EXPECT_EQ(FoundNumbers(), QList<int32_t>{101});
}

TEST(CommExecutiveAlone, WithoutARegistryNothingFailsAndTheSearchKeepsTwenty)
{
    // Map is global, so this holds only if the tests run before it have cleared it, as the
    // fixture's TearDown does.
    ASSERT_EQ(Map, nullptr);
    // Takes kind 2 back from the test's band line, which an earlier test in the same process may
    // have registered.
    RegisterMapObjectClass<TObjLine>(2);
    auto found = std::make_shared<TMapObjects>();
    TCommExecutive exec(ltCad, 2);
    exec.SetObjects(found);
    exec.SetTargetId(TTargetID{twFind, 0});
    for (int32_t n = 1; n <= 25; ++n) {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 10, 0, n));
        line->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 1)}});
        TGrfFileRec rec;
        line->SaveToData(rec);
        exec.RecExecute(rec);
    }
    // With no location service to ask, the search falls back to a cap of 20: of the 25 records the
    // last five are not kept.
    EXPECT_EQ(found->GetCount(), 20);
}

} // namespace

} // namespace commexecutivetest
