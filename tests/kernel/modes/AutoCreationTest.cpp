// Automatic creation as the layer starts it over the real line edit mode:
// a new guiding line or the object in hand joined into one, the rules
// dialog given the accepted line's first element, the street-network data
// of the line passed on under "AppParam", nothing without the user's
// acceptance, and the street section's line with its messages when the
// network or the section is missing.
#include "EditLineWorld.h"

#include "kernel/base/services/LayerComm.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/LayerGrfAutoCreate.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjPoint.h"

#include <cmath>
#include <gtest/gtest.h>

namespace autocreationtest {

using namespace editlineworld;

// The street network as far as its sections' lines go: the section 3 - 8
// has one.
class TLapLayer : public ILayerStn
{
public:
    std::shared_ptr<IGrfObject> LapLine;
    QList<TStreetLap> Asked;
    // Obj is overwritten on every call, so a refused section leaves null in it and not an earlier
    // line. Section 3 - 8 is refused too as long as LapLine is not set.
    bool StreetLapObj(const TStreetLap& Lap, std::shared_ptr<IGrfObject>& Obj) override
    {
        Asked << Lap;
        Obj = Lap == TStreetLap{3, 8} ? LapLine : nullptr;
        return Obj != nullptr;
    }
};

// Puts a scripted function in place of the rules dialog. It records the line it is given, answers
// by Confirm and, when accepting, supplies fixed rules, so the tests can go from the guiding line
// to the stored points without a window.
class AutoCreation : public LineMode
{
public:
    void SetUp() override
    {
        LineMode::SetUp();
        // The function captures this fixture, so it must not stay installed after the test; the
        // one it replaces is kept for TearDown.
        Previous = SetAutoCreateRulesDialog([this](const TDynCoordFArray& L, IXmlDocumentPtr& Rules) {
            // Recorded before Confirm is looked at, so a refused dialog still counts as asked,
            // while Rules stays untouched.
            Given << L;
            if (!Confirm)
                return false;
            // One point at the middle of the line.
            auto doc = TXmlDocument::Create(QStringLiteral("AutoCreate"));
            const IXmlNodePtr root = doc->DocumentElement();
            root->WriteFloat(QStringLiteral("Stat"), 0);
            root->WriteFloat(QStringLiteral("Stat"), PolylineLength(L) / 2);
            const IXmlNodePtr sign = root->Write(QStringLiteral("Sign"), QString());
            sign->WriteInteger(QStringLiteral("StatIndex"), 1);
            const IXmlNodePtr rule = root->Write(QStringLiteral("Rule"), QString());
            rule->WriteInteger(QStringLiteral("Level"), 1);
            Rules = doc;
            return true;
        });
    }
    void TearDown() override
    {
        SetAutoCreateRulesDialog(Previous);
        LineMode::TearDown();
    }
    // Null when no mode runs and also when the running one is not a line mode, so tests can use it
    // both to get the mode and to check that none started.
    std::shared_ptr<TLineMode> Running() const
    {
        return std::dynamic_pointer_cast<TLineMode>(Omd->RunningActiveMode());
    }
    // Reads the file afresh and tries the numbers 1 to 30 under the key 1, 1, 0. An object with a
    // higher number would not be seen, so a test making more points must raise the limit.
    QList<IGrfObjectPtr> Points()
    {
        QList<IGrfObjectPtr> out;
        const IGrfFilePtr f = OpenFile(Tbl);
        for (int32_t n = 1; n <= 30; ++n)
            if (const IGrfObjectPtr o = f->ObjectReadGrf(TGrfIdt::Make(1, 1, 0, n)))
                out << o;
        return out;
    }
    QList<TDynCoordFArray> Given;
    bool Confirm = true;

private:
    TAutoCreateRulesDialog Previous;
};

// The whole path with nothing selected beforehand: the mode starts with an empty line, the line is
// drawn, and Accept leads on through the dialog to the written point and its data.
TEST_F(AutoCreation, ANewLineIsDrawnAndTheAcceptedLineGoesToTheDialogAndTheRules)
{
    Layer->AutoCreation();
    auto mode = Running();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetModeType(), omEditLine);
    EXPECT_EQ(mode->GetAction(), dbaAutoCreate);
    ASSERT_TRUE(Line(mode));
    EXPECT_EQ(Line(mode)->GetElementCount(), 0);
    EXPECT_TRUE(Pointer->Calls.contains(QStringLiteral("prepare %1").arg(int(dbaAutoCreate))));
    // The user draws the guiding line and accepts it.
    Line(mode)->SetElements({{TMapCoordF(1020, 1990), TMapCoordF(1020, 2050)}});
    // Set on the mode's object before Accept, since the data is passed on during the acceptance.
    mode->GetGrfObject()->SetAppData(cz("StreetNumber"), cz("12"));
    mode->GetGrfObject()->SetAppData(cz("Crossing2"), cz("40"));
    Omd->Accept();
    EXPECT_FALSE(Omd->RunningActiveMode());
    ASSERT_EQ(Given.size(), 1);
    // Both points arrive as drawn. The line runs in X from 1990 to 2050, so its middle, where the
    // single point is expected below, is X = 2020.
    EXPECT_EQ(Given.first(), (TDynCoordFArray{TMapCoordF(1020, 1990), TMapCoordF(1020, 2050)}));
    const QList<IGrfObjectPtr> points = Points();
    ASSERT_EQ(points.size(), 1) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_NEAR(std::dynamic_pointer_cast<IObjPoint>(points[0])->GetOrigin().X, 2020, 1e-6);
    // The line's street data reached the application with the object.
    EXPECT_EQ(Pointer->Data, QStringList{cz("StreetNumber=12 Crossing2=40")});
}

