// The cadastral-area and city-district layers over real tables of the
// embedded engine, created and activated by the layer manager: drawing on a
// recording window canvas by scale and switches, the overview drawing,
// identification, text search, lookups, location, object information, the
// identification frames and the selections through the browsers' own forms.
#include "CadFixture.h"
#include "../admin/LayerTestTools.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/LogCapture.h"

#include <QLabel>
#include <QPushButton>

#include <ostream>

namespace layercadtest {

using namespace cadtest;
using namespace layeradmintest;

// Base of the suites of this file. It adds a process control double that counts progress, the
// services of the attribute dialog, and helpers that reduce drawn or identified objects to
// comparable numbers.
class LayerCad : public CadTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, because Map is needed for SetProcessControl below.
        CadTest::SetUp();
        InstallPileAttrServices();
        // Shared between the fixture and Map, so a test can read from it how many steps the layer
        // reported.
        Process = std::make_shared<TProcessDouble>();
        Map->SetProcessControl(Process);
    }
    void TearDown() override
    {
        // The hooks and the failure flags are static and outlive the test. The lambdas put in
        // StatementRun hold references to locals of the test, so one left behind would write to a
        // dead list as soon as a later test made a multiple selection.
        TLayerCad::StatementRun = nullptr;
        TLayerDst::StatementRun = nullptr;
        TLayerCad::FailSelectiveFile = false;
        TLayerDst::FailSelectiveFile = false;
        PileAttrServices.reset();
        CadTest::TearDown();
    }
    // Built anew from the defaults, as the reference against which drawn colours and the layer's
    // own palette are compared.
    TPalette Palette()
    {
        TPalette p;
        SetDefaultPalette(p);
        return p;
    }
    // The objects identified at a point of window 0 at the scale, as
    // number × 1000 + level.
    QList<int32_t> IdentAt(ILayerComm& Layer, const TMapCoordF& P, double Scale = 50000,
                           TReadResult* Result = nullptr)
    {
        // The canvas is centred on the point itself, so the point is in view at whatever scale is
        // asked for.
        TRecordingCanvas canvas(&Image, P, Scale);
        TMapObjects found;
        // A rectangle with both corners at P and a margin of 0, that is, a single point. Window 0
        // is used, so the identification switch of window 0 decides.
        const TReadResult r = Layer.Ident(0, canvas, TMapRectF{P, P, 0}, found);
        if (Result)
            *Result = r;
        QList<int32_t> numbers;
        // Number and level in one value: area 11 on level 40 gives 11 × 1000 + 40 = 11040. This
        // holds as long as levels stay below 1000.
        for (int i = 0; i < found.GetCount(); ++i)
            numbers << found.GetObject(i)->GetNumber() * 1000 + found.GetObject(i)->GetLevel();
        return numbers;
    }
    static QList<int32_t> Numbers(const QList<TGrfIdt>& Idts)
    {
        // One object may leave several entries on the canvas, so repeated numbers are dropped. The
        // sorting makes the result independent of the order of drawing.
        QList<int32_t> numbers;
        for (const TGrfIdt& idt : Idts)
            if (!numbers.contains(idt.Number))
                numbers << idt.Number;
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    std::shared_ptr<TProcessDouble> Process;
    QImage Image{400, 400, QImage::Format_ARGB32};
};

// ---- drawing --------------------------------------------------------------------------------

struct ScaleCase
{
    const char* Name;
    double Scale;
    // Upper limit of the range; 0 stands for none.
    double Max;
    bool Draws;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CadScaleRule : public LayerCad, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(CadScaleRule, DrawsOnlyInTheRange)
{
    const ScaleCase& c = GetParam();
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    // The lower limit is 1000 in all cases; the upper one comes from the case. The settings are
    // those of the live layer, so the change applies to the next Draw.
    CadCfg()->SetScaleRange({1000, c.Max});
    // On the boundary of areas 11 and 12, in view at every scale.
    TRecordingCanvas canvas(&Image, TMapCoordF(701000, 1040500), c.Scale);
    // A scale outside the range is no error: Draw answers lrOK all the same, and just the empty
    // canvas tells that nothing was drawn.
    EXPECT_EQ(Cad()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Idts.isEmpty(), c.Draws);
}

// Both limits belong to the range: 1000 and 400000 draw, 999 and 400001 do not. With no upper
// limit even 1 : 5000000 draws.
INSTANTIATE_TEST_SUITE_P(Scales, CadScaleRule,
                         testing::Values(ScaleCase{"BelowMin", 999, 0, false}, ScaleCase{"AtMin", 1000, 0, true},
                                         ScaleCase{"HugeWithoutMax", 5000000, 0, true},
                                         ScaleCase{"AtMax", 400000, 400000, true},
                                         ScaleCase{"AboveMax", 400001, 400000, false}),
                         [](const testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.Name); });

struct KindCase
{
    const char* Name;
    bool Border;
    bool Label;
};

void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CadKinds : public LayerCad, public testing::WithParamInterface<KindCase>
{
};

