// The parcel layer's record types and its three table definitions, the
// latter against the tables as they are published, row by row.
#include "CadastreFixture.h"

#include <ostream>

namespace partypestest {

namespace {

// Checks the text form and the null rules of parcel numbers, a sample of the caption lists and the
// definitions of three tables. The number cases run as one parameterized suite. For the
// definitions, a row function turns each field, index or column into one line with "|" between its
// values, and Rows applies it to a whole list, so that a list is compared as text and a mismatch
// prints readable rows. The last test goes past the definitions: it creates and opens real tables
// on the fixture's store and compares their record sizes.
struct NumberCase
{
    const char* Name;
    uint32_t Tribe;
    uint16_t Sap;
    uint8_t Part;
    const char* Expected;
};
// GoogleTest finds this by argument-dependent look-up, so it has to stay in the namespace of
// NumberCase; otherwise a failing case would be shown as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.Name; }
class PlotNumberText : public testing::TestWithParam<NumberCase>
{
};
TEST_P(PlotNumberText, PrintsTheParcelNumber)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(TPlotNumber::Make(c.Tribe, c.Sap, c.Part).ToString(), QString::fromLatin1(c.Expected));
}
// A zero subdivision hides the part as well (123, 0, 2 gives "123"), but a zero stem with a zero
// subdivision prints "0/0/0" whatever the part is. 4294967295 would come out negative if the stem
// passed through a signed 32-bit number.
const NumberCase NumberCases[] = {
    {"Full", 123, 4, 2, "123/4/2"},          {"Subdivided", 123, 4, 0, "123/4"},
    {"Stem", 123, 0, 0, "123"},              {"PartWithoutSubdivision", 123, 0, 2, "123"},
    {"Null", 0, 0, 0, "0/0/0"},              {"NullStemWithPart", 0, 0, 5, "0/0/0"},
    {"NullStemSubdivided", 0, 3, 0, "0/3"},  {"Unsigned", 4294967295u, 0, 0, "4294967295"},
    {"Largest", 4294967295u, 65535, 255, "4294967295/65535/255"},
};
// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PlotNumberText, testing::ValuesIn(NumberCases),
                         [](const testing::TestParamInfo<NumberCase>& i) { return std::string(i.param.Name); });

TEST(PlotIdentity, NullRecords)
{
    EXPECT_TRUE(TPlotNumber().IsNull());
    // A part alone makes the number non-null, although such a number prints as "0/0/0": the text
    // cannot stand in for IsNull.
    EXPECT_FALSE(TPlotNumber::Make(0, 0, 1).IsNull());
    EXPECT_FALSE(TPlotNumber::Make(0, 1, 0).IsNull());
    EXPECT_TRUE(tPlotID().IsNull());
    // Either half, the cadastre number or the parcel number, is enough to make the identity
    // non-null.
    EXPECT_FALSE((tPlotID{600001, TPlotNumber()}).IsNull());
    EXPECT_FALSE((tPlotID{0, TPlotNumber::Make(1, 0, 0)}).IsNull());
}

TEST(ParVocabulary, Captions)
{
    // Captions are picked by position, so an entry added or moved inside a list shifts the texts
    // behind it; the samples from the start and further on catch that.
    EXPECT_EQ(PercentPlotCaptions[ppAll], QStringLiteral("každá zasažená"));
    EXPECT_EQ(PercentPlotCaptions[pp50A], QStringLiteral("když zasaženo alespoň 50% plochy"));
    EXPECT_EQ(PercentPlotCaptions[ppArea], QStringLiteral("když zasažena celá plocha"));
    EXPECT_EQ(ParLandUseCaptions[0], QStringLiteral("neurčeno"));
    EXPECT_EQ(ParLandUseCaptions[11], QStringLiteral("železnice"));
    EXPECT_EQ(ParLandUseCaptions[17], QStringLiteral("mosty a lávky"));
}

