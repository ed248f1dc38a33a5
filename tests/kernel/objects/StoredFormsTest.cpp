// The record and stream forms of graphic objects, their version frame, the
// reading of older section versions and what a damaged record answers.
#include "ObjTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace storedformstest {

using namespace objtest;

namespace {

// The four values take 1, 2, 4 and 4 bytes when stored, 11 in all. The first one, 1, is also the
// kind TTestPoint answers, so records of these points pass the kind check when loaded into another
// TTestPoint.
TGrfIdt ExampleIdt() { return TGrfIdt::Make(1, 12, 3, 4711); }

// Gives the header fields values that differ from each other, so two fields swapped on saving or
// loading show up. Both coordinates lie exactly half way between two millimetres, which makes the
// rounding of the stored form visible in the tests that use this point.
std::shared_ptr<TTestPoint> FilledPoint()
{
    auto o = NewMapObject<TTestPoint>();
    o->SetIdt(ExampleIdt());
    o->SetHistory(THistoryRec{45000.5, 7, 45001.25, 8});
    o->SetExpireTime(46000.0);
    o->SetStore1(-3);
    o->SetStore2(9);
    o->SetGid(42);
    o->Position = TMapCoordF(1000.0625, 2000.1875);
    return o;
}

TEST(StreamForm, HeaderThenDynData)
{
    auto o = FilledPoint();
    o->SetVersion(TVersion::Make(1, 0)); // the stream always carries 1.4
    // The identifier low byte first: 1, then 12 as 0c 00, 3 as 03 00 00 00 and 4711 = 0x1267 as 67
    // 12 00 00.
    QByteArray header = Hex("01 0c 00 03 00 00 00 67 12 00 00");
    header += DoubleField(45000.5) + UInt32Field(7) + DoubleField(45001.25) + UInt32Field(8);
    // The version is stored with its minor number first, so 1.4 is 04 01. The object's own 1.0
    // must not get into the stream, because the sections behind the header are written in the
    // current layout.
    header += Hex("04 01") + DoubleField(46000.0) + Int32Field(-3) + Int32Field(9);
    ASSERT_EQ(header.size(), 11 + 24 + 2 + 8 + 4 + 4);
    EXPECT_EQ(StreamBytes(*o), QByteArray(header + DynBytes(*o)));
}

TEST(StreamForm, LoadsBackEveryField)
{
    auto o = FilledPoint();
    auto s = std::make_shared<TMemoryIStream>(StreamBytes(*o));
    auto copy = NewMapObject<TTestPoint>();
    // A text left from an earlier call must be gone after a successful load, so the log starts
    // non-empty.
    QString log = QStringLiteral("old");
    ASSERT_TRUE(copy->LoadFromStream(*s, log)) << log.toStdString();
    EXPECT_TRUE(log.isEmpty());
    // The original still holds 1000.0625 while the copy holds 1000.062, so SameObject has to
    // accept the rounding done by the stored form.
    EXPECT_TRUE(copy->SameObject(*o));
    EXPECT_EQ(copy->GetVersion(), CurrentObjectVersion);
    EXPECT_EQ(copy->Position, TMapCoordF(1000.062, 2000.188)); // whole millimetres
    // The load stops right behind its own end mark; data following in the same stream would not be
    // touched.
    EXPECT_EQ(s->Position(), s->Data().size());
}

TEST(StreamForm, PointIntoTextFailsAndKeepsTheReadIdentifier)
{
    auto o = FilledPoint();
    auto s = NewMemoryIStream(StreamBytes(*o));
    auto text = NewMapObject<TTestText>();
    QString log;
    EXPECT_FALSE(text->LoadFromStream(*s, log));
    EXPECT_EQ(log, QStringLiteral("druh záznamu neodpová načítanému objektu"));
    // The identifier is taken over before its kind is compared, so a failed load does not leave
    // the object as it was. Callers must not go on using the target as if nothing had been read.
    EXPECT_EQ(text->GetIdt(), ExampleIdt());
}

TEST(StreamForm, DynErrorIsReportedWithCapitalC)
{
    auto o = FilledPoint();
    QByteArray bytes = StreamBytes(*o);
    // The GID section itself is still complete here. The message names the last section begun when
    // the bytes run out, hence GID and not the end mark.
    bytes.chop(1); // no end mark
    auto s = NewMemoryIStream(bytes);
    auto copy = NewMapObject<TTestPoint>();
    QString log;
    EXPECT_FALSE(copy->LoadFromStream(*s, log));
    EXPECT_EQ(log, QStringLiteral("Chyba čtení objektu: neznámá chyba při čtení sekce GID"));
}

TEST(RecordForm, HeaderFieldsRectHalvesToEvenAndVersionIsCurrent)
{
    auto o = FilledPoint();
    o->SetVersion(TVersion::Make(1, 1));
    TGrfFileRec rec;
    o->SaveToData(rec);
    EXPECT_EQ(rec.Idt, ExampleIdt());
    // 1000.0625 m and 2000.1875 m are exact binary values: 1000062.5 mm
    // goes down to even, 2000187.5 mm up.
    EXPECT_EQ(rec.Rect.P1, TMapCoordI(1000062u, 2000188u));
    // The point has no size in this test, so its rectangle shrinks to the position and both
    // corners are equal.
    EXPECT_EQ(rec.Rect.P2, TMapCoordI(1000062u, 2000188u));
    EXPECT_EQ(rec.History, (THistoryRec{45000.5, 7, 45001.25, 8}));
    EXPECT_EQ(rec.ExpireTime, 46000.0);
    // Saving writes the current layout, so the record carries the current version although the
    // object was set to 1.1.
    EXPECT_EQ(rec.Version, CurrentObjectVersion);
    EXPECT_EQ(rec.Store1, -3);
    EXPECT_EQ(rec.Store2, 9);
    EXPECT_EQ(RecData(rec), DynBytes(*o));
}

// The record's rectangle has two corners and no angle, so a turned rectangle cannot be held in it.
// Zeros stand for that case, and the save still succeeds with its data present.
TEST(RecordForm, RotatedRectIsStoredAsZeros)
{
    auto o = FilledPoint();
    o->Size = 5;
    o->RectAngle = 0.5f;
    TGrfFileRec rec;
    o->SaveToData(rec);
    EXPECT_EQ(rec.Rect.P1, TMapCoordI());
    EXPECT_EQ(rec.Rect.P2, TMapCoordI());
    ASSERT_TRUE(rec.Data);

    // A full turn counts as not rotated, even though the float is not exactly two pi. The same
    // record is saved into again, so the zeros of the first save must be overwritten. With size 5
    // the corners are 1000.0625 - 5 = 995.0625 m, stored as 995062, and 1005.0625 m, stored as
    // 1005062, again with halves to even.
    o->RectAngle = float(2 * std::numbers::pi);
    o->SaveToData(rec);
    EXPECT_EQ(rec.Rect.P1, TMapCoordI(995062u, 1995188u));
    EXPECT_EQ(rec.Rect.P2, TMapCoordI(1005062u, 2005188u));
}

TEST(RecordForm, NewObjectIsCurrentVersionWithItsKindAndZeroHistory)
{
    auto o = NewMapObject<TTestPoint>();
    EXPECT_EQ(o->GetVersion(), CurrentObjectVersion);
    EXPECT_EQ(o->GetKind(), 1);
    EXPECT_EQ(o->GetHistory(), THistoryRec());
    EXPECT_EQ(o->GetExpireTime(), NeverExpireTime);
    TGrfFileRec rec;
    o->SaveToData(rec);
    EXPECT_EQ(rec.Version, CurrentObjectVersion);
    // Fields at their defaults write no section, which leaves the end mark fe as the whole data.
    EXPECT_EQ(RecData(rec), Hex("fe"));
}

TEST(RecordForm, RoundTripThroughTheRecord)
{
    auto o = FilledPoint();
    o->SetLabelText(2, QStringLiteral("Příbram"));
    TGrfFileRec rec;
    o->SaveToData(rec);
    auto copy = NewMapObject<TTestPoint>();
    QString log;
    ASSERT_TRUE(copy->LoadFromData(rec, log)) << log.toStdString();
    EXPECT_TRUE(copy->SameObject(*o));
    EXPECT_EQ(copy->GetLabelText(2), QStringLiteral("Příbram"));
}

// ---- values the stored form cannot hold fail the save -----------------------

struct SaveErrorCase
{
    // The name serves both as the suffix of the test name in failure output, through PrintTo, and
    // as the key to the case; the other members are what the test sets and expects.
    const char* name;
    TMapCoordF position;
    TMapCoordF labelMove;
    bool fails;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const SaveErrorCase& c, std::ostream* os) { *os << c.name; }

class SaveRange : public ::testing::TestWithParam<SaveErrorCase>
{
};

// SaveToData has no return value to check: a failure shows as a record without data and one log
// line. Loading such a record then fails with a reason of its own, so a failed save cannot be
// taken for an empty object.
TEST_P(SaveRange, OutOfRangeLeavesTheRecordWithoutData)
{
    const SaveErrorCase& c = GetParam();
    // The capture has to exist before the save, since the log line is written during it.
    karbo::test::LogCapture log;
    auto o = NewMapObject<TTestPoint>();
    o->Position = c.position;
    o->SetLabelText(1, QStringLiteral("a"));
    o->SetLabelMove(1, c.labelMove);
    TGrfFileRec rec;
    o->SaveToData(rec);
    if (!c.fails) {
        EXPECT_TRUE(rec.Data);
        EXPECT_TRUE(log.Lines().isEmpty());
        return;
    }
    EXPECT_FALSE(rec.Data);
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines().first().startsWith(QStringLiteral("TTestObj1: Error in SaveToData (druh: Bod; text: ")))
        << log.Lines().first().toStdString();
    QString text;
    EXPECT_FALSE(NewMapObject<TTestPoint>()->LoadFromData(rec, text));
    EXPECT_EQ(text, QStringLiteral("dynamická část záznamu nenalezena"));
}

