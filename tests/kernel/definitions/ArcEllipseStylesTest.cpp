// Styles of arcs and ellipses: a styles table holding them is stored and
// loaded, fills their line and area display records, and lays its look over
// an object of the kind.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace arcellipsestylestest {

namespace {

// Each test starts with a table that has been through storage: SetUp writes two styles into
// Written, turns it into a stored record and loads that into Loaded. The tests query Loaded and
// compare with ArcLook and EllipseLook, the looks put in at the start.
class ArcEllipseStyles : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        // Both looks start from the defaults and change several fields. They must stay different
        // from the defaults, or a style lost on the way could not be told from one that was
        // applied.
        ArcLook = DefaultLineDisplay();
        ArcLook.LineDashStyle = dsDashDot;
        ArcLook.LineWidth = TMapSize{1.5, muMeter};
        ArcLook.LineColor = 4;
        ArcLook.LineOpacity = 99;
        auto Arc = NewMapObject<tObjArc>();
        Arc->SetDisplay(ArcLook);
        EllipseLook = DefaultAreaDisplay();
        EllipseLook.FillingMode = dmStandard;
        EllipseLook.FillingHatchStyle = hsNet;
        EllipseLook.FillingFgColor = 2;
        // Given in pixels where the arc's width is in metres, so both units pass through storage.
        EllipseLook.OutlineWidth = TMapSize{3, muPixel};
        auto Ellipse = NewMapObject<tObjEllipse>();
        Ellipse->SetDisplay(EllipseLook);
        Written->StyleWrite(QStringLiteral("Oblouk"), QStringLiteral("oblouky"), Arc);
        Written->StyleWrite(QStringLiteral("Kruh"), QStringLiteral("kruhy"), Ellipse);
        QString Log;
        // A failed load is a fatal failure in SetUp, so GoogleTest skips the test body instead of
        // running it on a half-filled table.
        ASSERT_TRUE(Loaded->LoadFromData(deftest::Rec(TObjStyles::Kind, deftest::DynOf(*Written)), Log))
            << Log.toStdString();
    }

    std::shared_ptr<TObjStyles> Written = NewMapObject<TObjStyles>();
    std::shared_ptr<TObjStyles> Loaded = NewMapObject<TObjStyles>();
    TLineDisplay ArcLook;
    TAreaDisplay EllipseLook;
};

TEST_F(ArcEllipseStyles, ATableHoldingThemLoads)
{
    ASSERT_EQ(Loaded->GetStyleCount(), 2);
    // The names are asked for in another letter case than they were written, oblouk for Oblouk and
    // KRUH for Kruh. Kind 9 picks the arc and 5 the ellipse, and the cast gives null if the style
    // holds an object of another class.
    const auto Arc = std::dynamic_pointer_cast<IObjArc>(Loaded->StyleFind(QStringLiteral("oblouk"), 9).StyleObj);
    ASSERT_TRUE(Arc);
    EXPECT_TRUE(SameLineDisplay(Arc->GetDisplay(), ArcLook));
    const auto Ellipse =
        std::dynamic_pointer_cast<IObjEllipse>(Loaded->StyleFind(QStringLiteral("KRUH"), 5).StyleObj);
    ASSERT_TRUE(Ellipse);
    EXPECT_TRUE(SameAreaDisplay(Ellipse->GetDisplay(), EllipseLook));
}

TEST_F(ArcEllipseStyles, StyleApplyDispFillsTheirRecords)
{
    // Created before the calls so that it covers them all, including the one for a missing style.
    TShownMessages Shown;
    TLineDisplay Line;
    EXPECT_TRUE(Loaded->StyleApplyDisp(QStringLiteral("Oblouk"), 9, TObjDisplayRef(Line)));
    EXPECT_TRUE(SameLineDisplay(Line, ArcLook));
    TAreaDisplay Area;
    EXPECT_TRUE(Loaded->StyleApplyDisp(QStringLiteral("Kruh"), 5, TObjDisplayRef(Area)));
    EXPECT_TRUE(SameAreaDisplay(Area, EllipseLook));
    // A name without a style of the kind gives the kind's default look.
    EXPECT_FALSE(Loaded->StyleApplyDisp(QStringLiteral("Kruh"), 9, TObjDisplayRef(Line)));
    // Line still held ArcLook from the first call, so this shows that the failed call overwrote
    // the record and did not leave it alone.
    EXPECT_TRUE(SameLineDisplay(Line, DefaultLineDisplay()));
    EXPECT_TRUE(Shown.Texts.isEmpty()) << Shown.Texts.join(u'|').toStdString();
}

TEST_F(ArcEllipseStyles, StyleApplyLaysTheLookOverTheShape)
{
    auto Arc = NewMapObject<tObjArc>();
    // Only one axis is set, and the other is expected to read the same afterwards: 12 here, 3 for
    // the ellipse. The style may change the look but not these sizes.
    Arc->SetAxisB(12);
    EXPECT_TRUE(Loaded->StyleApply(QStringLiteral("Oblouk"), *Arc));
    EXPECT_TRUE(SameLineDisplay(Arc->GetDisplay(), ArcLook));
    EXPECT_EQ(Arc->GetAxisA(), 12);
    auto Ellipse = NewMapObject<tObjEllipse>();
    Ellipse->SetAxisA(3);
    EXPECT_TRUE(Loaded->StyleApply(QStringLiteral("Kruh"), *Ellipse));
    EXPECT_TRUE(SameAreaDisplay(Ellipse->GetDisplay(), EllipseLook));
    EXPECT_EQ(Ellipse->GetAxisB(), 3);
}

} // namespace

} // namespace arcellipsestylestest
