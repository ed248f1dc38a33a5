// The parcel layer's identification frame over the real store of the
// parcel layer's fixture: the cadastral-areas layer names area 11, PAR
// holds parcels 1001 (12/3), 1002 (12/4) and 2003 (13), and the parcel
// selection is the layer's own table. Only the layer's drawing of selected
// parcels is noted instead of painted.
#include "ParLayerFixture.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/layers/parcels/layer/ParIdentFrame.h"
#include "kernel/users/StandInUsers.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

#include <memory>

namespace partest {
namespace {

// The real layer, with its drawing of selected parcels noted.
class TNotingLayerPar : public TLayerPar
{
public:
    // The overloads leave different texts, "id ..." and "number ...", so a test can tell by which
    // key the frame had the parcel drawn.
    void DrawSelePlot(const QString& ID, TDrawMode Mode) override
    {
        Drawn << QStringLiteral("id %1 %2").arg(ID, mode(Mode));
    }
    void DrawSelePlot(int32_t aNumber, TDrawMode Mode) override
    {
        Drawn << QStringLiteral("number %1 %2").arg(aNumber).arg(mode(Mode));
    }
    // Static because the layer is created by the registered factory and the tests do not hold it
    // under this type. It outlives a test, so SetUp has to clear it.
    static inline QStringList Drawn;

private:
    static QString mode(TDrawMode Mode)
    {
        // A mode the tests do not expect shows up as "other" and fails the comparison.
        return Mode == dmNormal ? QStringLiteral("normal") : Mode == dmErase ? QStringLiteral("erase")
                                                                               : QStringLiteral("other");
    }
};

using TItems = std::vector<std::pair<const char*, const char*>>;

// Builds an identified object. The shape is that of the first parcel whatever the items say, so
// what the frame shows in these tests is decided by the level, the number and the data items.
std::shared_ptr<IMapObject> Object(uint16_t Level, int32_t Number, const TItems& Items)
{
    auto area = NewMapObject<tObjArea>();
    area->SetIdt(TGrfIdt::Make(3, Level, 0, Number));
    area->SetElements(Parcels().first().Rings);
    // Names are plain ASCII, while values are read as UTF-8 so that they may hold Czech text.
    for (const auto& [name, value] : Items)
        area->SetAppData(QString::fromLatin1(name), QString::fromUtf8(value));
    return area;
}

class ParIdentFrameTest : public ParLayerTest
{
protected:
    // The order matters. The noting layer must be registered before the login creates the layers,
    // the world must be written before it is read, and the frame comes last, when the layer, the
    // source setting and the right are in place.
    void SetUp() override
    {
        ParLayerTest::SetUp();
        TNotingLayerPar::Drawn.clear();
        RegisterLayerClass(ltPar, [] { return std::make_shared<TNotingLayerPar>(); });
        WriteParWorld();
        LogInPar({ltPar, ltCad});
        ShowAll();
        ParCfg()->SetSourceInfoPar(siDATA);
        // The parcel actions, which register the selection right, are not
        // part of this test: an empty module under their name stands in.
        RegisterClassCreator(TLayerPar::ActionModuleClass, [](QVariantMap&) { return true; });
        GrantSelect(true);
        Frame = std::make_unique<TParIdentFrame>();
        Frame->Activate();
    }
    // The frame works on the layer and its tables, so it is destroyed before the base class takes
    // them down.
    void TearDown() override
    {
        Frame.reset();
        RegisterClassCreator(TLayerPar::ActionModuleClass, nullptr);
        ParLayerTest::TearDown();
    }
    // Registers the right again with another group: guests, which the test's user satisfies, or
    // administrators, which it does not. A later call replaces the earlier answer, and the frame
    // takes it into account at its next Update.
    void GrantSelect(bool Granted)
    {
        auto* admin = dynamic_cast<TStandInSysAdminMgr*>(Map->GetSysAdmin().get());
        // The assert leaves this helper only, not the test that called it.
        ASSERT_TRUE(admin);
        admin->RightsReg()->RegisterRight(TParIdentFrame::SelectRight, Granted ? sgGuests : sgAdministrators,
                                          {QStringLiteral("Nástroje"), QStringLiteral("Parcely"), QStringLiteral("Výběr")});
    }
    // A parcel of area 11 with the number 12/Sap. Without Id the item ISKN_ID is left out
    // altogether, and the frame has to find the identifier by the number: Sap "4" leads to 1002.
    // DigId is likewise left out when null.
    std::shared_ptr<IMapObject> Parcel(const char* Id, const char* Sap = "3", const char* DigId = nullptr)
    {
        TItems items = {{"CadNumber", "11"}, {"Tribe", "12"}, {"Sap", Sap}, {"Part", "0"}};
        if (Id)
            items.push_back({"ISKN_ID", Id});
        if (DigId)
            items.push_back({"DigId", DigId});
        return Object(3, 1, items);
    }
    // Asks the page "Informace" itself which parcel it holds; the result is empty when it holds
    // none.
    QString ShownId() const
    {
        QString id;
        Frame->frIsknIdent->GetId(id);
        return id;
    }
    // The user picks the page "Informace".
    void ChooseInformace()
    {
        Frame->pgcPar->SetActivePage(Frame->sbxIskn);
        // The handler is called by hand only if changing the page has not already recorded the
        // choice, so it does not run twice.
        if (!Frame->PlotInfo())
            Frame->pgcParChange();
    }