// Runs the four combinations of the two switches. Line and label get different colours and
// opacities, 4 with 128 and 6 with 200, none of them a default, so a pen used for the wrong kind
// would be noticed.
TEST_P(CadKinds, DrawBoundariesAndLabelsAsSwitched)
{
    const KindCase& c = GetParam();
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    CadCfg()->SetCheck(cckBorderDraw, 0, c.Border);
    CadCfg()->SetCheck(cckLabelDraw, 0, c.Label);
    TLineCfg line = CadCfg()->Line(0)->GetDisplay();
    line.Color = 4;
    line.Opacity = 128;
    CadCfg()->Line(0)->SetDisplay(line);
    TTextCfg text = CadCfg()->Text(0)->GetDisplay();
    text.Color = 6;
    text.Opacity = 200;
    CadCfg()->Text(0)->SetDisplay(text);
    // 1 : 20000 lies inside the default range of 100 to 400000, so only the two switches decide
    // what appears.
    TRecordingCanvas canvas(&Image, CentreOf(Square1), 20000);
    EXPECT_EQ(Cad()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(!canvas.Lines.isEmpty(), c.Border);
    EXPECT_EQ(!canvas.Strings.isEmpty(), c.Label);
    // Draw outlines the areas and does not fill them, even with boundaries on; Preview is the one
    // that fills.
    EXPECT_EQ(canvas.Fills, 0);
    // With boundaries off the list is empty and the loop checks nothing; whether it should be
    // empty was settled above.
    for (const auto& l : canvas.Lines) {
        EXPECT_EQ(l.Color, PaletteIndexToColor(canvas, Palette(), 4, 128));
        EXPECT_EQ(l.Width, (TMapSize{3, muDynamic}));
        EXPECT_TRUE(l.InObject);
    }
    for (const auto& s : canvas.Strings) {
        EXPECT_EQ(s.Font, QStringLiteral("Arial"));
        EXPECT_EQ(s.Height, (TMapSize{20, muDynamic}));
        EXPECT_EQ(s.Color, PaletteIndexToColor(canvas, Palette(), 6, 200));
    }
    // The expected value borrows just the number from the entry, so the comparison is about the
    // level and the other parts of the identification.
    for (const TGrfIdt& idt : canvas.Idts)
        EXPECT_EQ(idt, TGrfIdt::Make(3, CadasterLevel, 0, idt.Number));
    for (TLayerType l : canvas.Layers)
        EXPECT_EQ(l, ltCad);
    if (c.Border || c.Label)
        EXPECT_EQ(Numbers(canvas.Idts), (QList<int32_t>{11, 12, 13}));
    else {
        EXPECT_TRUE(canvas.Idts.isEmpty());
        // With both switches off not a single progress step is reported: no objects are gone
        // through to draw nothing.
        EXPECT_EQ(Process->Steps, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, CadKinds,
                         testing::Values(KindCase{"Both", true, true}, KindCase{"BorderOnly", true, false},
                                         KindCase{"LabelOnly", false, true}, KindCase{"None", false, false}),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerCad, LabelsTurnByTheRotationRule)
{
    // The argument gives the stored labels a turn. The same world is then drawn under both
    // rotation rules, so the difference comes from the setting and not from the data.
    WriteCadWorld(30);
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    CadCfg()->SetCheck(cckBorderDraw, 0, false);
    CadCfg()->SetCheck(cckLabelDraw, 0, true);
    TTextCfg text = CadCfg()->Text(0)->GetDisplay();
    text.Rotation = srNone;
    CadCfg()->Text(0)->SetDisplay(text);
    TRecordingCanvas flat(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Cad()->Draw(twPaint, 0, flat), lrOK);
    ASSERT_FALSE(flat.Strings.isEmpty());
    for (const auto& s : flat.Strings)
        EXPECT_NEAR(s.Rotation, 0, 1e-3);
    text.Rotation = srNonZeroAngle;
    CadCfg()->Text(0)->SetDisplay(text);
    // A second image and canvas keep the strings of the two drawings apart; a recording canvas
    // collects whatever is drawn on it.
    QImage second(400, 400, QImage::Format_ARGB32);
    TRecordingCanvas turned(&second, CentreOf(Square2), 20000);
    EXPECT_EQ(Cad()->Draw(twPaint, 0, turned), lrOK);
    ASSERT_FALSE(turned.Strings.isEmpty());
    // Asserts that the label is turned, not by how much.
    EXPECT_GT(std::abs(turned.Strings[0].Rotation), 1e-3);
}

TEST_F(LayerCad, AnUnreadablePileIsReportedWhenPainting)
{
    // A "Cadaster_Pile" of another kind of table: there, but refused at opening.
    TidaTableInfo info = TidaTableInfo::Make(ftDigInfo, TPileFile::TableVersion, TPileFile::TableRecordSize);
    TIdaError error;
    // Has the fields, indices, version and record size of a pile and differs in the file type
    // ftDigInfo, so the type is what makes the layer refuse it.
    const auto other = TIdaFile::Open<TIdaFile>(Session(), SysDb, CadasterPileTable, QString(), TPileFile::Fields(),
                                                TPileFile::Indices(), info, TidaTableOpenOptions{ooCanCreate}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    // Closed before the login, so that the test's own handle plays no part when the layer opens
    // the table.
    other->Close();
    // The other two tables are in order, which leaves the pile as the one cause of the error.
    WriteCadasters();
    WriteObjects(CadasterObjTable, CadasterLevel, CadAreas());
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    const auto paint = std::make_shared<TReportPaint>();
    Map->SetPaint(paint);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    // Both targets answer lrError, but the report gets a message just from painting: none after
    // twPrint, one after twPaint.
    EXPECT_EQ(Cad()->Draw(twPrint, 0, canvas), lrError);
    EXPECT_EQ(paint->Report->MessagesCount(), 0);
    EXPECT_EQ(Cad()->Draw(twPaint, 0, canvas), lrError);
    ASSERT_EQ(paint->Report->MessagesCount(), 1);
    const QStringList rows = paint->Report->Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("Cadaster_Pile: "))) << rows.join(u'|').toStdString();
    // Longer than the prefix, so some text of the error has to follow the table name.
    EXPECT_GT(rows.last().size(), QStringLiteral("Cadaster_Pile: ").size());
    EXPECT_TRUE(canvas.Idts.isEmpty());
}

TEST_F(LayerCad, ThePreviewDrawsAreasAndBoundariesWithThePreviewPen)
{
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    // Drawing and boundaries are switched off and the range of 1 to 2 excludes the canvas scale of
    // 20000. Preview has to draw regardless, so it must not consult any of these settings.
    Cad()->Cfg()->SetDraw(0, false);
    CadCfg()->SetCheck(cckBorderDraw, 0, false);
    CadCfg()->SetScaleRange({1, 2});
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    // A marker colour, to show that Preview sets the brush itself: afterwards the foreground is 0
    // and no longer this value.
    canvas.Brush()->AssignSolid(0xFF123456u);
    EXPECT_EQ(Cad()->Preview(canvas), lrOK);
    ASSERT_FALSE(canvas.Lines.isEmpty());
    EXPECT_GT(canvas.Fills, 0);
    for (const auto& l : canvas.Lines) {
        // The preview has its own width of 0.6 point in place of the 3 dynamic units of the
        // settings. The colour still comes from the settings, palette index 0 at full opacity.
        EXPECT_EQ(l.Width, (TMapSize{0.6, muPoint}));
        EXPECT_EQ(l.Color, PaletteIndexToColor(canvas, Palette(), 0, 255));
    }
    EXPECT_EQ(canvas.Brush()->FgColor(), 0u);
    EXPECT_EQ(Numbers(canvas.Idts), (QList<int32_t>{11, 12, 13}));
}

// ---- identification, search, lookups ---------------------------------------------------------

TEST_F(LayerCad, IdentificationFindsTheAreaUnderThePointButNotInItsHole)
{
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    // Starts as lrError, so the lrOK checked below must have been set by the call. Finding nothing
    // is a success.
    TReadResult r = lrError;
    EXPECT_TRUE(IdentAt(*Cad(), TMapCoordF(690000, 1030000), 50000, &r).isEmpty());
    EXPECT_EQ(r, lrOK);
    EXPECT_EQ(IdentAt(*Cad(), TMapCoordF(700100, 1040100)), (QList<int32_t>{11040}));
    EXPECT_EQ(IdentAt(*Cad(), CentreOf(Square2)), (QList<int32_t>{12040}));
    // The hole lies within the outline of area 11, and a point in it still belongs to no area.
    EXPECT_TRUE(IdentAt(*Cad(), CentreOf(Hole1)).isEmpty());
    // IdentAt works in window 0, so switching that window off hides the area that was found just
    // before.
    Cad()->Cfg()->SetIdent(0, false);
    EXPECT_TRUE(IdentAt(*Cad(), CentreOf(Square2)).isEmpty());
}

TEST_F(LayerCad, WithoutTheObjectTableNothingIsIdentified)
{
    WriteCadasters();
    // The pile holds the same areas but does not replace the object table: identification and
    // FindText both end without objects, and without an error.
    WritePile(CadasterPileTable, CadasterLevel, CadAreas());
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    EXPECT_FALSE(Cad()->ExistsObjFile());
    TReadResult r = lrError;
    EXPECT_TRUE(IdentAt(*Cad(), CentreOf(Square2), 50000, &r).isEmpty());
    EXPECT_EQ(r, lrOK);
    // A found record whose object is missing adds nothing.
    TMapObjects found;
    EXPECT_EQ(Cad()->FindText(QStringLiteral("Bub"), found), lrOK);
    EXPECT_EQ(found.GetCount(), 0);
}

TEST_F(LayerCad, LookupsAsATable)
{
    WriteCadWorld();
    LogInCad({ltCad});
    // Taken through the interface that other layers get from the manager, not through the
    // fixture's Cad().
    const std::shared_ptr<ILayerCad> cad = Layers->GetCad();
    ASSERT_TRUE(cad);
    EXPECT_TRUE(cad->ExistsPileFile());
    EXPECT_TRUE(cad->ExistsObjFile());
    EXPECT_TRUE(cad->ExistsDataFile());
    EXPECT_TRUE(cad->ExistsCadaster(12));
    EXPECT_FALSE(cad->ExistsCadaster(14));
    EXPECT_EQ(cad->GetData(13), CadRecs[2]);
    // Number 0 and unknown numbers are answered with neutral values: an empty record, 0, or for
    // names the text supplied by the caller.
    EXPECT_EQ(cad->GetData(0), TCadasterRec());
    EXPECT_EQ(cad->GetVillageNumber(13), 501);
    EXPECT_EQ(cad->GetVillageNumber(99), 0);
    EXPECT_EQ(cad->GetName(11, QStringLiteral("?")), QStringLiteral("Hradčany"));
    EXPECT_EQ(cad->GetName(0, QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_EQ(cad->GetName(99, QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_EQ(cad->GetOldNumber(12), 712);
    EXPECT_EQ(cad->GetOldNumber(99), 0);
    EXPECT_EQ(cad->GetNumber(QStringLiteral("Bubeneč")), 12);
    // GetNumber wants the complete name, and a start such as "Bub" gives 0. SearchNumber below
    // accepts it and finds 12.
    EXPECT_EQ(cad->GetNumber(QStringLiteral("Bub")), 0);
    int32_t number = 0;
    EXPECT_TRUE(cad->SearchNumber(QStringLiteral("Bub"), number));
    EXPECT_EQ(number, 12);
    QStringList names;
    cad->GetNames(names, true);
    EXPECT_EQ(names, (QStringList{"12=Bubeneč", "13=Černý Most", "11=Hradčany"}));
    const IXmlDocumentPtr list = cad->GetList(QStringLiteral("č"), mmContains);
    ASSERT_TRUE(list);
    // All three names contain the letter: Bubeneč, Hradčany and, with a capital, Černý Most.
    EXPECT_EQ(list->DocumentElement()->ChildCount(), 3);
    QList<int32_t> read;
    // With pmNone and empty strings the callback is run for the three records of the table. It
    // gets the raw record, so the number is read through the data source with GetTrueValue; the
    // sorting below leaves the order of reading open.
    EXPECT_EQ(cad->Read(pmNone, QString(), QString(),
                        [&](void* Rec) {
                            read << Cad()->DataFile()->GetDataSource()->GetTrueValue(Rec, QStringLiteral("Number")).toInt();
                        }),
              lrOK);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (QList<int32_t>{11, 12, 13}));
}

TEST_F(LayerCad, TextSearchByNumberAndByNameStart)
{
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    TMapObjects byNumber;
    // A text of digits is taken as an area number. The result is the map object on level 40, not
    // the table record.
    EXPECT_EQ(Cad()->FindText(QStringLiteral("13"), byNumber), lrOK);
    ASSERT_EQ(byNumber.GetCount(), 1);
    EXPECT_EQ(byNumber.GetObject(0)->GetNumber(), 13);
    EXPECT_EQ(byNumber.GetObject(0)->GetLevel(), CadasterLevel);
    TMapObjects byName;
    EXPECT_EQ(Cad()->FindText(QStringLiteral("hrad"), byName), lrOK);
    ASSERT_EQ(byName.GetCount(), 1);
    EXPECT_EQ(byName.GetObject(0)->GetNumber(), 11);
    TMapObjects none;
    // No match is no error: lrOK with an empty result.
    EXPECT_EQ(Cad()->FindText(QStringLiteral("Praha"), none), lrOK);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(LayerCad, LocationAndIntersectionOverLevel40)
{
    WriteCadWorld();
    LogInCad({ltCad});
    const std::shared_ptr<ILayerCad> cad = Layers->GetCad();
    ASSERT_TRUE(cad);
    EXPECT_EQ(cad->Locate(CentreOf(Square2)), 12);
    EXPECT_EQ(cad->Locate(CentreOf(Square3)), 13);
    // A point outside the areas gives 0, which callers have to treat as "none".
    EXPECT_EQ(cad->Locate(TMapCoordF(690000, 1030000)), 0);
    // A line mostly in area 12.
    auto line = NewMapObject<TObjLine>();
    // The line is 1600 m long and crosses the boundary at 701000. 100 m lie before it and 1500 m
    // beyond it, about 94 percent in area 12, well over the half.
    line->SetElements({{{700900, 1040500}, {702500, 1040500}}});
    EXPECT_EQ(cad->Locate(std::dynamic_pointer_cast<IGrfObject>(line), 0.5), 12);
    // Runs through all three areas. The numbers are not freed of duplicates here, so the expected
    // list also demands exactly one piece per area.
    const TIntersections pieces = cad->LineIntersection({{{700500, 1040100}, {703500, 1040100}}});
    QList<int32_t> numbers;
    for (const auto& p : pieces)
        numbers << p.Number;
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int32_t>{11, 12, 13}));
}

TEST_F(LayerCad, NamesPaletteInfoAndObjectInformation)
{
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    // The information text is stored with the table itself under "Info", and DataFileInfo reads it
    // from there.
    Cad()->DataFile()->SetAppData(QStringLiteral("Info"), QStringLiteral("stav 2024"));
    EXPECT_EQ(Cad()->DataFileInfo(), QStringLiteral("stav 2024"));
    const auto area = std::dynamic_pointer_cast<IGrfObject>(Cad()->GetObject(12));
    ASSERT_TRUE(area);
    EXPECT_EQ(Cad()->ObjectName(*std::dynamic_pointer_cast<IMapObject>(area)), QStringLiteral("Bubeneč"));
    // The text argument has no influence: the name follows from the number in the identification.
    // For the unknown area 99 it is empty.
    EXPECT_EQ(Cad()->ObjectName(QStringLiteral("whatever"), TGrfIdt::Make(3, CadasterLevel, 0, 13)),
              QStringLiteral("Černý Most"));
    EXPECT_EQ(Cad()->ObjectName(QString(), TGrfIdt::Make(3, CadasterLevel, 0, 99)), QString());
    // The table name makes no difference while the layer has its tables. Without them an empty
    // palette is returned, as AbsentTablesAnswerAsEmpty shows.
    EXPECT_EQ(Cad()->DrawPalette(QStringLiteral("any table")), Palette());
    QStringList info;
    Cad()->ObjectInfo(area, info);
    EXPECT_EQ(info, (QStringList{"Název: Bubeneč", "Číslo: 12", "Původní číslo: 712", "Výměra: 4 000 000 m2"}));
    info.clear();
    Cad()->ObjectInfo(std::dynamic_pointer_cast<IGrfObject>(Cad()->GetObject(11)), info);
    // The square of 1 000 000 m2 less its hole of 90 000 m2, so the information agrees with the
    // Area column of the table.
    EXPECT_EQ(info.last(), QStringLiteral("Výměra: 910 000 m2"));
}

TEST_F(LayerCad, TheFrameShowsTheIdentifiedArea)
{
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    TCadIdentFrame frame;
    // Update writes the caption into HeadPnl, so a label must be in place before the call. As a
    // child of the frame it is deleted together with it.
    frame.HeadPnl = new QLabel(&frame);
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Cad()->GetObject(11)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Katastr"));
    EXPECT_EQ(frame.edtNumber->Value().toInt(), 11);
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Hradčany"));
    EXPECT_EQ(frame.edtOldNumber->text(), QStringLiteral("711"));
    EXPECT_NEAR(frame.edtSize->Value().toDouble(), 910000, 1e-3);
    // The unit is split over two labels: the gap in "[m  ]" leaves room for the exponent, which is
    // the 2 of the second label.
    EXPECT_EQ(frame.lblUnits1->text(), QStringLiteral("[m  ]"));
    EXPECT_EQ(frame.lblUnits2->text(), QStringLiteral("2"));
    EXPECT_EQ(frame.edtName->toolTip(), QStringLiteral("Název katastru"));
    EXPECT_EQ(frame.edtSize->toolTip(), QStringLiteral("Plošná výměra katastru"));
    EXPECT_EQ(frame.lblSecond->text(), QStringLiteral("Původní č."));
}

TEST_F(LayerCad, AbsentTablesAnswerAsEmpty)
{
    // Nothing was written, and still the login creates the layer. Its calls then answer with empty
    // or neutral values.
    LogInCad({ltCad});
    const auto cad = Cad();
    ASSERT_TRUE(cad);
    EXPECT_FALSE(cad->ExistsPileFile());
    EXPECT_FALSE(cad->ExistsObjFile());
    EXPECT_FALSE(cad->ExistsDataFile());
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    // A missing pile counts as nothing to draw and gives lrOK, unlike a pile that is there but
    // cannot be opened, which gives lrError.
    EXPECT_EQ(cad->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(cad->Preview(canvas), lrOK);
    EXPECT_TRUE(canvas.Idts.isEmpty());
    EXPECT_TRUE(IdentAt(*cad, CentreOf(Square2)).isEmpty());
    EXPECT_EQ(cad->GetName(11, QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(cad->GetData(11), TCadasterRec());
    EXPECT_EQ(cad->GetNumber(QStringLiteral("Hradčany")), 0);
    EXPECT_FALSE(cad->GetObject(11));
    EXPECT_EQ(cad->Locate(CentreOf(Square2)), 0);
    EXPECT_TRUE(cad->LineIntersection({{{700500, 1040100}, {703500, 1040100}}}).isEmpty());
    TMapObjects found;
    EXPECT_EQ(cad->FindText(QStringLiteral("11"), found), lrOK);
    EXPECT_EQ(found.GetCount(), 0);
    EXPECT_EQ(cad->GetList(QString(), mmContains)->DocumentElement()->ChildCount(), 0);
    EXPECT_EQ(cad->DataFileInfo(), QString());
    EXPECT_EQ(cad->DrawPalette(QString()), TPalette());
}

// ---- city districts ---------------------------------------------------------------------------

TEST_F(LayerCad, DistrictWardNames)
{
    WriteDstWorld();
    LogInCad({ltDst});
    const std::shared_ptr<ILayerDst> dst = Layers->GetDst();
    ASSERT_TRUE(dst);
    EXPECT_TRUE(dst->ExistsWardFile());
    EXPECT_TRUE(dst->ExistsDistrict(21));
    EXPECT_FALSE(dst->ExistsDistrict(23));
    EXPECT_EQ(dst->GetWard(21), 2);
    EXPECT_EQ(dst->GetName(21, QString()), QStringLiteral("Praha 2"));
    EXPECT_EQ(dst->GetWardName(int16_t(1), QStringLiteral("?")), QStringLiteral("Obvod Praha 1"));
    EXPECT_EQ(dst->GetWardName(int16_t(9), QStringLiteral("?")), QStringLiteral("?"));
    // Goes in two steps, from district 21 to its ward 2 and from there to the book. District 22
    // fails at the second step, as the book lacks its ward, and gets the caller's default.
    EXPECT_EQ(dst->GetDistrictWardName(21, QStringLiteral("?")), QStringLiteral("Obvod Praha 2"));
    EXPECT_EQ(dst->GetDistrictWardName(22, QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_EQ(dst->GetData(22), DstRecs[2]);
    EXPECT_EQ(dst->Locate(CentreOf(Square3)), 22);
}

TEST_F(LayerCad, WithoutTheWardBookEveryWardNameIsEmpty)
{
    // Writes the districts without the ward book.
    WriteDstWorld(false);
    LogInCad({ltDst});
    const std::shared_ptr<ILayerDst> dst = Layers->GetDst();
    ASSERT_TRUE(dst);
    EXPECT_FALSE(dst->ExistsWardFile());
    // Without the book the answer is an empty text and not the caller's "?". The default is used
    // when the book is there but lacks the ward.
    EXPECT_EQ(dst->GetWardName(int16_t(1), QStringLiteral("?")), QString());
    EXPECT_EQ(dst->GetDistrictWardName(20, QStringLiteral("?")), QString());
    QStringList shown;
    // Catches the messages while the scope lives, so that no real dialog waits for an answer.
    TMessagePresenterScope scope(
        [&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            shown << Msg;
            return true;
        });
    int16_t ward = 2;
    // Without the book both ward selections show one message, answer false and leave their
    // argument as it was.
    EXPECT_FALSE(dst->SelectWard(ward));
    EXPECT_EQ(ward, 2);
    QList<int16_t> wards{1};
    EXPECT_FALSE(dst->MultiSelectWard(wards));
    EXPECT_EQ(wards, (QList<int16_t>{1}));
    EXPECT_EQ(shown, (QStringList{"Číselník obvodů nenalezen!", "Číselník obvodů nenalezen!"}));
}

TEST_F(LayerCad, DistrictLabelsOnlyReadTextsOfLevel50)
{
    WriteDstWorld();
    WriteCadWorld();
    // Called without a list, so the cadastral layer is up next to the districts. Its labels cover
    // the same ground and must not get into the district drawing.
    LogInCad();
    ASSERT_TRUE(Dst());
    DstCfg()->SetCheck(cckBorderDraw, 0, false);
    DstCfg()->SetCheck(cckLabelDraw, 0, true);
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Dst()->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_TRUE(canvas.Lines.isEmpty());
    EXPECT_EQ(canvas.Fills, 0);
    ASSERT_FALSE(canvas.Strings.isEmpty());
    QStringList texts;
    for (const auto& s : canvas.Strings)
        texts << s.Text;
    // A label may be drawn more than once, so repeated texts are dropped. The sort goes by
    // character code, which puts Č after P; hence Čakovice at the end, unlike in the name order of
    // the tables.
    texts.removeDuplicates();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Praha 1", "Praha 2", "Čakovice"}));
    for (const auto& s : canvas.Strings)
        EXPECT_EQ(s.Color, PaletteIndexToColor(canvas, Palette(), 5, 255));
    for (const TGrfIdt& idt : canvas.Idts)
        EXPECT_EQ(idt.Level, DistrictLevel);
    for (TLayerType l : canvas.Layers)
        EXPECT_EQ(l, ltDst);
}

TEST_F(LayerCad, DistrictIdentificationOnNeitherStillCountsTheElements)
{
    WriteDstWorld();
    LogInCad({ltDst});
    ASSERT_TRUE(Dst());
    // On the boundary's outside, between the squares 2 and 3 there is none;
    // a point south of both lies in the box of the read tiles only.
    EXPECT_TRUE(IdentAt(*Dst(), CentreOf(Hole1)).isEmpty());
    // Nothing was identified, yet progress steps were reported: the elements read count whether or
    // not they contain the point.
    const int steps = Process->Steps;
    EXPECT_EQ(Process->Increments, 1);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(IdentAt(*Dst(), CentreOf(Square2)), (QList<int32_t>{21050}));
    // Goes up by one with each identification, from 1 after the first to 2 here.
    EXPECT_EQ(Process->Increments, 2);
}

TEST_F(LayerCad, DistrictPreviewAndInformation)
{
    WriteDstWorld();
    LogInCad({ltDst});
    ASSERT_TRUE(Dst());
    TRecordingCanvas canvas(&Image, CentreOf(Square2), 20000);
    EXPECT_EQ(Dst()->Preview(canvas), lrOK);
    ASSERT_FALSE(canvas.Lines.isEmpty());
    // The same preview width as for cadastral areas, with the district colour, palette index 5.
    EXPECT_EQ(canvas.Lines[0].Color, PaletteIndexToColor(canvas, Palette(), 5, 255));
    EXPECT_EQ(canvas.Lines[0].Width, (TMapSize{0.6, muPoint}));
    QStringList info;
    Dst()->ObjectInfo(std::dynamic_pointer_cast<IGrfObject>(Dst()->GetObject(22)), info);
    // The ward of district 22 is not in the book. The line stays in the list with nothing after
    // the colon, so the number of lines does not change.
    EXPECT_EQ(info, (QStringList{"Název: Čakovice", "Obvod: ", "Poř. číslo: 22", "Výměra: 1 000 000 m2"}));
    info.clear();
    Dst()->ObjectInfo(std::dynamic_pointer_cast<IGrfObject>(Dst()->GetObject(20)), info);
    EXPECT_EQ(info, (QStringList{"Název: Praha 1", "Obvod: Obvod Praha 1", "Poř. číslo: 20", "Výměra: 910 000 m2"}));
    TDstIdentFrame frame;
    frame.HeadPnl = new QLabel(&frame);
    frame.Update(std::dynamic_pointer_cast<IMapObject>(Dst()->GetObject(21)));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Městská část"));
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Praha 2"));
    EXPECT_EQ(frame.edtWard->text(), QStringLiteral("Obvod Praha 2"));
    EXPECT_EQ(frame.edtNumber->Value().toInt(), 21);
    EXPECT_NEAR(frame.edtSize->Value().toDouble(), 4000000, 1e-3);
    EXPECT_EQ(frame.edtWard->toolTip(), QStringLiteral("Správní obvod"));
    EXPECT_EQ(frame.lblNumber->text(), QStringLiteral("Poř. číslo"));
}

// ---- selections -----------------------------------------------------------------------------

int FocusedNumber(TBrowserDlg& f, const char* Field)
{
    PVirtualNode node = f.IdaBrowser->FocusedNode();
    // Without a focused row the answer is -1, which is none of the numbers used in the tables.
    return node ? RowNumber(f, node, Field) : -1;
}

TEST_F(LayerCad, SelectStartsOnTheGivenAreaAndCancelKeepsTheNumber)
{
    WriteCadWorld();
    WriteDstWorld();
    LogInCad();
    ASSERT_TRUE(Cad());
    int focused = 0;
    // The steps are set up before the call that opens the browser, because Select does not return
    // until the form is closed. A handler therefore has to end with reject or a click on OK, or
    // the test would wait for ever.
    WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
        focused = FocusedNumber(f, "Number");
        f.reject();
    });
    int32_t number = 13;
    EXPECT_FALSE(Cad()->Select(number));
    EXPECT_EQ(focused, 13);
    EXPECT_EQ(number, 13);

    WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
        focused = FocusedNumber(f, "Object");
        f.reject();
    });
    // The argument is in and out: 21 is where the browser starts, and after a cancel it must still
    // be there.
    number = 21;
    EXPECT_FALSE(Dst()->Select(number));
    EXPECT_EQ(focused, 21);
    EXPECT_EQ(number, 21);

    WhileModal<TBrowserDlg>([](TBrowserDlg& f) {
        Focus(f, 11);
        f.OkBtn->click();
    });
    // number comes in as the district 21, for which there is no area. The row chosen in the
    // browser decides, and 11 comes back.
    EXPECT_TRUE(Cad()->Select(number));
    EXPECT_EQ(number, 11);
}

TEST_F(LayerCad, BrowserAnswersTheChosenAreaObject)
{
    WriteCadWorld();
    WriteDstWorld();
    LogInCad();
    ASSERT_TRUE(Cad());
    // Filled in advance to show that a cancelled Browser clears the object, whereas a cancelled
    // Select keeps the number.
    std::shared_ptr<IGrfObject> picked = std::dynamic_pointer_cast<IGrfObject>(Cad()->GetObject(11));
    WhileModal<TBrowserDlg>([](TBrowserDlg& f) { f.reject(); });
    EXPECT_FALSE(Cad()->Browser(picked));
    EXPECT_FALSE(picked);

    WhileModal<TBrowserDlg>([](TBrowserDlg& f) {
        Focus(f, 12);
        f.OkBtn->click();
    });
    EXPECT_TRUE(Cad()->Browser(picked));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetNumber(), 12);
    EXPECT_EQ(picked->GetLevel(), CadasterLevel);

    // District rows are found by their field "Object", so Focus is told the name; for the
    // cadastral table it can be left out.
    WhileModal<TBrowserDlg>([](TBrowserDlg& f) {
        Focus(f, 22, "Object");
        f.OkBtn->click();
    });
    EXPECT_TRUE(Dst()->Browser(picked));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetNumber(), 22);
    EXPECT_EQ(picked->GetLevel(), DistrictLevel);
}

TEST_F(LayerCad, CadastralMultiSelection)
{
    WriteCadWorld();
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    // Compared with the tables at the end: those created for the selections must be gone, after a
    // confirmation and after a cancel.
    const QStringList before = Tables();
    QStringList statements;
    TLayerCad::StatementRun = [&](const QString& S) { statements << S; };

    // Nothing preselected: nothing marked; confirmed so, the browser takes
    // the focused record as the one choice.
    QList<uint32_t> numbers;
    int focused = -1;
    WhileModal<TbrwMulti>([&](TbrwMulti& f) {
        EXPECT_TRUE(CheckedRows(f).isEmpty());
        Focus(f, 13);
        focused = FocusedNumber(f, "Number");
        f.OkBtn->click();
    });
    EXPECT_TRUE(Cad()->MultiSelect(numbers));
    EXPECT_EQ(focused, 13);
    EXPECT_EQ(numbers, (QList<uint32_t>{13}));
    // With nothing preselected there is nothing to copy, so no INSERT is run.
    EXPECT_TRUE(statements.isEmpty());

    // Numbers without a record copy nothing; a second call starts afresh.
    numbers = {12, 99, 13};
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_EQ(CheckedRows(f), (QList<int>{12, 13}));
        f.OkBtn->click();
    });
    EXPECT_TRUE(Cad()->MultiSelect(numbers));
    // The order in which the choice comes back is left open, so it is sorted before comparing.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<uint32_t>{12, 13}));
    // One statement after two calls, since the first one ran none.
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("INSERT INTO \"<Cadaster"))) << statements[0].toStdString();
    // The preselected numbers go into the condition as given, in their order and with the 99 that
    // has no record; the SELECT simply finds no row for it. Of the target table just the start and
    // the end of the name are fixed.
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral(">\" SELECT * FROM \"Cadaster\" WHERE (Number in (12,99,13))")))
        << statements[0].toStdString();

    numbers = {11};
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_EQ(CheckedRows(f), (QList<int>{11}));
        f.reject();
    });
    EXPECT_FALSE(Cad()->MultiSelect(numbers));
    // Cancelling leaves the caller's list alone.
    EXPECT_EQ(numbers, (QList<uint32_t>{11}));
    EXPECT_EQ(Tables(), before);
}

