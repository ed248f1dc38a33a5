// Lines, line strings, shapes, curves, multi-lines, complex chains and
// shapes: their bytes both ways against hand-made fixtures, bodies that
// announce more than they hold, the split of long map lines into components
// with the words in description rewritten in place, the conversions to map
// lines and areas, the arcs and curves that the reader adds to complex
// chains, and files on disk read back by GDAL.
#include "DgnTestFiles.h"

#include "kernel/base/Log.h"
#include "kernel/base/Polyline.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PileElement.h"

#include <QTemporaryDir>

#include <cmath>
#include <ostream>

namespace dgnlineelementstest {

using namespace dgntestfiles;

namespace {

// Writes the element to memory and returns its bytes, or an empty array on failure. Without Error
// a failure fails the test; with it the caller judges the text. Only the plain save callback is
// given, so complex chains, which need more, are wired and saved in their own tests.
QByteArray saved(tDgnElement& e, QString* Error = nullptr)
{
    TMemoryDgn m;
    QString error;
    const bool ok = e.SaveToFile(m.Save(), error);
    if (Error)
        *Error = error;
    else
        EXPECT_TRUE(ok) << error.toStdString();
    return ok ? m.Data : QByteArray();
}

// Gives null when the element is missing or of another class, which is why callers assert on it.
// The pointer belongs to e and is good only while e lives.
template <class T>
T* as(const tDgnElementPtr& e)
{
    return dynamic_cast<T*>(e.get());
}

// Four corners without the first repeated, Y before X. The shape classes add the closing vertex
// themselves, and the outline's colour 3 and width of 2 pixels end up in the expected display
// bytes.
std::shared_ptr<tObjArea> square(double Y, double X, double Side)
{
    auto a = NewMapObject<tObjArea>();
    a->ElementAdd({{Y, X}, {Y + Side, X}, {Y + Side, X + Side}, {Y, X + Side}});
    a->SetOutlineColor(3);
    a->SetOutlineWidth({2, muPixel});
    return a;
}

// Coordinates are multiples of a quarter metre, so they fall on whole millimetres, and consecutive
// points always differ. No point is lost as a duplicate when a line is converted back, and its
// count can be compared exactly.
std::shared_ptr<TObjLine> lineOf(int Count)
{
    auto l = NewMapObject<TObjLine>();
    TDynCoordFArray c;
    for (int i = 0; i < Count; ++i)
        c.append({1000.0 + i * 0.5, 2000.0 + (i % 7) * 0.25});
    l->ElementAdd(c);
    return l;
}

// ---- hand-made bytes ----

const QByteArray lineBytes = Bytes({0x01, 0x03, 0x18, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00,
                                    0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0xE8, 0x03, 0x00, 0x80, 0xD0, 0x07,
                                    0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x0A, 0x11, 0x03,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x03,
                                    0x00, 0x00, 0xD0, 0x07});

// Reads the fixture, checks the decoded fields and writes the element again. Reading alone could
// hide a field that is dropped, but the rewritten bytes would show it.
TEST(DgnLineBytes, ReadAndWrittenBack)
{
    tDgnSettings s = Millimetres();
    const tDgnElementPtr e = Reread(lineBytes, &s);
    auto* l = as<tDgnLine2d>(e);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->P1(), (tDgnPoint2d{0, 0}));
    EXPECT_EQ(l->P2(), (tDgnPoint2d{1000, 2000}));
    EXPECT_EQ(l->DisplayHdr().Color, 3);
    EXPECT_EQ(l->DisplayHdr().LineWidth, 2);
    EXPECT_EQ(l->DisplayHdr().LineStyle, 1);
    // Comparing as spaced hex makes a mismatch readable byte by byte in the test's output.
    EXPECT_EQ(saved(*l).toHex(' '), lineBytes.toHex(' '));
}

// A shape of a 4-corner area: five vertices, the first repeated.
const QByteArray shapeHead = Bytes({0x01, 0x06, 0x25, 0x00, 0x00, 0x80, 0xE8, 0x03, 0x00, 0x80, 0xE8, 0x03,
                                    0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0xD0, 0x07, 0x00, 0x80, 0xD0, 0x07,
                                    0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x02, 0x10, 0x03});
// The count word and five vertices of eight bytes make 42 bytes. With the 36 of shapeHead that is
// 78, or 2 x 37 + 4, which agrees with the 37 words the header announces.
const QByteArray shapeBody = Bytes({0x05, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00,
                                    0xD0, 0x07, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00,
                                    0xD0, 0x07, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00,
                                    0xE8, 0x03, 0x00, 0x00, 0xE8, 0x03});

TEST(DgnShapeBytes, FourCornerAreaGivesFiveVerticesBothWays)
{
    tDgnSettings s = Millimetres();
    tDgnShape2d shape;
    shape.SetSettings(&s);
    // The level goes into the first byte of the element, so it has to match the fixture's.
    shape.SetLevel(1);
    ASSERT_TRUE(shape.LoadGrfObject(square(1, 1, 1)));
    const QByteArray bytes = saved(shape);
    EXPECT_EQ(bytes.toHex(' '), QByteArray(shapeHead + shapeBody).toHex(' '));
    EXPECT_EQ(shape.ElementHdr().Words, 37);
    // The index counts the words between itself and the linkages: 3 + 4 x 5 vertices = 23.
    EXPECT_EQ(shape.DisplayHdr().AttributeIndex, 23);
    const tDgnElementPtr e = Reread(bytes, &s);
    ASSERT_TRUE(as<tDgnShape2d>(e));
    EXPECT_EQ(as<tDgnShape2d>(e)->GetPointCount(), 5);
    EXPECT_EQ(saved(*e).toHex(' '), bytes.toHex(' '));
}

TEST(DgnShapeBytes, FillLinkageFollowsTheVertices)
{
    tDgnSettings s = Millimetres();
    auto area = square(1, 1, 1);
    // The filling is what makes the shape write a linkage; the same area without it gives the
    // bytes of the test above.
    area->SetFillingMode(dmStandard);
    area->SetFillingFgColor(5);
    tDgnShape2d shape;
    shape.SetSettings(&s);
    shape.SetLevel(1);
    ASSERT_TRUE(shape.LoadGrfObject(area));
    const QByteArray bytes = saved(shape);
    QByteArray expected = QByteArray(shapeHead + shapeBody) + Bytes({0x07, 0x10, 0x41, 0x00, 0x02, 0x08, 0x01, 0x00, 0x05,
                                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // The linkage is 16 bytes, so the header's count grows by 8 words. The attribute index is left
    // alone, since it already points just past the vertices.
    expected[2] = char(37 + 8);
    expected[33] = char(0x0A); // new and attributes present
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    const tDgnElementPtr e = Reread(bytes, &s);
    ASSERT_TRUE(e);
    EXPECT_TRUE(as<tDgnShape2d>(e)->Attributes().FillArea());
    EXPECT_EQ(as<tDgnShape2d>(e)->Attributes().FillColor(), 5);
    EXPECT_EQ(as<tDgnShape2d>(e)->GetPointCount(), 5) << "the linkage is no vertex";
}

// The vertex count has to follow from the attribute index as well as from the count word. Here the
// index is 22 and 22 - 3 is no multiple of four, so the element is still created, but with no
// vertices, although the count word says five.
TEST(DgnStringBytes, AttributeIndexNotThreeMoreThanAMultipleOfFourReadsNoVertex)
{
    QByteArray raw = QByteArray(shapeHead + shapeBody);
    // Only the type changes: line strings and shapes share one layout, so the shape's bytes serve
    // as a line string.
    raw[1] = 4;
    // Byte 30 is the low byte of the attribute index: 28 bytes of element header, then the graphic
    // group's word.
    raw[30] = char(22);
    tDgnSettings s = Millimetres();
    const tDgnElementPtr e = Reread(raw, &s);
    ASSERT_TRUE(as<tDgnLineString2d>(e));
    EXPECT_EQ(as<tDgnLineString2d>(e)->GetPointCount(), 0);
    EXPECT_THROW(as<tDgnLineString2d>(e)->Point(0), ERangeError);
}

// Both the index and the count word announce 10000 vertices, and the index 40003 doesn't even fit
// a signed 16-bit word. The reader must be bounded by the bytes it holds and not by either number.
TEST(DgnStringBytes, TenThousandAnnouncedVerticesInFortyBytesReadWhatIsThere)
{
    tElementHdr h;
    h.Kind = 4;
    h.Words = 14 + 20;
    QByteArray body = Bytes({0, 0, 0x43, 0x9C, 0, 0x02, 0, 0}); // A = 3 + 4 x 10000
    body += Bytes({0x10, 0x27});
    for (int i = 0; i < 5; ++i)
        body += DgnPointToRaw({i, -i});
    // Five vertices take 40 bytes; with 38 left, four are whole and the six bytes of the fifth
    // must not be read as a vertex.
    body.chop(2); // the last vertex is cut
    tDgnSettings s = Millimetres();
    const tDgnElementPtr e = DgnCreateElement(h, body, &s);
    auto* l = as<tDgnLineString2d>(e);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->GetPointCount(), 4);
    EXPECT_EQ(l->Point(3), (tDgnPoint2d{3, -3}));
    // Valid indexes run from 0 to the count less one. Both sides of that range throw instead of
    // reading outside the list.
    EXPECT_THROW(l->Point(4), ERangeError);
    EXPECT_THROW(l->Point(-1), ERangeError);
}

// Builds a body as it stands after the element header: 80 fixed bytes, 8 for each profile and 16
// for each vertex. Vertices is the number announced and Present the number really laid down, so a
// body can promise more than it holds.
QByteArray multiLineBody(int Profiles, int Vertices, int Present)
{
    QByteArray body(80, '\0');
    body[27] = char(Profiles);
    body[28] = char(Vertices & 0xFF);
    body[29] = char(Vertices >> 8);
    // Profiles are filled with 0x55, so a reader that starts the vertices at the wrong place gets
    // plainly wrong coordinates instead of zeros.
    body += QByteArray(8 * Profiles, char(0x55));
    for (int i = 0; i < Present; ++i) {
        QByteArray v(16, '\0');
        // The third vertex, i = 2, is (3000, -1500). The negative y tests the sign, and the cast
        // to unsigned keeps the shifts below well defined.
        const int32_t x = 1000 * (i + 1), y = -500 * (i + 1);
        for (int b = 0; b < 4; ++b) {
            v[b] = char((uint32_t(x) >> (8 * b)) & 0xFF);
            v[4 + b] = char((uint32_t(y) >> (8 * b)) & 0xFF);
        }
        body += v;
    }
    return body;
}

TEST(DgnMultiLineBytes, VerticesAfterTheProfilesLittleEndian)
{
    tElementHdr h;
    h.Kind = 36;
    // The 26 spare bytes could hold one more 16-byte vertex, but the announced count of three must
    // stop the reader before them.
    QByteArray body = multiLineBody(2, 3, 3) + QByteArray(26, '\0');
    tDgnSettings s = Millimetres();
    const tDgnElementPtr e = DgnCreateElement(h, body, &s);
    auto* m = as<tDgnMultiLine2d>(e);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ProfileCount(), 2);
    ASSERT_EQ(m->Points().size(), 3);
    // The last vertex is checked because its place depends on both the number of profiles and the
    // size of a vertex.
    EXPECT_EQ(m->Points()[2], (tDgnPoint2d{3000, -1500}));
    QString error;
    TMemoryDgn mem;
    EXPECT_FALSE(m->SaveToFile(mem.Save(), error)) << "read only";
    // As a map line: dash and colour, never the weight.
    QByteArray styled = body;
    // This byte holds the style in its low three bits and the weight above them: weight 3 and
    // style 4, the latter expected as dash-dot. The weight is set just to prove that it isn't
    // carried over.
    styled[6] = char(3 * 8 + 4);
    styled[7] = char(12);
    const tDgnElementPtr se = DgnCreateElement(h, styled, &s);
    auto line = std::dynamic_pointer_cast<TObjLine>(as<tDgnMultiLine2d>(se)->Convert2000());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetLineDashStyle(), dsDashDot);
    EXPECT_EQ(line->GetLineColor(), 12);
    EXPECT_EQ(line->GetLineWidth().Size, DefaultLineDisplay().LineWidth.Size);
    EXPECT_EQ(line->GetLineOpacity(), 255);
    EXPECT_EQ(line->GetElementCoords(0).size(), 3);
}