    std::unique_ptr<TParIdentFrame> Frame;
};

// One identified object and the state the frame should show after a single Update. The texts are
// UTF-8 and are converted for the comparison. Name appears in failure messages only; the tests
// themselves are numbered.
struct TFrameCase
{
    const char* Name;
    uint16_t Level;
    TItems Items;
    tSourceInfoPar Source;
    const char* PageCaption;
    const char* CadName;
    const char* ParLabel;
    const char* ParNum;
    const char* Iskn;
    bool MniPar;
    bool IsknTab;
    bool SeleOn;
    bool SeleOff;
    // Empty: the land-use line is hidden.
    const char* Use;
};

void PrintTo(const TFrameCase& c, std::ostream* os) { *os << c.Name; }

class ParIdentFrameCases : public ParIdentFrameTest, public testing::WithParamInterface<TFrameCase>
{
};

// Covers objects that have a parcel or house number: the page sbxObjekt is the one shown and
// sbxParcela is hidden. Objects without such data are tested separately below.
TEST_P(ParIdentFrameCases, ShowsTheIdentifiedObject)
{
    const TFrameCase& c = GetParam();
    // Replaces the siDATA from SetUp and must precede Update, which reads the setting.
    ParCfg()->SetSourceInfoPar(c.Source);
    Frame->Update(Object(c.Level, 7, c.Items));
    EXPECT_EQ(Frame->HeadPnl->text(), IdentElementCaption(ltPar));
    EXPECT_TRUE(Frame->sbxObjekt->TabVisible());
    EXPECT_FALSE(Frame->sbxParcela->TabVisible());
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxObjekt);
    EXPECT_EQ(Frame->sbxObjekt->Caption(), QString::fromUtf8(c.PageCaption));
    EXPECT_EQ(Frame->edtCadName->text(), QString::fromUtf8(c.CadName));
    EXPECT_EQ(Frame->lblPar->text(), QString::fromUtf8(c.ParLabel));
    EXPECT_EQ(Frame->edtParNum->text(), QString::fromUtf8(c.ParNum));
    EXPECT_EQ(Frame->ISKN(), QString::fromUtf8(c.Iskn));
    EXPECT_EQ(Frame->mniPar->isEnabled(), c.MniPar);
    EXPECT_EQ(Frame->sbxIskn->TabVisible(), c.IsknTab);
    EXPECT_EQ(Frame->tbxSeleOn->isEnabled(), c.SeleOn);
    EXPECT_EQ(Frame->tbxSeleOff->isEnabled(), c.SeleOff);
    // isVisibleTo asks whether the line would be visible if the frame were, so the result does not
    // depend on the frame being shown on the screen.
    EXPECT_EQ(Frame->edtVyuziti->isVisibleTo(Frame.get()), *c.Use != 0);
    if (*c.Use) {
        EXPECT_EQ(Frame->edtVyuziti->text(), QString::fromUtf8(c.Use));
    }
}

const TItems Area11 = {{"CadNumber", "11"}, {"Tribe", "12"}, {"Sap", "3"}, {"Part", "0"}};
// Takes the items by value, so the shared Area11 stays unchanged when a case adds to it.
TItems With(TItems Items, std::initializer_list<std::pair<const char*, const char*>> More)
{
    Items.insert(Items.end(), More);
    return Items;
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ParIdentFrameCases,
    testing::Values(
        TFrameCase{"AreaWithId", 3, With(Area11, {{"ISKN_ID", "1001"}}), siDATA, "Parcela", "Hradčany", "Parcela",
                   "12/3", "1001", true, true, true, false, ""},
        TFrameCase{"IdKeptInUnknownArea", 3,
                   {{"CadNumber", "99"}, {"Tribe", "12"}, {"Sap", "3"}, {"ISKN_ID", "1001"}}, siDATA, "Parcela", "",
                   "Parcela", "12/3", "1001", true, true, true, false, ""},
        TFrameCase{"IdFromNumber", 3, {{"CadNumber", "11"}, {"Tribe", "12"}, {"Sap", "4"}}, siDATA, "Parcela",
                   "Hradčany", "Parcela", "12/4", "1002", true, true, true, false, ""},
        TFrameCase{"UnknownAreaNoId", 3, {{"CadNumber", "99"}, {"Tribe", "12"}, {"Sap", "3"}}, siDATA, "Parcela",
                   "", "Parcela", "12/3", "", false, false, false, false, ""},
        TFrameCase{"BoundaryWithId", 2, With(Area11, {{"ISKN_ID", "1001"}}), siDATA, "Parcela", "Hradčany",
                   "Parcela", "12/3", "1001", true, true, false, false, ""},
        TFrameCase{"SourceNone", 3, With(Area11, {{"ISKN_ID", "1001"}}), siNONE, "Parcela", "Hradčany", "Parcela",
                   "12/3", "1001", false, false, false, false, ""},
        TFrameCase{"BuildingNoHouse", 4, {{"CadNumber", "11"}, {"Descriptive", "0"}}, siDATA, "Budova", "Hradčany",
                   "Č.popisné", "", "", true, false, false, false, ""},
        TFrameCase{"BuildingHouse", 4, {{"CadNumber", "11"}, {"Descriptive", "15"}}, siDATA, "Budova", "Hradčany",
                   "Č.popisné", "15", "", true, false, false, false, ""},
        TFrameCase{"Use5", 3, With(Area11, {{"ISKN_ID", "1001"}, {"Utilization", "5"}}), siDATA, "Parcela",
                   "Hradčany", "Parcela", "12/3", "1001", true, true, true, false, "vodní plochy, močály"},
        TFrameCase{"Use18", 3, With(Area11, {{"ISKN_ID", "1001"}, {"Utilization", "18"}}), siDATA, "Parcela",
                   "Hradčany", "Parcela", "12/3", "1001", true, true, true, false, " ???"},
        TFrameCase{"UseText", 3, With(Area11, {{"ISKN_ID", "1001"}, {"Utilization", "x"}}), siDATA, "Parcela",
                   "Hradčany", "Parcela", "12/3", "1001", true, true, true, false, " ???"}));

// Without a Tribe the two object pages swap: sbxParcela is shown and sbxObjekt hidden. The level 3
// and the number 42 come from the object's identifier, since the items do not give them.
TEST_F(ParIdentFrameTest, AnObjectWithoutTribeShowsOnlyTheObjectPage)
{
    Frame->Update(Object(3, 42, {{"LevelName", "plocha"}}));
    EXPECT_TRUE(Frame->sbxParcela->TabVisible());
    EXPECT_FALSE(Frame->sbxObjekt->TabVisible());
    EXPECT_FALSE(Frame->sbxIskn->TabVisible());
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxParcela);
    EXPECT_EQ(Frame->edtLevel->text(), QStringLiteral("3"));
    EXPECT_EQ(Frame->edtLevelName->text(), QStringLiteral("plocha"));
    EXPECT_EQ(Frame->edtDigID->text(), QStringLiteral("42"));
}