TEST_F(LayerCad, DistrictMultiSelectionCopiesByObject)
{
    // A district whose ward equals another's object number: copied by
    // Object only.
    WriteDistricts({{20, QStringLiteral("Praha 1"), 21}, {21, QStringLiteral("Praha 2"), 2},
                    {22, QStringLiteral("Čakovice"), 9}});
    LogInCad({ltDst});
    ASSERT_TRUE(Dst());
    QStringList statements;
    TLayerDst::StatementRun = [&](const QString& S) { statements << S; };
    QList<uint32_t> numbers{21};
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        // District 20 has ward 21. Had the copy matched the ward as well, it would be marked here
        // too.
        EXPECT_EQ(CheckedRows(f, "Object"), (QList<int>{21}));
        f.OkBtn->click();
    });
    EXPECT_TRUE(Dst()->MultiSelect(numbers));
    EXPECT_EQ(numbers, (QList<uint32_t>{21}));
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("INSERT INTO \"<District"))) << statements[0].toStdString();
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral("\"District\" WHERE (Object in (21))")))
        << statements[0].toStdString();
}

struct FailureCase
{
    const char* Name;
    TLayerType Layer;
    // A part of the expected message. For the districts it is the start of the selective table's
    // name, for the other two a complete sentence.
    const char* Message;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SelectiveFailure : public LayerCad, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(SelectiveFailure, ShowsItsMessageAndKeepsTheArray)
{
    const FailureCase& c = GetParam();
    WriteCadWorld();
    WriteDstWorld();
    LogInCad();
    ASSERT_TRUE(Cad());
    ASSERT_TRUE(Dst());
    // Both flags are set in all cases; the case then picks the selection to run. TearDown resets
    // them.
    TLayerCad::FailSelectiveFile = true;
    TLayerDst::FailSelectiveFile = true;
    QStringList shown;
    TMessagePresenterScope scope(
        [&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            shown << Msg;
            return true;
        });
    bool result = true;
    // The ward case has the same layer type as the district case, so the name tells them apart.
    // Renaming that row would silently run the district selection instead.
    if (QString::fromLatin1(c.Name) == QStringLiteral("Ward")) {
        QList<int16_t> wards{1, 2};
        result = Dst()->MultiSelectWard(wards);
        EXPECT_EQ(wards, (QList<int16_t>{1, 2}));
    } else {
        // One list serves both layers: 12 is an area and 21 a district.
        QList<uint32_t> numbers{12, 21};
        result = c.Layer == ltCad ? Cad()->MultiSelect(numbers) : Dst()->MultiSelect(numbers);
        EXPECT_EQ(numbers, (QList<uint32_t>{12, 21}));
    }
    EXPECT_FALSE(result);
    // Exactly one message, and no browser is opened, which is why no modal handler is set up here.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.Message))) << shown[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SelectiveFailure,
    testing::Values(FailureCase{"Cadaster", ltCad, "Selektivní soubor katastrů nevytvořen!"},
                    FailureCase{"District", ltDst, "<District"},
                    FailureCase{"Ward", ltDst, "Selektivní soubor obvodů nevytvořen!"}),
    [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerCad, AMissingDataTableShowsTheOpenError)
{
    // No table exists. Select and MultiSelect each show one message, the first of them naming the
    // table, and both keep their argument.
    LogInCad({ltCad});
    ASSERT_TRUE(Cad());
    QStringList shown;
    TMessagePresenterScope scope(
        [&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            shown << Msg;
            return true;
        });
    int32_t number = 5;
    EXPECT_FALSE(Cad()->Select(number));
    EXPECT_EQ(number, 5);
    QList<uint32_t> numbers{3};
    EXPECT_FALSE(Cad()->MultiSelect(numbers));
    EXPECT_EQ(numbers, (QList<uint32_t>{3}));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Cadaster"))) << shown[0].toStdString();
}

TEST_F(LayerCad, WardSelections)
{
    WriteDstWorld();
    LogInCad({ltDst});
    ASSERT_TRUE(Dst());
    // A ward the book lacks still opens the browser; cancel keeps it.
    bool opened = false;
    WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
        opened = true;
        f.reject();
    });
    int16_t ward = 9;
    EXPECT_FALSE(Dst()->SelectWard(ward));
    // Set within the handler, so it proves that the form really opened for a ward that is not in
    // the book.
    EXPECT_TRUE(opened);
    EXPECT_EQ(ward, 9);

    WhileModal<TBrowserDlg>([](TBrowserDlg& f) {
        Focus(f, 2);
        f.OkBtn->click();
    });
    // ward still holds the unknown 9 from the cancelled call and is overwritten by the confirmed
    // choice.
    EXPECT_TRUE(Dst()->SelectWard(ward));
    EXPECT_EQ(ward, 2);

    QList<int16_t> wards;
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_TRUE(CheckedRows(f).isEmpty());
        f.reject();
    });
    EXPECT_FALSE(Dst()->MultiSelectWard(wards));
    EXPECT_TRUE(wards.isEmpty());

    // Ward 7 is not in the book, so just 2 is marked. Confirming replaces the list with what is
    // marked, and 7 drops out of it.
    wards = {2, 7};
    WhileModal<TbrwMulti>([](TbrwMulti& f) {
        EXPECT_EQ(CheckedRows(f), (QList<int>{2}));
        f.OkBtn->click();
    });
    EXPECT_TRUE(Dst()->MultiSelectWard(wards));
    EXPECT_EQ(wards, (QList<int16_t>{2}));
}

} // namespace layercadtest
