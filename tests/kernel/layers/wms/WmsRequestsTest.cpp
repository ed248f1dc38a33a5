// The web map service requests: tiles and addresses of a real map
// projection, exception reports and capabilities documents written here.
#include "WmsFixture.h"

#include "kernel/display/MapProjection.h"
#include "kernel/layers/wms/WmsRequests.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wmsrequeststest {

using namespace wmsfixture;

namespace {

// A window of 1000 x 700 pixels, one map metre a pixel, centred on
// Y 600000, X 1100000: Y runs from 600499.5 at the left to 599499.5 at the
// right edge, X from 1099650.5 at the top to 1100350.5 at the bottom.
IMapProjectionPtr projection(int Width = 1000, int Height = 700)
{
    const IMapProjectionPtr p = TMapProjection::Create(Width, Height);
    // At 254 dots per inch a pixel is 0.1 mm, which at the scale 1:10000 makes one metre. The
    // centre falls in the middle of pixel (499, 349), which is why the edges end in .5.
    p->SetProjection(254, TMapCoordF(600000, 1100000), 10000, 0);
    return p;
}

// A service with a group A over the leaves B and C, of which only B can be identified. The tests
// vary the version and the size limits; the rest of the address stays the same.
TWmsServiceCfg service(const QString& Version, int MaxWidth, int MaxHeight)
{
    TWmsServiceCfg s;
    s.SetVersion(Version);
    s.SetUrl(u("http://wms.example/ows"));
    s.SetMaxWidth(MaxWidth);
    s.SetMaxHeight(MaxHeight);
    s.SetCRSCode(ct102067);
    s.SetMapFormat(itPng);
    s.SetInfoFormat(ttHtml);
    s.SetTransparent(true);
    const TWmsLevelPtr a = TWmsLevel::Create();
    setLevel(a, u("A"), u("A"), false, false);
    setLevel(a->AddLevel(), u("B"), u("B"), false, true);
    setLevel(a->AddLevel(), u("C"), u("C"), false, false);
    s.SetLevels(a);
    return s;
}

// Returns the decoded value of one parameter. A missing parameter and an empty one both give an
// empty string, so a test that has to tell them apart must look at the address itself.
QString query(const QString& Url, const QString& Key)
{
    return QUrlQuery(QUrl(Url).query()).queryItemValue(Key, QUrl::FullyDecoded);
}

} // namespace

TEST(WmsTiles, TileOfALimitedServiceIsCutAtTheWindowEdge)
{
    const IMapProjectionPtr p = projection();
    const TWmsCanvas canvas{*p};
    const TWmsServiceCfg s = service(u("1.3.0"), 512, 512);
    // Left, top, right and bottom, the last two exclusive. Tile (1, 1) starts at 512 and would end
    // at 1024 in both directions, but the window cuts it at 1000 and 700.
    EXPECT_EQ(WmsTilePixels(canvas, {1, 1}, s), (TWmsPixels{512, 512, 1000, 700}));
    // What is left of the tile is 1000 - 512 = 488 pixels wide and 700 - 512 = 188 high, and only
    // that much is asked for.
    EXPECT_EQ(WmsTileImageSize(MakeTargetID(twPaint, 0), canvas, {1, 1}, s), QSize(488, 188));
    EXPECT_EQ(WmsTilePixels(canvas, {0, 0}, s), (TWmsPixels{0, 0, 512, 512}));
    // Pixel (700, 600) lies in the lower right tile.
    EXPECT_EQ(WmsTileOfPoint(canvas, p->TransformW2R(QPoint(700, 600)), s), (TWmsTile{1, 1}));
    EXPECT_EQ(WmsTileOfPoint(canvas, p->TransformW2R(QPoint(100, 600)), s), (TWmsTile{0, 1}));
}

