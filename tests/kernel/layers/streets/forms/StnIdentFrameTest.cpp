// The identification frame of the street network over the real layer and
// its small network: what it shows for a lap, a street and a crossing, the
// buttons by rights, modes and documents, the selection button and the
// data that are no numbers.
#include "StnFormsWorld.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFAutoCreate.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/objects/GrfObject.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace stnformstest {
namespace {

using karbo::test::LogCapture;

// A link table whose documents belong to the identifiers of Linked.
class TLinkedDocs : public IDocumentLinkFile
{
public:
    // The count is 1 for an identifier in Linked and 0 for the others, whatever document types and
    // path are asked for. The frame's buttons need only the difference between none and some.
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask, const QString&) override
    {
        return Linked->contains(Idt) ? 1 : 0;
    }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    // Shared with the fixture and not copied, so a link added in the middle of a test is seen also
    // by a table that was opened earlier.
    std::shared_ptr<QList<TGrfIdt>> Linked;
};

class TAppPermits : public IGrfAppInterface
{
public:
    // Refuses one action only: dbaAutoCreate, and that only while AutoCreate is false.
    bool GetActionPermited(TDBAction Action) override { return Action != dbaAutoCreate || AutoCreate; }
    bool AutoCreate = true;
};

// A graphic-file layer that creates along laps and writes down for which.
class TCreatingGrf : public ILayerGRF, public ILayerGrfAutoCreation
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return Active; }
    // The lap is written down as its two crossings in their order, so the lap from 2 to 3 gives
    // "2-3".
    void AutoCreationByStn(const TStreetLap& Lap) override
    {
        Created << QStringLiteral("%1-%2").arg(Lap.Crossing1).arg(Lap.Crossing2);
    }
    std::shared_ptr<TAppPermits> App = std::make_shared<TAppPermits>();
    bool Active = true;
    QStringList Created;
};

class StnIdentFrameTest : public StnFormsWorld
{
protected:
    // The opener of link tables is replaced before Start(), so that the login, the activation and
    // the frame can reach only the test's table. The frame is made last, because its class is
    // known to the identification window only after the layer has been activated.
    void SetUp() override
    {
        StnFormsWorld::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function; without this check the code
        // below would go on over a half-built world.
        if (HasFatalFailure())
            return;
        // SetOpen hands back the opener it replaces. It is a setting of the class and not of the
        // fixture, so TearDown has to put it back or the following tests would open their tables
        // through this one.
        FormerOpen = TDocumentLinkFile::SetOpen(
            [linked = Linked](const QString& Session, const QString& Database, const QString& Table, const QString&,
                              bool, TIdaError& Error) -> IDocumentLinkFilePtr {
                // Only the link table of the street network in the test database opens. Another
                // session, database or table gets idaTblUnknown and a null pointer.
                if (Session != u("applic") || Database != TStreetNetWorld::Db || Table != u("StreetNet_Doc")) {
                    Error = TIdaError(idaTblUnknown);
                    return nullptr;
                }
                auto docs = std::make_shared<TLinkedDocs>();
                docs->Linked = linked;
                return docs;
            });
        Start();
        if (HasFatalFailure())
            return;
        // The frame as the identification window makes it, from the class the
        // layer's activation registered.
        const TIdentFrameClass frameClass = Ident->GetLayerFrame(ltStn);
        ASSERT_TRUE(frameClass);
        // The frame is made with Parent as its parent and the fixture keeps a plain pointer that
        // it does not delete. The cast gives null when the registered class makes some other
        // frame, which the next line catches.
        Frame = qobject_cast<TStnIdentFrame*>(frameClass(&Parent));
        ASSERT_TRUE(Frame);
    }
    // Runs also after a SetUp that failed, hence the test of Layers. The graphic layer put in by a
    // test is taken out before the base class frees the layers and takes the map apart.
    void TearDown() override
    {
        TDocumentLinkFile::SetOpen(FormerOpen);
        if (Layers)
            Layers->SetLayer(ltGrf, nullptr);
        StnFormsWorld::TearDown();
    }