// Shows the precedence. The item Level = 9 wins over the object's level 3, but without the item
// LevelName the name is still made from the object's own 3. For the number, DigId (77) comes
// before ISKN_ID (1001), and that before the object's 42.
TEST_F(ParIdentFrameTest, TheObjectPageTakesTheDataItemsBeforeTheObject)
{
    Frame->Update(Object(3, 42, With(Area11, {{"ISKN_ID", "1001"}, {"Level", "9"}, {"ElementName", "plocha"}})));
    EXPECT_EQ(Frame->edtLevel->text(), QStringLiteral("9"));
    EXPECT_EQ(Frame->edtLevelName->text(), ParGraphicTypeToStr(3));
    EXPECT_EQ(Frame->edtElement->text(), QStringLiteral("plocha"));
    EXPECT_EQ(Frame->edtDigID->text(), QStringLiteral("1001"));
    Frame->Update(Object(3, 42, With(Area11, {{"ISKN_ID", "1001"}, {"DigId", "77"}})));
    EXPECT_EQ(Frame->edtDigID->text(), QStringLiteral("77"));
}

// A missing right hides the two commands instead of disabling them, and leaves mniPar alone. The
// first Update proves that they were visible before the right was withdrawn.
TEST_F(ParIdentFrameTest, WithoutTheRightTheSelectionCommandsAreHidden)
{
    Frame->Update(Parcel("1001"));
    EXPECT_TRUE(Frame->tbxSeleOn->isVisible());
    GrantSelect(false);
    Frame->Update(Parcel("1001"));
    EXPECT_FALSE(Frame->tbxSeleOn->isVisible());
    EXPECT_FALSE(Frame->tbxSeleOff->isVisible());
    EXPECT_TRUE(Frame->mniPar->isEnabled());
}