// Two separate refusals: leaving the mode before acceptance must never reach the dialog, and
// refusing in the dialog must write no point.
TEST_F(AutoCreation, NothingIsMadeWhenTheLineOrTheDialogIsCancelled)
{
    Layer->AutoCreation();
    auto mode = Running();
    ASSERT_TRUE(mode);
    Line(mode)->SetElements({{TMapCoordF(1020, 1990), TMapCoordF(1020, 2050)}});
    TScriptedMessages messages;
    // Answers prepared for the questions that leaving a mode with a drawn line may raise.
    messages.Script = {'Y', 'Y'};
    ASSERT_TRUE(Omd->ModeDeactivate(omEditLine));
    EXPECT_TRUE(Given.isEmpty());
    Confirm = false;
    Layer->AutoCreation();
    mode = Running();
    ASSERT_TRUE(mode);
    Line(mode)->SetElements({{TMapCoordF(1020, 1990), TMapCoordF(1020, 2050)}});
    Omd->Accept();
    // The one entry comes from the second round, where the dialog was asked and said no; the first
    // round left the list empty.
    EXPECT_EQ(Given.size(), 1);
    EXPECT_TRUE(Points().isEmpty());
}

TEST_F(AutoCreation, TheObjectInHandBecomesTheGuidingLineJoined)
{
    {
        // Written to the file and let go at the end of the block, so the layer is given only the
        // identifier and not this pointer.
        auto held = NewMapObject<TObjLine>();
        held->SetLayerType(ltGrf);
        held->SetIdt(TGrfIdt::Make(2, 1, 0, 21));
        held->SetElements({{TMapCoordF(1020, 1990), TMapCoordF(1020, 2010)},
                           {TMapCoordF(1020, 2010), TMapCoordF(1040, 2010)}});
        ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(held, false));
    }
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 1, 0, 21)});
    Layer->AutoCreation();
    auto mode = Running();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    // The two elements meet at (1020, 2010); joined, they make one element of three points with
    // the shared one kept once.
    ASSERT_EQ(Line(mode)->GetElementCount(), 1);
    EXPECT_EQ(Line(mode)->GetElementCoords(0),
              (TDynCoordFArray{TMapCoordF(1020, 1990), TMapCoordF(1020, 2010), TMapCoordF(1040, 2010)}));
    // A new object, not the one in hand.
    EXPECT_EQ(mode->GetGrfObject()->GetIdt().Number, 0);
}