    // Index counts the laps of the test network from zero: Lap(0) runs from crossing 1 to 2,
    // Lap(1) from 2 to 3. Street() and Crossing() below take the real numbers instead.
    IGrfObjectPtr Lap(size_t Index) { return Stn->GetObject(TStreetNetWorld::LapIdt(Index)); }
    IGrfObjectPtr Street(int32_t Number) { return Stn->GetObject(TGrfIdt::Make(2, 2, 0, Number)); }
    IGrfObjectPtr Crossing(int32_t Number) { return Stn->GetObject(TStreetNetWorld::CrossingIdt(Number)); }
    // The user starts with no rights at all. The rights have to be granted before the Update whose
    // buttons are examined.
    void GrantAll()
    {
        for (const char* r : {"ShowStreetLap", "EditStreetLap", "ShowStreet", "EditStreet", "ShowCrossing",
                              "EditCrossing", "DocumentsShow", "DocumentsEdit"})
            Rights->Granted << u("Tools\\Stn\\") + QString::fromLatin1(r);
    }
    // The visibility of an action is its own flag, so it can be read although the window is never
    // shown. A null action counts as not shown.
    static bool Shown(QAction* A) { return A && A->isVisible(); }

    QWidget Parent;
    TStnIdentFrame* Frame = nullptr;
    std::shared_ptr<QList<TGrfIdt>> Linked = std::make_shared<QList<TGrfIdt>>();
    TDocumentLinkFile::TOpenProc FormerOpen;
};

TEST_F(StnIdentFrameTest, ALapShowsItsCrossingsNameClassAndLength)
{
    // The second lap of Husova, from crossing 2 to crossing 3.
    const IGrfObjectPtr lap = Lap(1);
    ASSERT_TRUE(lap);
    // The value does not fit into 32 bits, so a frame that narrowed it on the way to the text
    // would fail here.
    lap->SetGid(123456789012LL);
    Frame->Update(lap);
    EXPECT_EQ(Frame->HeadPnl->text(), u("Úsek uliční sítě"));
    EXPECT_EQ(Frame->PageControl->ActivePage(), Frame->StreetLapSht);
    EXPECT_EQ(Frame->Crossing1Edi->text(), u("2"));
    EXPECT_EQ(Frame->Crossing2Edi->text(), u("3"));
    EXPECT_EQ(Frame->StreetLapNameEdi->text(), u("Husova (Náměstí - U Pošty)"));
    EXPECT_EQ(Frame->GidEdi->text(), u("123456789012"));
    EXPECT_EQ(Frame->CommunicationClassEdi->text(), RoadClassNames[ccStreet2]);
    EXPECT_EQ(Frame->CategoryEdi->text(), u("Účelová komunikace"));
    EXPECT_EQ(Frame->CommunicationNumberEdi->text(), u("7"));
    EXPECT_EQ(Frame->FunctionalClassEdi->text(), u("Nezařazeno"));
    EXPECT_EQ(Frame->LengthEdi->text(), u("100"));
    // No comment on the lap table: no information row.
    EXPECT_TRUE(Frame->edtInfo->isHidden());
    EXPECT_TRUE(Frame->lblInfo->isHidden());
    // The outer parentheses are needed: without them the macro would take the comma inside the
    // braces for the end of its argument.
    EXPECT_EQ(Frame->Lap(), (TStreetLap{2, 3}));
    EXPECT_TRUE(Shown(Frame->SelectBtn));
    // The same pointer is expected, not an equal action: the frame puts the kernel's registered
    // A_Copy on its tool bar and makes none of its own.
    EXPECT_EQ(Frame->CopyBtn, Copy);
    EXPECT_TRUE(Frame->ToolBar->actions().contains(Copy));
}

