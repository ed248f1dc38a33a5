// The display values of a graphic file's columns, asked as a browser asks
// them: through the value hook of the file's real table, row by row.
#include "ColumnsFixture.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/objects/GrfRoutines.h"

#include <QRegularExpression>

namespace grfcolumnstest {

namespace {

using namespace grftest;

QString u(const char* s) { return QString::fromUtf8(s); }

// Kind 1, level 3, specif code 12: the level, specif and count cases read these parts back, so a
// change here changes their expected texts. Only the number differs between the points.
TGrfIdt P(int32_t Number) { return TGrfIdt::Make(1, 3, 12, Number); }
const TGrfIdt TextIdt = TGrfIdt::Make(4, 3, 0, 4);
const TGrfIdt PaletteIdt = TGrfIdt::Make(130, 0, 0, 0);
const TGrfIdt KindZeroIdt = TGrfIdt::Make(0, 0, 0, 7);
// Same kind as the points, so its Kind still reads "Bod" although its object data does not build.
const TGrfIdt BrokenIdt = TGrfIdt::Make(1, 3, 0, 9);
const TGrfIdt RawIdt = TGrfIdt::Make(1, 77, 0, 10);

class TSysAdminNames : public TSysAdminDouble
{
public:
    QString GetUserName(uint32_t User) override
    {
        // Other users get a null string, and the column then falls back to the bare number: 9 for
        // UpdateUser, 42 for Lock.
        return User == 5 ? u("Novák") : User == 8 ? u("Dvořák") : QString();
    }
};

class GrfColumns : public ColumnsFixture
{
public:
    // Builds the state every case below relies on. The base SetUp must come first, since Map, Asc,
    // Layers, Docs and Store are used right after it.
    void SetUp() override
    {
        ColumnsFixture::SetUp();
        Map->SetSysAdmin(std::make_shared<TSysAdminNames>());
        // A fixed server time keeps the expiry cases independent of the day the tests run.
        Asc->Time = EncodeDateTime(2024, 6, 1, 12, 0, 0, 0);
        File = OpenFile();
        ASSERT_TRUE(File);
        // The level name is a path with a backslash; the Level column is expected to show its last
        // part alone, "3 Silnice".
        PutLevels(File, {{3, u("Doprava\\Silnice")}, {5, u("Voda")}});
        // Derives the checked values from the number: point 1 lies at 1001, 2000 with Gid 1001,
        // point 3 has Gid 1003. Point 1 alone gets update user 9, who has no name, and the labels
        // of themes 0 and 2 differ so that a test can tell which theme was read.
        auto point = [&](int32_t Number, TDateTime Expire) {
            auto p = Point(3, 12, Number, 1000 + Number, 2000);
            p->SetExpireTime(Expire);
            p->SetGid(1000 + Number);
            p->SetCreationUser(5);
            p->SetUpdateUser(Number == 1 ? 9 : 8);
            p->SetLabelText(0, u("nula %1").arg(Number));
            p->SetLabelText(2, u("dva %1").arg(Number));
            ASSERT_TRUE(File->ObjectInsert(p, false));
        };
        // Four expiry situations: past the never limit, one day before the server time, about a
        // year after it, and the year 3000. The first and the last must both read "neomezeně".
        point(1, NeverExpireTime + 10);
        point(2, Asc->Time - 1);
        point(3, EncodeDateTime(2025, 6, 1, 8, 30, 0, 0));
        point(5, EncodeDateTime(3000, 1, 1, 0, 0, 0, 0));
        auto text = NewMapObject<TTextDouble>();
        text->SetIdt(TextIdt);
        text->Text = u("Náměstí Míru");
        text->Position = TMapCoordF(10, 20);
        ASSERT_TRUE(File->ObjectInsert(text, false));
        PutRow(File, Row(PaletteIdt, 0, 0, 0, 0));
        PutRow(File, Row(KindZeroIdt, 0, 0, 0, 0));
        // The rectangle and the other stored columns are ordinary; just the object data is
        // replaced, so a failed build can be told apart from a failed row.
        TGrfFileRec broken = Row(BrokenIdt, 1000, 2000, 1001, 2001);
        broken.Data = NewMemoryIStream(QByteArray::fromHex("01ff"));
        PutRow(File, broken);
        // Rectangle values are stored in thousandths and passed as Y1, X1, Y2, X2: 750 shows as
        // RectY1 0.75 and 3000 as RectX2 3.
        PutRow(File, Row(RawIdt, 750, 2000, 1250, 3000, TVersion::Make(4, 10)));
        // The graphic-file layer's selection: 1 whole, 3 three eighths.
        Selection = TSelectFile::Create();
        // The selection has to name the same session, database and table as the opened file,
        // otherwise its entries do not count for the rows here.
        Selection->Assign(Store->Session->GetName(), Db, Tbl, QString(), true);
        Selection->Insert(P(1), 1);
        Selection->Insert(P(3), 0.375);
        Layers->Grf->Selection = Selection;
        Layers->Grf->ActiveTable = Tbl;
        // Two documents under 1 give P(1) the count 2 and the joined names; P(2) has no entry and
        // shows 0.
        Docs->Docs[1] = {u("plán.pdf"), u("foto 1.jpg")};
    }
    // Drops the test's own references before the base fixture takes down what they were opened on.
    void TearDown() override
    {
        Selection.reset();
        File.reset();
        ColumnsFixture::TearDown();
    }

