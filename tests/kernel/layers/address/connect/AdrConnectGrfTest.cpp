// The address connect mode started by the graphic-file layer's change of
// address (its calling order) over the layer's real work file: the objects
// in hand that the application does not let be connected are reported once
// when the mode gets them, never again from painting, and are not drawn;
// the address chosen by a click and a double click reaches every locked
// object's record. The address points answer through a layer of the test's
// own in the layer manager.
#include "../../grf/LayerGrfConnectWorld.h"

#include "kernel/layers/address/OmAdrConnect.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>

namespace adrconnectgrftest {

using namespace grfconnect;

// One address, 3301, at (1100, 2100).
class TOneAddress : public ILayerAdr
{
public:
    static inline const TMapCoordF Place{1100, 2100};
    bool Locate(const TMapCoordF& Point, double Distance, int32_t& AddressId) override
    {
        AddressId = std::hypot(Point.Y - Place.Y, Point.X - Place.X) < Distance ? 3301 : 0;
        return AddressId != 0;
    }
    std::shared_ptr<IObjPoint> GetAddressObject(int32_t ID) override
    {
        if (ID != 3301)
            return nullptr;
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 70, 0, ID));
        point->SetOrigin(Place);
        return point;
    }
    QString ObjectName(const IMapObject&) override { return cz("Husova 12"); }
    using ILayerAdr::ObjectName;
};

// The application refuses the change of address on level 2 with its text.
class TLevelRefusingApp : public TConnectApp
{
public:
    QStringList Asked;
    bool FileAccessAction(const QString& TableName, uint16_t Level, TDBAction Action, QString& LogText) override
    {
        Asked << QStringLiteral("%1 %2 %3").arg(TableName).arg(Level).arg(int(Action));
        LogText = Level == 2 ? cz("Ve vrstvě č. <b>2</b> nelze měnit adresu") : QString();
        return Level != 2;
    }
};

class AdrConnectThroughGrf : public ConnectWorld
{
protected:
    void SetUp() override
    {
        ConnectWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The same application as the world's, refusing on level 2.
        auto app = std::make_shared<TLevelRefusingApp>();
        app->Records = Connect->Records;
        app->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        for (uint16_t level : {1, 2})
            app->RegisterLevel(Connect->GetLevel(level));
        Refusing = app;
        App = app;
        Connect = app;
        Layer->SetApp(App);
        Mgr->SetLayer(ltAdr, Addresses);
        // The program's mode in place of the test mode.
        RegisterAdrConnectModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omAdrConnect)}};
        ASSERT_TRUE(RunClassCreator(TOMAdrConnect::ClassName, params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        while (Omd && Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        RegisterClassCreator(TOMAdrConnect::ClassName, nullptr);
        if (Mgr)
            Mgr->SetLayer(ltAdr, nullptr);
        Refusing.reset();
        ConnectWorld::TearDown();
    }
    // Paints the mode's overlay as a window repaint does.
    static void Repaint(TOMAdrConnect& Mode, const IMapWindowPtr& Window)
    {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        karbo::test::TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(254, TMapCoordF(1050, 2050), 1000, 0);
        Mode.WindowPaint(Window, canvas);
    }

    std::shared_ptr<TOneAddress> Addresses = std::make_shared<TOneAddress>();
    std::shared_ptr<TLevelRefusingApp> Refusing;
};

TEST_F(AdrConnectThroughGrf, ARefusedObjectIsReportedOnceWhenTheModeGetsItAndNeverFromPainting)
{
    SetLevel(1, rlUser, adUser);
    SetLevel(2, rlUser, adUser);
    Select({1, 3});
    const int shownBefore = int(Texts().size());
    Layer->AdrConnect();
    const auto mode = std::dynamic_pointer_cast<TOMAdrConnect>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << Texts().join(cz(" / ")).toStdString();
    EXPECT_FALSE(mode->GetCreation());
    EXPECT_EQ(Refusing->Asked.size(), 2) << "each object asked once";
    for (const QString& asked : Refusing->Asked)
        EXPECT_TRUE(asked.endsWith(QStringLiteral(" %1").arg(int(dbaAdrConnect)))) << asked.toStdString();
    ASSERT_EQ(mode->EditedObjects().size(), 1);
    EXPECT_EQ(mode->EditedObjects().first()->GetIdt(), Idt(1)) << "only the allowed object is drawn";
    const QStringList reported = Texts().mid(shownBefore);
    ASSERT_EQ(reported.size(), 1) << reported.join(cz(" / ")).toStdString();
    EXPECT_TRUE(reported.first().contains(cz("nelze měnit adresu"))) << reported.first().toStdString();

    const IMapWindowPtr window = Gui->Windows->Active;
    Repaint(*mode, window);
    Repaint(*mode, window);
    EXPECT_EQ(Texts().size(), shownBefore + 1) << "painting reports nothing";
    EXPECT_EQ(Refusing->Asked.size(), 2) << "painting asks the application nothing";
}

TEST_F(AdrConnectThroughGrf, TheChosenAddressReachesTheRecordsOfTheObjectsInHand)
{
    SetLevel(1, rlUser, adUser);
    Select({1, 2});
    Layer->AdrConnect();
    const auto mode = std::dynamic_pointer_cast<TOMAdrConnect>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << Texts().join(cz(" / ")).toStdString();
    EXPECT_TRUE(mode->GetAllowEmpty()) << "the level's addresses are the user's";
    const IMapWindowPtr window = Gui->Windows->Active;
    Omd->PointingDeviceMove(window, TOneAddress::Place, TShiftState{});
    EXPECT_EQ(mode->Hint(), cz("Připojit k adrese") + cz("Husova 12"));
    Omd->PointingDeviceClick(window, TOneAddress::Place, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    EXPECT_EQ(mode->GetAddressId(), 3301);
    Omd->PointingDeviceDblClick(window, TOneAddress::Place, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(GivenOf(1), QStringLiteral("AddressId=3301"));
    EXPECT_EQ(GivenOf(2), QStringLiteral("AddressId=3301"));
    EXPECT_EQ(LockTable->Count(), 0) << "the locks of the objects in hand are given back";
}

} // namespace adrconnectgrftest