TEST_F(StnIdentFrameTest, TheLengthIsRoundedToWholeMetres)
{
    // Školní from crossing 1 (0, 0) to crossing 5 (100, 100): 141.42 m.
    Frame->Update(Lap(6));
    EXPECT_EQ(Frame->LengthEdi->text(), u("141"));
}

// One class code and what the frame shows for it. Class is a text because the lap carries its data
// as texts; an empty ClassText expects an empty field.
struct TClassCase
{
    const char* Name;
    const char* Class;
    QString ClassText;
    QString Category;
};

// PrintToStringParamName builds the test's name from this output, so each Name must be unique and
// made of letters, digits and underscores only.
void PrintTo(const TClassCase& C, std::ostream* os)
{
    *os << C.Name;
}

class StnIdentFrameClasses : public StnIdentFrameTest, public testing::WithParamInterface<TClassCase>
{
};

TEST_P(StnIdentFrameClasses, TheCategoryFollowsTheClass)
{
    const TClassCase& c = GetParam();
    // The category before: a lap of class 3 (a road).
    const IGrfObjectPtr before = Lap(0);
    // This first Update leaves "Silnice" in the category field, so that the cases outside the
    // range can prove the field is not touched. With class 14 the class text becomes empty while
    // "Silnice" stays.
    before->SetAppData(u("CommunicationClass"), u("3"));
    Frame->Update(before);
    ASSERT_EQ(Frame->CategoryEdi->text(), u("Silnice"));
    const IGrfObjectPtr lap = Lap(0);
    lap->SetAppData(u("CommunicationClass"), QString::fromLatin1(c.Class));
    Frame->Update(lap);
    EXPECT_EQ(Frame->CommunicationClassEdi->text(), c.ClassText);
    EXPECT_EQ(Frame->CategoryEdi->text(), c.Category);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, StnIdentFrameClasses,
    testing::Values(TClassCase{"Class0", "0", RoadClassNames[0], u("Nezařazeno")},
                    TClassCase{"Class2", "2", RoadClassNames[2], u("Dálnice")},
                    TClassCase{"Class4", "4", RoadClassNames[4], u("Silnice")},
                    TClassCase{"Class8", "8", RoadClassNames[8], u("Místní komunikace")},
                    TClassCase{"Class11", "11", RoadClassNames[11], u("Účelová komunikace")},
                    TClassCase{"Class13", "13", RoadClassNames[13], u("Místní komunikace")},
                    // Outside 0..13: no class text, the category as it was.
                    TClassCase{"Class14", "14", QString(), u("Silnice")},
                    TClassCase{"ClassMinus1", "-1", QString(), u("Silnice")}),
    testing::PrintToStringParamName());

// The functional class and the road manager are not among the data set on the object here; they
// come from the table's record under the lap's identifier. Provider.Drive holds the code 4, which
// the code list added first turns into the name.
TEST_F(StnIdentFrameTest, TheRoadManagerAndFunctionalClassComeFromTheLapRecord)
{
    ASSERT_TRUE(Net.AddCodes(TLayerStn::ProviderCodeName, {{4, u("Technické služby města")}}));
    TStreetLapRec rec;
    rec.Idt = TStreetNetWorld::LapIdt(0);
    rec.StreetNumber = 7;
    rec.StreetLap = {1, 2};
    rec.CommunicationClass = ccStreet2;
    rec.FunctionalClass = fcB2;
    rec.Provider.Drive = 4;
    ASSERT_TRUE(Net.AddLap(rec));
    Frame->Update(Lap(0));
    EXPECT_EQ(Frame->edtRoadMgr->text(), u("Technické služby města"));
    EXPECT_EQ(Frame->FunctionalClassEdi->text(), u("D"));
}