TEST(DgnMultiLineBytes, CutShortReadsNoVertexPastTheEnd)
{
    tElementHdr h;
    h.Kind = 36;
    tDgnSettings s = Millimetres();
    QByteArray body = multiLineBody(1, 500, 2);
    // Of the second vertex's 16 bytes 7 remain: x is whole but y lacks a byte. A vertex counts
    // only when it is complete, so one is left of the 500 announced.
    body.chop(9); // the second vertex loses its y and more
    const tDgnElementPtr e = DgnCreateElement(h, body, &s);
    ASSERT_TRUE(as<tDgnMultiLine2d>(e));
    EXPECT_EQ(as<tDgnMultiLine2d>(e)->Points().size(), 1);
    // 20 bytes end before the profile and vertex counts at bytes 27 to 29. The element must still
    // be created, just without points.
    const tDgnElementPtr none = DgnCreateElement(h, QByteArray(20, '\0'), &s);
    ASSERT_TRUE(as<tDgnMultiLine2d>(none));
    EXPECT_TRUE(as<tDgnMultiLine2d>(none)->Points().isEmpty());
}

// ---- complex chains and shapes ----

TEST(DgnComplexChain, LongLinesSplitIntoComponentsSharingEndPoints)
{
    tDgnPoints p;
    for (int i = 0; i < 202; ++i)
        p.append({i, 2 * i});
    // 201 points are 200 segments and split into two components of 100 segments, or 101 points.
    // Point 100 is stored twice, as the end of one and the start of the other, so that the
    // components join.
    const tElmLines two = tDgnComplexChains2d::SplitComponents(p.mid(0, 201));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].size(), 101);
    EXPECT_EQ(two[1].size(), 101);
    EXPECT_EQ(two[0].last(), p[100]);
    EXPECT_EQ(two[1].first(), p[100]);
    // The 202nd point adds one segment, which needs a component of its own with two points.
    const tElmLines three = tDgnComplexChains2d::SplitComponents(p);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[2].size(), 2);
    EXPECT_EQ(three[2].first(), p[200]);
    // A single point has no segment, so there is no component at all.
    EXPECT_TRUE(tDgnComplexChains2d::SplitComponents(p.mid(0, 1)).isEmpty());
}