TEST_F(AutoCreation, AnEllipseInHandGivesOnlyItsOutlineAsTheGuidingLine)
{
    // Done before the ellipse is stored, so that its type is known when objects are read from the
    // file.
    RegisterObjEllipse();
    auto ellipse = NewMapObject<tObjEllipse>();
    ellipse->SetLayerType(ltGrf);
    ellipse->SetIdt(TGrfIdt::Make(5, 1, 0, 31));
    ellipse->SetOrigin(TMapCoordF(1020, 2020));
    ellipse->SetAxisA(20);
    ellipse->SetAxisB(10);
    // Its contour is the outline and, apart, its centre.
    ASSERT_EQ(ellipse->BasicContour().size(), 2);
    ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(ellipse, false));
    Layer->SelectFile()->Make({TGrfIdt::Make(5, 1, 0, 31)});
    Layer->AutoCreation();
    auto mode = Running();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    ASSERT_EQ(Line(mode)->GetElementCount(), 1);
    const TDynCoordFArray outline = Line(mode)->GetElementCoords(0);
    // A contour of two parts must give one element with enough points to be a curve, not a few
    // corners.
    EXPECT_GT(outline.size(), 8);
    // With axes of 20 and 10 the nearest point of the outline lies 10 from the centre; 9.9 leaves
    // room for rounding. The centre itself, at distance 0, would fail.
    for (const TMapCoordF& p : outline)
        EXPECT_GT(std::hypot(p.Y - 1020, p.X - 2020), 9.9);
}

// The refusal comes from the application's side, through Prepare, and must show as one warning
// with no mode left running.
TEST_F(AutoCreation, ARefusedActionStartsNothing)
{
    Pointer->Prepare = false;
    Layer->AutoCreation();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Warnings(), QStringList{cz("Akce není povolena")});
}

// Three stages in one test, each removing one obstacle: no network layer, a network without a line
// for the section, and a section that has its line.
TEST_F(AutoCreation, AStreetSectionNeedsTheNetworkAndItsLine)
{
    Layer->AutoCreationByStn(TStreetLap{3, 7});
    EXPECT_EQ(Errors(), QStringList{cz("Mapová vrstva uliční sítě není aktivní!")});
    auto net = std::make_shared<TLapLayer>();
    net->LapLine = NewMapObject<TObjLine>();
    net->LapLine->SetLayerType(ltStn);
    net->LapLine->SetIdt(TGrfIdt::Make(2, 1, 0, 555));
    std::dynamic_pointer_cast<IObjLine>(net->LapLine)
        ->SetElements({{TMapCoordF(1000, 2000), TMapCoordF(1000, 2100)}});
    net->LapLine->SetAppData(cz("StreetNumber"), cz("9"));
    // Set only after the first call, which needs the layer to be absent.
    Mgr->SetLayer(ltStn, net);
    Layer->AutoCreationByStn(TStreetLap{3, 7});
    // The message from the first stage is still in the list, so only the last one is compared.
    EXPECT_EQ(Errors().last(), cz("Nenalezen grafický objekt uličního úseku 3 - 7!"));
    EXPECT_FALSE(Running());

    Layer->AutoCreationByStn(TStreetLap{3, 8});
    auto mode = Running();
    ASSERT_TRUE(mode) << ShownTexts().join(cz(" / ")).toStdString();
    EXPECT_EQ(mode->GetAction(), dbaCreateByStn);
    // Here the mode works on the section's own object and keeps its number, unlike a guiding line
    // made from the object in hand, which gets number 0.
    EXPECT_EQ(mode->GetGrfObject()->GetIdt().Number, 555);
    // Accepted without any drawing, so the line in Given and the street number in Data can only
    // have come from the network's object.
    Omd->Accept();
    ASSERT_EQ(Given.size(), 1);
    EXPECT_EQ(Given.first(), (TDynCoordFArray{TMapCoordF(1000, 2000), TMapCoordF(1000, 2100)}));
    ASSERT_EQ(Points().size(), 1);
    EXPECT_EQ(Pointer->Data, QStringList{cz("StreetNumber=9")});
    Mgr->SetLayer(ltStn, nullptr);
}

} // namespace autocreationtest