TEST_F(StnIdentFrameTest, TheLapTablesCommentShowsAsTheInformationRow)
{
    TIdaError error;
    const IStreetLapFilePtr laps = TStreetLapFile::Open(TStreetNetWorld::Db, StreetLapTableName, error);
    ASSERT_TRUE(laps);
    TidaTableInfo info = laps->GetTableInfo();
    info.Comment = u("Úseky upravuje odbor dopravy");
    // The comment belongs to the table and not to a lap, so it has to be written before the Update
    // that is to show it.
    laps->SetTableInfo(info);
    laps->Close();
    Frame->Update(Lap(0));
    // isHidden and not isVisible is asked: Parent is never shown, so isVisible would be false for
    // a row that is switched on as well.
    EXPECT_FALSE(Frame->edtInfo->isHidden());
    EXPECT_FALSE(Frame->sepInfo->isHidden());
    EXPECT_EQ(Frame->edtInfo->text(), u("Úseky upravuje odbor dopravy"));
}

TEST_F(StnIdentFrameTest, AStreetShowsItsNameNumberAndLengths)
{
    GrantAll();
    const IGrfObjectPtr street = Street(7);
    ASSERT_TRUE(street);
    Frame->Update(street);
    EXPECT_EQ(Frame->HeadPnl->text(), u("Ulice"));
    EXPECT_EQ(Frame->PageControl->ActivePage(), Frame->StreetSht);
    EXPECT_EQ(Frame->StreetNameEdi->text(), u("Husova"));
    EXPECT_EQ(Frame->StreetNumberEdi->text(), u("7"));
    // Three laps of 100 m each.
    EXPECT_EQ(Frame->StreetTotalLengthEdi->text(), u("300"));
    EXPECT_EQ(Frame->StreetMapLengthEdi->text(), u("300"));
    // The document rights are granted, so it is the level that hides this button: the documents of
    // the street are offered from a lap, while a street has DocumentsShowBtn for its own.
    EXPECT_FALSE(Shown(Frame->DocStreetBtn));
    EXPECT_FALSE(Shown(Frame->AutoCreateBtn));
    EXPECT_FALSE(Frame->AutoCreateBtn->isEnabled());
}

TEST_F(StnIdentFrameTest, ACrossingShowsItsNumberNameAndTypeAndNoStreetButtons)
{
    GrantAll();
    // This layer permits creation and has an active file. The button hidden below is therefore
    // hidden because of the crossing, not for want of a graphic layer.
    Layers->SetLayer(ltGrf, std::make_shared<TCreatingGrf>());
    Frame->Update(Crossing(2));
    EXPECT_EQ(Frame->HeadPnl->text(), u("Křižovatka uliční sítě"));
    EXPECT_EQ(Frame->PageControl->ActivePage(), Frame->CrossingSht);
    EXPECT_EQ(Frame->CrossingNumberEdi->text(), u("2"));
    QString name;
    // The expected name is taken from the layer, so the test does not fix the order in which the
    // streets are joined; the check for "Náměstí" makes sure that it is not an empty name compared
    // with an empty field.
    ASSERT_TRUE(Stn->CrossingName(2, cncBoth, name));
    EXPECT_TRUE(name.contains(u("Náměstí")));
    EXPECT_EQ(Frame->CrossingNameEdi->text(), name);
    EXPECT_EQ(Frame->TypEdi->text(), u("Křižovatka"));
    // A crossing has no pair, so its number stands in the second place and the first is zero.
    EXPECT_EQ(Frame->Lap(), (TStreetLap{0, 2}));
    EXPECT_FALSE(Shown(Frame->DocStreetBtn));
    EXPECT_FALSE(Shown(Frame->AutoCreateBtn));
    Frame->Update(Crossing(5));
    EXPECT_EQ(Frame->TypEdi->text(), u("Vložený bod"));
}

// The rights are written without their "Tools\Stn\" prefix, which the test adds. Visible has to
// keep the order in which the test goes through the buttons, because the lists are compared in
// order.
struct TRightsCase
{
    const char* Name;
    int Level; // 1 lap, 2 street, 3 crossing
    QStringList Granted;
    QStringList Visible; // of ShowBtn, EditBtn, DocumentsShowBtn, DocumentsEditBtn, DocStreetBtn
};