TEST(DgnComplexChain, WordsInDescriptionRewrittenAfterTheComponents)
{
    tDgnSettings s = Millimetres();
    tDgnComplexChains2d chain;
    chain.SetSettings(&s);
    chain.SetLevel(7);
    ASSERT_TRUE(chain.LoadGrfObject(lineOf(201)));
    TMemoryDgn m;
    // Starting at 100 instead of 0 shows that the rewrite goes to the chain's own place in the
    // file. An offset counted from the chain's start would overwrite the earlier element.
    m.Data = QByteArray(100, 'x'); // an earlier element
    m.Pos = 100;
    // Gives the chain the callbacks it needs beyond the plain save. Without them it refuses to
    // write, as MissingCallbacksAreNamed checks.
    m.Wire(chain);
    QString error;
    ASSERT_TRUE(chain.SaveToFile(m.Save(), error)) << error.toStdString();
    // A component is 19 words of headers and count plus 4 for each of its 101 vertices, 423 in
    // all. Two of them and the 5 words left in the chain's own header after this word make 851.
    const int words = 5 + 2 * (4 * 101 + 19);
    EXPECT_EQ(chain.WordsInDescription(), words);
    const QList<QByteArray> elements = Elements(m.Data.mid(100));
    ASSERT_EQ(elements.size(), 3);
    const QByteArray& head = elements[0];
    EXPECT_EQ(head.size(), 48);
    EXPECT_EQ(uint8_t(head[36]) | (uint8_t(head[37]) << 8), words) << "rewritten at its place";
    EXPECT_EQ(uint8_t(head[38]), 2);
    EXPECT_EQ(m.Data.size() - 100 - 38, 2 * words) << "the word counts what follows it";
    for (int i = 1; i < 3; ++i) {
        const tElementHdr h = DecodeElementHdr(elements[i].constData());
        EXPECT_EQ(h.Kind, 4);
        EXPECT_TRUE(h.Complex);
        EXPECT_EQ(h.Level, 7);
    }
    // The chain read back with its components is the map line again.
    const tDgnElementPtr e = Reread(head, &s);
    // The header alone knows the announced length but none of the vertices; these come with
    // AddElmLine, in file order.
    auto* c = as<tDgnComplexChains2d>(e);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->WordsInDescription(), words);
    for (int i = 1; i < 3; ++i)
        c->AddElmLine(DecodeElementHdr(elements[i].constData()), elements[i].mid(DgnElementHdrSize));
    // 2 x 101: the stored components keep the shared point twice, and the conversion below drops
    // one of the pair.
    EXPECT_EQ(c->GetPointCount(), 202);
    auto line = std::dynamic_pointer_cast<IObjLine>(c->Convert2000());
    ASSERT_TRUE(line);
    const TDynCoordFArray want = lineOf(201)->GetElementCoords(0), got = line->GetElementCoords(0);
    ASSERT_EQ(got.size(), 201) << "the shared point once";
    for (int i = 0; i < 201; ++i) {
        EXPECT_NEAR(got[i].Y, want[i].Y, 0.001);
        EXPECT_NEAR(got[i].X, want[i].X, 0.001);
    }
}

