/*
 * Checks the report components one by one: which properties each class has, how values are set,
 * saved and read back, and what is drawn in the design, preview and print modes. Make builds a
 * component without a parent at a given resolution; the tests then set properties by kind and
 * compare pixels, variants or XML with expected values. The EveryClass suite runs the same steps
 * over all six classes, with Sample giving the values and Answers telling which kinds a class
 * accepts. Tests of anchors add a report and a pinned A3 printer, because the fit depends on the
 * paper.
 */
#include "kernel/print/ReportComponents.h"

#include "PrintTestSupport.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IStream.h"
#include "kernel/print/CustomReport.h"
#include "kernel/print/ReportBranches.h"

#include <functional>
#include <memory>
#include <ostream>

namespace reportcomponentstest {

using namespace printtest;

// There is no parent, so the returned pointer is the only owner. Pass a type the factory knows:
// for rctNone it returns null, and the call to SetDpi would go through that null.
std::unique_ptr<TrCustomComponent> Make(TrComponentType Type, double Dpi = 96)
{
    std::unique_ptr<TrCustomComponent> c(CreateReportComponent(nullptr, Type));
    c->SetDpi({Dpi, Dpi});
    return c;
}

// A new stream for every call, so that one reader cannot leave the position of another at the end.
IStreamPtr PictureStream()
{
    return NewMemoryIStream(Resource(QStringLiteral("picture.png")));
}

// Streams are compared by their bytes, since two stream objects with the same content are still
// different pointers.
QByteArray StreamBytes(const QVariant& V)
{
    return IStreamToBytes(V.value<IStreamPtr>());
}

// ---------------------------------------------------------------------------
// Classes, kinds and properties

TEST(ReportComponents, CreateMakesTheClassOfEachTypeAndNothingElse)
{
    for (int t = 0; t <= 7; ++t) {
        std::unique_ptr<TrCustomComponent> c(CreateReportComponent(nullptr, t));
        // The types run from 1 to 6; rctNone below them and 7 above them both give null and not
        // some default class.
        if (t == rctNone || t == 7) {
            EXPECT_EQ(c, nullptr) << t;
            continue;
        }
        ASSERT_NE(c, nullptr) << t;
        EXPECT_EQ(c->ComponentType(), t);
        EXPECT_EQ(c->size(), (t == rctCanvas || t == rctPicture) ? QSize(343, 191) : QSize(114, 15)) << t;
    }
}

TEST(ReportComponents, EachClassHasItsPropertyKinds)
{
    // The ranges go by the order of the enumeration, so moving a kind within it changes what these
    // sets hold.
    const TPropertyKinds base = PropertyKindRange(pkLeft, pkPenWidth);
    const TPropertyKinds caption = PropertyKindRange(pkLeft, pkFontSize);
    EXPECT_EQ(Make(rctCaption)->PropertyKinds(), (caption + TPropertyKinds{pkCaption}));
    EXPECT_EQ(Make(rctDbCaption)->PropertyKinds(), (caption + TPropertyKinds{pkDbFieldName}));
    EXPECT_EQ(Make(rctDbData)->PropertyKinds(), (caption + TPropertyKinds{pkDbFieldName, pkDbDataShowZero}));
    EXPECT_EQ(Make(rctCanvas)->PropertyKinds(), (base + TPropertyKinds{pkCanvasName}));
    EXPECT_EQ(Make(rctSysData)->PropertyKinds(), (caption + TPropertyKinds{pkSysDataType}));
    EXPECT_EQ(Make(rctPicture)->PropertyKinds(), (base + TPropertyKinds{pkPictureData, pkPictureProportional}));
    for (TrComponentType t : {rctCaption, rctDbCaption, rctDbData, rctCanvas, rctSysData, rctPicture}) {
        // The name can be set on each class, and the transparency on a picture, yet neither is
        // listed among the kinds. Code that walks PropertyKinds alone misses both.
        EXPECT_FALSE(Make(t)->PropertyKinds().Contains(pkName));
        EXPECT_FALSE(Make(t)->PropertyKinds().Contains(pkPictureTransparent));
    }
}

// The value a kind is set to, and what reading it gives back.
struct KindSample
{
    QVariant Set;
    QVariant Get;
};

KindSample Sample(TPropertyKind Kind)
{
    // Geometry is kept in whole pixels, so what is read differs from what was set: 12 mm is 45.35
    // pixels, kept as 45, and reads back as 11.906 mm. The pixel counts given below hold only at
    // 96 dpi.
    auto mm = [](double v, int px) { return KindSample{v, double(PixelsToMm(px, 96))}; };
    switch (Kind) {
    case pkName: return {QStringLiteral("Jméno"), QStringLiteral("Jméno")};
    case pkLeft: return mm(12, 45);
    case pkTop: return mm(7, 26);
    case pkWidth: return mm(40, 151);
    case pkHeight: return mm(9, 34);
    case pkAnchorsLeft: return {false, false};
    case pkAnchorsTop: return {false, false};
    case pkAnchorsRight: return {true, true};
    case pkAnchorsBottom: return {true, true};
    case pkPenDraw: return {true, true};
    // Colours are numbers with the alpha in the top byte. The brush colour further down has an
    // alpha of 0x80, which shows that a half transparent colour survives.
    case pkPenColor: return {QVariant::fromValue<uint>(0xFF123456u), QVariant::fromValue<uint>(0xFF123456u)};
    case pkPenStyle: return {3, 3};
    case pkPenWidth: return {2.5, 2.5};
    case pkAutoSize: return {true, true};
    case pkAlignment: return {2, 2};
    case pkBrushDraw: return {true, true};
    case pkBrushColor: return {QVariant::fromValue<uint>(0x80FF0000u), QVariant::fromValue<uint>(0x80FF0000u)};
    case pkBrushStyle: return {17, 17};
    case pkFontColor: return {QVariant::fromValue<uint>(0xFF00FF00u), QVariant::fromValue<uint>(0xFF00FF00u)};
    case pkFontName: return {QStringLiteral("Arial"), QStringLiteral("Arial")};
    case pkFontStyle: return {5, 5};
    case pkFontSize: return {12.5, 12.5};
    case pkCaption: return {QStringLiteral("Text"), QStringLiteral("Text")};
    case pkDbFieldName: return {QStringLiteral("POLE"), QStringLiteral("POLE")};
    case pkDbDataShowZero: return {true, true};
    case pkCanvasName: return {QStringLiteral("Map"), QStringLiteral("Map")};
    case pkSysDataType: return {4, 4};
    // Set as a stream but expected as plain bytes; ExpectValue reads the returned stream to
    // compare them.
    case pkPictureData: return {QVariant::fromValue(PictureStream()), Resource(QStringLiteral("picture.png"))};
    case pkPictureProportional: return {false, false};
    case pkPictureTransparent: return {true, true};
    // A new kind needs its own case above. This answer is a pair of null values, and setting null
    // changes nothing.
    default: return {};
    }
}

// Whether a class answers for a kind: its kinds, the name, and the picture's
// transparency, which the picture keeps outside its listed kinds.
bool Answers(TrCustomComponent& C, TPropertyKind Kind)
{
    return C.PropertyKinds().Contains(Kind) || Kind == pkName ||
           (Kind == pkPictureTransparent && C.ComponentType() == rctPicture);
}

void ExpectValue(TPropertyKind Kind, const QVariant& Got, const QVariant& Want)
{
    // Pictures are compared by content, geometry as floats because the millimetres are computed in
    // single precision, and the rest as text, so that an enumeration and its number count as
    // equal. The second test relies on pkLeft to pkHeight standing together in the enumeration.
    if (Kind == pkPictureData)
        EXPECT_EQ(StreamBytes(Got), Want.toByteArray());
    else if (Kind >= pkLeft && Kind <= pkHeight)
        EXPECT_FLOAT_EQ(Got.toFloat(), Want.toFloat()) << Kind;
    else
        EXPECT_EQ(Got.toString(), Want.toString()) << Kind;
}

struct ClassCase
{
    const char* name;
    TrComponentType Type;
};
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }
const ClassCase cClasses[] = {{"Caption", rctCaption}, {"DbCaption", rctDbCaption}, {"DbData", rctDbData},
                              {"Canvas", rctCanvas},   {"SysData", rctSysData},     {"Picture", rctPicture}};