void PrintTo(const TRightsCase& C, std::ostream* os)
{
    *os << C.Name;
}

class StnIdentFrameRights : public StnIdentFrameTest, public testing::WithParamInterface<TRightsCase>
{
};

// Each level asks for rights of its own: those for streets open nothing on a lap, and those for
// laps nothing on a crossing. The document rights are common to the levels.
TEST_P(StnIdentFrameRights, TheButtonsShowByTheUsersRights)
{
    const TRightsCase& c = GetParam();
    for (const QString& r : c.Granted)
        Rights->Granted << u("Tools\\Stn\\") + r;
    const IGrfObjectPtr obj = c.Level == 1 ? Lap(0) : c.Level == 2 ? Street(7) : Crossing(1);
    ASSERT_TRUE(obj);
    Frame->Update(obj);
    QStringList visible;
    for (QAction* a : {Frame->ShowBtn, Frame->EditBtn, Frame->DocumentsShowBtn, Frame->DocumentsEditBtn,
                       Frame->DocStreetBtn})
        if (a->isVisible())
            visible << a->objectName();
    EXPECT_EQ(visible, c.Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, StnIdentFrameRights,
    testing::Values(
        TRightsCase{"LapWithoutRights", 1, {}, {}},
        // The frame asks "ShowStreetlap", the module registers "ShowStreetLap".
        TRightsCase{"LapShowAndEditIgnoreCase", 1, {u("ShowStreetLap"), u("EDITSTREETLAP")},
                    {u("ShowBtn"), u("EditBtn")}},
        TRightsCase{"LapDocuments", 1, {u("DocumentsShow"), u("DocumentsEdit")},
                    {u("DocumentsShowBtn"), u("DocumentsEditBtn"), u("DocStreetBtn")}},
        TRightsCase{"LapStreetRightsDoNotCount", 1, {u("ShowStreet"), u("EditStreet")}, {}},
        TRightsCase{"StreetShowOnly", 2, {u("ShowStreet")}, {u("ShowBtn")}},
        TRightsCase{"StreetDocumentsWithoutStreetButton", 2, {u("DocumentsShow")}, {u("DocumentsShowBtn")}},
        TRightsCase{"CrossingEditOnly", 3, {u("EditCrossing")}, {u("EditBtn")}},
        TRightsCase{"CrossingLapRightsDoNotCount", 3, {u("ShowStreetLap"), u("EditStreetLap")}, {}}),
    testing::PrintToStringParamName());

TEST_F(StnIdentFrameTest, EditingIsEnabledOnlyWhileIdentificationIsTheFirstMode)
{
    GrantAll();
    Frame->Update(Lap(0));
    EXPECT_TRUE(Frame->EditBtn->isEnabled());
    EXPECT_TRUE(Frame->DocumentsEditBtn->isEnabled());
    // The measure mode runs above identification.
    Modes->Chain = {omMeasureDistance, omIdent};
    // The frame reads the modes during Update, so a change of the chain shows only after the next
    // one.
    Frame->Update(Lap(0));
    EXPECT_FALSE(Frame->EditBtn->isEnabled());
    EXPECT_FALSE(Frame->DocumentsEditBtn->isEnabled());
    // Greyed, not hidden as the road network's frame has them.
    EXPECT_TRUE(Frame->EditBtn->isVisible());
    EXPECT_TRUE(Frame->DocumentsEditBtn->isVisible());
    EXPECT_TRUE(Frame->ShowBtn->isEnabled());
    // Back in identification the next update enables it again.
    Modes->Chain = {omIdent};
    // The button disabled on a lap is enabled on a crossing: the levels share the same actions,
    // and each Update has to set their state anew.
    Frame->Update(Crossing(1));
    EXPECT_TRUE(Frame->EditBtn->isEnabled());
}

TEST_F(StnIdentFrameTest, TheDocumentButtonsFollowTheLinkedDocuments)
{
    GrantAll();
    const TGrfIdt lap = TStreetNetWorld::LapIdt(0);
    Frame->Update(Lap(0));
    EXPECT_FALSE(Frame->DocumentsShowBtn->isEnabled());
    EXPECT_FALSE(Frame->DocStreetBtn->isEnabled());
    // Documents of the lap and of its street (kind 2, level 2, the street's number).
    *Linked << lap << TGrfIdt::Make(2, 2, 0, 7);
    // The links are counted again at each Update, even for the same lap. DocumentsShowBtn looks
    // for documents of the lap itself, DocStreetBtn for those of its street, here number 7.
    Frame->Update(Lap(0));
    EXPECT_TRUE(Frame->DocumentsShowBtn->isEnabled());
    EXPECT_TRUE(Frame->DocStreetBtn->isEnabled());
}

// Number zero means a lap without a street. A document is linked to the identifier with number 0
// on purpose: a plain count would find 1 and enable the button, so the frame has to look at the
// number first.
TEST_F(StnIdentFrameTest, ALapOfStreetZeroLeavesTheStreetDocumentsDisabled)
{
    GrantAll();
    TStreetLapRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, 0, 50);
    rec.StreetNumber = 0;
    rec.StreetLap = {1, 4};
    ASSERT_TRUE(Net.AddLap(rec));
    *Linked << TGrfIdt::Make(2, 2, 0, 0);
    const TDynCoordFArray points{TStreetNetWorld::At(TStreetNetWorld::CrossingOf(1)),
                                 TStreetNetWorld::At(TStreetNetWorld::CrossingOf(4))};
    // The line is built by hand with the same identifier number, street and crossings as the
    // record added above, instead of being asked of the layer.
    auto line = TStreetNetWorld::LapLine(50, 0, {1, 4}, {points});
    Frame->Update(line);
    EXPECT_TRUE(Shown(Frame->DocStreetBtn));
    EXPECT_FALSE(Frame->DocStreetBtn->isEnabled());
}