TEST(DgnComplexChain, HeaderCarriesTheLinkagesItsComponentsNone)
{
    tDgnSettings s = Millimetres();
    tDgnComplexChains2d chain;
    chain.SetSettings(&s);
    chain.SetLevel(2);
    // 150 points split into components of 101 and 50, so three elements are expected with the
    // header.
    ASSERT_TRUE(chain.LoadGrfObject(lineOf(150)));
    tDbLinkParam p;
    p.MsTypEntit = 4;
    p.MsFeature = 0;
    p.EntNum = 13;
    p.MsLink = 0x00012345;
    chain.SetDbLinkParam(p);
    TMemoryDgn m;
    m.Wire(chain);
    QString error;
    ASSERT_TRUE(chain.SaveToFile(m.Save(), error)) << error.toStdString();
    const QList<QByteArray> elements = Elements(m.Data);
    ASSERT_EQ(elements.size(), 3);
    const QByteArray& head = elements[0];
    ASSERT_EQ(head.size(), 48 + 40 - 16) << "feature and database linkages, 12 words";
    // The chain's own word count includes its linkages, 22 + 12 = 34, or 0x22. Without this a
    // reader would take the linkages for the start of the next element.
    EXPECT_EQ(head.mid(0, 4).toHex(' '), QByteArray("02 0c 22 00")) << "W 22 + 12";
    EXPECT_EQ(head.mid(30, 2).toHex(' '), QByteArray("04 00")) << "A stays 4";
    EXPECT_EQ(head.mid(48).toHex(' '),
              QByteArray("03 10 25 47 04 00 00 00 07 90 71 19 81 0f 0d 00 45 23 01 00 00 00 00 00"));
    // The words in description cover the header's linkages as well as the components, since both
    // lie after byte 38.
    EXPECT_EQ(uint8_t(head[36]) | uint8_t(head[37]) << 8, (m.Data.size() - 38) / 2);
    for (int i = 1; i < 3; ++i) {
        const tDgnElementPtr c = Reread(elements[i], &s);
        ASSERT_TRUE(as<tDgnLineString2d>(c));
        // Linkages belong to the chain as a whole. Repeating them in the components would link one
        // map object several times.
        EXPECT_FALSE(as<tDgnLineString2d>(c)->DisplayHdr().AttributesExists);
        EXPECT_FALSE(as<tDgnLineString2d>(c)->LinkDataBase());
    }
    const tDgnElementPtr back = Reread(head, &s);
    ASSERT_TRUE(as<tDgnComplexChains2d>(back));
    const TDataBase* db = as<tDgnComplexChains2d>(back)->LinkDataBase();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->IDDataBase[0].Entity, 13);
    EXPECT_EQ(db->IDDataBase[0].Link, 0x00012345);
}

TEST(DgnComplexChain, MissingCallbacksAreNamed)
{
    tDgnSettings s = Millimetres();
    tDgnComplexChains2d chain;
    chain.SetSettings(&s);
    ASSERT_TRUE(chain.LoadGrfObject(lineOf(5)));
    QString error;
    EXPECT_FALSE(chain.SaveToFile(nullptr, error));
    EXPECT_EQ(error, DgnErrNoSaveData);
    TMemoryDgn m;
    // Save alone isn't enough for a chain, which has to learn its position to rewrite its length
    // later. The lack is noticed before the first byte goes out, so the data stays empty.
    EXPECT_FALSE(chain.SaveToFile(m.Save(), error));
    EXPECT_EQ(error, DgnErrNoGetDgnPos);
    EXPECT_TRUE(m.Data.isEmpty());
    // The shape reports its own error text, and does so even with no area loaded.
    tDgnComplexShapes2d shape;
    EXPECT_FALSE(shape.SaveToFile(nullptr, error));
    EXPECT_EQ(error, DgnErrNoASaveData);
}