TEST(WmsTiles, WithoutLimitsTheWindowIsOneTile)
{
    const IMapProjectionPtr p = projection();
    const TWmsCanvas canvas{*p};
    // Only the width is without a limit, yet one zero is enough to give up tiling. With the height
    // limit of 512 in force, the 700 rows would need two tiles.
    const TWmsServiceCfg s = service(u("1.3.0"), 0, 512);
    // The tile's indexes do not matter here: even (3, 2) gives the whole window.
    EXPECT_EQ(WmsTilePixels(canvas, {3, 2}, s), (TWmsPixels{0, 0, 1000, 700}));
    for (const QPoint px : {QPoint(0, 0), QPoint(999, 10), QPoint(500, 699)})
        EXPECT_EQ(WmsTileOfPoint(canvas, p->TransformW2R(px), s).Column, 0) << px.x();
    EXPECT_EQ(WmsTileImageSize(MakeTargetID(twPaint, 0), canvas, {0, 0}, s), QSize(1000, 700));
}

TEST(WmsTiles, PrintedMapAsksForScreenResolution)
{
    const IMapProjectionPtr p = projection();
    // The last value is the screen's resolution, to which the size of a printed image is
    // converted.
    const TWmsCanvas canvas{*p, 0, 96};
    const TWmsServiceCfg s = service(u("1.3.0"), 0, 0);
    // 1000 printer pixels at 254 dpi are 377.95 screen pixels at 96 dpi.
    EXPECT_EQ(WmsTileImageSize(MakeTargetID(twPrint, 1), canvas, {0, 0}, s), QSize(378, 265));
    // A preview has the same window but is not converted, so the image keeps the window's own
    // pixels.
    EXPECT_EQ(WmsTileImageSize(MakeTargetID(twPreview, 1), canvas, {0, 0}, s), QSize(1000, 700));
}

// A map rectangle, given as its minimum and maximum corner, and the text expected for the bbox
// parameter.
struct BoxCase
{
    const char* Name;
    TMapRectF Rect;
    const char* Expected;
};