// The selection is held by the layer, a lap under its pair of crossings, a street and a crossing
// under their numbers. The button only mirrors it, so its check mark and its image have to change
// together both on a trigger and on an Update.
TEST_F(StnIdentFrameTest, TheSelectButtonTogglesTheSelectionAndItsImage)
{
    Frame->Update(Lap(0));
    EXPECT_FALSE(Frame->SelectBtn->isChecked());
    EXPECT_EQ(Frame->SelectBtn->property("ImageIndex").toInt(), TStnIdentFrame::UnselectedImage);
    Frame->SelectBtn->trigger();
    EXPECT_TRUE(Stn->StreetLapIsSelected({1, 2}));
    EXPECT_TRUE(Frame->SelectBtn->isChecked());
    EXPECT_EQ(Frame->SelectBtn->property("ImageIndex").toInt(), TStnIdentFrame::SelectedImage);
    // A new update reads the selection.
    Frame->Update(Lap(0));
    EXPECT_TRUE(Frame->SelectBtn->isChecked());
    Frame->SelectBtn->trigger();
    EXPECT_FALSE(Stn->StreetLapIsSelected({1, 2}));
    EXPECT_EQ(Frame->SelectBtn->property("ImageIndex").toInt(), TStnIdentFrame::UnselectedImage);
    // Streets and crossings by their own keys.
    Frame->Update(Street(9));
    Frame->SelectBtn->trigger();
    EXPECT_TRUE(Stn->StreetIsSelected(9));
    Frame->Update(Crossing(3));
    Frame->SelectBtn->trigger();
    EXPECT_TRUE(Stn->CrossingIsSelected(3));
    // Crossing 2 is asked as well to show that only the crossing in the frame was selected.
    EXPECT_FALSE(Stn->CrossingIsSelected(2));
}