// Coordinates are stored as unsigned 32-bit millimetres, at most 4294967295. 4294967.2954 m rounds
// to that limit and fits, 4294967.2956 m rounds to one more and fails. Label moves are shifted by
// 1000000 m first, so -1000000 becomes 0 and is the lowest, -1000000.001 would become -1, and
// 3294967.296 would become 4294967296, one too many. NaN compares false with both limits, so a
// check for "too low or too high" alone would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRange,
    ::testing::Values(SaveErrorCase{"inside", {1, 2}, {-3, 4}, false},
                      SaveErrorCase{"topcoord", {4294967.2954, 1}, {0, 0}, false},
                      SaveErrorCase{"coordabove", {4294967.2956, 1}, {0, 0}, true},
                      SaveErrorCase{"coordnegative", {1, -0.001}, {0, 0}, true},
                      SaveErrorCase{"coordnan", {1, std::nan("")}, {0, 0}, true},
                      SaveErrorCase{"movelowest", {1, 1}, {-1000000, 0}, false},
                      SaveErrorCase{"movebelow", {1, 1}, {-1000000.001, 0}, true},
                      SaveErrorCase{"moveabove", {1, 1}, {0, 3294967.296}, true}));

// ---- load failures ----------------------------------------------------------

struct LoadCase
{
    const char* name;
    uint8_t kind;
    TVersion version;
    // An empty string differs from nullptr: the stream is there but holds no bytes, and the load
    // fails later with another message.
    const char* dyn; // nullptr: no data stream
    const char* log;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Follows the current version, despite the fixed number in its name. When the current version is
// raised, the cases using it move along, while those with literal versions, such as 1.5 as an
// unknown one, stay and have to be looked at again.
const TVersion V14 = CurrentObjectVersion;

class LoadFailure : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(LoadFailure, AnswersFalseWithTheReason)
{
    const LoadCase& c = GetParam();
    TGrfFileRec rec = MakeRec(c.kind, c.version, c.dyn ? Hex(c.dyn) : QByteArray());
    // MakeRec attaches a stream even for empty bytes, so it is taken away again to get a record
    // with no data at all.
    if (!c.dyn)
        rec.Data.reset();
    auto o = NewMapObject<TTestPoint>();
    QString log;
    EXPECT_FALSE(o->LoadFromData(rec, log));
    EXPECT_EQ(log, QString::fromUtf8(c.log));
}

// A section starts with its tag, then its version byte. In "hugelabels" the count is 2147483647
// with nothing behind it, in "negativestyles" it is -1, and in "negativetext" one link has the
// length -2; each must end as a read error. "truncatedhistory" announces two identifiers but holds
// one of 11 bytes, so the closing fe is taken as the start of the second. "noend" has a complete
// GID and no end mark, and "empty" shows the section name reported before any tag was read. The
// version cases use a number the section's reader does not know.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(
        LoadCase{"kind", 2, V14, "fe", "druh záznamu neodpová načítanému objektu"},
        LoadCase{"v15", 1, TVersion::Make(1, 5), "fe", "neznámá verze objektu (1.5)"},
        LoadCase{"v20", 1, TVersion::Make(2, 0), "fe", "neznámá verze objektu (2.0)"},
        LoadCase{"v09", 1, TVersion::Make(0, 9), "fe", "příliš stará verze objektu (0.9)"},
        LoadCase{"nodata", 1, V14, nullptr, "dynamická část záznamu nenalezena"},
        LoadCase{"empty", 1, V14, "", "chyba čtení objektu: neznámá chyba při čtení sekce Koncová značka"},
        LoadCase{"unknowntag", 1, V14, "10 fe", "chyba čtení objektu: neznámý druh ToC"},
        LoadCase{"tagFB", 1, V14, "fb fe", "chyba čtení objektu: neznámý druh ToC"},
        LoadCase{"noend", 1, V14, "f7 00 01 00 00 00 00 00 00 00",
                 "chyba čtení objektu: neznámá chyba při čtení sekce GID"},
        LoadCase{"hugelabels", 1, V14, "f4 04 ff ff ff 7f fe",
                 "chyba čtení objektu: neznámá chyba při čtení sekce textova popiska"},
        LoadCase{"negativestyles", 1, V14, "ef 01 ff ff ff ff fe",
                 "chyba čtení objektu: neznámá chyba při čtení sekce tabulka aplikovaných stylů"},
        LoadCase{"hugetext", 1, V14, "f5 01 ff ff ff 7f 41 00 fe",
                 "chyba čtení objektu: neznámá chyba při čtení sekce aplikační data"},
        LoadCase{"negativetext", 1, V14, "f2 01 01 00 fe ff ff ff fe",
                 "chyba čtení objektu: neznámá chyba při čtení sekce externí databáze"},
        LoadCase{"truncatedhistory", 1, V14, "f9 00 02 00 02 03 00 04 00 00 00 05 00 00 00 fe",
                 "chyba čtení objektu: neznámá chyba při čtení sekce historie identifikátoru"},
        LoadCase{"labelversion", 1, V14, "f4 09 fe", "chyba čtení objektu: neznámá verze popisky (9)"},
        LoadCase{"styleversion", 1, V14, "ef 02 fe", "chyba čtení objektu: neznámá verze stylu (2)"},
        LoadCase{"crossoutversion", 1, V14, "fa 01 fe", "chyba čtení objektu: neznámá verze stylu (1)"},
        LoadCase{"gidversion", 1, V14, "f7 01 fe", "chyba čtení objektu: neznámá verze GID (1)"},
        LoadCase{"historyversion", 1, V14, "f9 01 fe", "chyba čtení objektu: neznámá verze historie idt (1)"},
        LoadCase{"labeldisplayversion", 1, V14, "f8 02 fe",
                 "chyba čtení objektu: neznámá verze atributů popisky (2)"},
        LoadCase{"linksversion", 1, V14, "f2 02 fe", "chyba čtení objektu: neznámá verze tabulky ext. db. (2)"},
        LoadCase{"appdataversion", 1, V14, "f5 02 fe",
                 "chyba čtení objektu: neznámá verze aplikačních dat (2)"}));