TEST(DgnComplexChain, ChainTooLargeForItsWordIsRefusedBeforeWriting)
{
    tDgnSettings s = Millimetres();
    tDgnComplexChains2d chain;
    chain.SetSettings(&s);
    // 20000 points make 200 components and 84601 words in description, more than the 65535 a
    // 16-bit word can hold. The size must be known before writing, or a partial chain would be
    // left in the file.
    ASSERT_TRUE(chain.LoadGrfObject(lineOf(20000)));
    TMemoryDgn m;
    m.Wire(chain);
    QString error;
    EXPECT_FALSE(chain.SaveToFile(m.Save(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(m.Data.isEmpty());
}

TEST(DgnComplexShape, ClosingLineAndRingWithoutDuplicates)
{
    tDgnSettings s = Millimetres();
    auto area = NewMapObject<tObjArea>();
    TDynCoordFArray ring;
    // A ring of 150 corners with the first one not repeated, long enough to need more than one
    // line string.
    for (int i = 0; i < 150; ++i)
        ring.append({100 + 10 * std::cos(i * 2 * M_PI / 150), 200 + 10 * std::sin(i * 2 * M_PI / 150)});
    area->ElementAdd(ring);
    tDgnComplexShapes2d shape;
    shape.SetSettings(&s);
    shape.SetLevel(2);
    ASSERT_TRUE(shape.LoadGrfObject(area));
    TMemoryDgn m;
    m.Wire(shape);
    QString error;
    ASSERT_TRUE(shape.SaveToFile(m.Save(), error)) << error.toStdString();
    const QList<QByteArray> elements = Elements(m.Data);
    // The ring splits into 101 and 50 points, and a plain line from the last corner back to the
    // first closes it.
    ASSERT_EQ(elements.size(), 4) << "header, two line strings, the closing line";
    EXPECT_EQ(DecodeElementHdr(elements[3].constData()).Kind, 3);
    const tDgnElementPtr e = Reread(elements[0], &s);
    auto* c = as<tDgnComplexShapes2d>(e);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ComponentCountWord(), 3);
    for (int i = 1; i < 4; ++i)
        c->AddElmLine(DecodeElementHdr(elements[i].constData()), elements[i].mid(DgnElementHdrSize));
    auto back = std::dynamic_pointer_cast<IObjArea>(c->Convert2000());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetElementCount(), 1);
    const TDynCoordFArray got = back->GetElementCoords(0);
    // The three components hold 101 + 50 + 2 = 153 points. The point shared by the line strings
    // and both ends of the closing line are repeats, which leaves the 150 corners.
    ASSERT_EQ(got.size(), 150) << "shared points and the closing line's ends once";
    for (int i = 0; i < 150; ++i)
        EXPECT_LE(CoordDistance(got[i], ring[i]), 0.0011);
}

// ---- conversions ----

struct TConvertCase
{
    const char* name;
    uint8_t kind;
    // Says which display attributes the conversion of this type carries to the map line. Where
    // width or colour is false, the map's default is expected although the file holds weight 3 and
    // colour 12.
    bool width, colour, mode;
};
void PrintTo(const TConvertCase& c, std::ostream* os) { *os << c.name; }

class DgnLineConvert : public testing::TestWithParam<TConvertCase>
{
};

TEST_P(DgnLineConvert, SetsTheAttributesOfItsKind)
{
    const TConvertCase& c = GetParam();
    tDgnSettings s = Millimetres();
    tElementHdr h;
    h.Kind = c.kind;
    h.Level = 9;
    tDgnPoints pts{{0, 0}, {1000, 0}, {2000, 500}, {3000, 0}, {4000, 1000}, {5000, 0}};
    QByteArray body;
    tDisplayHdr d;
    d.LineStyle = 4;
    d.LineWidth = 3;
    d.Color = 12;
    // The index counts the words after itself up to the linkages. A line has two display words and
    // two points of four words, so 10; the other types add a count word, which gives 3 + 4 x 6 =
    // 27.
    if (c.kind == 3) {
        d.AttributeIndex = 10;
        body = EncodeDisplayHdr(d) + DgnPointToRaw(pts[0]) + DgnPointToRaw(pts[1]);
    } else {
        d.AttributeIndex = int16_t(3 + 4 * pts.size());
        body = EncodeDisplayHdr(d) + Bytes({int(pts.size()), 0}) + DgnPointsToRaw(pts);
    }
    auto* e = dynamic_cast<tDgnDisplayElement*>(DgnCreateElement(h, body, &s).release());
    ASSERT_TRUE(e);
    // Ownership was released for the cast above; this takes it back, so the element is deleted
    // when the test ends.
    std::unique_ptr<tDgnDisplayElement> own(e);
    auto line = std::dynamic_pointer_cast<TObjLine>(e->Convert2000());
    ASSERT_TRUE(line);
    const TLineDisplay none = DefaultLineDisplay();
    EXPECT_EQ(line->GetLevel(), 9);
    EXPECT_EQ(line->GetLineDashStyle(), dsDashDot);
    EXPECT_EQ(line->GetLineWidth().Size, c.width ? 3.0 : none.LineWidth.Size);
    EXPECT_EQ(line->GetLineColor(), c.colour ? 12 : none.LineColor);
    // Curves are interpolated and their number of points isn't fixed here, so the check asks just
    // for a usable line.
    EXPECT_GE(line->GetElementCoords(0).size(), 2);
}

// The names become part of the test names, where gtest accepts letters, digits and underscores,
// hence no spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, DgnLineConvert,
                         testing::Values(TConvertCase{"line", 3, false, true, true},
                                         TConvertCase{"lineString", 4, true, true, true},
                                         TConvertCase{"curve", 11, true, false, false},
                                         TConvertCase{"bspline", 21, true, false, false}),
                         [](const testing::TestParamInfo<TConvertCase>& i) { return std::string(i.param.name); });

TEST(DgnLineConvertEdges, DegenerateLineStringGivesNothingAndALineOfNoLengthAPoint)
{
    tDgnSettings s = Millimetres();
    tDgnLineString2d l;
    l.SetSettings(&s);
    // Three equal points collapse to one, which is no line, and a line string gives no point
    // object in its place. The line element below behaves differently.
    l.SetPoints({{5, 5}, {5, 5}, {5, 5}});
    EXPECT_FALSE(l.Convert2000());
    // GDAL writes its points so: a line element whose two ends coincide.
    tDgnLine2d one;
    one.SetSettings(&s);
    one.SetLevel(7);
    one.SetPoints({5000, 8000}, {5000, 8000});
    const auto point = std::dynamic_pointer_cast<IObjPoint>(one.Convert2000());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetLevel(), 7);
    // The expected place goes through the same settings, so the check doesn't depend on how they
    // scale or shift.
    const TMapCoordF expected = s.ConvertToMapCoord(tDgnPoint2d{5000, 8000});
    EXPECT_NEAR(point->GetOrigin().Y, expected.Y, 1e-9);
    EXPECT_NEAR(point->GetOrigin().X, expected.X, 1e-9);
    // A line with length stays a line.
    one.SetPoints({5000, 8000}, {6000, 8000});
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjLine>(one.Convert2000()));
}

TEST(DgnLineConvertEdges, FilledShapeWithOutlineInFillColourLosesTheOutline)
{
    tDgnSettings s = Millimetres();
    // Takes an area through a shape, its bytes and back to a map area, varying only the outline's
    // colour against the fixed fill colour 5. The result is shared and outlives the element it
    // came from.
    auto make = [&](uint8_t OutlineColour) {
        auto area = square(1, 1, 1);
        area->SetOutlineColor(OutlineColour);
        area->SetFillingMode(dmStandard);
        area->SetFillingFgColor(5);
        tDgnShape2d shape;
        shape.SetSettings(&s);
        EXPECT_TRUE(shape.LoadGrfObject(area));
        const tDgnElementPtr e = Reread(saved(shape), &s);
        return std::dynamic_pointer_cast<IObjArea>(as<tDgnShape2d>(e)->Convert2000());
    };
    const auto same = make(5);
    ASSERT_TRUE(same);
    // An outline in the fill's colour comes back as no outline. With colour 3 it differs from the
    // fill and stays.
    EXPECT_EQ(same->GetOutlineMode(), dmNone);
    EXPECT_EQ(same->GetFillingMode(), dmStandard);
    EXPECT_EQ(same->GetFillingFgColor(), 5);
    EXPECT_EQ(same->GetElementCoords(0).size(), 4) << "the closing vertex is no corner";
    const auto other = make(3);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetOutlineMode(), dmStandard);
}