TEST_F(StnIdentFrameTest, AutomaticCreationStopsTheViewModesAndStartsAlongTheLap)
{
    auto grf = std::make_shared<TCreatingGrf>();
    Layers->SetLayer(ltGrf, grf);
    Frame->Update(Lap(1));
    EXPECT_TRUE(Shown(Frame->AutoCreateBtn));
    EXPECT_TRUE(Frame->AutoCreateBtn->isEnabled());
    Modes->Chain = {omMeasureDistance, omZoom, omIdent, omEditLine};
    Frame->AutoCreateBtn->trigger();
    // The modes are stopped from the top: measuring, zoom, then identification itself. The next
    // one, omEditLine, is an editing mode and stays running.
    EXPECT_EQ(Modes->Stopped, (QList<TOperatingModeType>{omMeasureDistance, omZoom, omIdent}));
    // Creation is started once, with the crossings of the lap shown in the frame.
    EXPECT_EQ(grf->Created, QStringList{u("2-3")});
    // No permission: hidden; no active file: disabled.
    grf->App->AutoCreate = false;
    grf->Active = false;
    // Two separate conditions are changed at once: the permission of the application decides
    // whether the button is visible, the active file whether it is enabled.
    Frame->Update(Lap(1));
    EXPECT_FALSE(Shown(Frame->AutoCreateBtn));
    EXPECT_FALSE(Frame->AutoCreateBtn->isEnabled());
}

TEST_F(StnIdentFrameTest, AGraphicLayerWithoutCreationAlongLapsLeavesTheButtonDisabled)
{
    // Has the permission and an active file but does not implement ILayerGrfAutoCreation, so the
    // missing interface alone disables the button. The tool tip then carries the reason after the
    // usual hint.
    class TPlainGrf : public ILayerGRF
    {
    public:
        TLayerType GetLayerType() override { return ltGrf; }
        IGrfAppInterfacePtr GetApp() override { return App; }
        bool IsActiveFile() override { return true; }
        std::shared_ptr<TAppPermits> App = std::make_shared<TAppPermits>();
    };
    Layers->SetLayer(ltGrf, std::make_shared<TPlainGrf>());
    Frame->Update(Lap(1));
    EXPECT_TRUE(Shown(Frame->AutoCreateBtn));
    EXPECT_FALSE(Frame->AutoCreateBtn->isEnabled());
    EXPECT_EQ(Frame->AutoCreateBtn->toolTip(), TStnIdentFrame::AutoCreateHint + TStnIdentFrame::AutoCreateMissing);
}

TEST_F(StnIdentFrameTest, AnotherLevelWritesTheLogLine)
{
    // The capture has to exist before the Update whose messages it is to collect.
    LogCapture log;
    const IGrfObjectPtr label = Stn->GetObject(TGrfIdt::Make(4, 4, 0, 1));
    ASSERT_TRUE(label);
    Frame->Update(label);
    EXPECT_TRUE(log.Lines(mtErr).contains(u("TStnIdentFrame: Unexcepted level")));
}

TEST_F(StnIdentFrameTest, ADatumThatIsNoNumberReadsAsZeroAndTheFrameIsFilled)
{
    LogCapture log;
    const IGrfObjectPtr lap = Lap(0);
    // Only one datum is spoilt. It reads as 0 and gives one warning with its name, while the
    // second crossing and the length are filled as usual, so a bad value does not end the filling
    // half way.
    lap->SetAppData(u("Crossing1"), u("x"));
    EXPECT_NO_THROW(Frame->Update(lap));
    EXPECT_EQ(Frame->Crossing1Edi->text(), u("0"));
    EXPECT_EQ(Frame->Crossing2Edi->text(), u("2"));
    EXPECT_EQ(Frame->LengthEdi->text(), u("100"));
    const QStringList warnings = log.Lines(mtWrn).filter(u("TStnIdentFrame"));
    // An ASSERT and not an EXPECT, because first() below must not be called on an empty list.
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u("\n")).toStdString();
    EXPECT_TRUE(warnings.first().contains(u("Crossing1")));
}

} // namespace
} // namespace stnformstest