TEST(RecordForm, VersionsOneZeroToOneFourLoad)
{
    for (uint8_t minor = 0; minor <= 4; ++minor) {
        auto o = NewMapObject<TTestPoint>();
        QString log;
        // The data is a GID section of version 0 with 5 in eight bytes, then the end mark. The
        // object keeps the version it was loaded with; saving it is what brings it to the current
        // one.
        EXPECT_TRUE(o->LoadFromData(MakeRec(1, TVersion::Make(1, minor), Hex("f7 00 05 00 00 00 00 00 00 00 fe")), log))
            << int(minor) << log.toStdString();
        EXPECT_EQ(o->GetVersion(), TVersion::Make(1, minor));
        EXPECT_EQ(o->GetGid(), 5);
    }
}

// A cut exactly between two sections must fail too, since the end mark is then missing. The
// message must be the one for data running out, so a cut may not be mistaken for an unknown tag.
TEST(RecordForm, EveryTruncationOfTheExampleAnswersFalse)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetStyle(2, QStringLiteral("Silnice"));
    o->SetLabelText(0, QStringLiteral("Praha"));
    o->SetLabelMove(0, TMapCoordF(-12.5, 3.25));
    o->SetGid(42);
    const QByteArray full = DynBytes(*o);
    // Pins the layout: 76 fits 28 bytes of style, 37 of label, 10 of GID and the end mark, with
    // two bytes for each character of text.
    ASSERT_EQ(full.size(), 76);
    for (int n = 0; n < full.size(); ++n) {
        auto copy = NewMapObject<TTestPoint>();
        QString log;
        EXPECT_FALSE(copy->LoadFromData(MakeRec(1, CurrentObjectVersion, full.left(n)), log)) << n;
        EXPECT_TRUE(log.startsWith(QStringLiteral("chyba čtení objektu: neznámá chyba při čtení sekce "))) << n;
    }
}