TEST(DgnLineConvertEdges, ShapeOfFewerThanThreeDistinctPointsGivesNothing)
{
    tDgnSettings s = Millimetres();
    tDgnShape2d shape;
    shape.SetSettings(&s);
    // Four vertices but two distinct places, so the shape encloses nothing. A test on the vertex
    // count alone would let it through.
    shape.SetPoints({{0, 0}, {1000, 0}, {1000, 0}, {0, 0}});
    EXPECT_FALSE(shape.Convert2000());
    tDgnShape2d empty;
    empty.SetSettings(&s);
    EXPECT_FALSE(empty.Convert2000());
}

TEST(DgnLineConvertEdges, CurveStepIsLengthOverTenOrTenPerPointBeyondFour)
{
    const TDynCoordFArray four{{0, 0}, {0, 10}, {0, 20}, {0, 30}};
    // With up to four points the step is a tenth of the length: 30 / 10 = 3.
    EXPECT_DOUBLE_EQ(DgnCurveStep(four), 3.0);
    TDynCoordFArray seven = four;
    seven += TDynCoordFArray{{0, 40}, {0, 50}, {0, 60}};
    // Three points beyond four make the divisor 10 x 3, so the length of 60 gives a step of 2.
    EXPECT_DOUBLE_EQ(DgnCurveStep(seven), 60.0 / 30);
}

TEST(DgnLineConvertEdges, PileOfAFilledShapeIsOutlineAndArea)
{
    tDgnSettings s = Millimetres();
    auto area = square(1, 1, 1);
    area->SetFillingMode(dmStandard);
    area->SetFillingFgColor(6);
    tDgnShape2d shape;
    shape.SetSettings(&s);
    ASSERT_TRUE(shape.LoadGrfObject(area));
    const tDgnElementPtr e = Reread(saved(shape), &s);
    const TPileElements pile = as<tDgnShape2d>(e)->ConvertPile();
    // The order is fixed: first the outline, then the filled area. The checks below pick the two
    // by index.
    ASSERT_EQ(pile.size(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<IPileLine>(pile[0]));
    auto fill = std::dynamic_pointer_cast<IPileArea>(pile[1]);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetFgColor(), 6);
    // The pile element keeps the type of the design element it came from, 6 for a shape.
    EXPECT_EQ(fill->GetDgnKind(), 6);
}

// ---- components the reader adds ----

tElementHdr hdr(uint8_t Kind, int Words)
{
    tElementHdr h;
    h.Kind = Kind;
    // The flag marks an element as a component of the complex one before it.
    h.Complex = true;
    h.Words = uint16_t(Words);
    return h;
}

// A body without the element header, as AddElmLine expects it. The matching header has 17 + 4
// words for each vertex.
QByteArray lineStringBody(const tDgnPoints& P)
{
    tDisplayHdr d;
    d.AttributeIndex = int16_t(3 + 4 * P.size());
    return EncodeDisplayHdr(d) + Bytes({int(P.size()), 0}) + DgnPointsToRaw(P);
}

// A half circle of radius 1 m about (Cx, Cy) mm from angle 0 to pi of the
// element's own frame.
QByteArray arcBody(int32_t Cx, int32_t Cy, int32_t Start)
{
    tDisplayHdr d;
    // Two display words and 44 bytes of arc data, or 22 words, make 24.
    d.AttributeIndex = 24;
    // The order is start angle, sweep, two radii, rotation and centre. Angles are in 1/360000 of a
    // degree, so the sweep is 180 degrees, and the radii are 1000 units, a metre.
    return EncodeDisplayHdr(d) + DgnInt32ToRaw(Start, false) + DgnInt32ToRaw(180 * 360000, false) +
           DoubleToVax(1000) + DoubleToVax(1000) + DgnInt32ToRaw(0, false) + DoubleToVax(Cx) + DoubleToVax(Cy);
}

struct TArcCase
{
    const char* name;
    tDgnPoints earlier; // the component before the arc
    // Whether the chain is expected to turn the earlier component round; reversedArc says the same
    // of the arc.
    bool reversedEarlier;
    bool reversedArc;
};
void PrintTo(const TArcCase& c, std::ostream* os) { *os << c.name; }

class DgnArcComponent : public testing::TestWithParam<TArcCase>
{
};

// Components in a file may run in either direction. When an arc arrives, the chain compares its
// ends with those of the component before and turns one or both so that they follow on.
TEST_P(DgnArcComponent, OrientedAgainstTheComponentsBefore)
{
    const TArcCase& c = GetParam();
    tDgnSettings s = Millimetres();
    tDgnComplexChains2d chain;
    chain.SetSettings(&s);
    // The bare arc, as the chain strokes it.
    tDgnComplexChains2d alone;
    // Stroking the arc in a chain of its own gives the reference points. The test then compares
    // direction only and doesn't depend on how finely an arc is stroked.
    alone.SetSettings(&s);
    alone.AddElmLine(hdr(16, 38), arcBody(0, 0, 0));
    ASSERT_EQ(alone.ElmLines().size(), 1);
    const tDgnPoints arc = alone.ElmLines()[0];
    ASSERT_GE(arc.size(), 30);
    // The stroke runs from (-1000, 0) to (1000, 0): the cases place the
    // earlier component against these ends.
    EXPECT_NEAR(arc.first().X, -1000, 1);
    EXPECT_NEAR(arc.last().X, 1000, 1);
    EXPECT_NEAR(arc.first().Y, 0, 1);
    if (!c.earlier.isEmpty())
        chain.AddElmLine(hdr(4, 17 + 4 * int(c.earlier.size())), lineStringBody(c.earlier));
    chain.AddElmLine(hdr(16, 38), arcBody(0, 0, 0));
    const tElmLines& lines = chain.ElmLines();
    ASSERT_EQ(lines.size(), c.earlier.isEmpty() ? 1 : 2);
    if (!c.earlier.isEmpty()) {
        const tDgnPoints first = c.reversedEarlier ? tDgnPoints(c.earlier.rbegin(), c.earlier.rend()) : c.earlier;
        EXPECT_EQ(lines[0], first);
    }
    const tDgnPoints want = c.reversedArc ? tDgnPoints(arc.rbegin(), arc.rend()) : arc;
    EXPECT_EQ(lines.last(), want);
}