    // The value the table shows in Column of the row Idt.
    QVariant Value(const TGrfIdt& Idt, const QString& Column, const IGrfFilePtr& F = nullptr)
    {
        // Without F the user's file from SetUp is read; the reference-file test passes its own.
        const IGrfFilePtr file = F ? F : File;
        const IidaDataSourcePtr t = file->GetDataSource();
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(t->RecordFindF(TGrfFile::IdtKeyOf(Idt), rec.data(), true)) << GrfIdtToStr(Idt).toStdString();
        QVariant v;
        const int field = t->FieldIndex(Column);
        // A declared column goes through GetValue, an undeclared one straight to the stored
        // procedure with field -1. If neither sets anything, v stays invalid, which the isValid
        // checks below depend on.
        if (field >= 0)
            v = t->GetValue(rec.data(), field);
        else if (const TidaStoredProcedure proc = t->GetStoredProc()) {
            // A column the graphic table does not declare, as a data source
            // over the same rows that declares it asks it.
            proc(rec.data(), -1, Column, v);
        }
        // The record is cleared only after the value has been taken from it.
        t->RecordNull(rec.data());
        return v;
    }
    QString Text(const TGrfIdt& Idt, const char* Column) { return Value(Idt, QString::fromLatin1(Column)).toString(); }