class EveryClass : public testing::TestWithParam<ClassCase>
{
};

TEST_P(EveryClass, EveryKindIsSetAndReadBackAndAKindItLacksIsUnassigned)
{
    auto c = Make(GetParam().Type);
    for (int k = pkName; k < PropertyKindCount; ++k) {
        const TPropertyKind kind = TPropertyKind(k);
        if (kind == pkAutoSize)
            continue; // fits the size to the text; its own tests below
        const KindSample s = Sample(kind);
        if (!Answers(*c, kind)) {
            // Setting a kind the class lacks must be harmless: no failure, and reading it still
            // gives an invalid variant. Dress depends on this.
            c->SetProperties(kind, s.Set);
            EXPECT_FALSE(c->GetProperties(kind).isValid()) << k;
            continue;
        }
        c->SetProperties(kind, s.Set);
        ExpectValue(kind, c->GetProperties(kind), s.Get);
    }
}

TEST_P(EveryClass, ANullValueChangesNothing)
{
    // All values are first moved to their samples. On a fresh component a null that reset a
    // property to its default would go unnoticed.
    auto c = Make(GetParam().Type);
    for (int k = pkName; k < PropertyKindCount; ++k)
        if (Answers(*c, TPropertyKind(k)) && k != pkAutoSize)
            c->SetProperties(TPropertyKind(k), Sample(TPropertyKind(k)).Set);
    for (int k = pkName; k < PropertyKindCount; ++k) {
        const TPropertyKind kind = TPropertyKind(k);
        if (!Answers(*c, kind) || kind == pkAutoSize)
            continue;
        const QVariant before = c->GetProperties(kind);
        c->SetProperties(kind, QVariant());
        if (kind == pkPictureData)
            EXPECT_EQ(StreamBytes(c->GetProperties(kind)), StreamBytes(before));
        else
            EXPECT_EQ(c->GetProperties(kind), before) << k;
    }
}

QByteArray SavedComponent(TrCustomComponent& C)
{
    // The comparison is made on bytes, so the order of elements, the number format and the
    // encoding all count, not just the values.
    auto doc = std::make_shared<TXmlDocument>(QStringLiteral("component"));
    C.SaveToXML(doc->DocumentElement());
    return doc->SaveToBytes();
}

// The component of the stored expected files: every property away from
// its default.
void Dress(TrCustomComponent& C)
{
    // One list serves all six classes, because a class ignores the kinds it does not have. The
    // name, the automatic size and the top and bottom anchors are not set here. The stored files
    // depend on every value below.
    C.SetProperties(pkLeft, 10);
    C.SetProperties(pkTop, 20);
    C.SetProperties(pkWidth, 30);
    C.SetProperties(pkHeight, 5);
    C.SetProperties(pkAnchorsLeft, false);
    C.SetProperties(pkAnchorsRight, true);
    C.SetSelected(true);
    C.SetProperties(pkPenDraw, true);
    // The colours are decimal here: 4278190335 is 0xFF0000FF, opaque blue; the brush's 4294901760
    // is 0xFFFF0000, red; the font's 4278222848 is 0xFF008000, green.
    C.SetProperties(pkPenColor, QVariant::fromValue<uint>(4278190335u));
    C.SetProperties(pkPenStyle, 1);
    C.SetProperties(pkPenWidth, 2);
    C.SetProperties(pkAlignment, 1);
    C.SetProperties(pkBrushDraw, true);
    C.SetProperties(pkBrushColor, QVariant::fromValue<uint>(4294901760u));
    C.SetProperties(pkBrushStyle, 3);
    C.SetProperties(pkFontColor, QVariant::fromValue<uint>(4278222848u));
    C.SetProperties(pkFontName, QStringLiteral("Arial"));
    C.SetProperties(pkFontSize, 10.5);
    C.SetProperties(pkFontStyle, 5);
    // An accented letter, an ampersand and angle brackets, so that the encoding and the escaping
    // of the XML are tested too.
    C.SetProperties(pkCaption, QStringLiteral("Nápis & <x>"));
    C.SetProperties(pkDbFieldName, C.ComponentType() == rctDbCaption ? QStringLiteral("NAZEV") : QStringLiteral("POCET"));
    C.SetProperties(pkDbDataShowZero, true);
    C.SetProperties(pkSysDataType, 2);
    C.SetProperties(pkCanvasName, QStringLiteral("Map"));
    C.SetProperties(pkPictureData, QVariant::fromValue(PictureStream()));
    C.SetProperties(pkPictureProportional, false);
    C.SetProperties(pkPictureTransparent, true);
}