// ---- older section versions ---------------------------------------------------

// "Příbram" in windows-1250.
const char* const PribramAnsi = "50 f8 ed 62 72 61 6d";

// Reads bare section data, going past the header checks of LoadFromData, which refuses a version
// such as 0.9 as too old. The version must be set before reading, because the layout of some
// sections depends on it.
std::shared_ptr<TTestPoint> LoadDyn(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetVersion(Version);
    auto s = NewMemoryIStream(Dyn);
    o->LoadFromDataDyn(*s);
    return o;
}

TEST(OlderSections, LabelVersionZeroAndOneWithFloatMoveAndShortText)
{
    // The move as two floats in metres, the rotation, then the text behind a length of one byte.
    // There is no theme and no show flag, so the label gets theme 0 and is shown.
    const QByteArray body = FloatField(-1.5f) + FloatField(2.5f) + FloatField(0.25f) + Hex("07") + Hex(PribramAnsi);
    for (int version : {0, 1}) {
        QByteArray dyn = Hex("f4") + char(version) + body;
        // The second text has to be consumed although it is dropped; otherwise its length byte 02
        // would be taken for the next section's tag.
        if (version == 0)
            dyn += Hex("02 78 79"); // a second text, read and dropped
        auto o = LoadDyn(dyn + Hex("fe"));
        ASSERT_EQ(o->GetLabels().size(), 1) << version;
        const TGrfLabel l = o->GetLabels().first();
        EXPECT_EQ(l.Theme, 0);
        EXPECT_EQ(l.Move, TMapCoordF(-1.5, 2.5));
        EXPECT_EQ(l.Rotation, 0.25f);
        EXPECT_EQ(l.Text, QStringLiteral("Příbram"));
        EXPECT_TRUE(l.Show);
    }
}