// In afterItsEnd the earlier line stops at (1005, 3), beside the arc's end at (1000, 0), so the
// arc is turned to start there. In singleReversedArcAsItIs the line begins beside the arc's start,
// so the line is turned instead. Gaps of a few units still count as touching; in the case named
// apart both stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, DgnArcComponent,
    testing::Values(
        TArcCase{"first", {}, false, false},
        TArcCase{"afterItsStart", {{-3000, 0}, {-1004, -2}}, false, false},
        TArcCase{"afterItsEnd", {{3000, 0}, {1005, 3}}, false, true},
        TArcCase{"singleReversedArcAsItIs", {{-1002, 2}, {-3000, 5000}}, true, false},
        TArcCase{"singleReversedArcReversed", {{1003, 1}, {3000, 5000}}, true, true},
        TArcCase{"apart", {{50000, 50000}, {60000, 60000}}, false, false}),
    [](const testing::TestParamInfo<TArcCase>& i) { return std::string(i.param.name); });

TEST(DgnArcComponentEdges, UndecodableComponentIsDroppedWithAWarningAndTheChainGoesOn)
{
    QTemporaryDir dir;
    const QString oldLog = LogFileName();
    // The log goes to the temporary folder while the component is added, and the old name is
    // restored before the checks, so a failure can't leave later tests writing there.
    SetLogFileName(dir.filePath(QStringLiteral("karbolinex.log")));
    tDgnSettings s = Millimetres();
    tDgnComplexChains2d chain;
    // Without settings the arc cannot be placed: dropped, with a log line.
    tElementHdr arc = hdr(16, 38);
    // The offset has to appear in the warning, so that the dropped element can be found in the
    // file.
    arc.FileOffset = 4242;
    chain.AddElmLine(arc, arcBody(0, 0, 0));
    SetLogFileName(oldLog);
    EXPECT_TRUE(chain.ElmLines().isEmpty());
    const QString log = QString::fromLocal8Bit(ReadAll(dir.filePath(QStringLiteral("karbolinex.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("WRN"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("4242"))) << log.toStdString();
    // The same chain is used on: a dropped component must not stop later ones from being added.
    chain.SetSettings(&s);
    chain.AddElmLine(hdr(4, 25), lineStringBody({{0, 0}, {10, 10}}));
    chain.AddElmLine(hdr(17, 30), QByteArray(60, '\0'));
    EXPECT_EQ(chain.ElmLines().size(), 1) << "other types are ignored";
}

TEST(DgnCurveComponent, InterpolatedAndBackInUnitsOfResolution)
{
    tDgnSettings s = Millimetres();
    // The interpolation works in map coordinates, so its result has to be brought back to file
    // units. With an origin other than zero, a forgotten shift would show as about 2000 in place
    // of 502000.
    s.GlobalOrigin = {500000, 300000, 0};
    tDgnComplexChains2d chain;
    chain.SetSettings(&s);
    const tDgnPoints poles{{500000, 300000}, {501000, 300000}, {502000, 301000}, {503000, 300000},
                           {504000, 301000}, {505000, 300000}};
    tDisplayHdr d;
    d.AttributeIndex = int16_t(3 + 4 * poles.size());
    chain.AddElmLine(hdr(11, 17 + 4 * 6), EncodeDisplayHdr(d) + Bytes({6, 0}) + DgnPointsToRaw(poles));
    ASSERT_EQ(chain.ElmLines().size(), 1);
    const tDgnPoints got = chain.ElmLines()[0];
    ASSERT_GE(got.size(), 3);
    // The interpolation passes through the inner poles, in file units.
    EXPECT_NEAR(got.first().X, 502000, 1);
    EXPECT_NEAR(got.first().Y, 301000, 1);
}

TEST(DgnTransform, RangeAndEveryVertexOfEveryComponentMove)
{
    tDgnSettings s = Millimetres();
    tDgnTrans t;
    t.Shift_SharedCell({100, -50});
    tDgnLineString2d ls;
    ls.SetPoints({{0, 0}, {10, 20}});
    // SetPoints is given no range, so it is set here; the transformation has to move it together
    // with the vertices.
    ls.ElementHdrRef().Range = PointsRange(ls.Points());
    ls.MakeTransformace(t);
    EXPECT_EQ(ls.Points(), (tDgnPoints{{100, -50}, {110, -30}}));
    EXPECT_EQ(ls.ElementHdr().Range.xLow, 100);
    EXPECT_EQ(ls.ElementHdr().Range.yHigh, -30);
    tDgnComplexChains2d chain;
    chain.SetElmLines({{{0, 0}, {1, 1}}, {{1, 1}, {2, 5}}});
    chain.MakeTransformace(t);
    // The last vertex of the second component, (2, 5), moves by (100, -50) to (102, -45), so the
    // move isn't confined to the first component.
    EXPECT_EQ(chain.ElmLines()[1].last(), (tDgnPoint2d{102, -45}));
    tDgnLine2d deleted;
    deleted.SetPoints({0, 0}, {1, 1});
    deleted.ElementHdrRef().Deleted = true;
    deleted.MakeTransformace(t);
    EXPECT_EQ(deleted.P2(), (tDgnPoint2d{1, 1})) << "a deleted element stays";
}

// ---- map objects to elements and back ----

TEST(DgnRoundTrip, MapLineAndAreaKeepEveryVertexWithinOneUnit)
{
    tDgnSettings s = Millimetres();
    // The same settings serve for writing and reading, so the sign they put on the coordinates is
    // undone on the way back.
    s.CoordKind = ckNegative;
    auto line = NewMapObject<TObjLine>();
    // Some coordinates have more decimals than a millimetre can hold, so the trip has to round, by
    // at most one unit on each axis.
    line->ElementAdd({{740123.4567, 1043210.1234}, {740130.0011, 1043215.5}, {740140.25, 1043200.75}});
    tDgnLineString2d ls;
    ls.SetSettings(&s);
    ASSERT_TRUE(ls.LoadGrfObject(line));
    const tDgnElementPtr lsBack = Reread(saved(ls), &s);
    ASSERT_TRUE(as<tDgnLineString2d>(lsBack));
    auto back = std::dynamic_pointer_cast<IObjLine>(as<tDgnLineString2d>(lsBack)->Convert2000());
    ASSERT_TRUE(back);
    const TDynCoordFArray a = line->GetElementCoords(0), b = back->GetElementCoords(0);
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_LE(std::fabs(a[i].Y - b[i].Y), 0.001);
        EXPECT_LE(std::fabs(a[i].X - b[i].X), 0.001);
    }
    auto area = square(740000.12345, 1040000.6789, 12.5);
    tDgnShape2d shape;
    shape.SetSettings(&s);
    ASSERT_TRUE(shape.LoadGrfObject(area));
    const tDgnElementPtr e = Reread(saved(shape), &s);
    auto areaBack = std::dynamic_pointer_cast<IObjArea>(as<tDgnShape2d>(e)->Convert2000());
    ASSERT_TRUE(areaBack);
    const TDynCoordFArray r = area->GetElementCoords(0), rb = areaBack->GetElementCoords(0);
    // Equal counts also mean that the closing vertex added for the file was taken off again.
    ASSERT_EQ(r.size(), rb.size());
    for (int i = 0; i < r.size(); ++i)
        EXPECT_LE(CoordDistance(r[i], rb[i]), 0.0015);
}

// ---- files on disk ----

TEST(DgnLinearFile, WrittenElementsReadByteExactAndByGdal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("linie.dgn"));
    tDgnSettings s = Millimetres();
    int seedSize = 0;
    QList<QByteArray> written;
    {
        TDiskDgn f(path);
        ASSERT_TRUE(f.Ok);
        // The file already holds the seed at this point, so this is the offset of the first
        // element written below.
        seedSize = f.File.FilePosition();
        QString error;
        tDgnLineString2d ls;
        ls.SetSettings(&s);
        ls.SetLevel(3);
        ASSERT_TRUE(ls.LoadGrfObject(lineOf(20)));
        ASSERT_TRUE(ls.SaveToFile(f.Save(), error)) << error.toStdString();
        tDgnShape2d shape;
        shape.SetSettings(&s);
        shape.SetLevel(4);
        ASSERT_TRUE(shape.LoadGrfObject(square(1000, 2000, 3)));
        ASSERT_TRUE(shape.SaveToFile(f.Save(), error)) << error.toStdString();
        tDgnComplexChains2d chain;
        chain.SetSettings(&s);
        chain.SetLevel(5);
        // 250 points give components of 101, 101 and 50, so the chain takes four elements with its
        // header.
        ASSERT_TRUE(chain.LoadGrfObject(lineOf(250)));
        f.Wire(chain);
        ASSERT_TRUE(chain.SaveToFile(f.Save(), error)) << error.toStdString();
        tDgnLine2d line;
        line.SetSettings(&s);
        line.SetLevel(6);
        line.SetPoints({1000000, 2000000}, {1001000, 2002000});
        ASSERT_TRUE(line.SaveToFile(f.Save(), error)) << error.toStdString();
        // The simple elements are saved once more into memory to get the bytes expected on disk.
        // The chain is left out, because saved() gives it no callbacks beyond the save; its
        // content is checked by reading it back.
        written = {saved(ls), saved(shape), saved(line)};
        ASSERT_TRUE(f.Close());
    }
    const QByteArray file = ReadAll(path);
    const QList<QByteArray> elements = Elements(file.mid(seedSize));
    ASSERT_EQ(elements.size(), 1 + 1 + (1 + 3) + 1);
    EXPECT_EQ(elements[0].toHex(), written[0].toHex());
    EXPECT_EQ(elements[1].toHex(), written[1].toHex());
    EXPECT_EQ(elements.last().toHex(), written[2].toHex());
    EXPECT_TRUE(file.endsWith(Bytes({0xFF, 0xFF})));
    // The chain read back from the file is the map line again.
    const tDgnElementPtr head = Reread(elements[2], &s);
    auto* chain = as<tDgnComplexChains2d>(head);
    ASSERT_TRUE(chain);
    // Element 2 is the chain's header and 3 to 5 are its components, between the shape and the
    // last line.
    for (int i = 3; i < 6; ++i)
        chain->AddElmLine(DecodeElementHdr(elements[i].constData()), elements[i].mid(DgnElementHdrSize));
    auto back = std::dynamic_pointer_cast<IObjLine>(chain->Convert2000());
    ASSERT_TRUE(back);
    // The components hold 252 points, two of which are shared joints.
    EXPECT_EQ(back->GetElementCoords(0).size(), 250);

    // The skip comes after the checks on the bytes, so these run on machines without GDAL too.
    if (!HaveOgrInfo())
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    const QString out = OgrInfo(path);
    // GDAL counts the chain and its components as one feature: line string, shape, chain and line.
    EXPECT_TRUE(out.contains(QStringLiteral("Feature Count: 4"))) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("POLYGON")), 1) << out.toStdString();
    EXPECT_GE(out.count(QStringLiteral("LINESTRING")), 3) << out.toStdString();
}

} // namespace

} // namespace dgnlineelementstest