// The picture is the default branch, so a new component type would be compared with the picture's
// file until it gets a case of its own.
QString ExpectedFile(TrComponentType Type)
{
    switch (Type) {
    case rctCaption: return QStringLiteral("component_caption.xml");
    case rctDbCaption: return QStringLiteral("component_dbcaption.xml");
    case rctDbData: return QStringLiteral("component_dbdata.xml");
    case rctCanvas: return QStringLiteral("component_canvas.xml");
    case rctSysData: return QStringLiteral("component_sysdata.xml");
    default: return QStringLiteral("component_picture.xml");
    }
}

TEST_P(EveryClass, SavesTheStoredTextAndReadsEveryPropertyBack)
{
    auto c = Make(GetParam().Type);
    Dress(*c);
    const QByteArray expected = Resource(ExpectedFile(GetParam().Type));
    ASSERT_FALSE(expected.isEmpty());
    // Saving is checked against the stored file, and the loading below starts from that file as
    // well, not from the text just saved. An error made in the same way by both directions cannot
    // cancel itself out.
    EXPECT_EQ(SavedComponent(*c), expected);

    auto doc = std::make_shared<TXmlDocument>(QString());
    ASSERT_TRUE(doc->LoadFromBytes(expected));
    auto fresh = Make(GetParam().Type);
    fresh->LoadFromXML(doc->DocumentElement(), 4);
    // The selection is part of the saved component, so a loaded one comes back selected.
    EXPECT_TRUE(fresh->Selected());
    // The automatic size is not skipped here, since it is only read and the text is not fitted
    // again.
    for (int k = pkName; k < PropertyKindCount; ++k) {
        const TPropertyKind kind = TPropertyKind(k);
        if (!Answers(*c, kind))
            continue;
        if (kind == pkPictureData)
            EXPECT_EQ(StreamBytes(fresh->GetProperties(kind)), Resource(QStringLiteral("picture.png")));
        else
            EXPECT_EQ(fresh->GetProperties(kind), c->GetProperties(kind)) << k;
    }
    // Saving once more must give the same bytes. The stored millimetres come from whole pixels, so
    // they lead back to the same pixels and do not drift with each round.
    EXPECT_EQ(SavedComponent(*fresh), expected);
}

INSTANTIATE_TEST_SUITE_P(Components, EveryClass, testing::ValuesIn(cClasses), testing::PrintToStringParamName());

TEST(ReportComponents, MissingElementsKeepValuesButMissingNumbersOfAGivenGroupAreZero)
{
    auto doc = TXmlDocument::CreateFromXml(QStringLiteral(
        "<component><position><left>5,5</left></position><pen><draw>True</draw></pen><font/></component>"));
    auto c = Make(rctCaption);
    // These values are set beforehand to tell two outcomes apart: an element that is missing
    // leaves them, and a group that is present without the number sets it to zero.
    c->SetProperties(pkTop, 10);
    c->SetProperties(pkHeight, 4);
    c->SetProperties(pkPenWidth, 3);
    c->SetProperties(pkFontName, QStringLiteral("Arial"));
    c->LoadFromXML(doc->DocumentElement(), 4);
    // Read with a decimal comma: 5.5 mm is 20.8 pixels, kept as 21, which reads back as 5.56 mm.
    EXPECT_FLOAT_EQ(c->GetProperties(pkLeft).toFloat(), PixelsToMm(MmToPixels(96, 5.5), 96));
    EXPECT_EQ(c->y(), 0);                                                   // position given, top missing
    EXPECT_EQ(c->height(), MmToPixels(96, 4));                              // no size element
    EXPECT_EQ(c->GetProperties(pkPenWidth).toDouble(), 0.0);                // pen given, width missing
    EXPECT_EQ(c->GetProperties(pkFontName).toString(), QStringLiteral("Arial")); // name missing
    EXPECT_EQ(c->GetProperties(pkFontSize).toDouble(), 0.0);                // font given, size missing
    EXPECT_EQ(c->ComponentName(), QStringLiteral("Popiska 1"));
}

TEST(ReportComponents, ChoicesThatDoNotExistInATemplateChangeNothing)
{
    auto doc = TXmlDocument::CreateFromXml(QStringLiteral(
        "<component><alignment>7</alignment><brush><style>54</style></brush>"
        "<data_type>6</data_type><caption>Dál se čte</caption></component>"));
    auto c = Make(rctSysData);
    // Values other than those in the XML are set first, to show that a number out of range leaves
    // the old choice and is neither clamped nor reset.
    c->SetProperties(pkAlignment, 2);
    c->SetProperties(pkBrushStyle, rhsCross);
    c->SetProperties(pkSysDataType, sdtAppName);
    c->LoadFromXML(doc->DocumentElement(), 4);
    EXPECT_EQ(c->GetProperties(pkAlignment), QVariant(2));
    EXPECT_EQ(c->GetProperties(pkBrushStyle), QVariant(int(rhsCross)));
    EXPECT_EQ(c->GetProperties(pkSysDataType), QVariant(int(sdtAppName)));
    // The same limits hold without XML: a font style of 256 and an alignment of −1 are refused by
    // SetProperties itself.
    c->SetProperties(pkFontStyle, 256);
    c->SetProperties(pkAlignment, -1);
    EXPECT_EQ(c->GetProperties(pkFontStyle), QVariant(0));
    EXPECT_EQ(c->GetProperties(pkAlignment), QVariant(2));
    // The last style of all still counts.
    c->SetProperties(pkBrushStyle, rhsSolidDiamond);
    EXPECT_EQ(c->GetProperties(pkBrushStyle), QVariant(int(rhsSolidDiamond)));
}

