// Styles of dimensions: a styles table holding one is stored and loaded, its
// display record is filled from it, and a dimension drawn under the table
// takes the style's look.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace dimensionstylestest {

namespace {

class DimensionStyles : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Look.Units = duDM;
        Look.DecimalPlaces = 1;
        Look.FontName = QStringLiteral("Liberation Serif");
        Look.FontHeight = TMapSize{10, muPoint};
        Look.LeaderRip = TMapSize{3, muMeter};
        Look.LeaderLap = TMapSize{0.25, muMeter};
        Look.ArrowStyle = dasInner;
        Look.ArrowColor = 4;
        auto Style = NewMapObject<TObjDimension>();
        Style->SetDisplay(Look);
        Written->StyleWrite(QStringLiteral("Kóty"), QStringLiteral("rozměry"), Style);
        QString Log;
        ASSERT_TRUE(Loaded->LoadFromData(deftest::Rec(TObjStyles::Kind, deftest::DynOf(*Written)), Log))
            << Log.toStdString();
    }

    std::shared_ptr<TObjStyles> Written = NewMapObject<TObjStyles>();
    std::shared_ptr<TObjStyles> Loaded = NewMapObject<TObjStyles>();
    TDimensionDisplay Look;
};

TEST_F(DimensionStyles, ATableHoldingOneLoads)
{
    ASSERT_EQ(Loaded->GetStyleCount(), 1);
    const auto Style = std::dynamic_pointer_cast<IObjDimension>(Loaded->StyleFind(QStringLiteral("kóty"), 6).StyleObj);
    ASSERT_TRUE(Style);
    EXPECT_EQ(Style->GetDisplay(), Look);
    EXPECT_EQ(Style->GetDefinition(), gdStyle);
    EXPECT_EQ(deftest::DynOf(*Loaded), deftest::DynOf(*Written));
}

TEST_F(DimensionStyles, StyleApplyDispFillsTheDimensionRecord)
{
    TShownMessages Shown;
    TDimensionDisplay d;
    EXPECT_TRUE(Loaded->StyleApplyDisp(QStringLiteral("Kóty"), 6, TObjDisplayRef(d)));
    EXPECT_EQ(d, Look);
    // A name without a dimension style gives the default look.
    EXPECT_FALSE(Loaded->StyleApplyDisp(QStringLiteral("Jiné"), 6, TObjDisplayRef(d)));
    EXPECT_EQ(d, DefaultDimensionDisplay());
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

TEST_F(DimensionStyles, StyleApplyCopiesTheLookOntoADimension)
{
    auto o = NewMapObject<TObjDimension>();
    o->SetPointA(TMapCoordF(100, 100));
    o->SetPointB(TMapCoordF(100, 101.5));
    EXPECT_TRUE(Loaded->StyleApply(QStringLiteral("Kóty"), *o));
    EXPECT_EQ(o->GetDisplay(), Look);
    EXPECT_EQ(o->GetFinalText(), QStringLiteral("150,0 cm"));
}

TEST_F(DimensionStyles, TheConstructionTakesTheStylesSizes)
{
    auto o = NewMapObject<TObjDimension>();
    o->SetPointA(TMapCoordF(100, 100));
    o->SetPointB(TMapCoordF(100, 110));
    o->SetLeaderDistance(5);
    o->SetStyle(0, QStringLiteral("Kóty"));
    TGrfDrawCfg Cfg;
    Cfg.Styles = Loaded;
    // Rip 3 and lap 0.25 of the style: from 3 m short of A to 0.25 m beyond
    // the line, offsets 3 to 5.25 at the side of decreasing Y.
    const TDimensionPoints p = o->DimToPoints(Cfg, nullptr);
    EXPECT_NEAR(p.Leader.A.P1.Y, 97, 1e-6);
    EXPECT_NEAR(p.Leader.A.P2.Y, 94.75, 1e-6);
    const TDimensionPoints own = o->DimToPoints(EmptyGrfDrawCfg, nullptr);
    EXPECT_NEAR(own.Leader.A.P1.Y, 99.5, 1e-6) << "its own rip 0.5 without the table";
}

} // namespace

} // namespace dimensionstylestest
