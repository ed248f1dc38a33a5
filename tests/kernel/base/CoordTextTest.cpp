#include "kernel/base/CoordText.h"

#include "kernel/base/Messages.h"
#include "kernel/base/SweepLine.h"

#include <gtest/gtest.h>

#include <numbers>

namespace coordtexttest {

namespace {
constexpr double Pi = std::numbers::pi;

QString U(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(CoordText, JtskCoordinatesAtEveryPrecision)
{
    const TMapCoordF p(742809.6271, 1043012.9084);
    const QString pat = QStringLiteral("[%s, %s]");
    EXPECT_EQ(FormatCoord(p, cfJTSKmm, pat), U("[Y 742 809,627 m, X 1 043 012,908 m]"));
    EXPECT_EQ(FormatCoord(p, cfJTSKcm, pat), U("[Y 742 809,63 m, X 1 043 012,91 m]"));
    EXPECT_EQ(FormatCoord(p, cfJTSKdm, pat), U("[Y 742 809,6 m, X 1 043 012,9 m]"));
    EXPECT_EQ(FormatCoord(p, cfJTSKm, pat), U("[Y 742 810 m, X 1 043 013 m]"));
    EXPECT_EQ(FormatCoordM(p, QStringLiteral("%s; %s")), U("742 809,627 m; 1 043 012,908"));
    EXPECT_EQ(FormatRect(TAbscissa{TMapCoordF(1, 2), TMapCoordF(3.5, 4)}, cfJTSKm),
              U("[Y 1 m, X 2 m] - [Y 4 m, X 4 m]"));
}

TEST(CoordText, WgsCoordinates)
{
    const TMapCoordF prague(742809.6271, 1043012.9084);
    const QString deg = FormatCoord(prague, cfWGSdeg, QStringLiteral("%s %s"));
    EXPECT_TRUE(deg.startsWith(U("N 50,08746"))) << deg.toStdString();
    EXPECT_TRUE(deg.contains(U("E 14,42125"))) << deg.toStdString();
    EXPECT_EQ(FormatCoord(TMapCoordF(), cfWGSdeg, QStringLiteral("%s %s")), U("N 0,000000000° E 0,000000000°"));
    EXPECT_EQ(FormatDegrees(2, 49.5), U("49° 30' 0,00000''"));
    EXPECT_EQ(FormatDegrees(1, 49.5), U("49° 30,0000000'"));
    EXPECT_EQ(FormatDegrees(0, 49.5), U("49,500000000°"));
    EXPECT_EQ(FormatDegrees(3, 49.5), QString());
    EXPECT_EQ(FormatWgsCoord(1, QStringLiteral("%s|%s"), 50.25, 12.5), U("N 50° 15,0000000'|E 12° 30,0000000'"));
}

TEST(CoordText, Distances)
{
    EXPECT_EQ(FormatDistance(cfJTSKm, 12.6), U("13 m"));
    EXPECT_EQ(FormatDistance(cfJTSKcm, 12.6), U("12,6 m"));
    EXPECT_EQ(FormatDistance(cfJTSKmm, 1234.5678), U("1 234,568 m"));
    EXPECT_EQ(FormatDistance(cfWGSsec, 1.23456), U("1,235 m"));
    EXPECT_EQ(FormatDistance(TCoordFormat(9), 1), QString());
}

TEST(CoordText, Angles)
{
    EXPECT_EQ(FormatAngle(afDeg, 1, true, Pi / 2), U("90 °"));
    EXPECT_EQ(FormatAngle(afGrad, 1, true, Pi / 2), U("100 g"));
    EXPECT_EQ(FormatAngle(afRad, 3, true, Pi / 2), U("1,571 rad"));
    EXPECT_EQ(FormatAngle(afDeg, 2, false, 1), U("57,3"));
    EXPECT_EQ(SettingToMapAngleFormat(safCommon, afGrad), afGrad);
    EXPECT_EQ(SettingToMapAngleFormat(safRad, afGrad), afRad);
    EXPECT_EQ(SettingToMapAngleFormat(safDeg, afGrad), afDeg);
}

struct DegCase
{
    const char* text;
    double degrees;
};

TEST(CoordText, ReadingDegrees)
{
    const DegCase cases[] = {
        {"49.5", 49.5},
        {"49,5", 49.5},
        {"49° 30'", 49.5},
        {"49°30'36''", 49.51},
        {"49° 30' 36\"", 49.51},
        {" 49 ° 30 ' 36 ''  ", 49.51},
        {"49° 30' 36'' N", 0},
        {"abc", 0},
        {"", 0},
        {"49°", 49},
        {"x° 30'", 0},
        {"49° y'", 0},
    };
    for (const DegCase& c : cases)
        EXPECT_NEAR(StrToDegrees(U(c.text)), c.degrees, 1e-12) << c.text;
}

TEST(CoordText, SplittingDegrees)
{
    double d = 0, m = 0, s = 0;
    SplitDegrees(49.5, d, m);
    EXPECT_EQ(d, 49);
    EXPECT_NEAR(m, 30, 1e-9);
    SplitDegreesMinSec(49.51, d, m, s);
    EXPECT_EQ(d, 49);
    EXPECT_EQ(m, 30);
    EXPECT_NEAR(s, 36, 1e-7);
}

TEST(CoordText, MapUnits)
{
    EXPECT_EQ(StrToMapUnit(QStringLiteral("PX")), muPixel);
    EXPECT_EQ(StrToMapUnit(QStringLiteral("pt")), muPoint);
    EXPECT_EQ(StrToMapUnit(QStringLiteral("Dn")), muDynamic);
    EXPECT_EQ(StrToMapUnit(QStringLiteral("cm")), muMeter);
}

TEST(CoordText, XmlCoordinateRoundTrip)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("root"));
    const IXmlNodePtr root = doc->DocumentElement();
    const TMapCoordF p(742809.6271, 1043012.9084);
    const IXmlNodePtr child = XmlWriteCoord(root, QStringLiteral("bod"), p, QStringLiteral("Bod"));
    EXPECT_EQ(child->GetAttributes(QStringLiteral("ver")).toInt(), 1);
    EXPECT_EQ(child->GetAttributes(QStringLiteral("format")).toString(), QStringLiteral("JTSK"));
    EXPECT_EQ(child->Description(), U("[Y 742 809,627 m, X 1 043 012,908 m]"));
    EXPECT_EQ(child->ReadStr(QStringLiteral("y"), 0, QString()), QStringLiteral("742809.627"));
    const TMapCoordF back = XmlReadCoord(root, QStringLiteral("bod"), 0, TMapCoordF(1, 1));
    EXPECT_DOUBLE_EQ(back.Y, 742809.627);
    EXPECT_DOUBLE_EQ(back.X, 1043012.908);
    // No such child: the default.
    EXPECT_EQ(XmlReadCoord(root, QStringLiteral("bod"), 1, TMapCoordF(1, 2)).X, 2);
    // A child without "y" reads Y as 0.
    child->Delete(QStringLiteral("y"));
    EXPECT_EQ(XmlReadCoord(root, QStringLiteral("bod"), 0, TMapCoordF(1, 1)).Y, 0);
}

TEST(CoordText, XmlOfAnUnknownVersionIsReportedAndDefaulted)
{
    QStringList shown;
    TMessagePresenterScope scope([&shown](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool,
                                          bool, bool&) {
        shown.append(msg);
        return true;
    });
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("root"));
    const IXmlNodePtr root = doc->DocumentElement();
    XmlWriteCoord(root, QStringLiteral("bod"), TMapCoordF(5, 6), QString())
        ->SetAttributes(QStringLiteral("ver"), QStringLiteral("2"));
    const TMapCoordF r = XmlReadCoord(root, QStringLiteral("bod"), 0, TMapCoordF(7, 8));
    EXPECT_EQ(r.Y, 7);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(U("XmlReadCoord: Neznáná verze XML dat")));
    XmlWriteRect(root, QStringLiteral("mez"), TMapRectF(), QString())->SetAttributes(QStringLiteral("ver"), 0);
    XmlReadRect(root, QStringLiteral("mez"), 0, TMapRectF());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(U("XmlReadRect: Neznáná verze XML dat")));
}