TEST(OlderSections, LabelVersionTwoAndThree)
{
    // Version 2 stores the move in millimetres with 1000000000 added: 999987500 gives -12500 mm =
    // -12.5 m, and 1000003250 gives 3.25 m. The length now takes four bytes, and the last byte is
    // the show flag.
    auto two = LoadDyn(Hex("f4 02") + UInt32Field(999987500u) + UInt32Field(1000003250u) + FloatField(1.0f)
                       + Int32Field(7) + Hex(PribramAnsi) + Hex("00 fe"));
    ASSERT_EQ(two->GetLabels().size(), 1);
    EXPECT_EQ(two->GetLabels().first().Move, TMapCoordF(-12.5, 3.25));
    EXPECT_EQ(two->GetLabels().first().Text, QStringLiteral("Příbram"));
    EXPECT_FALSE(two->GetLabels().first().Show);

    const QByteArray move = UInt32Field(1000000000u) + UInt32Field(1000001000u);
    // Version 3 puts a count in front and gives each label a theme, with the text ahead of the
    // move, unlike version 2. The second label has an empty text and is kept all the same.
    auto three = LoadDyn(Hex("f4 03 02 00 00 00") + Int32Field(1) + Int32Field(1) + Hex("61") + move + FloatField(0)
                         + Hex("01") + Int32Field(4) + Int32Field(0) + move + FloatField(0) + Hex("00 fe"));
    ASSERT_EQ(three->GetLabels().size(), 2);
    EXPECT_EQ(three->GetLabels()[0].Theme, 1);
    EXPECT_EQ(three->GetLabels()[0].Text, QStringLiteral("a"));
    EXPECT_EQ(three->GetLabels()[0].Move, TMapCoordF(0, 1));
    EXPECT_EQ(three->GetLabels()[1].Theme, 4);
    EXPECT_FALSE(three->GetLabels()[1].Show);
}