TEST_F(ParIdentFrameTest, WithoutTheParcelActionsTheRightIsNotAskedAndTheCommandsAreHidden)
{
    // The right granted in SetUp is still registered, so the commands can be hidden only because
    // the module is missing.
    RegisterClassCreator(TLayerPar::ActionModuleClass, nullptr);
    TShownMessages shown;
    Frame->Update(Parcel("1001"));
    EXPECT_FALSE(Frame->tbxSeleOn->isVisible());
    EXPECT_FALSE(Frame->tbxSeleOff->isVisible());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

// DigId "1" is a usable number, so the parcel is drawn by number. The second Update builds a new
// object, which shows that the state of the commands is read from the stored selection and not
// remembered from the click.
TEST_F(ParIdentFrameTest, AddingAParcelStoresAndDrawsItAndEnablesRemove)
{
    Frame->Update(Parcel("1001", "3", "1"));
    ASSERT_TRUE(Frame->tbxSeleOn->isEnabled());
    Frame->tbxSeleOn->trigger();
    EXPECT_TRUE(Par()->SelectPlotFile()->Exists(QStringLiteral("1001")));
    EXPECT_FALSE(Frame->tbxSeleOn->isEnabled());
    EXPECT_TRUE(Frame->tbxSeleOff->isEnabled());
    EXPECT_EQ(TNotingLayerPar::Drawn, QStringList{QStringLiteral("number 1 normal")});
    // Identified again, the stored selection sets the commands.
    Frame->Update(Parcel("1001", "3", "1"));
    EXPECT_FALSE(Frame->tbxSeleOn->isEnabled());
    EXPECT_TRUE(Frame->tbxSeleOff->isEnabled());
}

// DigId "0" counts as no number, although the object's own number is 1, so both drawing and
// erasing fall back to the identifier. Removing brings the two commands back to where they
// started.
TEST_F(ParIdentFrameTest, RemovingAParcelErasesItByItsIdentifierWithoutANumber)
{
    Frame->Update(Parcel("1001", "3", "0"));
    Frame->tbxSeleOn->trigger();
    Frame->tbxSeleOff->trigger();
    EXPECT_FALSE(Par()->SelectPlotFile()->Exists(QStringLiteral("1001")));
    EXPECT_TRUE(Frame->tbxSeleOn->isEnabled());
    EXPECT_FALSE(Frame->tbxSeleOff->isEnabled());
    EXPECT_EQ(TNotingLayerPar::Drawn,
              (QStringList{QStringLiteral("id 1001 normal"), QStringLiteral("id 1001 erase")}));
}

TEST_F(ParIdentFrameTest, AtTheLimitTheSelectionWarnsAndTheCommandsStay)
{
    ParCfg()->GetSele()->SetMaxSelePlots(1);
    // Fills the only place directly in the table, past the frame, before the parcel is identified.
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1002")));
    Frame->Update(Parcel("1001", "3", "1"));
    TShownMessages shown;
    // The command is enabled although the selection is full: the limit is checked at the click,
    // not when the parcel is shown. After the refusal the selection, the drawing and both commands
    // are as before it.
    Frame->tbxSeleOn->trigger();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Dosaženo max. počtu parcel výběru !")});
    EXPECT_FALSE(Par()->SelectPlotFile()->Exists(QStringLiteral("1001")));
    EXPECT_TRUE(Frame->tbxSeleOn->isEnabled());
    EXPECT_FALSE(Frame->tbxSeleOff->isEnabled());
    EXPECT_TRUE(TNotingLayerPar::Drawn.isEmpty());
}

// The cadastre table is opened when the page is first needed, not at Update. From then on the
// choice holds: the next parcel opens on the same page, here even one without an identifier, found
// as 1002 by its number 12/4.
TEST_F(ParIdentFrameTest, InformaceOnceChosenOpensTheNextParcelOnIt)
{
    Frame->Update(Parcel("1001"));
    EXPECT_FALSE(Frame->HoldsIsknTbl()) << "the cadastre table is opened on first need";
    ChooseInformace();
    EXPECT_TRUE(Frame->PlotInfo());
    EXPECT_TRUE(Frame->HoldsIsknTbl());
    EXPECT_EQ(ShownId(), QStringLiteral("1001"));
    EXPECT_FALSE(Frame->frIsknIdent->lblDataKeDni->text().isEmpty());

    Frame->Update(Parcel(nullptr, "4"));
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxIskn);
    EXPECT_EQ(ShownId(), QStringLiteral("1002"));
}

