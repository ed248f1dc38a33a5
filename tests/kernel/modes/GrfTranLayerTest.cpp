// The transformation mode started by the graphic-file layer for its working
// set on a real store: three squares turned by a typed quarter turn and
// accepted are stored turned about the first one's origin, in one action of
// the application; cancelled, the store keeps them as they were.
#include "GrfTranWorld.h"

#include <gtest/gtest.h>

namespace grftranlayertest {

using namespace grftranworld;

TMapCoordF Origin(int32_t Number)
{
    return TMapCoordF(1000 + 10 * Number, 2000 + 10 * Number);
}

class GrfTranLayer : public GrfTranWorld
{
public:
    void SetUp() override
    {
        GrfTranWorld::SetUp();
        StoreSquares({Origin(1), Origin(2), Origin(3)});
    }
    std::shared_ptr<TOmGrfTran> Running() const
    {
        return std::dynamic_pointer_cast<TOmGrfTran>(Omd->GetRunningMode(omGrfTran));
    }
};

TEST_F(GrfTranLayer, TypedQuarterTurnAcceptedIsStoredInOneAction)
{
    Layer->Transformation();
    const auto mode = Running();
    ASSERT_TRUE(mode) << Msgs().Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(mode->GetAllowAcceptObject());
    EXPECT_EQ(mode->GetOrigin(), Origin(1));
    EXPECT_FALSE(mode->CanAccept());
    mode->SetRotation(90 * Pi / 180);
    ASSERT_TRUE(mode->CanAccept());
    App->Calls.clear();
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    TTransformation turn;
    turn.Rotation(Origin(1), Pi / 2);
    for (int32_t n = 1; n <= 3; ++n) {
        const TMapCoordF want = turn.T(Origin(n));
        EXPECT_NEAR(StoredSquare(n).Y, want.Y, 1e-6) << n;
        EXPECT_NEAR(StoredSquare(n).X, want.X, 1e-6) << n;
        EXPECT_EQ(App->Calls.count(QStringLiteral("changes %1 %2").arg(int(dbaTran)).arg(n)), 1) << n;
    }
    // One action of the application around all three writes.
    EXPECT_EQ(App->Calls.count(QStringLiteral("begin %1").arg(int(dbaTran))), 1);
    EXPECT_EQ(App->Calls.count(QStringLiteral("end %1").arg(int(dbaTran))), 1);
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(GrfTranLayer, CancelledAfterAChangeLeavesTheStoreAsItWas)
{
    Layer->Transformation();
    const auto mode = Running();
    ASSERT_TRUE(mode);
    mode->SetRotation(Pi / 2);
    Msgs().Script = {'Y'};
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfTran));
    EXPECT_TRUE(Msgs().Texts.contains(cz("Přerušit akci \"Transformace\" ?")));
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(StoredSquare(n), Origin(n)) << n;
    EXPECT_EQ(App->Calls.count(QStringLiteral("dbadmin %1 1").arg(int(dbaTran))), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

} // namespace grftranlayertest