// Each chained arg fills the lowest markers still left, so the calls must keep the order of the
// columns. A 30-character text field gives "ISKN_ID|idaAnsiString|30|data|" and then its caption.
QString FieldRow(const TidaField& f)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(f.Name, FieldTypeName(f.DataType))
        .arg(f.DataSize)
        .arg(f.Mode == fmData ? "data" : "calc", f.Caption);
}
// The flags are letters with no separator between them, and an unset flag leaves nothing: "PU" is
// primary and unique, an empty end is a plain index.
QString IndexRow(const TidaIndex& i)
{
    return QStringLiteral("%1|%2|%3|%4%5%6%7")
        .arg(i.Name, i.Definition, i.Caption, i.Primary ? "P" : "", i.Unique ? "U" : "", i.CaseSensitive ? "C" : "",
             i.Descending ? "D" : "");
}
// Enumerations are written as their numbers, so renumbering one shows up here too. "Y|1|0|0|Y||6"
// reads as hidden, width 0, alignment 0, linked to index Y, not the default index, aggregation 6.
QString ColumnRow(const TWizardField& c)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(c.Name)
        .arg(int(c.Visible))
        .arg(c.Width)
        .arg(int(c.Alignment))
        .arg(c.LinkIndex)
        .arg(c.DefaultIndex ? "default" : "")
        .arg(int(c.Agregation));
}
// Keeps the order of the list, which makes the order of fields, indices and columns part of every
// comparison.
template <typename T, typename F>
QStringList Rows(const QList<T>& List, F Row)
{
    QStringList rows;
    for (const T& x : List)
        rows << Row(x);
    return rows;
}

TEST(ParTables, ParcelList)
{
    EXPECT_EQ(Rows(PlotLstFields(), FieldRow),
              QStringList({"CadNumber|idaWord32|0|data|Číslo katastru",
                           "Tribe|idaWord32|0|data|Parcelní číslo - kmen",
                           "Sap|idaWord16|0|data|Parcelní číslo - podlomení",
                           "Part|idaByte|0|data|Parcelní číslo - díl",
                           "ISKN_ID|idaAnsiString|30|data|Parcelní číslo evidence ISKN",
                           "Y|idaWord32|0|data|Y - JTSK",
                           "X|idaWord32|0|data|X - JTSK",
                           "CharAscent|idaInt32|0|data|Výška znaku v [mm]",
                           "Rotation|idaSingle|0|data|Rotace textu v radiánech",
                           "FontStyle|idaByte|0|data|Styl fontu",
                           "FontType|idaByte|0|data|Typ fontu",
                           "Justify|idaWord16|0|data|Justifikace textu"}));
    // The four-part key is primary but carries no U: the definition does not mark it as unique.
    EXPECT_EQ(Rows(PlotLstIndices(), IndexRow),
              QStringList({"ID|CADNUMBER;TRIBE;SAP;PART||P", "ISKNID|ISKN_ID||", "Y|Y||"}));
    // Visibility 0 shown, 1 hidden; alignment 1 left, 2 right; 2 agCase, 6 agInterval.
    EXPECT_EQ(Rows(PlotLstColumns(), ColumnRow),
              QStringList({"CadNumber|0|80|2|ID||2", "Tribe|0|80|1|||0", "Sap|0|60|1|||0", "Part|0|40|1|||0",
                           "ISKN_ID|0|0|0|ISKNID||6", "Y|1|0|0|Y||6", "X|1|0|0|||6", "CharAscent|1|0|0|||0",
                           "Rotation|1|0|0|||0", "FontStyle|1|0|0|||0", "FontType|1|0|0|||0",
                           "Justify|1|0|0|||0"}));
}

TEST(ParTables, BrowseTable)
{
    EXPECT_EQ(Rows(PlotBrwFields(), FieldRow),
              QStringList({"CadName|idaAnsiString|50|data|Katastr", "CadNumber|idaWord32|0|data|Číslo katastru",
                           "Tribe|idaWord32|0|data|Kmen", "Sap|idaWord16|0|data|Podlomení",
                           "Part|idaByte|0|data|Díl", "ISKN_ID|idaAnsiString|30|data|Parcelní číslo ISKN",
                           "Y|idaWord32|0|data|Y - JTSK", "X|idaWord32|0|data|X - JTSK",
                           "CharAscent|idaInt32|0|data|Výška znaku v [mm]",
                           "Rotation|idaSingle|0|data|Rotace v radiánech", "FontStyle|idaByte|0|data|Styl fontu",
                           "FontType|idaByte|0|data|Typ fontu", "Justify|idaWord16|0|data|Justifikace"}));
    // Unlike the parcel list, this table also has an index that begins with the cadastre name, and
    // the column of that name is the one marked as default below.
    EXPECT_EQ(Rows(PlotBrwIndices(), IndexRow),
              QStringList({"ID|CADNUMBER;TRIBE;SAP;PART|Číslo katastru, Parcelní číslo|P", "ISKNID|ISKN_ID|ISKN|",
                           "CadName|CADNAME;TRIBE;SAP;PART|Název katastru, Parcelní číslo|"}));
    EXPECT_EQ(Rows(PlotBrwColumns(), ColumnRow),
              QStringList({"CadName|0|100|0|CadName|default|2", "CadNumber|1|0|2|Id||2", "Tribe|0|80|1|||0",
                           "Sap|0|60|1|||0", "Part|0|40|1|||0", "ISKN_ID|1|0|0|ISKNID||2", "Y|1|0|0|||6",
                           "X|1|0|0|||6", "CharAscent|1|0|0|||0", "Rotation|1|0|0|||0", "FontStyle|1|0|0|||0",
                           "FontType|1|0|0|||0", "Justify|1|0|0|||0"}));
}