TEST(OlderSections, StylesLinksApplicationDataAndLabelDisplayVersionZero)
{
    QByteArray dyn = Hex("ef 00 01 00 00 00 03 00 00 00") + Int32Field(7) + Hex(PribramAnsi);
    // The count 2 takes two bytes, followed by "db" and an empty text, each behind a length byte.
    // The empty link still holds its place in the table.
    dyn += Hex("f2 00 02 00 02 64 62 00");
    // The size is passed to QByteArray because the text contains a NUL, at which the constructor
    // would otherwise stop.
    dyn += Hex("f5 00") + Int32Field(7) + QByteArray("a=1\0b=2", 7);
    dyn += Hex("f8 00") + Int32Field(6) + QByteArray("Tahoma") + DoubleField(3.0)
           + Hex("01 01 02 01 02") + DoubleField(0.5) + DoubleField(0.25) + Hex("09 00 80");
    auto o = LoadDyn(dyn + Hex("fe"));
    EXPECT_EQ(o->GetStyles(), (TGrfStyles{{3, QStringLiteral("Příbram")}}));
    EXPECT_EQ(o->GetTableExtDbCount(), 2);
    EXPECT_EQ(o->GetTableExtDbLink(0), QStringLiteral("db"));
    EXPECT_EQ(o->GetTableExtDbLink(1), QString());
    // The NUL before the last byte reads as CR, which breaks the line.
    ASSERT_EQ(o->GetAppDataCount(), 2);
    EXPECT_EQ(o->GetAppData(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(o->GetAppData(QStringLiteral("b")), QStringLiteral("2"));
    const TTextCfg c = o->GetLabelDisplay();
    EXPECT_EQ(c.FontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(c.Height, (TMapSize{3.0, muPoint}));
    EXPECT_TRUE(c.FontStyles.Contains(fsBold));
    EXPECT_EQ(c.Justification, (TJustification{jhRight, jvCenter}));
    EXPECT_EQ(c.Rotation, srNone);
    EXPECT_EQ(c.MoveY, 0.5);
    EXPECT_EQ(c.MoveX, 0.25);
    EXPECT_EQ(c.Color, 9);
    EXPECT_EQ(c.Opacity, 0x80);
}

// At version 0.0 the label, link and application data sections go straight from tag to content,
// while GID has its version byte even here. Read under a later version, the first byte of the
// float 1.0, which is 00, would pass for section version 0 and shift all that follows.
TEST(OlderSections, VersionZeroZeroHasNoVersionBytesInItsOldestSections)
{
    QByteArray dyn = Hex("f4") + FloatField(1.0f) + FloatField(2.0f) + FloatField(0) + Hex("01 61 00");
    dyn += Hex("f2 01 00 02 64 62");
    dyn += Hex("f5") + Int32Field(3) + QByteArray("x=y");
    // Nothing is checked for this section itself, but it must be read to its exact end, or the GID
    // behind it would not come out as 7.
    dyn += Hex("f3") + Int32Field(2) + QByteArray("zz");
    dyn += Hex("f7 00 07 00 00 00 00 00 00 00 fe");
    auto o = LoadDyn(dyn, TVersion());
    ASSERT_EQ(o->GetLabels().size(), 1);
    EXPECT_EQ(o->GetLabels().first().Text, QStringLiteral("a"));
    EXPECT_EQ(o->GetLabels().first().Move, TMapCoordF(1, 2));
    EXPECT_EQ(o->GetTableExtDbLink(0), QStringLiteral("db"));
    EXPECT_EQ(o->GetAppData(QStringLiteral("x")), QStringLiteral("y"));
    EXPECT_EQ(o->GetGid(), 7);
}

TEST(OlderSections, EnumerationBytesOutsideTheirTypeReadAsDefaultsWithAWarning)
{
    karbo::test::LogCapture log;
    // Kind 09 and unit 07 are out of range here; the width 2.0 and colour 3 around them must still
    // be read from their places.
    QByteArray dyn = Hex("fa 00 09") + DoubleField(2.0) + Hex("07 03 00 80");
    // Unit 08, justifications 05 and 09 and rotation 04 are out of range. The default belongs to
    // the field, not to the type: a bad unit becomes muPixel in the cross-out but muDynamic in the
    // label display.
    dyn += Hex("f8 01") + Int32Field(0) + DoubleField(1.0) + Hex("08 00 05 09 04") + DoubleField(0) + DoubleField(0)
           + Hex("00 00 ff fe");
    auto o = LoadDyn(dyn);
    EXPECT_EQ(o->GetCrossOut().Kind, ckNone);
    EXPECT_EQ(o->GetCrossOut().LineWidth, (TMapSize{2.0, muPixel}));
    EXPECT_EQ(o->GetCrossOut().LineColor, 3);
    const TTextCfg c = o->GetLabelDisplay();
    EXPECT_EQ(c.Height, (TMapSize{1.0, muDynamic}));
    EXPECT_EQ(c.Justification, (TJustification{jhCenter, jvTop}));
    EXPECT_EQ(c.Rotation, srNonZeroAngle);
    // Two warnings from the cross-out and four from the label display, one for each replaced byte.
    EXPECT_EQ(log.Lines(mtWrn).size(), 6);
}

} // namespace

namespace {

// Fills many kinds of section, then overwrites one byte at a time with values that make counts and
// lengths zero, huge or negative. A damaged record may well load with altered content; what is
// required is that no exception leaves LoadFromData and that its answer agrees with its text.
TEST(RecordForm, AnyDamagedByteOfAFullRecordLoadsOrAnswersFalseWithoutRaising)
{
    auto o = FilledPoint();
    o->SetStyle(2, QStringLiteral("Silnice"));
    o->SetLabelText(0, QStringLiteral("Praha"));
    o->SetLabelText(4, QStringLiteral("Úsek"));
    o->SetAppData(QStringLiteral("x"), QStringLiteral("1"));
    o->TableExtDbAdd(QStringLiteral("db"));
    o->AddIdtHistory(TGrfIdt::Make(1, 1, 1, 1));
    o->SetCrossOut(TCrossOut{ckCross, {1, muPixel}, 1, 1});
    TTextCfg c = o->GetLabelDisplay();
    c.FontName = QStringLiteral("Tahoma");
    o->SetLabelDisplay(c);
    o->Color = 3;
    const QByteArray full = DynBytes(*o);
    karbo::test::LogCapture log; // the warnings of damaged enumeration bytes
    int failed = 0;
    for (int i = 0; i < full.size(); ++i) {
        for (char value : {'\x00', '\x7f', '\x80', '\xff'}) {
            QByteArray damaged = full;
            damaged[i] = value;
            auto copy = NewMapObject<TTestPoint>();
            QString text;
            // Starts as true so that it has a defined value if the call raises before assigning
            // it.
            bool ok = true;
            EXPECT_NO_THROW(ok = copy->LoadFromData(MakeRec(1, CurrentObjectVersion, damaged), text)) << i;
            // The text is new for each try, so a text without a failure, or a failure without a
            // reason, is caught here.
            EXPECT_EQ(ok, text.isEmpty()) << i;
            failed += ok ? 0 : 1;
        }
    }
    // Guards the test itself: if no damage led to a failure, the loop would have proved nothing
    // about the error path.
    EXPECT_GT(failed, 0);
}

} // namespace

} // namespace storedformstest