    IGrfFilePtr File;
    TSelectFilePtr Selection;
};

// ---------------------------------------------------------------- one table of cases

struct TColumnCase
{
    const char* Name;
    TGrfIdt Idt;
    const char* Column;
    const char* Expected; // "@..." names an expectation worked out in the test
    // Changes the doubles for one case, after SetUp and before the value is read; an empty
    // function means the SetUp state is used as it is.
    std::function<void(GrfColumns&)> Prepare;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name as the parameter.
// The suite has no name generator, so the test names themselves carry just an index.
void PrintTo(const TColumnCase& c, std::ostream* os) { *os << c.Name; }

class GrfColumnCases : public GrfColumns, public testing::WithParamInterface<TColumnCase>
{
};

// Resolves the "@" names at run time, since they depend on the server time or on formatting
// helpers; other patterns are returned unchanged. "@position" repeats the coordinates of P(1), and
// "@defname" is the identifier with a space and no name after it.
QString Expected(const char* Pattern, GrfColumns& F)
{
    const QString s = u(Pattern);
    if (s == u("@yesterday"))
        return u("x ") + DateTimeToStr(F.Asc->Time - 1);
    if (s == u("@position"))
        return FormatCoord(TMapCoordF(1001, 2000), cfJTSKm, u("[%s, %s]"));
    if (s == u("@defname"))
        return GrfIdtToStr(PaletteIdt) + u' ';
    return s;
}

TEST_P(GrfColumnCases, ShowsTheText)
{
    const TColumnCase& c = GetParam();
    // Must run before both the value and the expectation are worked out, as each reads the
    // fixture.
    if (c.Prepare)
        c.Prepare(*this);
    EXPECT_EQ(Value(c.Idt, u(c.Column)).toString(), Expected(c.Expected, *this));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GrfColumnCases,
    testing::Values(
        TColumnCase{"KindPalette", PaletteIdt, "Kind", "Paleta", {}},
        TColumnCase{"KindZero", KindZeroIdt, "Kind", "???", {}},
        TColumnCase{"KindPoint", P(1), "Kind", "Bod", {}},
        TColumnCase{"LevelNamed", P(1), "Level", "3 Silnice", {}},
        TColumnCase{"LevelUnknown", RawIdt, "Level", "77 ???", {}},
        TColumnCase{"RectY1", RawIdt, "RectY1", "0.75", {}},
        TColumnCase{"RectX2", RawIdt, "RectX2", "3", {}},
        TColumnCase{"ExpireNever", P(5), "ExpireTime", "neomezeně", {}},
        TColumnCase{"ExpireBeyondNever", P(1), "ExpireTime", "neomezeně", {}},
        TColumnCase{"ExpireYesterday", P(2), "ExpireTime", "@yesterday", {}},
        TColumnCase{"Version", RawIdt, "Version", "4.10", {}},
        TColumnCase{"ObjectNameByLayer", P(1), "ObjectName", "objekt 1", {}},
        TColumnCase{"ObjectNameDefinition", PaletteIdt, "ObjectName", "@defname", {}},
        TColumnCase{"Gid", P(3), "Gid", "1003", {}},
        TColumnCase{"TextOfText", TextIdt, "Text", "Náměstí Míru", {}},
        TColumnCase{"TextLabelTheme0", P(1), "Text", "nula 1", {}},
        TColumnCase{"TextLabelActiveTheme", P(1), "Text", "dva 1",
                    [](GrfColumns& F) { F.Layers->Grf->LayerCfg->LabelTheme = 2; }},
        TColumnCase{"Position", P(1), "Position", "@position", {}},
        TColumnCase{"LockOwnPermanent", P(1), "Lock", "vlastní",
                    [](GrfColumns& F) { F.DbTools->Lock->Put(1, ltPermanent, 5, QString()); }},
        TColumnCase{"LockOwnWithReason", P(1), "Lock", "vlastní: oprava",
                    [](GrfColumns& F) { F.DbTools->Lock->Put(1, ltPermanent, 5, u("oprava")); }},
        TColumnCase{"LockTemporary", P(1), "Lock", "dočasný",
                    [](GrfColumns& F) { F.DbTools->Lock->Put(1, ltTemporary, 8, u("editace")); }},
        TColumnCase{"LockOtherUser", P(1), "Lock", "Dvořák: kontrola",
                    [](GrfColumns& F) { F.DbTools->Lock->Put(1, ltPermanent, 8, u("kontrola")); }},
        TColumnCase{"LockUnnamedUser", P(1), "Lock", "42",
                    [](GrfColumns& F) { F.DbTools->Lock->Put(1, ltPermanent, 42, QString()); }},
        TColumnCase{"LockNone", P(2), "Lock", "", {}},
        TColumnCase{"SpecifMode0", P(1), "Specif", "", {}},
        TColumnCase{"SpecifMode1", P(1), "Specif", "12", [](GrfColumns& F) { F.Layers->Grf->App->Mode = 1; }},
        TColumnCase{"SpecifMode2", P(1), "Specif", "specifikace 12",
                    [](GrfColumns& F) { F.Layers->Grf->App->Mode = 2; }},
        TColumnCase{"ClipPart", P(3), "Clip", "37,5 %", {}},
        TColumnCase{"ClipWhole", P(1), "Clip", "100 %", {}},
        TColumnCase{"SelectIn", P(1), "Select", "true", {}},
        TColumnCase{"SelectOut", P(2), "Select", "false", {}},
        TColumnCase{"Documents", P(1), "Documents", "2", {}},
        TColumnCase{"DocumentsNone", P(2), "Documents", "0", {}},
        TColumnCase{"DocumentsName", P(1), "DocumentsName", "plán.pdf; foto 1.jpg", {}},
        TColumnCase{"CreationUserName", P(1), "CreationUser", "Novák", {}},
        TColumnCase{"UpdateUserName", P(2), "UpdateUser", "Dvořák", {}},
        TColumnCase{"UpdateUserUnnamed", P(1), "UpdateUser", "9", {}},
        TColumnCase{"UnknownColumnUnchanged", P(1), "Number", "1", {}}));

// ---------------------------------------------------------------- beyond the table

TEST_F(GrfColumns, ExpiryLaterThanTheServerTimeStaysTheStoredDate)
{
    const TDateTime stored = EncodeDateTime(2025, 6, 1, 8, 30, 0, 0);
    // Compared as a number, so a value already turned into "x ..." text would convert to 0 and
    // fail.
    EXPECT_DOUBLE_EQ(Value(P(3), u("ExpireTime")).toDouble(), stored);
    // The server's clock decides, not the local one.
    Asc->Time = EncodeDateTime(2026, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(Text(P(3), "ExpireTime"), u("x ") + DateTimeToStr(stored));
    // Without a server client the local clock decides (now is later than 2025).
    Map->SetAsc(nullptr);
    EXPECT_EQ(Text(P(3), "ExpireTime"), u("x ") + DateTimeToStr(stored));
}

TEST_F(GrfColumns, AnObjectThatDoesNotBuildNamesItsReasonAndLeavesTheOtherObjectColumnsEmpty)
{
    const QString name = Text(BrokenIdt, "ObjectName");
    EXPECT_TRUE(name.startsWith(GrfIdtToStr(BrokenIdt) + u' ')) << name.toStdString();
    // Longer than the identifier plus one space means that some reason text follows.
    EXPECT_GT(name.size(), GrfIdtToStr(BrokenIdt).size() + 1) << "the reason is missing";
    for (const char* column : {"Gid", "Text", "Position", "LineLength", "AreaSize"})
        EXPECT_FALSE(Value(BrokenIdt, u(column)).isValid()) << column;
    // The stored columns of the same row are still shown.
    EXPECT_EQ(Text(BrokenIdt, "Kind"), u("Bod"));
}

TEST_F(GrfColumns, LatitudeAndLongitudeOfTheRectanglesCentre)
{
    // The survey office's worked example: 49° 59' 35.91969'' N, 13° 59' 47.88138'' E.
    const TGrfIdt idt = TGrfIdt::Make(1, 5, 0, 20);
    // The margins are symmetric, so the centre is exactly the example point: 774386.424 and
    // 1049151.327 once the thousandths are divided out.
    PutRow(File, Row(idt, 774386424 - 500, 1049151327 - 300, 774386424 + 500, 1049151327 + 300));
    // Minutes and seconds may be padded with a space, and seconds have a decimal comma and five
    // places, as in 49° 59' 35,91969''.
    const QRegularExpression form(u("^(\\d+)° ([ \\d]\\d)' ( ?\\d+,\\d{5})''$"));
    auto seconds = [&](const QString& Text, int Degrees, int Minutes) {
        const QRegularExpressionMatch m = form.match(Text);
        EXPECT_TRUE(m.hasMatch()) << Text.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), Degrees);
        EXPECT_EQ(m.captured(2).trimmed().toInt(), Minutes);
        return m.captured(3).trimmed().replace(u',', u'.').toDouble();
    };
    // The conversion holds to about 1e-5 degrees, a twentieth of a second.
    EXPECT_NEAR(seconds(Text(idt, "Latitude"), 49, 59), 35.91969, 0.06);
    EXPECT_NEAR(seconds(Text(idt, "Longitude"), 13, 59), 47.88138, 0.06);
}

TEST_F(GrfColumns, TheSelectionOfAnotherFileSelectsNothingHere)
{
    // Only the table name differs, and P(1) is inserted again, so a lookup by identifier alone
    // would wrongly answer "true".
    Selection->Assign(Store->Session->GetName(), Db, u("Jina"), QString(), true);
    Selection->Insert(P(1), 1);
    EXPECT_EQ(Text(P(1), "Select"), u("false"));
    EXPECT_EQ(Text(P(1), "Clip"), QString());
}

TEST_F(GrfColumns, AReferenceFileShowsNoSpecificationSelectionOrClip)
{
    // Mode 1 makes the user's file show "12", so the empty Specif below comes from the file being
    // a reference.
    Layers->Grf->App->Mode = 1;
    TIdaError error;
    const IGrfFilePtr ref = TGrfFile::PublicOpen(ltRef, Db, Tbl, QString(), error);
    ASSERT_TRUE(ref) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(Value(P(1), u("Specif"), ref).toString(), QString());
    EXPECT_FALSE(Value(P(1), u("Select"), ref).isValid());
    EXPECT_FALSE(Value(P(1), u("Clip"), ref).isValid());
    // The same rows as a user's file.
    EXPECT_EQ(Text(P(1), "Specif"), u("12"));
}

TEST_F(GrfColumns, AMissingServiceLeavesTheValueAsItCame)
{
    Map->SetLayers(nullptr);
    Map->SetDbTools(nullptr);
    Map->SetGRFCache(nullptr);
    Map->SetCfg(nullptr);
    Map->SetSysAdmin(nullptr);
    // Put through the fixture's own pointer, as Map no longer hands DbTools out; the lock exists,
    // yet the column must stay invalid.
    DbTools->Lock->Put(1, ltPermanent, 5, QString());
    Layers->Grf->App->Mode = 1;
    EXPECT_EQ(Value(P(1), u("Level")).toUInt(), 3u);
    EXPECT_EQ(Value(P(1), u("Specif")).toInt(), 12);
    EXPECT_EQ(Value(P(1), u("CreationUser")).toUInt(), 5u);
    for (const char* column : {"Lock", "Select", "Clip", "Position", "ObjectName"})
        EXPECT_FALSE(Value(P(1), u(column)).isValid()) << column;
    // The rules that need no service still answer.
    EXPECT_EQ(Text(P(1), "Kind"), u("Bod"));
    // With no layer configuration to name a theme, the label of theme 0 is used.
    EXPECT_EQ(Text(P(1), "Text"), u("nula 1"));
}

TEST_F(GrfColumns, TheObjectOfARowIsBuiltOnceForAllItsColumns)
{
    const IidaDataSourcePtr t = File->GetDataSource();
    // One record buffer serves all the columns here, unlike Value, which finds the row anew on
    // each call.
    std::vector<char> rec(size_t(t->GetRecordSize()), 0);
    ASSERT_TRUE(t->RecordFindF(TGrfFile::IdtKeyOf(P(1)), rec.data(), true));
    int built = 0;
    // The factory makes the usual TTestPoint and counts the calls. It holds a reference to the
    // local counter, so the plain class has to be registered again before the test ends.
    RegisterMapObjectClass(1, u("TTestObj1"), [&built] {
        ++built;
        return NewMapObject<TTestPoint>();
    });
    for (const char* column : {"ObjectName", "Gid", "Text", "Position", "LineLength", "AreaSize"})
        t->GetValue(rec.data(), u(column));
    t->RecordNull(rec.data());
    // Checked before the Text calls below, which build objects of their own and raise the counter.
    EXPECT_EQ(built, 1);
    // Another row builds its own object, with its own values.
    EXPECT_EQ(Text(P(3), "Gid"), u("1003"));
    EXPECT_EQ(Text(P(1), "Gid"), u("1001"));
    RegisterMapObjectClass<TTestPoint>(1);
}

TEST_F(GrfColumns, ARuleThatFailsShowsErrorAndIsLogged)
{
    DbTools->Lock->Fails = true;
    // Capturing starts before the column is read, because the failing rule logs during that read.
    karbo::test::LogCapture log;
    EXPECT_EQ(Text(P(1), "Lock"), u("Error!"));
    EXPECT_TRUE(log.Lines(mtErr).contains(
        u("TGrfFile.StoredProcedure: Chyba při konverzi položky Lock v souboru Mapa - zámky nelze číst")))
        << log.Lines(mtErr).join(QLatin1Char('\n')).toStdString();
}

} // namespace

} // namespace grfcolumnstest