TEST(ReportComponents, ATemplateWithoutPrintableWidthLeavesAFloatingComponentInPlace)
{
    TPinnedPrinter printer(QPageSize::A3);
    TcrCustomReport report;
    report.SetDpi({96, 96});
    TrTemplateProperties t = report.TemplateProperties();
    // With margins of 10 mm on both sides a template of 20 mm has a printable size of 0. The
    // centre rule for floating components divides by that size, so here the component must keep
    // its place.
    t.Width = 20;
    t.Height = 20;
    t.Orientation = 1;
    t.Margins = {10, 10, 10, 10};
    report.SetTemplateProperties(t);
    TrCustomComponent* c = report.BranchAdd(rbtDetail)->ComponentAdd(rctCaption);
    c->SetProperties(pkLeft, 5);
    c->SetProperties(pkTop, 6);
    c->SetProperties(pkAnchorsLeft, false);
    c->SetProperties(pkAnchorsTop, false);
    c->UpdateAnchors(100, 100);
    EXPECT_EQ(c->pos(), QPoint(MmToPixels(96, 5), MmToPixels(96, 6)));
}

TEST(ReportComponents, APictureThatDoesNotDecodeIsEmptyAndAMissingDataElementClearsIt)
{
    auto c = Make(rctPicture);
    // Bytes that are no picture must leave an empty picture without failing the call.
    c->SetProperties(pkPictureData, QVariant::fromValue(NewMemoryIStream(QByteArray("not a picture at all"))));
    auto* picture = static_cast<TrPicture*>(c.get());
    EXPECT_TRUE(picture->Picture()->IsEmpty());
    c->SetProperties(pkPictureData, QVariant::fromValue(PictureStream()));
    EXPECT_FALSE(picture->Picture()->IsEmpty());
    auto doc = TXmlDocument::CreateFromXml(QStringLiteral("<component><name>x</name></component>"));
    // Other missing elements keep their value, but a missing picture element empties the picture
    // that was there before.
    c->LoadFromXML(doc->DocumentElement(), 4);
    EXPECT_TRUE(picture->Picture()->IsEmpty());
    // Drawing an empty picture draws only the outline.
    QImage image = WhiteImage(343, 191, 96);
    QPainter p(&image);
    c->PrintTo(&p, rpmPreview);
    p.end();
    EXPECT_EQ(CountPixels(image, image.rect(), [](const QColor& q) { return !IsWhite(q); }), 0);
}

// ---------------------------------------------------------------------------
// Edge cases