TEST(CoordText, XmlRectangleKeepsTheDefaultsAngle)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("root"));
    const IXmlNodePtr root = doc->DocumentElement();
    const TMapRectF r{TMapCoordF(1.5, 2.25), TMapCoordF(10.125, 20.0005), 1.2f};
    const IXmlNodePtr child = XmlWriteRect(root, QStringLiteral("mez"), r, QStringLiteral("Mez"));
    EXPECT_EQ(child->Description(), U("[Y 1,5 m, X 2,25 m] - [Y 10,125 m, X 20 m]"));
    EXPECT_FALSE(child->Find(QStringLiteral("angle")));
    TMapRectF def;
    def.Angle = 0.3f;
    const TMapRectF back = XmlReadRect(root, QStringLiteral("mez"), 0, def);
    EXPECT_DOUBLE_EQ(back.P1.Y, 1.5);
    EXPECT_DOUBLE_EQ(back.P1.X, 2.25);
    EXPECT_DOUBLE_EQ(back.P2.Y, 10.125);
    EXPECT_DOUBLE_EQ(back.P2.X, 20.0);
    EXPECT_FLOAT_EQ(back.Angle, 0.3f);
}

TEST(CoordText, SweepLineInfoListsContoursAndSlabs)
{
    TSweepLine s;
    s.AddContour({{TMapCoordF(0, 0), TMapCoordF(0, 2), TMapCoordF(1, 1)}}, true);
    s.MakeSweep();
    QStringList info;
    s.Info(info);
    ASSERT_GE(info.size(), 6);
    EXPECT_EQ(info[0], U("0/0 [Y 0 m, X 0 m]"));
    EXPECT_EQ(info[1], U("0/1 [Y 0 m, X 2 m]"));
    EXPECT_EQ(info[3], QString());
    EXPECT_EQ(info[4], U("0: Y=0"));
    EXPECT_TRUE(info.join(QLatin1Char('\n')).contains(U("kolmá")));
    EXPECT_TRUE(info.join(QLatin1Char('\n')).contains(U("začíná")));
    EXPECT_TRUE(info.join(QLatin1Char('\n')).contains(U("končí")));
    EXPECT_FALSE(info.join(QLatin1Char('\n')).contains(U("Chybná")));
}

} // namespace coordtexttest