TEST(ParTables, SelectionTable)
{
    // CadNumber is a signed idaInt32 here, while the other two tables hold it as idaWord32.
    EXPECT_EQ(Rows(SelectPlotFields(), FieldRow),
              QStringList({"Id|idaAutoInc|0|data|Pořadí", "Number|idaInt32|0|data|Číslo objektu",
                           "IsknID|idaAnsiString|30|data|ID ISKN", "CadNumber|idaInt32|0|data|Číslo katastru",
                           "Tribe|idaWord32|0|data|Kmen par.čísla", "Sap|idaWord16|0|data|Poddělení par.čísla",
                           "Part|idaByte|0|data|Díl par.čísla", "KindNum|idaByte|0|data|Druh číslování",
                           "RectY1|idaWord32|0|data|Mez Y1", "RectX1|idaWord32|0|data|Mez X1",
                           "RectY2|idaWord32|0|data|Mez Y2", "RectX2|idaWord32|0|data|Mez X2"}));
    // The two U flags make the store refuse a number or an identifier that is already selected.
    // Plot stays without one and ends in KindNum, as a land parcel and a building parcel may share
    // a number.
    EXPECT_EQ(Rows(SelectPlotIndices(), IndexRow),
              QStringList({"Number|Number|Číslo objektu|PU", "Id|Id|Pořadí|", "IsknId|IsknID|ID ISKN|U",
                           "Plot|CadNumber;Tribe;Sap;Part;KindNum|Číslo parcely|", "Rect|RectY1|Meze|"}));
}

// The record sizes the layer's tables are tested against on open.
using ParTableSizes = CadastreStore;

TEST_F(ParTableSizes, TheStoredRecordsHaveThePublishedSizes)
{
    // The reference members are bound by brace initialization, so even a list returned by value
    // would live as long as the array.
    struct
    {
        const char* Name;
        const TidaFields& Fields;
        const TidaIndices& Indices;
        int Size;
    } tables[] = {{"Plot_Lst", PlotLstFields(), PlotLstIndices(), PlotLstRecordSize},
                  {"_Plot_Brw", PlotBrwFields(), PlotBrwIndices(), PlotBrwRecordSize},
                  {"_SPLOT_A", SelectPlotFields(), SelectPlotIndices(), SelectPlotRecordSize}};
    for (const auto& t : tables) {
        // The same info serves creation and opening; only the size differs between the tables.
        const TidaTableInfo info = TidaTableInfo::Make(ftPar, PlotLstVersion, t.Size);
        ASSERT_TRUE(Ida->TableCreate(Session, Db, QString::fromLatin1(t.Name), QString(), t.Fields, t.Indices, info,
                                     false, QString()))
            << t.Name << ": " << Ida->GetLastErrorText().toStdString();
        // The three test options have the open compare the stored table with the definitions, so a
        // mismatch already fails here, before the size is read.
        IidaTablePtr table = Ida->TableOpen(Session, Db, QString::fromLatin1(t.Name), QString(), t.Fields, t.Indices,
                                            info, {ooTestRecordSize, ooTestFields, ooTestIndices}, nullptr, nullptr);
        ASSERT_TRUE(table) << t.Name << ": " << Ida->GetLastErrorText().toStdString();
        EXPECT_EQ(table->GetRecordSize(), t.Size) << t.Name;
        table->Close();
    }
}

} // namespace

} // namespace partypestest