struct EdgeCase
{
    // Also the name of the test through PrintTo, so it must be unique in the table and free of
    // spaces.
    const char* name;
    std::function<void()> Run;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ComponentEdgeCases : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(ComponentEdgeCases, Hold)
{
    GetParam().Run();
}

QString SavedLeft(TrCustomComponent& C)
{
    auto doc = std::make_shared<TXmlDocument>(QStringLiteral("component"));
    C.SaveToXML(doc->DocumentElement());
    // The text of the element is returned as it stands, not parsed, so a test can check the digits
    // written.
    return doc->DocumentElement()->Find(QStringLiteral("position"))->ReadStr(QStringLiteral("left"), 0, QString());
}

uint32_t Argb(const QColor& C)
{
    // The alpha is included, so a comparison with 0xFF000000 asks for opaque black and not merely
    // for black.
    return C.rgba();
}

const EdgeCase cEdgeCases[] = {
    {"LeftTenMillimetresAt96",
     [] {
         auto c = Make(rctCaption);
         c->SetProperties(pkLeft, 10);
         // 10 × 96 ÷ 25.4 = 37.8, rounded to 38.
         EXPECT_EQ(c->x(), 38);
         // Exact equality holds because both sides do the same single precision division. The
         // value read and the one saved come from the 38 pixels, not from the 10 mm that were set.
         EXPECT_EQ(c->GetProperties(pkLeft).toDouble(), double(38 / (96 / 25.4f)));
         EXPECT_EQ(SavedLeft(*c), QStringLiteral("10.05416679"));
     }},
    {"NamesNumberedAndALowerCaseRenameRefused",
     [] {
         TrDetailBranch branch(nullptr);
         TrCustomComponent* a = branch.ComponentAdd(rctCaption);
         TrCustomComponent* b = branch.ComponentAdd(rctCaption);
         EXPECT_EQ(a->ComponentName(), QStringLiteral("Popiska 1"));
         EXPECT_EQ(b->ComponentName(), QStringLiteral("Popiska 2"));
         // This differs from the name of a only in case, so it counts as taken. The refusal is
         // silent, and b keeps its old name.
         b->SetProperties(pkName, QStringLiteral("popiska 1"));
         EXPECT_EQ(b->ComponentName(), QStringLiteral("Popiska 2"));
         b->SetProperties(pkName, QStringLiteral("Nadpis"));
         EXPECT_EQ(b->ComponentName(), QStringLiteral("Nadpis"));
     }},
    {"PenOnePixelAt600And96",
     [] {
         auto c = Make(rctCaption, 600);
         c->SetProperties(pkPenDraw, true);
         // With no width set the pen is one device pixel wide: 72 ÷ 600 = 0.12 point, and after
         // the change of resolution 72 ÷ 96 = 0.75.
         EXPECT_FLOAT_EQ(c->PenWidthPoints(), 0.12f);
         c->SetDpi({96, 96});
         EXPECT_FLOAT_EQ(c->PenWidthPoints(), 0.75f);
     }},
    {"WhiteTextOnWhiteTakesTheConflictColourUnlessABrushIsDrawn",
     [] {
         auto c = Make(rctCaption);
         auto* caption = static_cast<TrCustomCaption*>(c.get());
         c->SetResolveConflict(true);
         c->SetProperties(pkFontColor, QVariant::fromValue<uint>(0xFFFFFFFFu));
         EXPECT_EQ(caption->TextColor(), 0xFF000000u);
         // Once a brush is drawn the text stands on blue instead of on the white background, so
         // there is no conflict and the white that was set is used again.
         c->SetProperties(pkBrushDraw, true);
         c->SetProperties(pkBrushColor, QVariant::fromValue<uint>(0xFF0000FFu));
         EXPECT_EQ(caption->TextColor(), 0xFFFFFFFFu);
     }},
    {"MonochromeCaptionHasNoFillBlackTextAndFrame",
     [] {
         auto c = Make(rctCaption);
         auto* caption = static_cast<TrCustomCaption*>(c.get());
         c->SetMonochrome(true);
         c->SetProperties(pkBrushDraw, true);
         c->SetProperties(pkBrushColor, QVariant::fromValue<uint>(0xFFFF0000u));
         c->SetProperties(pkFontColor, QVariant::fromValue<uint>(0xFF00FF00u));
         c->SetProperties(pkPenDraw, true);
         c->SetProperties(pkPenColor, QVariant::fromValue<uint>(0xFF0000FFu));
         // An alpha of 0 makes this no fill at all, so the paper shows through the caption.
         EXPECT_EQ(caption->FillColor(), 0x00FFFFFFu);
         EXPECT_EQ(caption->TextColor(), 0xFF000000u);
         QImage image = WhiteImage(114, 15, 96);
         QPainter p(&image);
         c->PrintTo(&p, rpmPrint);
         p.end();
         // The brush was set to red, so a single reddish pixel would mean that the fill was
         // printed after all.
         EXPECT_EQ(CountPixels(image, image.rect(), [](const QColor& q) { return q.red() > 128 && q.green() < 100; }), 0);
         // The left edge at half height: the frame was set to blue and must be printed black.
         EXPECT_EQ(Argb(image.pixelColor(0, 7)), 0xFF000000u);
     }},
    {"MonochromePictureIsPrintedInGrey",
     [] {
         auto c = Make(rctPicture);
         c->SetProperties(pkPictureData, QVariant::fromValue(PictureStream()));
         // Without keeping proportions the 3 × 2 pixels fill the whole 343 × 191, each cell about
         // 114 × 95. The points sampled below are the centres of the upper three cells, away from
         // blended borders.
         c->SetProperties(pkPictureProportional, false);
         c->SetMonochrome(true);
         QImage image = WhiteImage(343, 191, 96);
         QPainter p(&image);
         c->PrintTo(&p, rpmPrint);
         p.end();
         // The red, green and blue cells of the picture come out grey.
         for (QPoint at : {QPoint(57, 47), QPoint(171, 47), QPoint(285, 47)})
             EXPECT_TRUE(IsGrey(image.pixelColor(at))) << at.x();
         const QImage grey = MonochromeImage(QImage::fromData(Resource(QStringLiteral("picture.png"))));
         // Pure red: 0.33 × 255 = 84.15, to the power 2.5 of its fraction.
         EXPECT_EQ(grey.pixelColor(0, 0).red(), 16);
         // The second row is checked as well, since the conversion must also keep light colours
         // light.
         EXPECT_EQ(grey.pixelColor(0, 1).red(), 249);
     }},
    {"UnnamedCanvasShowsBezIdentifikatoruAndALongCaptionStopsAtNinePoints",
     [] {
         auto c = Make(rctCanvas);
         auto* canvas = static_cast<TrCanvas*>(c.get());
         QImage image = WhiteImage(343, 191, 96);
         QPainter p(&image);
         // The caption of a canvas is tested in the wizard mode, where the design surface is
         // drawn. No caption event is set, so the text for an unnamed canvas appears.
         c->PrintTo(&p, rpmWizard);
         p.end();
         // The unnamed caption: red half through, the named one grey-blue.
         EXPECT_GT(CountPixels(image, QRect(20, 60, 300, 70),
                               [](const QColor& q) { return q.red() > 240 && q.green() < 200 && q.blue() < 200; }),
                   50);
         // The size is in points. The text fits at 24 here, so nothing was made smaller.
         EXPECT_EQ(canvas->LastCaptionSize(), 24.0);
         c->SetProperties(pkWidth, 15);
         c->SetProperties(pkHeight, 5);
         canvas->OnGetCanvasCaption = [](TrCustomComponent*, QVariant& v) {
             v = QStringLiteral("Velmi dlouhý popis kreslící plochy, který se nevejde");
         };
         // 15 × 5 mm at 96 dpi is 57 × 19 pixels, far too little for the long text. The search for
         // a fitting size ends at 9 points even though the text still does not fit.
         QImage small = WhiteImage(57, 19, 96);
         QPainter q(&small);
         c->PrintTo(&q, rpmWizard);
         q.end();
         EXPECT_EQ(canvas->LastCaptionSize(), 9.0);
     }},
    {"DatabaseZeroIsOneBlankButTheTextZeroStays",
     [] {
         auto c = Make(rctDbData);
         auto* data = static_cast<TrDbData*>(c.get());
         // Only a numeric zero is hidden, and it becomes one blank, not an empty string. A text
         // "0" is shown as it is, and a null value gives the empty string.
         EXPECT_EQ(data->ValueText(0), QStringLiteral(" "));
         EXPECT_EQ(data->ValueText(0.0), QStringLiteral(" "));
         EXPECT_EQ(data->ValueText(QStringLiteral("0")), QStringLiteral("0"));
         EXPECT_EQ(data->ValueText(QVariant()), QString());
         // Czech formats: a decimal comma, a date without leading zeros, and a time whose hour has
         // none.
         EXPECT_EQ(data->ValueText(2.5), QStringLiteral("2,5"));
         EXPECT_EQ(data->ValueText(QDate(2024, 3, 5)), QStringLiteral("5.3.2024"));
         EXPECT_EQ(data->ValueText(QTime(7, 8, 9)), QStringLiteral("7:08:09"));
         c->SetProperties(pkDbDataShowZero, true);
         EXPECT_EQ(data->ValueText(0), QStringLiteral("0"));
     }},
    {"VersionTwoLeavesAnchorsAndAlignmentAtTheirDefaults",
     [] {
         auto doc = TXmlDocument::CreateFromXml(QStringLiteral(
             "<component><anchors><left>False</left><right>True</right></anchors><alignment>2</alignment>"
             "<show_zero>True</show_zero></component>"));
         auto c = Make(rctDbData);
         // The second argument is the version of the template. In version 2 the anchors and the
         // alignment are present in the XML but are not read.
         c->LoadFromXML(doc->DocumentElement(), 2);
         EXPECT_EQ(c->GetProperties(pkAnchorsLeft), QVariant(true));
         EXPECT_EQ(c->GetProperties(pkAnchorsRight), QVariant(false));
         EXPECT_EQ(c->GetProperties(pkAlignment), QVariant(0));
         EXPECT_EQ(c->GetProperties(pkDbDataShowZero), QVariant(false));
         // The same document read as version 3 gives the anchors and the alignment but still not
         // the flag for zeros, which EveryClass reads back with version 4.
         c->LoadFromXML(doc->DocumentElement(), 3);
         EXPECT_EQ(c->GetProperties(pkAnchorsRight), QVariant(true));
         EXPECT_EQ(c->GetProperties(pkAlignment), QVariant(2));
         EXPECT_EQ(c->GetProperties(pkDbDataShowZero), QVariant(false));
     }},
};

INSTANTIATE_TEST_SUITE_P(Components, ComponentEdgeCases, testing::ValuesIn(cEdgeCases), testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// Geometry

TEST(ReportComponents, AResolutionChangeRecomputesThePixelsFromTheMillimetres)
{
    auto c = Make(rctCaption);
    c->SetProperties(pkLeft, 10);
    c->SetProperties(pkWidth, 30);
    c->SetDpi({300, 300});
    // 10 mm is 38 pixels at 96 dpi. Scaled by 300 ÷ 96 they would give 119, while counting from
    // the millimetres gives 118.
    EXPECT_EQ(c->x(), MmToPixels(300, 10));
    EXPECT_EQ(c->width(), MmToPixels(300, 30));
    // The record keeps exactly 10, although reading pkLeft at 96 dpi gives 10.054.
    EXPECT_FLOAT_EQ(c->MmData().Left, 10.0f);
}

TEST(ReportComponents, AutoSizeWithFarAlignmentKeepsTheRightAndBottomEdges)
{
    auto c = Make(rctCaption);
    c->SetBounds(100, 40, 114, 15);
    c->SetProperties(pkAlignment, 2);
    c->SetProperties(pkAutoSize, true);
    // Measured after the automatic size is switched on, because that alone may already change the
    // width and height. The edge is x plus width; QRect::right() would be one less.
    const int right = c->x() + c->width(), bottom = c->y() + c->height();
    c->SetProperties(pkCaption, QStringLiteral("Delší text popisky"));
    EXPECT_EQ(c->x() + c->width(), right);
    EXPECT_EQ(c->y() + c->height(), bottom);
    const int wide = c->width();
    c->SetProperties(pkCaption, QStringLiteral("Text"));
    // The text is shortened as well, since a component that shrinks has to move right to keep its
    // right edge.
    EXPECT_LT(c->width(), wide);
    EXPECT_EQ(c->x() + c->width(), right);
    // Near alignment keeps the left edge instead.
    c->SetProperties(pkAlignment, 0);
    const int left = c->x();
    c->SetProperties(pkCaption, QStringLiteral("Ještě delší text popisky"));
    EXPECT_EQ(c->x(), left);
    EXPECT_GT(c->width(), wide);
}

// Anchors: a template of 210 × 297 mm with margins of 10 mm on A3 paper
// (297 × 420 mm), 87 mm wider and 123 mm taller. The component lies at
// 20, 20 mm and is 50 × 50 mm; both axes follow the same anchors.
struct AnchorCase
{
    const char* name;
    // Near stands for the left and top anchors, Far for the right and bottom ones.
    bool Near, Far;
    // The order is left, width, top, height, one axis after the other, while QRect in the test
    // takes left, top, width, height.
    double Left, Width, Top, Height; // expected, mm
};
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class Anchors : public testing::TestWithParam<AnchorCase>
{
};

TEST_P(Anchors, FitTheComponentToTheLargerPaper)
{
    const AnchorCase& a = GetParam();
    TPinnedPrinter printer(QPageSize::A3);
    TcrCustomReport report;
    report.SetDpi({96, 96});
    TrTemplateProperties t = report.TemplateProperties();
    t.Width = 210;
    t.Height = 297;
    t.Orientation = 1;
    t.Margins = {10, 10, 10, 10};
    report.SetTemplateProperties(t);
    // The differences given to UpdateAnchors are worked out from this paper, so the test stops if
    // the report did not take it from the pinned printer.
    ASSERT_EQ(report.PaperWidth(), 297);
    ASSERT_EQ(report.PaperHeight(), 420);
    TrCustomBranch* branch = report.BranchAdd(rbtDetail);
    TrCustomComponent* c = branch->ComponentAdd(rctCaption);
    for (TPropertyKind k : {pkLeft, pkTop})
        c->SetProperties(k, 20);
    for (TPropertyKind k : {pkWidth, pkHeight})
        c->SetProperties(k, 50);
    c->SetProperties(pkAnchorsLeft, a.Near);
    c->SetProperties(pkAnchorsRight, a.Far);
    c->SetProperties(pkAnchorsTop, a.Near);
    c->SetProperties(pkAnchorsBottom, a.Far);
    // The height difference comes first: 123, then 87 for the width. With both anchors 50 becomes
    // 50 + 87 = 137 wide and 50 + 123 = 173 high; with only the far ones the component moves, to
    // 107 and 143. With neither, the left edge is 277 × 45 ÷ 190 − 25 = 40.6 mm.
    c->UpdateAnchors(420 - 297, 297 - 210);
    EXPECT_EQ(c->geometry(), QRect(MmToPixels(96, a.Left), MmToPixels(96, a.Top), MmToPixels(96, a.Width),
                                   MmToPixels(96, a.Height)));
    // The record stays as the template gave it.
    EXPECT_FLOAT_EQ(c->MmData().Left, 20.0f);
    EXPECT_FLOAT_EQ(c->MmData().Width, 50.0f);
}

// The centre rule: (paper − 20) × (25 + 20) ÷ (template − 20) − 25.
INSTANTIATE_TEST_SUITE_P(
    Components, Anchors,
    testing::Values(AnchorCase{"LeftAndRight", true, true, 20, 137, 20, 173},
                    AnchorCase{"RightOnly", false, true, 107, 50, 143, 50},
                    AnchorCase{"Neither", false, false, 277.0 * 45 / 190 - 25, 50, 400.0 * 45 / 277 - 25, 50},
                    AnchorCase{"LeftOnly", true, false, 20, 50, 20, 50}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// Drawing

struct DpiCase
{
    const char* name;
    // The cases are run at two resolutions to tell sizes in device pixels from sizes in
    // millimetres or points.
    double Dpi;
};
void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }

class Drawing : public testing::TestWithParam<DpiCase>
{
};

TEST_P(Drawing, FrameFillAndTextOfACaption)
{
    const double dpi = GetParam().Dpi;
    auto c = Make(rctCaption, dpi);
    c->SetProperties(pkWidth, 40);
    c->SetProperties(pkHeight, 10);
    c->SetProperties(pkPenDraw, true);
    // The width is in device pixels, so the frame is 3 pixels thick at 96 and at 300 dpi alike.
    c->SetProperties(pkPenWidth, 3);
    c->SetProperties(pkPenColor, QVariant::fromValue<uint>(0xFF0000FFu));
    c->SetProperties(pkBrushDraw, true);
    c->SetProperties(pkBrushColor, QVariant::fromValue<uint>(0xFFFFFF00u));
    c->SetProperties(pkCaption, QStringLiteral("MMMM"));
    c->SetProperties(pkFontSize, 12);
    QImage image = WhiteImage(c->width(), c->height(), dpi);
    QPainter p(&image);
    c->PrintTo(&p, rpmPreview);
    p.end();
    const int w = c->width(), h = c->height();
    // A blue frame of 3 device pixels from the left edge; the right and
    // bottom lines stand a point in from the far edges (the drawing
    // rectangle is a point smaller than the component while the pen is
    // thinner than a point).
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Argb(image.pixelColor(i, h / 2)), 0xFF0000FFu) << i;
    // A point is 1.33 pixels at 96 dpi and 4.17 at 300, so the band is 2 + 3 = 5 or 5 + 3 = 8 rows
    // high. Exactly 3 of them may be blue.
    const int farBand = int(std::ceil(dpi / 72)) + 3;
    EXPECT_EQ(CountPixels(image, QRect(w / 2, h - farBand, 1, farBand),
                          [](const QColor& q) { return q.rgba() == 0xFF0000FFu; }),
              3);
    // Yellow inside, black text in the left top part of the inner rectangle.
    EXPECT_EQ(Argb(image.pixelColor(w - 6, h - 6)), 0xFFFFFF00u);
    const QRect textArea(3, 3, w / 2, h / 2);
    // The blue frame does not count as dark, because IsDark wants all three channels below 90.
    EXPECT_GT(CountPixels(image, textArea, IsDark), 10);
    EXPECT_EQ(CountPixels(image, QRect(w * 3 / 4, 3, w / 4 - 4, h - 6), IsDark), 0);
}

TEST_P(Drawing, AHatchUsesTheColourOverTransparency)
{
    const double dpi = GetParam().Dpi;
    auto c = Make(rctCaption, dpi);
    c->SetProperties(pkWidth, 20);
    c->SetProperties(pkHeight, 20);
    c->SetProperties(pkBrushDraw, true);
    c->SetProperties(pkBrushColor, QVariant::fromValue<uint>(0xFF00FF00u));
    c->SetProperties(pkBrushStyle, rhsHorizontal);
    QImage image = WhiteImage(c->width(), c->height(), dpi);
    QPainter p(&image);
    c->PrintTo(&p, rpmPreview);
    p.end();
    // Horizontal lines 8 device pixels apart: whole green rows and white rows.
    int green = 0, white = 0;
    // Four rows at each end are left out, so that the edges do not affect the count.
    for (int y = 4; y < c->height() - 4; ++y) {
        const QColor q = image.pixelColor(c->width() / 2, y);
        if (Argb(q) == 0xFF00FF00u)
            ++green;
        else if (IsWhite(q))
            ++white;
    }
    EXPECT_GT(green, 0);
    // One row in eight is a line, about 7 white rows for each green one. The factor of 5 leaves
    // room for an incomplete period at the ends.
    EXPECT_GT(white, 5 * green);
}

TEST_P(Drawing, ANamedCanvasCaptionIsHalfTransparentGreyBlue)
{
    const double dpi = GetParam().Dpi;
    auto c = Make(rctCanvas, dpi);
    static_cast<TrCanvas*>(c.get())->OnGetCanvasCaption = [](TrCustomComponent*, QVariant& v) { v = QStringLiteral("Mapa"); };
    QImage image = WhiteImage(c->width(), c->height(), dpi);
    QPainter p(&image);
    c->PrintTo(&p, rpmWizard);
    p.end();
    // 0x86A5B0 at alpha 128 over white: about (194, 210, 215).
    const int caption = CountPixels(image, image.rect(), [](const QColor& q) {
        // The tolerance of 4 takes in rounding but not the blended edges of the letters, so only
        // their solid inside is counted.
        return std::abs(q.red() - 194) <= 4 && std::abs(q.green() - 210) <= 4 && std::abs(q.blue() - 215) <= 4;
    });
    EXPECT_GT(caption, 50);
    // Points again, and therefore 24 at both resolutions.
    EXPECT_EQ(static_cast<TrCanvas*>(c.get())->LastCaptionSize(), 24.0);
}

TEST_P(Drawing, AProportionalPictureFitsItsShorterSide)
{
    const double dpi = GetParam().Dpi;
    auto c = Make(rctPicture, dpi);
    c->SetProperties(pkWidth, 30);
    c->SetProperties(pkHeight, 10);
    c->SetProperties(pkPictureData, QVariant::fromValue(PictureStream()));
    // pkPictureProportional is not set in this test, so it is the default that keeps the
    // proportions.
    QImage image = WhiteImage(c->width(), c->height(), dpi);
    QPainter p(&image);
    c->PrintTo(&p, rpmPreview);
    p.end();
    // 3 × 2 pixels fitted into the height: 1.5 × the height wide.
    const int fitted = RoundEven(double(c->height()) / 2 * 3);
    // At 96 dpi the height is 38 pixels and the picture 57 wide, in a component of 113. From pixel
    // 60 on there must be only white.
    EXPECT_TRUE(IsWhite(image.pixelColor(fitted + 3, c->height() / 4)));
    // A sixth of the width and a quarter of the height is the centre of the first cell of the
    // upper row; five sixths and three quarters is the centre of the last cell in the lower one.
    // The scaling blends least there.
    const QColor red = image.pixelColor(fitted / 6, c->height() / 4);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    const QColor black = image.pixelColor(fitted * 5 / 6, c->height() * 3 / 4);
    EXPECT_TRUE(IsDark(black));
}

TEST_P(Drawing, WithoutAPenTheDesignSurfaceShowsADashedGreyOutlineAndOutputShowsNothing)
{
    const double dpi = GetParam().Dpi;
    auto c = Make(rctCaption, dpi);
    c->SetProperties(pkWidth, 40);
    QImage design = WhiteImage(c->width(), c->height(), dpi);
    QPainter p(&design);
    // The same caption without a pen is drawn twice: in the wizard mode the outline shows the
    // designer where it lies, in the preview it must not appear.
    c->PrintTo(&p, rpmWizard);
    p.end();
    int grey = 0, white = 0;
    for (int x = 0; x < c->width(); ++x) {
        const QColor q = design.pixelColor(x, 0);
        if (Argb(q) == 0xFF808080u)
            ++grey;
        else if (IsWhite(q))
            ++white;
    }
    EXPECT_GT(grey, c->width() / 4);
    // Together with the grey count this proves a dashed line, since a solid one would leave no
    // white pixel in the row.
    EXPECT_GT(white, 2); // the gaps of the dashes
    QImage preview = WhiteImage(c->width(), c->height(), dpi);
    QPainter q(&preview);
    c->PrintTo(&q, rpmPreview);
    q.end();
    EXPECT_EQ(CountPixels(preview, preview.rect(), [](const QColor& x) { return !IsWhite(x); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Components, Drawing, testing::Values(DpiCase{"At96", 96}, DpiCase{"At300", 300}),
                         testing::PrintToStringParamName());

TEST(ReportComponents, ADatabasePictureIsDrawnFittedInsteadOfText)
{
    auto c = Make(rctDbData);
    c->SetProperties(pkWidth, 30);
    c->SetProperties(pkHeight, 10);
    auto* data = static_cast<TrDbData*>(c.get());
    QImage image = WhiteImage(c->width(), c->height(), 96);
    {
        // Without the event nothing at all is drawn, not even in design.
        QPainter p(&image);
        // The painter lives only in this block, because Qt allows one active painter on an image
        // and the next block opens another on the same one.
        c->PrintTo(&p, rpmWizard);
    }
    // The image must still be entirely white here, as the second drawing goes onto it.
    EXPECT_EQ(CountPixels(image, image.rect(), [](const QColor& q) { return !IsWhite(q); }), 0);
    data->OnGetDbData = [](TrCustomComponent*, QVariant& v) { v = QVariant::fromValue(PictureStream()); };
    {
        QPainter p(&image);
        c->PrintTo(&p, rpmPreview);
    }
    const int fitted = RoundEven(double(c->height()) / 2 * 3);
    const QColor red = image.pixelColor(fitted / 6, c->height() / 4);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    EXPECT_TRUE(IsWhite(image.pixelColor(fitted + 3, c->height() / 2)));
    // The event gave a picture, so no text may be left that would be drawn over it.
    EXPECT_EQ(data->Text(), QString());
}

TEST(ReportComponents, AutoSizedDataFitsItsValueBeforeDrawing)
{
    auto c = Make(rctSysData);
    auto* sys = static_cast<TrSysData*>(c.get());
    c->SetProperties(pkAutoSize, true);
    QString value = QStringLiteral("1");
    // The text is captured by reference, so the second UpdateData gets the new value without
    // setting the event again.
    sys->OnGetSysData = [&](TrCustomComponent*, QVariant& v) { v = value; };
    // No painter is involved: UpdateData fetches the value and fits the width by itself, so the
    // size is right before any drawing starts.
    sys->UpdateData();
    const int narrow = c->width();
    value = QStringLiteral("Jméno aktivního uživatele");
    sys->UpdateData();
    EXPECT_GT(c->width(), narrow);
    EXPECT_EQ(sys->Text(), value);
}

TEST(ReportComponents, AGrabSquareColourEqualToTheBackgroundTakesTheConflictColour)
{
    auto c = Make(rctCaption);
    c->SetConflictColor(0xFF0000FFu);  // blue
    // Control colours hold blue in the high byte and red in the low one, the other way round from
    // ARGB. Green is the same in both, so the conflict is found only if the two forms are
    // converted before they are compared.
    c->SetDiamondColor(0x00FF00);       // green as a control colour
    c->SetBackgroundColor(0xFF00FF00u); // green as ARGB
    EXPECT_EQ(c->DiamondColor(), 0xFF0000); // blue as a control colour
    c->SetBackgroundColor(0xFFFFFFFFu);
    // The replacement stays when the background no longer conflicts; the green set at first does
    // not come back.
    EXPECT_EQ(c->DiamondColor(), 0xFF0000);
    auto unset = Make(rctCaption);
    unset->SetBackgroundColor(0xFF000000u);
    // −1 stands for no colour set. It is kept as it is and takes no part in the comparison with
    // the background.
    EXPECT_EQ(unset->DiamondColor(), -1);
}

// ---------------------------------------------------------------------------
// On the design surface

TEST(ReportComponents, MovingAndResizingShowThePositionAndSizeInMillimetres)
{
    TrDetailBranch branch(nullptr);
    branch.SetDpi({96, 96});
    branch.resize(600, 400);
    TrCustomComponent* c = branch.ComponentAdd(rctCaption);
    // In pixels 5 and 15 mm are 19 and 57, and the size of 30 × 5 mm is 113 × 19.
    c->SetProperties(pkLeft, 5);
    c->SetProperties(pkTop, 15);
    c->SetProperties(pkWidth, 30);
    c->SetProperties(pkHeight, 5);
    branch.show();
    c->SetSelected(true);
    // 19 and 19 pixels further: 38, 76 is 10, 20 mm.
    const QPoint grip(50, 8);
    std::vector<QString> hints;
    Press(c, grip);
    MoveHeld(c, grip + QPoint(19, 19));
    // The hint has to be read while the button is held, because the release clears it.
    hints.push_back(c->CurrentHint());
    Release(c, grip);
    // 38 and 76 pixels are 10.05 and 20.11 mm; the hint shows whole millimetres.
    EXPECT_EQ(hints.back(), QStringLiteral("Pozice: 10, 20 [mm]"));
    EXPECT_EQ(c->pos(), QPoint(38, 76));
    // The right bottom square, dragged by nothing: the hint of the size.
    const QPoint corner(c->width() - 2, c->height() - 2);
    Press(c, corner);
    MoveHeld(c, corner + QPoint(1, 1));
    const QString resizing = c->CurrentHint();
    MoveHeld(c, corner);
    Release(c, corner);
    EXPECT_EQ(c->CurrentHint(), QString());
    // One pixel more each way is 114 × 20, or 30.16 × 5.29 mm, so the hint still shows 30 and 5.
    EXPECT_EQ(resizing, QStringLiteral("Rozměry: 30x5 [mm]"));
}

} // namespace reportcomponentstest
