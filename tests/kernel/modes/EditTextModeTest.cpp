// The text edit mode on the real dispatcher: what the pointer grips and the
// cursor it shows, placing the origin, the setters of the tool bar with
// their undo captions, pasting, clearing, acceptance and painting.
#include "EditTextWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/objects/MapObjects.h"

#include <numbers>
#include <ostream>

namespace edittextmodetest {

using namespace edittextworld;
using M = TETMovingMode;

namespace {

// Empty on purpose: it gives these tests a suite name of their own, while the set-up comes from
// TextWorld.
class TextMode : public TextWorld
{
};

TEST_F(TextMode, TheDispatcherMakesTheTextModeByItsClassName)
{
    auto mode = StartText();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetModeType(), omEditText);
    ASSERT_TRUE(Text(mode));
    EXPECT_EQ(mode->GetGrfObject()->GetKind(), 4);
    EXPECT_EQ(mode->GetMode(), etmBasic);
    // As long as the text has no origin there is no active rectangle; the next test shows it
    // appear once the origin is placed.
    EXPECT_FALSE(mode->IsActiveRect());
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
}

// The origin is set and the step recorded by the press itself. No release is sent, and since no
// drag is started a following move has nothing to pull.
TEST_F(TextMode, APressOnAnUnsetOriginPlacesItAndStartsNoDrag)
{
    auto mode = StartText();
    ASSERT_TRUE(mode);
    const TMapCoordF at(1010, 2030);
    mode->PointingDeviceDown(Win(), at, false);
    EXPECT_EQ(Text(mode)->GetOrigin(), at);
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
    EXPECT_EQ(mode->UndoCaption(), cz("umístit výchozí bod textu"));
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
    EXPECT_EQ(mode->MemoryIndex(), 1);
    EXPECT_TRUE(mode->IsActiveRect());
    EXPECT_TRUE(mode->CanCopySelect());
}

// Where the pointer is, against the placed text and its frame.
enum TPlace {
    plAnywhere,     // the text has no origin or no words: the place is O
    plOrigin,
    plHandle,       // on the frame handle
    plHandleOut,    // just outside the frame beyond the handle
    plHandleIn,     // just inside the frame before the handle
    plInside,       // inside the frame, away from every handle
    plOutside,      // far outside the frame
    plOriginCorner  // the upper start corner, where a top left origin lies
};

// What the text is like besides its place.
enum TSetUp {
    suPlaced,   // origin and words
    suUnset,    // no origin
    suNoWords,  // origin without words
    suStyled,   // a style in the drawing configuration's theme
    suNoAttrs,  // attributes may not be edited
    suTopLeft,  // the origin at the upper start corner
    suNarrow    // so narrow that both ends of the lower edge are in reach
};

// One row is a state of the text, a place of the pointer and the answer wanted there. The place is
// given in terms of the frame and turned into a coordinate by the test, so the rows hold no
// numbers that depend on the size of the drawn text.
struct THitCase
{
    const char* Name;
    TSetUp SetUp;
    TEditTextMode Construction;
    bool Shift;
    TPlace Place;
    // Used with plHandle, plHandleOut and plHandleIn; in other rows the 0 is a filler.
    int Handle;
    M Expected;
    // Has to come back both in the hit and from the mode's own Hint().
    const char* Hint;
    int ExpectedHandle; // -1: none
    const char* Cursor; // empty: the default cursor
};

void PrintTo(const THitCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Handles count round the frame from the upper end corner: even numbers are corners, odd ones the
// middles of edges, so 4 and 6 are the ends of the lower edge. Opposite handles share a resize
// cursor. Where handles do not react, a point just inside the frame moves the text and one just
// outside turns it, which the StyledCornerOut and FixedEdgeIn rows show.
const THitCase HitCases[] = {
    {"Unset", suUnset, etmBasic, false, plAnywhere, 0, M::mmCreate, "umístit výchozí bod textu", -1, "CUR_CROSS"},
    {"UnsetAlter", suUnset, etmAlter, false, plAnywhere, 0, M::mmCreate, "umístit výchozí bod textu", -1,
     "CUR_CROSS"},
    {"NoWords", suNoWords, etmBasic, false, plAnywhere, 0, M::mmNone, "zadejte text", -1, ""},
    {"Origin", suPlaced, etmBasic, false, plOrigin, 0, M::mmOrigin, "posunout střed textu", -1, "CUR_CROSSSELECT"},
    {"OriginOverCorner", suTopLeft, etmBasic, false, plOriginCorner, 0, M::mmOrigin, "posunout střed textu", -1,
     "CUR_CROSSSELECT"},
    {"Corner0", suPlaced, etmBasic, false, plHandle, 0, M::mmDiamond, "změnit velikost textu", 0, "CUR_TRANNESW"},
    {"Corner1Shift", suPlaced, etmBasic, true, plHandle, 2, M::mmSkew, "změnit velikost textu (zachovat střed)", 2,
     "CUR_TRANNWSE"},
    {"Corner2Out", suPlaced, etmBasic, false, plHandleOut, 4, M::mmDiamond, "změnit velikost textu", 4,
     "CUR_TRANNESW"},
    {"Corner3Shift", suPlaced, etmBasic, true, plHandle, 6, M::mmSkew, "změnit velikost textu (zachovat střed)", 6,
     "CUR_TRANNWSE"},
    {"UpperEdge", suPlaced, etmBasic, false, plHandle, 1, M::mmDiamond, "natáhnout text do výšky", 1, "CUR_TRANNS"},
    {"StartEdge", suPlaced, etmBasic, false, plHandle, 3, M::mmDiamond, "natáhnout text do šířky", 3, "CUR_TRANWE"},
    {"LowerEdgeIn", suPlaced, etmBasic, false, plHandleIn, 5, M::mmDiamond, "natáhnout text do výšky", 5,
     "CUR_TRANNS"},
    {"EndEdge", suPlaced, etmBasic, false, plHandle, 7, M::mmDiamond, "natáhnout text do šířky", 7, "CUR_TRANWE"},
    {"UpperEdgeShift", suPlaced, etmBasic, true, plHandle, 1, M::mmSkew, "zkosit text", 1, "CUR_SLOPEWE"},
    {"EndEdgeShift", suPlaced, etmBasic, true, plHandle, 7, M::mmSkew, "zkosit text", 7, "CUR_SLOPENS"},
    {"Inside", suPlaced, etmBasic, false, plInside, 0, M::mmMove, "posunout text", -1, "CUR_CROSSMOVE"},
    {"Outside", suPlaced, etmBasic, false, plOutside, 0, M::mmRotation, "natočit text", -1, "CUR_CROSSROT"},
    // A styled text, or one whose attributes are fixed, only moves and turns.
    {"StyledCornerOut", suStyled, etmBasic, false, plHandleOut, 0, M::mmRotation, "natočit text", -1,
     "CUR_CROSSROT"},
    {"FixedEdgeIn", suNoAttrs, etmBasic, true, plHandleIn, 3, M::mmMove, "posunout text", -1, "CUR_CROSSMOVE"},
    {"FixedCornerOut", suNoAttrs, etmBasic, false, plHandleOut, 2, M::mmRotation, "natočit text", -1,
     "CUR_CROSSROT"},
    {"FixedOrigin", suNoAttrs, etmBasic, false, plOrigin, 0, M::mmOrigin, "posunout střed textu", -1,
     "CUR_CROSSSELECT"},
    // The construction by the lower edge grips its two ends only.
    {"AlterStart", suPlaced, etmAlter, false, plHandle, 4, M::mmAlter1, "posun počátku textu", -1, "CUR_CROSSSELECT"},
    {"AlterStartShift", suPlaced, etmAlter, true, plHandle, 4, M::mmShiftAlter1, "posun počátku textu", -1,
     "CUR_CROSSSELECT"},
    {"AlterEnd", suPlaced, etmAlter, false, plHandle, 6, M::mmAlter2, "posun konce textu", -1, "CUR_CROSSSELECT"},
    {"AlterEndShift", suPlaced, etmAlter, true, plHandle, 6, M::mmShiftAlter2, "posun konce textu", -1,
     "CUR_CROSSSELECT"},
    {"AlterBothEndWins", suNarrow, etmAlter, false, plHandle, 4, M::mmAlter2, "posun konce textu", -1,
     "CUR_CROSSSELECT"},
    {"AlterInside", suPlaced, etmAlter, false, plInside, 0, M::mmNone, "", -1, ""},
    {"AlterStyled", suStyled, etmAlter, false, plHandle, 4, M::mmNone, "", -1, ""},
    {"AlterFixed", suNoAttrs, etmAlter, false, plHandle, 6, M::mmNone, "", -1, ""},
};

class TextHit : public TextWorld, public ::testing::WithParamInterface<THitCase>
{
};

// Brings the text into the state of the row, paints it, derives the pointer's place from the
// resulting frame and asks for the hit. Nothing is pressed, so this covers the choice of the drag
// and not its effect.
TEST_P(TextHit, GivesTheDragTheHintAndTheCursor)
{
    const THitCase& c = GetParam();
    std::shared_ptr<TOMEditText> mode;
    switch (c.SetUp) {
    case suUnset:
        mode = StartText();
        break;
    case suNoWords:
        mode = StartText();
        ASSERT_TRUE(mode);
        // Set on the object and not through the mode, so no undo step is recorded.
        Text(mode)->SetOrigin(O);
        break;
    default:
        mode = PlacedText();
        break;
    }
    ASSERT_TRUE(mode);
    const auto t = Text(mode);
    if (c.SetUp == suStyled)
        mode->GetGrfObject()->SetStyle(mode->GetDrawCfg().StyleTheme, QStringLiteral("Nadpis"));
    if (c.SetUp == suNoAttrs)
        mode->SetAllowEditAttributes(false);
    if (c.SetUp == suTopLeft)
        t->SetJustification(TJustification{jhLeft, jvTop});
    if (c.SetUp == suNarrow)
        t->SetProportion(0.05f);
    mode->SetMode(c.Construction);
    // Painting comes after the changes above and before the frame is read, so that the frame
    // belongs to the text as set up.
    Paint(*mode);
    const TDynCoordFArray& f = mode->Frame();
    if (c.Place != plAnywhere) {
        ASSERT_EQ(f.size(), 5);
        EXPECT_EQ(f.first(), f.last());
    }
    // value() returns a default point when the index is out of range, so the rows without a frame
    // get through this line; they do not use the centre.
    const TMapCoordF centre = Mid(f.value(0), f.value(2));
    TMapCoordF at = O;
    switch (c.Place) {
    case plAnywhere: break;
    case plOrigin: at = t->GetOrigin(); break;
    case plHandle: at = FrameHandle(f, c.Handle); break;
    // Half a reach beyond the handle, seen from the centre. With a reach of 2 and a handle 20 away
    // the factor is 1 + 1 / 20 = 1.05, so the point lies 21 from the centre, outside the frame but
    // still near enough to grip.
    case plHandleOut: at = Toward(centre, FrameHandle(f, c.Handle), 1 + 0.5 * Reach() / CoordDistance(centre, FrameHandle(f, c.Handle))); break;
    // The same distance on the inner side: with those numbers the factor is 0.95 and the point
    // lies 19 from the centre.
    case plHandleIn: at = Toward(centre, FrameHandle(f, c.Handle), 1 - 0.5 * Reach() / CoordDistance(centre, FrameHandle(f, c.Handle))); break;
    // Just past half way to a corner, which keeps the point off the handles.
    case plInside: at = Toward(centre, f[0], 0.55); break;
    case plOutside: at = Toward(centre, f[0], 3); break;
    case plOriginCorner: at = f[1]; break;
    }
    if (c.SetUp == suTopLeft) {
        // The upper start corner is the origin of a text hung from it.
        EXPECT_LT(CoordDistance(t->GetOrigin(), f[1]), 0.01);
    }
    if (c.SetUp == suNarrow) {
        // The row is meaningful only if a press at one end also reaches the other; then the end
        // has to win over the start although the pointer stands on the start.
        ASSERT_LT(CoordDistance(f[2], f[3]), Reach());
    }
    const TETHit hit = mode->HitTest(Win(), at, c.Shift);
    EXPECT_EQ(hit.Mode, c.Expected);
    EXPECT_EQ(hit.Hint, QString::fromUtf8(c.Hint));
    // The hit test also leaves its hint in the mode, where it can be read without the hit.
    EXPECT_EQ(mode->Hint(), QString::fromUtf8(c.Hint));
    // For rows with -1 the handle in the hit is not looked at, so its value there is not laid down
    // by this test.
    if (c.ExpectedHandle >= 0) {
        EXPECT_EQ(hit.Handle, c.ExpectedHandle);
    }
    const TCursor cursor = *c.Cursor ? MapCursor(QString::fromUtf8(c.Cursor)) : TCursor(crDefault);
    if (*c.Cursor) {
        // The named cursor must differ from the default one; otherwise the comparison below could
        // pass without telling the two apart.
        ASSERT_NE(cursor, crDefault);
    }
    // The cursor is worked out from the hit alone, without the mode or the pointer's place.
    EXPECT_EQ(TOMEditText::HitCursor(hit), cursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextHit, ::testing::ValuesIn(HitCases),
                         [](const ::testing::TestParamInfo<THitCase>& I) { return std::string(I.param.Name); });

// Without words the mode only prompts: the press does nothing and nothing,
// not even the origin, is painted.
TEST_F(TextMode, WithoutWordsAPressDoesNothingAndNothingIsPainted)
{
    auto mode = StartText();
    ASSERT_TRUE(mode);
    Text(mode)->SetOrigin(O);
    const QImage image = Paint(*mode);
    // Every third pixel in both directions is enough to catch a frame line or an origin mark, and
    // the first one that is not white stops the test with its position.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->PointingDeviceDown(Win(), O, false);
    EXPECT_EQ(mode->MovingMode(), M::mmNone);
    EXPECT_TRUE(Sound->Beeps.isEmpty());
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
    // Still 0, since the origin was set on the object directly and the press recorded nothing.
    EXPECT_EQ(mode->MemoryIndex(), 0);
    // With words the frame and the text show.
    mode->SetText(QStringLiteral("Text"));
    const QImage painted = Paint(*mode);
    int dark = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            dark += qGray(painted.pixel(x, y)) < 128;
    // Counts pixels darker than middle grey. The limit of 50 is a low one: it shows that something
    // was drawn without depending on the font or on smoothing.
    EXPECT_GT(dark, 50);
    EXPECT_EQ(mode->Frame().size(), 5);
}

// The frame handles are opaque black while they react and a translucent
// grey when the text is styled.
TEST_F(TextMode, TheHandleMarkersAreGreyWhenTheHandlesDoNotReact)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const IMapProjectionPtr pr = Win()->GetProjection();
    for (bool styled : {false, true}) {
        mode->GetGrfObject()->SetStyle(mode->GetDrawCfg().StyleTheme, styled ? QStringLiteral("Nadpis") : QString());
        // What the mode reports and what it paints are checked together, so the colour of the
        // markers cannot drift from whether they react.
        EXPECT_EQ(mode->HandlesOffered(), !styled);
        const QImage image = Paint(*mode);
        for (int h : {0, 1, 3, 4, 6}) {
            // Takes the pixel under the handle's own map point, that is, where its marker is
            // drawn.
            const QRgb px = image.pixel(pr->TransformR2W(FrameHandle(mode->Frame(), h)));
            if (!styled) {
                // Setting the alpha bits on the pixel leaves the colour to be compared, and black
                // is the one colour that then equals 0xFF000000.
                EXPECT_EQ(px | 0xFF000000u, 0xFF000000u) << "handle " << h;
            } else {
                EXPECT_EQ(qRed(px), qGreen(px)) << "handle " << h;
                // The bounds keep the marker apart from both neighbours: above 0x80 it is not the
                // black one, below 0xF0 it is not the white ground.
                EXPECT_GT(qRed(px), 0x80) << "handle " << h;
                EXPECT_LT(qRed(px), 0xF0) << "handle " << h;
            }
        }
    }
}

// ---- the setters of the tool bar ---------------------------------------------------------

struct TSetterCase
{
    const char* Name;
    std::function<void(TOMEditText&)> Set;
    // Asked three times: true after the setter, false after undo, true after redo. The value in a
    // row must therefore differ from what the placed text already has.
    std::function<bool(TOMEditText&)> Took;
    const char* Caption; // the undo caption; empty: computed in the test
};

void PrintTo(const TSetterCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// Pi / 4, that is 45 degrees or an eighth of a full circle.
const double QuarterTurn = std::numbers::pi / 4;

// Captions show factors as percentages, 1.5 as 150% and 0.12345 as 12,345% with a decimal comma.
// Proportion and skew are compared exactly because the same float goes in and comes out. The
// rotation is compared with a double, which needs a tolerance.
const TSetterCase SetterCases[] = {
    {"Text", [](TOMEditText& Mo) { Mo.SetText(cz("Křižovatka")); },
     [](TOMEditText& Mo) { return Mo.GetText() == cz("Křižovatka"); }, "zadat text"},
    {"Proportion", [](TOMEditText& Mo) { Mo.SetProportion(1.5f); },
     [](TOMEditText& Mo) { return Mo.GetProportion() == 1.5f; }, "protažení o 150%"},
    {"Skew", [](TOMEditText& Mo) { Mo.SetSkew(0.25f); }, [](TOMEditText& Mo) { return Mo.GetSkew() == 0.25f; },
     "zkosení o 25%"},
    {"SkewFraction", [](TOMEditText& Mo) { Mo.SetSkew(0.12345f); },
     [](TOMEditText& Mo) { return Mo.GetSkew() == 0.12345f; }, "zkosení o 12,345%"},
    {"Rotation", [](TOMEditText& Mo) { Mo.SetRotation(float(QuarterTurn)); },
     [](TOMEditText& Mo) { return std::fabs(Mo.GetRotation() - QuarterTurn) < 1e-6; }, ""},
};

class TextSetter : public TextWorld, public ::testing::WithParamInterface<TSetterCase>
{
};

TEST_P(TextSetter, ChangesTheTextAndRecordsItsCaption)
{
    const TSetterCase& c = GetParam();
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const int steps = mode->MemoryIndex();
    c.Set(*mode);
    EXPECT_TRUE(c.Took(*mode));
    EXPECT_EQ(mode->MemoryIndex(), steps + 1);
    // The caption of a rotation follows the user's angle format, so it is composed here with that
    // setting and cannot stand in the table.
    const QString caption = *c.Caption ? cz(c.Caption)
                                       : cz("natočit na ") + FormatAngle(UserCfg->GetAngleFormat(), 1, true,
                                                                         QuarterTurn);
    EXPECT_EQ(mode->UndoCaption(), caption);
    mode->Undo();
    EXPECT_FALSE(c.Took(*mode));
    mode->Redo();
    EXPECT_TRUE(c.Took(*mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSetter, ::testing::ValuesIn(SetterCases),
                         [](const ::testing::TestParamInfo<TSetterCase>& I) { return std::string(I.param.Name); });

TEST_F(TextMode, TheConstructionRecordsNoStepButComesBackWithUndo)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const int steps = mode->MemoryIndex();
    mode->SetMode(etmAlter);
    EXPECT_EQ(mode->MemoryIndex(), steps);
    mode->SetSkew(0.1f);
    // The skew was recorded while etmAlter was in force. Switching back now makes the construction
    // differ from that step, so redo has something to bring back.
    mode->SetMode(etmBasic);
    mode->Undo();
    EXPECT_EQ(mode->GetMode(), etmBasic);
    // Redo returns to the state recorded with the skew, and etmAlter comes with it although
    // etmBasic was chosen later.
    mode->Redo();
    EXPECT_EQ(mode->GetMode(), etmAlter);
}

// ---- clipboard, clearing and acceptance ---------------------------------------------------

TEST_F(TextMode, PasteTakesThePlaceTurnAndHeightOfACopiedText)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const auto t = Text(mode);
    // The target gets a proportion and a skew of its own, different from the 2 and 0.4 of the
    // source, so the checks can tell kept values from taken ones.
    t->SetProportion(0.8f);
    t->SetSkew(0.1f);
    auto source = NewMapObject<TObjText>();
    source->SetOrigin(TMapCoordF(1040, 2050));
    source->SetRotation(0.75f);
    // Given in points, while the placed text is measured in metres, so the check below shows that
    // the unit is taken along with the number.
    source->SetHeight(TMapSize{3.5, muPoint});
    source->SetText(QStringLiteral("Jiný"));
    source->SetProportion(2);
    source->SetSkew(0.4f);
    auto clip = std::make_shared<TMapObjects>();
    clip->Add(source);
    const int reloads = Reloads();
    const QList<TBeepType> beeps = Sound->Beeps;
    mode->PasteSelect(clip);
    EXPECT_EQ(t->GetOrigin(), TMapCoordF(1040, 2050));
    EXPECT_FLOAT_EQ(t->GetRotation(), 0.75f);
    EXPECT_EQ(t->GetHeight(), (TMapSize{3.5, muPoint}));
    EXPECT_EQ(t->GetText(), QStringLiteral("Text"));
    EXPECT_FLOAT_EQ(t->GetProportion(), 0.8f);
    EXPECT_FLOAT_EQ(t->GetSkew(), 0.1f);
    EXPECT_EQ(mode->UndoCaption(), cz("vložit"));
    // The whole list is compared, so the paste must add exactly one beep after the earlier ones.
    EXPECT_EQ(Sound->Beeps, beeps + QList<TBeepType>{btInsertPoint});
    EXPECT_EQ(Reloads(), reloads + 1);
    // Another kind gives its origin only.
    auto other = NewMapObject<TObjDimension>();
    other->SetPointA(TMapCoordF(1001, 2002));
    other->SetPointB(TMapCoordF(1011, 2002));
    auto clip2 = std::make_shared<TMapObjects>();
    clip2->Add(other);
    mode->PasteSelect(clip2);
    // A dimension is given two points, not an origin, so the expected place is asked of the object
    // instead of being written out here.
    EXPECT_EQ(t->GetOrigin(), other->GetOrigin());
    EXPECT_FLOAT_EQ(t->GetRotation(), 0.75f);
    // The rotation and the height stay with this paste, and no further reload is asked for.
    EXPECT_EQ(Reloads(), reloads + 1);
    // An empty clipboard changes nothing.
    const int steps = mode->MemoryIndex();
    mode->PasteSelect(std::make_shared<TMapObjects>());
    EXPECT_EQ(mode->MemoryIndex(), steps);
}

TEST_F(TextMode, CopyAndCutKeepACopyAndCutClearsTheDescription)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    // A rotation other than zero gives the cut something to clear, and undo something to restore.
    mode->SetRotation(1);
    // The mode does not offer cutting or deleting, yet CutSelect does its work when called, as the
    // second half of the test shows.
    EXPECT_FALSE(mode->CanCutSelect());
    EXPECT_FALSE(mode->CanDeleteSelect());
    EXPECT_TRUE(mode->CanPasteSelect());
    auto clip = std::make_shared<TMapObjects>();
    const QByteArray before = Bytes(mode->GetGrfObject());
    mode->CopySelect(clip);
    ASSERT_EQ(clip->GetCount(), 1);
    EXPECT_EQ(Bytes(std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(0))), before);
    EXPECT_EQ(Sound->Beeps.last(), btDeletePoint);
    const int reloads = Reloads();
    mode->CutSelect(clip);
    // The cut adds its copy to the clipboard behind the earlier one and does not replace it.
    ASSERT_EQ(clip->GetCount(), 2);
    const auto t = Text(mode);
    EXPECT_TRUE(t->GetOrigin().IsNull());
    EXPECT_TRUE(t->GetText().isEmpty());
    EXPECT_EQ(t->GetRotation(), 0.f);
    // The display stays.
    EXPECT_EQ(t->GetHeight(), (TMapSize{TextHeight, muMeter}));
    EXPECT_EQ(mode->UndoCaption(), cz("vymazat text"));
    EXPECT_EQ(Reloads(), reloads + 1);
    EXPECT_FALSE(mode->IsActiveRect());
    mode->Undo();
    // One undo brings back origin, words and rotation together, so the cut is a single step.
    EXPECT_EQ(Bytes(mode->GetGrfObject()), before);
}

TEST_F(TextMode, AnEmptyTextIsNeverAccepted)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->CanAccept());
    mode->SetText(QString());
    EXPECT_FALSE(mode->CanAccept());
    // Allowing empty objects makes no difference for a text: without words it stays refused, and
    // one letter is enough to have it accepted.
    mode->SetAllowEmpty(true);
    EXPECT_FALSE(mode->CanAccept());
    mode->SetText(QStringLiteral("A"));
    EXPECT_TRUE(mode->CanAccept());
}

TEST_F(TextMode, TheActiveRectangleIsTheFramesAndTheActivePointTheOrigin)
{
    auto mode = PlacedText();
    ASSERT_TRUE(mode);
    const TDynCoordFArray& f = mode->Frame();
    const TMapRectF r = mode->ActiveRect(0);
    // The bounds start from a real corner and not from zero, since zero could lie outside the
    // frame and stretch the result. The closing point repeats the first one and changes nothing.
    double minY = f[0].Y, maxY = f[0].Y, minX = f[0].X, maxX = f[0].X;
    for (const TMapCoordF& p : f) {
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    }
    // Sizes are compared by absolute value, so the test does not depend on which corner of the
    // rectangle is P1.
    EXPECT_NEAR(std::fabs(r.P2.Y - r.P1.Y), maxY - minY, 1e-3);
    EXPECT_NEAR(std::fabs(r.P2.X - r.P1.X), maxX - minX, 1e-3);
    EXPECT_EQ(mode->ActiveCoord(), Text(mode)->GetOrigin());
}

} // namespace

} // namespace edittextmodetest
