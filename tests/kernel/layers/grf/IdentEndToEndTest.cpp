// Identification end to end: a line in a graphic file of a store of the
// embedded engine, drawn by the graphic-file layer in an offscreen map
// window; the identification tool window's action starts the mode through
// the dispatcher, a mouse click on a pixel of the line goes through the map
// window, the dispatcher, the mode, the identification service and the
// layer, and the tool window lists what was found in a layer frame.
#include "LayerGrfDrawFixture.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/layers/IdentDoubles.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/TwIdent.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace grftest;

namespace {

// The test's frame of graphic files: the objects it was given.
class TGrfTestFrame : public TIdentFrame
{
    Q_OBJECT
public:
    using TIdentFrame::TIdentFrame;
    void Update(const std::shared_ptr<IMapObject>& Obj) override { Shown << Obj; }
    QList<std::shared_ptr<IMapObject>> Shown;
};

// The file ROADS (the line and an area away from it) attached and drawn in
// window 0; the dispatcher, the identification service and the tool window
// are the real ones, the GUI registry, the sound and the user's settings
// doubles.
class IdentEndToEnd : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        ShowRoadsAlone();
        Map->SetIdent(std::make_shared<TIdentMgr>());
        Map->SetSound(Sound);
        Map->SetCfg(UserCfg);
        Map->SetGUI(Gui);
        Omd = std::make_shared<TMapOMD>();
        Map->SetOMD(Omd);
        RegisterIdentModeClass();
        QVariantMap mode{{QStringLiteral("Mode"), int(omIdent)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMIdent"), mode, QStringLiteral("test")));
        AppState = 0;

        Tool = TMapToolWindow::Create<TTWIdent>(nullptr);
        Gui->Window = Tool;
        Tool->SetProperties();
        Tool->SetLayerFrame(ltGrf, IdentFrameClassOf<TGrfTestFrame>());
        Tool->Activate();

        Window = OpenWindow();
        Gui->Windows->Active = Window->Intf();
    }
    void TearDown() override
    {
        while (Omd && Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        SetAppState(1);
        Window.reset();
        Gui->Window = nullptr;
        delete Tool;
        AppState = 0;
        Map->SetOMD(nullptr);
        Map->SetGUI(nullptr);
        Map->SetIdent(nullptr);
        RegisterClassCreator(QStringLiteral("TOMIdent"), {});
        LayerGrfDraw::TearDown();
    }
    QPoint Pixel(const TMapCoordF& P) const
    {
        const TPointF w = Window->GetProjection()->TransformR2WF(P);
        return QPoint(int(w.X), int(w.Y));
    }

    std::shared_ptr<identtest::TSoundRec> Sound = std::make_shared<identtest::TSoundRec>();
    std::shared_ptr<identtest::TUserCfg> UserCfg = std::make_shared<identtest::TUserCfg>();
    std::shared_ptr<identtest::TIdentGui> Gui = std::make_shared<identtest::TIdentGui>();
    std::shared_ptr<TMapOMD> Omd;
    TTWIdent* Tool = nullptr;
    std::unique_ptr<TMapWindow> Window;
};

TEST_F(IdentEndToEnd, AClickOnTheLineListsExactlyThatLineInTheToolWindow)
{
    Tool->UpdateControls();
    ASSERT_TRUE(Tool->A_Ident->isEnabled());
    Tool->A_Ident->trigger();
    ASSERT_EQ(Omd->ActiveMode(), omIdent);
    EXPECT_TRUE(Tool->A_Ident->isChecked());

    QTest::mouseClick(Window.get(), Qt::LeftButton, Qt::NoModifier, Pixel(OnLine));

    const auto mode = std::dynamic_pointer_cast<IOMIdent>(Omd->GetRunningMode(omIdent));
    ASSERT_TRUE(mode);
    ASSERT_EQ(mode->ObjCount(), 1);
    const IGrfObjectPtr line = mode->GetObj(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetLayerType(), ltGrf);
    EXPECT_EQ(line->GetTable().TableName.toUpper(), u("ROADS"));
    EXPECT_TRUE(line->GetIdt() == LineIdt);
    EXPECT_EQ(Sound->Beeps, QList<int>{btOK});

    // The clicked point, within a pixel of where the line was aimed at.
    const QRegularExpression pattern(u("^Souřadnice \\[Y ([0-9 ]+,[0-9]{3}) m, X ([0-9 ]+,[0-9]{3}) m\\]$"));
    const QRegularExpressionMatch match = pattern.match(mode->LastActionName());
    ASSERT_TRUE(match.hasMatch()) << mode->LastActionName().toStdString();
    auto number = [](QString Text) { return Text.remove(QLatin1Char(' ')).replace(QLatin1Char(','), '.').toDouble(); };
    const double pixel = Window->GetProjection()->OnePixelSize();
    EXPECT_NEAR(number(match.captured(1)), OnLine.Y, pixel);
    EXPECT_NEAR(number(match.captured(2)), OnLine.X, pixel);

    const QStringList rows = identtest::IdentTreeRows(*Tool->Model());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], u("Aplikační soubory"));
    EXPECT_FALSE(rows[1].trimmed().isEmpty());
    EXPECT_EQ(Tool->StatusPanel0->text(), u(" Objektů: 1 "));
    EXPECT_EQ(Tool->StatusPanel1->text(), u(" ") + mode->LastActionName() + u(" "));
    // The element is focused: the mode's active object, shown in the frame.
    EXPECT_EQ(mode->GetActiveObjIndex(), 0);
    auto* frame = static_cast<TGrfTestFrame*>(Tool->LayerFrame(ltGrf));
    ASSERT_FALSE(frame->Shown.isEmpty());
    EXPECT_EQ(frame->Shown.last(), std::static_pointer_cast<IMapObject>(line));
    EXPECT_FALSE(frame->isHidden());
}

} // namespace

#include "IdentEndToEndTest.moc"
