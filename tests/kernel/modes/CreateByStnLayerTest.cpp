// The graphic-file layer's command of the creation along the street network
// with the program's mode, on the layer's real store (see EquidistantWorld.h):
// the layer starts the mode with its template and its own store and delete
// callbacks; a click on a section stores a line along it through the
// layer's creation chain (the application's record and the object in one
// transaction), a second click deletes it after the layer's question. The
// street network is a layer of the test's own with one section.
#include "EquidistantWorld.h"

#include "kernel/modes/OmCreateByStn.h"

namespace createbystnlayertest {

using namespace equidistantworld;

// Section 1-2 of street 7 along Y 1020 from X 1960 to 2080.
class TOneLapNet : public TStnLayer
{
public:
    static IGrfObjectPtr Lap()
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, 7, 12));
        line->ElementAdd(TDynCoordFArray{EquidistantWorld::A, EquidistantWorld::B});
        return line;
    }
    bool NearStreetLap(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info) override
    {
        Info = TStreetLapInfo();
        if (std::fabs(Coord.Y - 1020) > Dist || Coord.X < 1960 || Coord.X > 2080)
            return false;
        Info.StreetNumber = 7;
        Info.StreetLap = {1, 2};
        Info.GID = 4242;
        return true;
    }
    int32_t StreetNumber(const TStreetLap& L) override { return L == TStreetLap{1, 2} ? 7 : 0; }
    bool StreetLapObj(const TStreetLap& L, IGrfObjectPtr& Obj) override
    {
        Obj = L == TStreetLap{1, 2} ? Lap() : nullptr;
        return Obj != nullptr;
    }
};

class CreateByStnLayer : public EquidistantWorld
{
protected:
    void SetUp() override
    {
        EquidistantWorld::SetUp();
        if (HasFatalFailure())
            return;
        RegisterCreateByStnModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omCreateByStn)}};
        ASSERT_TRUE(RunClassCreator(TOMCreateByStn::ClassName, params, QStringLiteral("test")));
        Mgr->SetLayer(ltStn, Net);
        FileCfg()->SetActiveLevel(1);
        FileCfg()->SetActiveKind(2);
    }
    void TearDown() override
    {
        if (Mgr)
            Mgr->SetLayer(ltStn, nullptr);
        RegisterClassCreator(TOMCreateByStn::ClassName, nullptr);
        EquidistantWorld::TearDown();
    }
    void Press(const TMapCoordF& P)
    {
        Omd->PointingDeviceDown(Win(), P, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
        Omd->PointingDeviceUp(Win(), P, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    }
    std::shared_ptr<TOneLapNet> Net = std::make_shared<TOneLapNet>();
};

TEST_F(CreateByStnLayer, TheLayersCommandStoresALineAlongTheSectionAndDeletesItOnTheSecondClick)
{
    Layer->CreationByStn();
    const auto mode = std::dynamic_pointer_cast<TOMCreateByStn>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << Msgs().Texts.join(cz(" / ")).toStdString();
    ASSERT_TRUE(mode->GetGrfObject());
    EXPECT_EQ(mode->GetGrfObject()->GetKind(), 2);
    ASSERT_TRUE(mode->GetOnDatabaseCreation());
    ASSERT_TRUE(mode->GetOnDeleteObjects());

    const QList<int32_t> before = Stored(Tbl);
    Press(TMapCoordF(1020, 2020));
    const QList<int32_t> after = Stored(Tbl);
    ASSERT_EQ(after.size(), before.size() + 1) << Msgs().Texts.join(cz(" / ")).toStdString();
    int32_t number = 0;
    for (const int32_t n : after)
        if (!before.contains(n))
            number = n;
    QString msg;
    const IGrfObjectPtr stored = OpenFile(Tbl)->ObjectReadGrf(TGrfIdt::Make(2, 1, 0, number), msg);
    ASSERT_TRUE(stored) << msg.toStdString();
    EXPECT_EQ(stored->GetStore1(), 1);
    EXPECT_EQ(stored->GetStore2(), 2);
    EXPECT_EQ(Elements(stored), (TLines{{A, B}}));
    EXPECT_EQ(stored->GetAppData(cz("StreetNumber")), QString()) << "the localisation is not kept in the object";
    ASSERT_FALSE(App->Data.isEmpty());
    EXPECT_EQ(App->Data.last(), cz("StreetNumber=7 Crossing1=1 Crossing2=2 GID=4242"))
        << "the application's record saw where the object lies";

    Msgs().Script = {'Y'};
    Press(TMapCoordF(1020, 2020));
    EXPECT_FALSE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(2, 1, 0, number)))
        << Msgs().Texts.join(cz(" / ")).toStdString();
    ASSERT_FALSE(Msgs().Texts.isEmpty());
    EXPECT_TRUE(Msgs().Texts.last().startsWith(cz("Vymazat objekt "))) << Msgs().Texts.last().toStdString();
}

} // namespace createbystnlayertest