// Area 99 without an identifier has no page "Informace", so the frame falls back to the object
// page. PlotInfo keeps the user's choice meanwhile, and the next parcel that has the page opens on
// it again.
TEST_F(ParIdentFrameTest, AParcelWithoutInformaceBetweenDoesNotEndTheChoice)
{
    Frame->Update(Parcel("1001"));
    ChooseInformace();
    Frame->Update(Object(3, 7, {{"CadNumber", "99"}, {"Tribe", "12"}, {"Sap", "3"}}));
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxObjekt);
    EXPECT_TRUE(Frame->PlotInfo());
    Frame->Update(Parcel("1002", "4"));
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxIskn);
    EXPECT_EQ(ShownId(), QStringLiteral("1002"));
}

// Here the user leaves the page, which clears PlotInfo, unlike the fallback made by the frame
// itself. The next parcel therefore stays on the object page.
TEST_F(ParIdentFrameTest, PickingAnotherPageEndsTheChoice)
{
    Frame->Update(Parcel("1001"));
    ChooseInformace();
    Frame->pgcPar->SetActivePage(Frame->sbxObjekt);
    Frame->pgcParChange();
    EXPECT_FALSE(Frame->PlotInfo());
    Frame->Update(Parcel("1002", "4"));
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxObjekt);
}

TEST_F(ParIdentFrameTest, TheSameParcelAgainIsNotReloaded)
{
    Frame->Update(Parcel("1001"));
    ChooseInformace();
    ASSERT_EQ(ShownId(), QStringLiteral("1001"));
    const QString marker = QStringLiteral("not reloaded");
    // Loading the parcel writes this label, so a text put there by hand survives only if the
    // second Update skips the loading.
    Frame->frIsknIdent->sttCisPar->setText(marker);
    Frame->Update(Parcel("1001"));
    EXPECT_EQ(Frame->frIsknIdent->sttCisPar->text(), marker);
}

// Hiding goes further than changing the page: the table is released, the shown identifier is
// emptied and the choice forgotten. The last Update confirms that, as the next parcel opens on the
// object page.
TEST_F(ParIdentFrameTest, HidingTheIdentificationReleasesTheTablesAndReturnsToParcela)
{
    Frame->Update(Parcel("1001"));
    ChooseInformace();
    ASSERT_TRUE(Frame->HoldsIsknTbl());
    Frame->DoOnIdentHide();
    EXPECT_FALSE(Frame->HoldsIsknTbl());
    EXPECT_FALSE(Frame->PlotInfo());
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxObjekt);
    EXPECT_TRUE(ShownId().isEmpty());
    Frame->Update(Parcel("1002", "4"));
    EXPECT_EQ(Frame->pgcPar->ActivePage(), Frame->sbxObjekt);
}

// 9999 is in none of the PAR records, but the object carries it, so the page is offered all the
// same. The missing record comes to light when the page loads it, with exactly one message.
TEST_F(ParIdentFrameTest, AParcelMissingFromTheCadastreWarns)
{
    Frame->Update(Parcel("9999"));
    TShownMessages shown;
    ChooseInformace();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Záznam parcely nebyl nalezen !")});
}

// The layer refers to the frame by its class name only, so the two names must stay equal and the
// class registered under them; otherwise the window could not create the frame.
TEST_F(ParIdentFrameTest, TheLayerPutsTheFrameIntoTheIdentificationWindow)
{
    EXPECT_TRUE(IsClassRegistered(TParIdentFrame::ClassName));
    EXPECT_EQ(TLayerPar::IdentFrameClass, TParIdentFrame::ClassName);
}

} // namespace
} // namespace partest