void PrintTo(const BoxCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsBox : public testing::TestWithParam<BoxCase>
{
};

// Negating turns the largest coordinate into the smallest. Starting with the negated maxima
// therefore gives the lower corner first and the upper one second, as a bbox needs.
TEST_P(WmsBox, IsWrittenNegatedMaximaFirst)
{
    EXPECT_EQ(WmsBoxText(GetParam().Rect), QString::fromLatin1(GetParam().Expected));
}

// Numbers are rounded to three decimals without trailing zeros: 100.12345 becomes -100.123 and 300
// becomes -300. A negated zero, or a value that rounds to zero, must not leave a lone minus sign,
// and a negative coordinate simply loses its own.
INSTANTIATE_TEST_SUITE_P(
    Rects, WmsBox,
    testing::Values(BoxCase{"ThreeDecimals", {{100.12345, 300}, {250, 400.5}, 0}, "-250,-400.5,-100.123,-300"},
                    BoxCase{"ZeroNeverMinusZero", {{0, -0.0001}, {0, 0}, 0}, "0,0,0,0"},
                    BoxCase{"NegativeNeverDoubleMinus", {{-20, -30.25}, {-10, -5}, 0}, "10,5,20,30.25"}),
    [](const testing::TestParamInfo<BoxCase>& Info) { return std::string(Info.param.Name); });

// A version and the parameter names its addresses must use for the coordinate system and for the
// pixel of a feature query.
struct VersionCase
{
    const char* Name;
    const char* Version;
    const char* Crs;
    const char* I;
    const char* J;
};

void PrintTo(const VersionCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsVersionParameters : public testing::TestWithParam<VersionCase>
{
};

TEST_P(WmsVersionParameters, FollowTheVersionIndex)
{
    const VersionCase& c = GetParam();
    const IMapProjectionPtr p = projection();
    const TWmsCanvas canvas{*p};
    // Without limits the whole window is one tile, so pixel (10, 20) keeps its numbers in the
    // query.
    const TWmsServiceCfg s = service(QString::fromLatin1(c.Version), 0, 0);
    const QString map = GetMapUrl(MakeTargetID(twPaint, 0), canvas, {0, 0}, s);
    const QString info = GetFeatureInfoUrl(MakeTargetID(twIdent, 0), canvas, p->TransformW2R(QPoint(10, 20)), s);
    EXPECT_TRUE(map.contains(QString::fromLatin1(c.Crs) + u("EPSG%3A102067"))) << map.toStdString();
    // The pixel closes the address. Comparing the end checks the complete numbers, where a search
    // inside the text would also accept 200 for 20.
    EXPECT_TRUE(info.endsWith(QString::fromLatin1(c.I) + u("10") + QString::fromLatin1(c.J) + u("20")))
        << info.toStdString();
}

// Only 1.1.1 has names of its own. An empty version and 1.0.0 get the names of 1.3.0.
INSTANTIATE_TEST_SUITE_P(Versions, WmsVersionParameters,
                         testing::Values(VersionCase{"V111", "1.1.1", "&srs=", "&x=", "&y="},
                                         VersionCase{"V130", "1.3.0", "&crs=", "&i=", "&j="},
                                         VersionCase{"Empty", "", "&crs=", "&i=", "&j="},
                                         VersionCase{"Other", "1.0.0", "&crs=", "&i=", "&j="}),
                         [](const testing::TestParamInfo<VersionCase>& Info) { return std::string(Info.param.Name); });

TEST(WmsUrls, FullAddressesOfEachKind)
{
    const IMapProjectionPtr p = projection();
    // The top byte of the colour, 0xAB, must not reach the address: bgcolor is 0x0000FF.
    const TWmsCanvas canvas{*p, 0xAB0000FFu, 96};
    const TWmsServiceCfg s = service(u("1.3.0"), 512, 512);
    EXPECT_EQ(GetCapabilitiesUrl(u("http://wms.example/ows")),
              u("http://wms.example/ows?service=WMS&request=GetCapabilities"));
    // Tile (1, 1) starts 512 metres from the window's corner: Y 600499.5 - 512 = 599987.5 and X
    // 1099650.5 + 512 = 1100162.5. Its other edges are those of the window. The box is 488 by 188
    // metres, the same numbers as the image's pixels. The group A is not among the layers, only
    // its leaves.
    EXPECT_EQ(GetMapUrl(MakeTargetID(twPaint, 2), canvas, {1, 1}, s),
              u("http://wms.example/ows?service=WMS&request=GetMap&version=1.3.0&layers=B,C&styles="
                "&crs=EPSG%3A102067&bbox=-599987.5,-1100350.5,-599499.5,-1100162.5&width=488&height=188"
                "&format=image%2Fpng&transparent=True&bgcolor=0x0000FF"));
    // Pixel (700, 600) is in tile (1, 1), 188 and 88 pixels from its corner.
    EXPECT_EQ(GetFeatureInfoUrl(MakeTargetID(twIdent, 2), canvas, p->TransformW2R(QPoint(700, 600)), s),
              u("http://wms.example/ows?service=WMS&request=GetFeatureInfo&version=1.3.0&layers=B,C&styles="
                "&crs=EPSG%3A102067&bbox=-599987.5,-1100350.5,-599499.5,-1100162.5&width=488&height=188"
                "&format=image%2Fpng&transparent=True&bgcolor=0x0000FF&query_layers=B&info_format=text%2Fhtml"
                "&i=188&j=88"));
}

TEST(WmsUrls, LayersFollowTheWindowAndTheNodeFlag)
{
    const IMapProjectionPtr p = projection();
    const TWmsCanvas canvas{*p};
    TWmsServiceCfg s = service(u("1.1.1"), 0, 0);
    // The low part of the target chooses window 1, the same one whose draw flags are changed
    // below.
    const uint16_t target = MakeTargetID(twPaint, 1);
    EXPECT_EQ(query(GetMapUrl(target, canvas, {0, 0}, s), u("layers")), u("B,C"));
    s.Levels()->GetChildLevel(0)->SetDraw(1, false);
    s.Levels()->GetChildLevel(1)->SetDraw(1, false);
    // With both leaves off nothing is left to name, and the group does not step in for them.
    EXPECT_EQ(query(GetMapUrl(target, canvas, {0, 0}, s), u("layers")), QString());
    // With the node flag set, the group is named itself in place of its leaves, so their switched
    // off flags no longer matter.
    s.SetDrawNodeLevel(true);
    EXPECT_EQ(query(GetMapUrl(target, canvas, {0, 0}, s), u("layers")), u("A"));
    s.SetLevels(nullptr);
    // Checked on the raw address: even without levels both parameters have to be present, only
    // empty.
    EXPECT_TRUE(GetMapUrl(target, canvas, {0, 0}, s).contains(u("&layers=&styles=")));
}

TEST(WmsUrls, ValuesArePercentEncodedKeepingTheListComma)
{
    // Characters are encoded as UTF-8 bytes, so Ž becomes the two bytes C5 BD. The comma stays
    // because it separates the names in a list of layers.
    EXPECT_EQ(WmsQueryValue(u("a b&c,Ž-_.~")), u("a%20b%26c,%C5%BD-_.~"));
    // Six digits are written even for small values, so 255 keeps its leading zeros. In the next
    // case the highest byte, FF, is dropped.
    EXPECT_EQ(WmsColorToStr(255), u("0x0000FF"));
    EXPECT_EQ(WmsColorToStr(0xFFABCDEFu), u("0xABCDEF"));
}

// ---- reports ------------------------------------------------------------------------

TEST(WmsReports, MadeReportReadsBack)
{
    const IXmlDocumentPtr doc = MakeExceptionReport(u("InvalidFormat"), u("Formát není podporován"));
    ASSERT_TRUE(doc && doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->Name(), u("ServiceExceptionReport"));
    EXPECT_EQ(doc->DocumentElement()->GetAttributes(u("version")).toString(), u("1.1.1"));
    // Through its text and back, as it travels.
    const IXmlDocumentPtr again = WmsParseDocument(static_cast<TXmlDocument&>(*doc).SaveToBytes());
    TExceptionReportRec r;
    ASSERT_TRUE(ReadExceptionReport(again, r));
    // The Czech text has to come back letter for letter, which covers the encoding on the way out
    // and in.
    EXPECT_EQ(r, (TExceptionReportRec{u("InvalidFormat"), u("Formát není podporován")}));
}

// A document and what must be read from it. Code and Description are compared only when IsReport
// is true.
struct ReportCase
{
    const char* Name;
    const char* Xml;
    bool IsReport;
    const char* Code;
    const char* Description;
};

void PrintTo(const ReportCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsReportRead : public testing::TestWithParam<ReportCase>
{
};

TEST_P(WmsReportRead, GivesCodeAndDescription)
{
    const ReportCase& c = GetParam();
    // The text is passed as UTF-8 bytes. Most of the cases have no XML declaration, and UTF-8 is
    // then the encoding XML assumes.
    const IXmlDocumentPtr doc = WmsParseDocument(QByteArray(c.Xml));
    ASSERT_TRUE(doc);
    TExceptionReportRec r;
    EXPECT_EQ(ReadExceptionReport(doc, r), c.IsReport);
    // When the document is no report, only the returned false matters and the record is not looked
    // at.
    if (c.IsReport) {
        EXPECT_EQ(r.Code, QString::fromUtf8(c.Code));
        EXPECT_EQ(r.Description, QString::fromUtf8(c.Description));
    }
}

// Line breaks are taken out and not replaced by a space, so "Vrstva" and "chybí" run together. A
// missing code or text gets its own fixed English wording. An Exception root with the text in
// Format counts as a report too, while element names must match in case.
INSTANTIATE_TEST_SUITE_P(
    Documents, WmsReportRead,
    testing::Values(
        ReportCase{"NoCodeTrailingBreak",
                   "<?xml version=\"1.0\"?>\n<ServiceExceptionReport version=\"1.3.0\">"
                   "<ServiceException>Layer not defined\n</ServiceException></ServiceExceptionReport>",
                   true, "Unknown error code", "Layer not defined"},
        ReportCase{"CodeAndText",
                   "<ServiceExceptionReport><ServiceException code=\"LayerNotDefined\">Vrstva\r\nchybí"
                   "</ServiceException></ServiceExceptionReport>",
                   true, "LayerNotDefined", "Vrstvachybí"},
        ReportCase{"NoText", "<ServiceExceptionReport><ServiceException code=\"X\"/></ServiceExceptionReport>", true,
                   "X", "Unknown error description"},
        ReportCase{"ExceptionWithFormat", "<Exception><Format>Bad request</Format></Exception>", true,
                   "Unknown error code", "Bad request"},
        ReportCase{"NoReport", "<WMS_Capabilities version=\"1.3.0\"><Service/></WMS_Capabilities>", false, "", ""},
        ReportCase{"NameCaseMatters", "<serviceexceptionreport><ServiceException code=\"X\">t</ServiceException>"
                                      "</serviceexceptionreport>",
                   false, "", ""}),
    [](const testing::TestParamInfo<ReportCase>& Info) { return std::string(Info.param.Name); });

// A text and the same text after its document type declaration has been removed.
struct DocTypeCase
{
    const char* Name;
    const char* Text;
    const char* Expected;
};

void PrintTo(const DocTypeCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsDocType : public testing::TestWithParam<DocTypeCase>
{
};

TEST_P(WmsDocType, IsRemovedWhole)
{
    EXPECT_EQ(RemoveDocType(QString::fromLatin1(GetParam().Text)), QString::fromLatin1(GetParam().Expected));
}

// The declaration cannot simply end at the first ">": in InternalSubset that one closes an ELEMENT
// inside the brackets. What follows the declaration stays, down to the line break in Simple. A
// declaration that is never closed leaves the text as it was.
INSTANTIATE_TEST_SUITE_P(
    Texts, WmsDocType,
    testing::Values(
        DocTypeCase{"InternalSubset",
                    "<?xml version=\"1.0\"?><!DOCTYPE WMT_MS_Capabilities SYSTEM \"x.dtd\" [ <!ELEMENT VendorSpecific "
                    "EMPTY> <!ENTITY e \"v\"> ]><WMT_MS_Capabilities/>",
                    "<?xml version=\"1.0\"?><WMT_MS_Capabilities/>"},
        DocTypeCase{"Simple", "<!DOCTYPE a SYSTEM \"a.dtd\">\n<a><b/></a>", "\n<a><b/></a>"},
        DocTypeCase{"None", "<a><b/></a>", "<a><b/></a>"},
        DocTypeCase{"NoClosing", "<a/><!DOCTYPE a SYSTEM", "<a/><!DOCTYPE a SYSTEM"},
        DocTypeCase{"SubsetNotClosed", "<!DOCTYPE a [ <!ELEMENT b", "<!DOCTYPE a [ <!ELEMENT b"}),
    [](const testing::TestParamInfo<DocTypeCase>& Info) { return std::string(Info.param.Name); });

// ---- capabilities ------------------------------------------------------------------------

const char* const cCaps130 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE WMS_Capabilities [ <!ELEMENT Extra EMPTY> ]>
<WMS_Capabilities version="1.3.0" xmlns="http://www.opengis.net/wms">
 <Service>
  <Name>WMS</Name>
  <Title>Ortofoto ČR</Title>
  <Abstract>Letecké snímky</Abstract>
  <MaxWidth>2048</MaxWidth>
  <MaxHeight>x</MaxHeight>
 </Service>
 <Capability>
  <Request>
   <GetCapabilities><Format>text/xml</Format></GetCapabilities>
   <GetMap>
    <Format>image/jpeg</Format><Format>image/svg+xml</Format><Format>image/png</Format>
    <Format>application/pdf</Format><Format>image/gif</Format>
   </GetMap>
   <GetFeatureInfo>
    <Format>application/json</Format><Format>text/plain</Format><Format>text/html</Format>
   </GetFeatureInfo>
  </Request>
  <Layer>
   <Title>Kořen</Title>
   <CRS>EPSG:3857</CRS><CRS>EPSG:2065</CRS><CRS>EPSG:102067</CRS>
   <Layer queryable="1">
    <Name>budovy</Name><Title>Budovy</Title>
    <CRS>EPSG:102067</CRS>
    <MinScaleDenominator>1000,5</MinScaleDenominator><MaxScaleDenominator>50000</MaxScaleDenominator>
   </Layer>
   <Layer opaque="0">
    <Layer><Name>silnice</Name><Abstract>Silniční síť</Abstract></Layer>
    <Layer queryable="0"><Name>koleje</Name><Title>Železnice</Title><CRS>EPSG:4156</CRS></Layer>
   </Layer>
   <Layer><Layer><Name>vodstvo</Name></Layer></Layer>
  </Layer>
 </Capability>
</WMS_Capabilities>
)";

TEST(WmsCapabilities, Version130IsReadWhole)
{
    // The document starts with a DOCTYPE that has an internal subset, so parsing has to cope with
    // one before any element is read.
    const IXmlDocumentPtr doc = WmsParseDocument(QByteArray(cCaps130));
    ASSERT_TRUE(doc);
    TWmsCapabilities c;
    ASSERT_TRUE(ReadCapabilities(doc, c));
    EXPECT_EQ(c.Version, u("1.3.0"));
    EXPECT_EQ(c.Caption, u("Ortofoto ČR"));
    EXPECT_EQ(c.Description, u("Letecké snímky"));
    EXPECT_EQ(c.MaxWidth, 2048);
    // The height in the document is "x". A value that is no number gives 0, which the tile
    // functions take as no limit.
    EXPECT_EQ(c.MaxHeight, 0);
    // The order of the document is kept, while image/svg+xml and application/pdf are left out.
    EXPECT_EQ(c.MapFormats, QStringList({u("image/jpeg"), u("image/png"), u("image/gif")}));
    EXPECT_EQ(c.InfoFormats, QStringList({u("text/plain"), u("text/html")}));
    // Collected from the whole tree of layers: EPSG:4156 appears only on a nested one. EPSG:102067
    // is given twice but listed once, and EPSG:3857 is not taken over.
    EXPECT_EQ(c.CRSNames, QStringList({u("EPSG:2065"), u("EPSG:102067"), u("EPSG:4156")}));

    const TWmsLevelPtr top = c.Levels;
    ASSERT_TRUE(top);
    // The top layer has a title but no name, which makes it a group. Its title then serves as the
    // tag.
    EXPECT_TRUE(top->Group());
    EXPECT_EQ(top->Tag(), u("Kořen"));
    ASSERT_EQ(top->ChildCount(), 3);
    const TWmsLevelPtr houses = top->GetChildLevel(0);
    // A tag is the parent's tag, a backslash and the layer's own name, so equal names in different
    // groups stay apart.
    EXPECT_EQ(houses->Tag(), u("Kořen\\budovy"));
    EXPECT_FALSE(houses->Group());
    EXPECT_TRUE(houses->Identifiable());
    EXPECT_EQ(houses->Caption(), u("Budovy"));
    // The decimal comma in "1000,5" is accepted like a point.
    EXPECT_EQ(houses->ScaleRange(), (TMapScaleRange{1000.5, 50000}));
    // A layer without name and title is a numbered group.
    const TWmsLevelPtr g1 = top->GetChildLevel(1);
    EXPECT_EQ(g1->Name(), u("Skupina 1"));
    EXPECT_TRUE(g1->Group());
    // This layer has no title, so its name is used as the caption.
    EXPECT_EQ(g1->GetChildLevel(0)->Caption(), u("silnice"));
    EXPECT_EQ(g1->GetChildLevel(0)->Description(), u("Silniční síť"));
    EXPECT_EQ(g1->GetChildLevel(1)->Tag(), u("Kořen\\Skupina 1\\koleje"));
    EXPECT_FALSE(g1->GetChildLevel(1)->Identifiable());
    // Without scale limits in the document the level gets the default range.
    EXPECT_EQ(g1->GetChildLevel(1)->ScaleRange(), TMapScaleRange());
    EXPECT_EQ(top->GetChildLevel(2)->Name(), u("Skupina 2"));
    // Only budovy has queryable="1", so the answer has to be found below the top level.
    EXPECT_TRUE(top->HasAnyIdentifiable());
}

TEST(WmsCapabilities, Version111TakesScaleHintsAndSrs)
{
    const char* xml = R"(<WMT_MS_Capabilities version="1.1.1">
 <Service><Title>Katastr</Title></Service>
 <Capability>
  <Request><GetMap><Format>image/png</Format></GetMap></Request>
  <Layer>
   <Name>kn</Name>
   <SRS>EPSG:102067</SRS><SRS>EPSG:4326</SRS>
   <Layer queryable="1"><Name>parcely</Name><ScaleHint min="0.5" max="12,5"/></Layer>
   <Layer><Name>budovy</Name><ScaleHint max="100"/><SRS>EPSG:102065</SRS></Layer>
  </Layer>
 </Capability>
</WMT_MS_Capabilities>)";
    TWmsCapabilities c;
    // Sizes, abstract and feature formats are missing in this document. Reading still succeeds and
    // leaves the description and the list of feature formats empty.
    ASSERT_TRUE(ReadCapabilities(WmsParseDocument(QByteArray(xml)), c));
    EXPECT_EQ(c.Version, u("1.1.1"));
    // EPSG:4326 is left out, and EPSG:102065 is picked up from the second child.
    EXPECT_EQ(c.CRSNames, QStringList({u("EPSG:102067"), u("EPSG:102065")}));
    EXPECT_TRUE(c.InfoFormats.isEmpty());
    EXPECT_EQ(c.Description, QString());
    // This top layer has children but also a name, so it is not a group: the missing name decides,
    // not the children.
    EXPECT_FALSE(c.Levels->Group());
    // The numbers of the hint are taken as they are, without conversion to scale denominators.
    EXPECT_EQ(c.Levels->GetChildLevel(0)->ScaleRange(), (TMapScaleRange{0.5, 12.5}));
    // The hint has no min, and the lower limit becomes 0.
    EXPECT_EQ(c.Levels->GetChildLevel(1)->ScaleRange(), (TMapScaleRange{0, 100}));
    EXPECT_EQ(c.Levels->GetChildLevel(1)->Tag(), u("kn\\budovy"));
}

TEST(WmsCapabilities, RareForms)
{
    // The same record is used for all the documents below, so each successful reading has to
    // replace what the previous one left.
    TWmsCapabilities c;
    // An unknown version is taken as 1.3.0; a document without layers has an
    // empty numbered group and offers no coordinate system.
    ASSERT_TRUE(ReadCapabilities(
        WmsParseDocument("<WMS_Capabilities version=\"1.0.0\"><Capability><Layer><Name>a</Name><CRS>EPSG:3857</CRS>"
                         "</Layer></Capability></WMS_Capabilities>"),
        c));
    EXPECT_EQ(c.Version, u("1.3.0"));
    // The only system offered is EPSG:3857, which is not taken over, so the list ends up empty
    // although the layer names one.
    EXPECT_TRUE(c.CRSNames.isEmpty());
    EXPECT_TRUE(c.Caption.isEmpty());
    ASSERT_TRUE(ReadCapabilities(WmsParseDocument("<WMS_Capabilities version=\"1.3.0\"/>"), c));
    EXPECT_EQ(c.Levels->Name(), u("Skupina 1"));
    EXPECT_EQ(c.Levels->ChildCount(), 0);
    // A report is no capabilities document, nor is broken XML a document.
    EXPECT_FALSE(ReadCapabilities(MakeExceptionReport(u("c"), u("d")), c));
    // Nor any other document, whatever it holds; a prefix before the name is
    // no other root.
    QString why;
    // The root element alone decides. The first text has a Capability with a layer inside and is
    // still refused, and WMS_Capabilitiesx shows that the whole name is compared, not just its
    // beginning.
    for (const char* other : {"<html><body><Capability><Layer><Name>a</Name></Layer></Capability></body></html>",
                              "<ExceptionReport version=\"1.1.0\"><Exception exceptionCode=\"x\"/></ExceptionReport>",
                              "<WMS_Capabilitiesx version=\"1.3.0\"/>", "<Capabilities version=\"1.0.0\"/>"}) {
        // Cleared each time, so that a message left by the previous document cannot satisfy the
        // check.
        why.clear();
        EXPECT_FALSE(ReadCapabilities(WmsParseDocument(QByteArray(other)), c, &why)) << other;
        EXPECT_TRUE(why.startsWith(u("Odpověď služby není popis služby WMS"))) << why.toStdString();
    }
    // The prefix is not bound to any namespace in this text, so parsing must not insist on a
    // declaration.
    EXPECT_TRUE(ReadCapabilities(WmsParseDocument("<wms:WMS_Capabilities version=\"1.3.0\"/>"), c));
    EXPECT_TRUE(ReadCapabilities(WmsParseDocument("<WMT_MS_Capabilities version=\"1.1.1\"/>"), c));
    EXPECT_EQ(c.Version, u("1.1.1"));
    QString error;
    // The end tags do not match. The result is then null and the reason goes into the optional
    // second argument.
    EXPECT_EQ(WmsParseDocument("<a><b></a>", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace wmsrequeststest
