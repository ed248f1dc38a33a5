// The shape type codes, the record header's bytes, the coordinate
// conversion between the map and a shapefile, and the attribute table
// declarations of an export.
#include "kernel/exchange/ShpTypes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace shptypestest {

namespace {

// ---- codes ----

struct TCodeCase
{
    const char* name;
    TShpKind Code;
    const char* TypeName;
    // 1 for points, 2 for lines, 3 for polygons, the same with Z or M. Multipoints share 2 with
    // the polylines, and 0 stands for no geometry.
    int Geometry;
    // Only the plain polyline (1) and plain polygon (2) differ from 0. The Z and M kinds give 0,
    // as a point does, so 0 alone does not tell a point from a code without a file type of its
    // own.
    int FileType;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const TCodeCase& c, std::ostream* os) { *os << c.name; }

class ShpCodes : public ::testing::TestWithParam<TCodeCase>
{
};

TEST_P(ShpCodes, NameGeometryAndFileType)
{
    const TCodeCase& c = GetParam();
    EXPECT_EQ(ShpTypeName(c.Code), QString::fromUtf8(c.TypeName));
    EXPECT_EQ(ShpTypeToGeometry(c.Code), c.Geometry);
    EXPECT_EQ(ShpTypeToFileType(c.Code), c.FileType);
}

// The rows past the known kinds hold the lookups to an answer for any integer: a gap in the
// numbering, a negative and a large code give "None", 0 and 0. Geometry 0 does not by itself mean
// an unknown code, since the null shape and the multipatch have names and still give 0.
INSTANTIATE_TEST_SUITE_P(AllCodes, ShpCodes,
                         ::testing::Values(TCodeCase{"null", 0, "NullShape", 0, 0},
                                           TCodeCase{"point", 1, "Point", 1, 0},
                                           TCodeCase{"polyline", 3, "PolyLine", 2, 1},
                                           TCodeCase{"polygon", 5, "Polygon", 3, 2},
                                           TCodeCase{"multipoint", 8, "MultiPoint", 2, 0},
                                           TCodeCase{"pointz", 11, "PointZ", 1, 0},
                                           TCodeCase{"polylinez", 13, "PolyLineZ", 2, 0},
                                           TCodeCase{"polygonz", 15, "PolygonZ", 3, 0},
                                           TCodeCase{"multipointz", 18, "MultiPointZ", 2, 0},
                                           TCodeCase{"pointm", 21, "PointM", 1, 0},
                                           TCodeCase{"polylinem", 23, "PolyLineM", 2, 0},
                                           TCodeCase{"polygonm", 25, "PolygonM", 3, 0},
                                           TCodeCase{"multipointm", 28, "MultiPointM", 2, 0},
                                           TCodeCase{"multipatch", 31, "MultiPatch", 0, 0},
                                           TCodeCase{"gap2", 2, "None", 0, 0},
                                           TCodeCase{"negative", -1, "None", 0, 0},
                                           TCodeCase{"large", 1000, "None", 0, 0}),
                         karbo::test::CaseName());

// A plain TEST beside the parametrised ones: it runs once under ShpCodes, while the cases above
// run under AllCodes/ShpCodes.
TEST(ShpCodes, FileTypeSuffixesInOrder)
{
    EXPECT_EQ(ShpFileTypeSuffix(sftPoint), QStringLiteral("_point"));
    EXPECT_EQ(ShpFileTypeSuffix(sftPolyline), QStringLiteral("_polyline"));
    EXPECT_EQ(ShpFileTypeSuffix(sftPolygon), QStringLiteral("_polygon"));
}

// ---- the record header ----

TEST(ShpHeader, NumberAndLengthBigEndianKindLittleEndian)
{
    TShpElmHdrRec h;
    h.Number.SetValue(0x01020304);
    // The length counts 16-bit words and includes the four bytes of the kind, so 22 stands for 44
    // bytes.
    h.CntLength.SetValue(22);
    h.ShpKind = skPolygonZ;
    // Twelve bytes in mixed order: the number and the length (22 = 0x16) have their highest byte
    // first, the kind (15 = 0x0f) its lowest byte first. Swapping both ways by mistake would still
    // survive the round trip below, so the literal bytes are compared too.
    const QByteArray expected = QByteArray::fromHex("01020304" "00000016" "0f000000");
    EXPECT_EQ(h.ToBytes(), expected);

    TShpElmHdrRec back;
    ASSERT_TRUE(TShpElmHdrRec::FromBytes(expected, back));
    EXPECT_EQ(back.Number.Value(), 0x01020304);
    EXPECT_EQ(back.CntLength.Value(), 22);
    EXPECT_EQ(back.ShpKind, skPolygonZ);
    EXPECT_TRUE(back == h);
}

TEST(ShpHeader, ShortBytesAreRefusedAndLeaveTheHeader)
{
    // Nine bytes are given where a header takes twelve. The number 9 set beforehand differs from
    // the 1 in those bytes, so a parser that filled in the fields before checking the length would
    // show here.
    TShpElmHdrRec h;
    h.Number.SetValue(9);
    EXPECT_FALSE(TShpElmHdrRec::FromBytes(QByteArray::fromHex("0000000100000016ff"), h));
    EXPECT_EQ(h.Number.Value(), 9);
    EXPECT_EQ(h.ShpKind, skNullShape);
}

TEST(ShpHeader, NegativeValuesKeepTheirBits)
{
    TbeoLongInt v;
    v.SetValue(-2);
    // -2 in two's complement is fffffffe; Bytes holds it highest byte first, and Value has to
    // bring the sign back.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v.Bytes), 4), QByteArray::fromHex("fffffffe"));
    EXPECT_EQ(v.Value(), -2);
}

// ---- coordinates ----

struct TCoordCase
{
    const char* name;
    // File is in the case's unit with both signs negative; Map is in metres and lists Y before X.
    TShpCoord File;
    TUnitOfMeasureType UoM;
    TMapCoordF Map;
};

void PrintTo(const TCoordCase& c, std::ostream* os) { *os << c.name; }

class ShpJtskCoords : public ::testing::TestWithParam<TCoordCase>
{
};

// The file's X, negated, becomes the map's Y, and the file's Y the map's X, after scaling to
// metres: -70000000 cm / 100 = -700000, so Y is 700000.
TEST_P(ShpJtskCoords, FileToMapInTheFilesUnit)
{
    const TCoordCase& c = GetParam();
    TMapCoordF p;
    ASSERT_TRUE(ShpToMapCoord(c.File, ctJTSK, c.UoM, p));
    EXPECT_DOUBLE_EQ(p.Y, c.Map.Y);
    EXPECT_DOUBLE_EQ(p.X, c.Map.X);
}

// MapToShpCoord takes no unit, so the centimetre and millimetre cases expect metres as well:
// 700000.25 goes out as -700000.25, not as the case's File value.
TEST_P(ShpJtskCoords, MapToFileAlwaysInMetres)
{
    const TCoordCase& c = GetParam();
    const TShpCoord f = MapToShpCoord(c.Map, ctJTSK);
    EXPECT_DOUBLE_EQ(f.X, -c.Map.Y);
    EXPECT_DOUBLE_EQ(f.Y, -c.Map.X);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ShpJtskCoords,
    ::testing::Values(TCoordCase{"metre", {-700000, -1100000}, uomtMetre, {700000, 1100000}},
                      TCoordCase{"centimetre", {-70000000, -110000000}, uomtCentimetre, {700000, 1100000}},
                      TCoordCase{"millimetre", {-700000250, -1100000500}, uomtMillimetre, {700000.25, 1100000.5}},
                      TCoordCase{"fraction", {-654321.125, -1012345.5}, uomtMetre, {654321.125, 1012345.5}}),
    karbo::test::CaseName());

TEST(ShpRects, CornersSwapWithTheSignChange)
{
    // Negation reverses the order of the corners. The file's second corner, -700000, gives P1.Y
    // 700000 and its first, -700100, gives P2.Y 700100; without the swap P1 would hold the larger
    // values. The way back has to swap again to equal the file's box.
    const TShpRect file{{-700100, -1100200}, {-700000, -1100000}};
    const TMapRectF map = ShpToMapRect(file, ctJTSK, uomtMetre);
    EXPECT_DOUBLE_EQ(map.P1.Y, 700000);
    EXPECT_DOUBLE_EQ(map.P1.X, 1100000);
    EXPECT_DOUBLE_EQ(map.P2.Y, 700100);
    EXPECT_DOUBLE_EQ(map.P2.X, 1100200);
    EXPECT_EQ(map.Angle, 0);
    EXPECT_TRUE(MapToShpRect(map, ctJTSK) == file);
}

TEST(ShpRects, CentimetreBoxComesInMetres)
{
    // One coordinate of each corner is enough to show that both are scaled: -70000000 / 100 gives
    // 700000 and -110020000 / 100 gives 1100200.
    const TMapRectF map = ShpToMapRect({{-70010000, -110020000}, {-70000000, -110000000}}, ctJTSK, uomtCentimetre);
    EXPECT_DOUBLE_EQ(map.P1.Y, 700000);
    EXPECT_DOUBLE_EQ(map.P2.X, 1100200);
}

TEST(ShpWgsCoords, OutsideTheGridsRangeIsRefused)
{
    // Starts non-null so that the check below proves a refused conversion clears the result,
    // unlike the header's FromBytes, which leaves its target alone.
    TMapCoordF p(5, 5);
    // Longitude 30 degrees east lies beyond the national grid's conversion.
    EXPECT_FALSE(ShpToMapCoord(TShpCoord{30, 50}, ctWGS, uomtMetre, p));
    EXPECT_TRUE(p.IsNull());
    // The overload without an output argument can report the refusal only through a null
    // coordinate.
    EXPECT_TRUE(ShpToMapCoord(TShpCoord{30, 50}, ctWGS, uomtMetre).IsNull());
}

TEST(ShpWgsCoords, PragueIsLongitudeXLatitudeY)
{
    // The castle of Prague: about 50.09 N, 14.40 E, in S-JTSK near
    // Y 744 000, X 1 042 000.
    TMapCoordF p;
    // The centimetre unit must have no effect on degrees: divided by 100, the longitude would be
    // 0.144 and the point far from Prague.
    ASSERT_TRUE(ShpToMapCoord(TShpCoord{14.40, 50.09}, ctWGS, uomtCentimetre, p));
    EXPECT_NEAR(p.Y, 744000, 3000);
    EXPECT_NEAR(p.X, 1042000, 3000);
    const TShpCoord back = MapToShpCoord(p, ctWGS);
    // 1e-7 of a degree is about a centimetre on the ground, so the round trip is held far tighter
    // than the 3 km allowed around the approximate grid values.
    EXPECT_NEAR(back.X, 14.40, 1e-7);
    EXPECT_NEAR(back.Y, 50.09, 1e-7);
}

// ---- the attribute table ----

TEST(ShpAttrTable, FieldsIndexesAndColumns)
{
    const TidaFields& f = ShpAttrFields();
    // An assertion, not an expectation, because the loop below indexes five entries and must not
    // run on a shorter list.
    ASSERT_EQ(f.size(), 5);
    const struct
    {
        const char* Name;
        TidaFieldType Type;
        uint16_t Size;
        const char* Caption;
    } fields[] = {{"Kind", idaByte, 0, "Druh"},
                  {"Level", idaWord16, 0, "Vrstva"},
                  {"Specif", idaInt32, 0, "Specifikace"},
                  {"Number", idaInt32, 0, "Číslo"},
                  {"Gid", idaDouble, 14, "Grafický identifikátor"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f[i].Name, QString::fromUtf8(fields[i].Name)) << i;
        EXPECT_EQ(f[i].DataType, fields[i].Type) << fields[i].Name;
        EXPECT_EQ(f[i].DataSize, fields[i].Size) << fields[i].Name;
        EXPECT_EQ(f[i].Caption, QString::fromUtf8(fields[i].Caption)) << fields[i].Name;
    }

    const TidaIndices& x = ShpAttrIndices();
    ASSERT_EQ(x.size(), 2);
    // The key lists field names joined by semicolons, spelled as in the field table above.
    EXPECT_EQ(x[0], TidaIndex::Make("Idt", "Kind;Level;Specif;Number", QString::fromUtf8("Číslo"), true, true, false,
                                    false));
    EXPECT_EQ(x[1], TidaIndex::Make("Gid", "Gid", QString::fromUtf8("Grafický identifikátor"), false, false, false,
                                    false));

    const TWizardFields& w = ShpAttrWizardFields();
    ASSERT_EQ(w.size(), 5);
    EXPECT_EQ(w[0].Name, QStringLiteral("Kind"));
    EXPECT_EQ(w[0].DataType, wtGrfKind);
    EXPECT_EQ(w[0].Alignment, waLeftJustify);
    EXPECT_EQ(w[0].Agregation, agCase);
    EXPECT_EQ(w[1].DataType, wtGrfLevel);
    EXPECT_EQ(w[1].Alignment, waLeftJustify);
    EXPECT_EQ(w[1].Agregation, agCase);
    EXPECT_EQ(w[2].DataType, wtGrfSpecif);
    EXPECT_EQ(w[3].DataType, wtGrfNumber);
    // LinkIndex repeats the name of one of the two indexes checked above, "Idt" here and "Gid" for
    // the last column, so renaming an index means changing its column too.
    EXPECT_EQ(w[3].LinkIndex, QStringLiteral("Idt"));
    EXPECT_EQ(w[4].Name, QStringLiteral("Gid"));
    EXPECT_EQ(w[4].Visible, wvHide);
    EXPECT_EQ(w[4].LinkIndex, QStringLiteral("Gid"));
    EXPECT_EQ(w[4].Width, 100);
    EXPECT_TRUE(w[4].ReadOnly);
}

} // namespace

} // namespace shptypestest
