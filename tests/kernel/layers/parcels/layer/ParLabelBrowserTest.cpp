// The browser of the parcel labels offscreen over a real parcel list: the
// information of the chosen label's parcel asked of the layer, the search
// positioning the list, the enabling of its three commands and the update
// of the labels' register identifiers.
#include "kernel/layers/parcels/layer/ParLabelBrowser.h"

#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/layer/ParIsknLink.h"
#include "InterruptingProgress.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace parlabelbrowsertest {

using karbo::test::WhileModal;

// Grants just the rights listed in Granted, compared without regard to case. The list starts
// empty, so a test has to add the right it needs.
class TRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName, Qt::CaseInsensitive); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QStringList Granted;
};

// The layer as the browser sees it. Tests change HasPar, Config and List before the browser opens
// and read Shown afterwards.
class TParDouble : public ILayerPar
{
public:
    bool HasPar = true;
    QStringList Shown;
    std::shared_ptr<TLayerParCfg> Config = TLayerParCfg::Create();
    // Null stands for a layer without an open parcel list. SetUp fills it and TearDown lets it go.
    IPARFilePtr List;
    TLayerType GetLayerType() override { return ltPar; }
    ILayerConfigPtr Cfg() override { return Config; }
    bool ExistIsknPar() override { return HasPar; }
    std::shared_ptr<IPARFile> GetParLstFile() override { return List; }
    void ShowParInfo(const QString& ID) override { Shown << ID; }
    using ILayerPar::ShowParInfo;
    bool SelectSpecial(const QString&, QVariant&) override { return false; }
    QString SpecialDescription(const QString&, const QVariant&) override { return QString(); }
};

// What counts is mainly that this layer exists: it offers no selection and gives back the default
// name it was handed.
class TCadDouble : public ILayerCad
{
public:
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TParDouble> Par = std::make_shared<TParDouble>();
    std::shared_ptr<ILayerComm> Cad = std::make_shared<TCadDouble>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        // Layer types other than these two give null, and so does ltCad once a test has reset Cad.
        return Type == ltPar ? std::shared_ptr<ILayerComm>(Par) : Type == ltCad ? Cad : nullptr;
    }
};

class ParLabels : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        StandardAreas();
        // Label 1 has its own identifier, 2 gets one from the parcel stored below and 3 has
        // neither. Area 600003 holds 5 and 6/1 for the search, while 600002 is left without
        // labels.
        MakePlotLst({PlotRec(600001, 1, 0, 0, "7777", 1000, 1000), PlotRec(600001, 2, 0, 0, "", 2000, 1000),
                     PlotRec(600001, 3, 0, 0, "", 3000, 1000), PlotRec(600003, 5, 0, 0, "", 4000, 1000),
                     PlotRec(600003, 6, 1, 0, "", 5000, 1000)});
        CreateBlock(btPAR);
        InsertPar(TParRow{"5002", "PKN", 600001, 2, 0, 0, dcPozemkova});
        TIdaError e;
        Layers->Par->List = TParFile::Open(Db, PlotLstTableName, e, {});
        ASSERT_TRUE(Layers->Par->List);
        // Admin shares the Rights object, so a right granted later in a test body is seen through
        // it as well.
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        // The doubles are detached from the map and the layer's list is released before the base
        // class takes the store down, so the fixture holds no open list over it.
        Map->SetLayers(nullptr);
        Map->SetSysAdmin(nullptr);
        Layers->Par->List.reset();
        CadastreStore::TearDown();
    }

    // Runs Body in the browser over the parcel list.
    void Browse(const std::function<void(TfrmBrPar&)>& Body)
    {
        const IidaTablePtr table = Ida->TableOpen(Session, Db, PlotLstTableName, QString());
        ASSERT_TRUE(table);
        // The body has to be registered before InternalExecute, which shows the form; it runs
        // while the form is modal. The flag makes the test fail if the form never appeared and the
        // checks in Body were silently skipped.
        bool ran = false;
        WhileModal<TfrmBrPar>([&](TfrmBrPar& B) {
            ran = true;
            Body(B);
        });
        TfrmBrPar form;
        form.InternalExecute(table, PlotLstColumns(), QStringLiteral("PAR_TEST"), QString(), QStringLiteral("Parcely"));
        EXPECT_TRUE(ran);
    }

    // Gives 0 when no label is selected. "Tribe" returns the stem number; another field name
    // returns the area number.
    static uint32_t Focused(TfrmBrPar& B, const char* Field)
    {
        tPlotRec r;
        if (!B.SelectedLabel(r))
            return 0;
        return QString::fromLatin1(Field) == QLatin1String("Tribe") ? r.PlotID.PlotNumber.Tribe
                                                                      : uint32_t(r.PlotID.CadNumber);
    }

    // Goes through the direct children of the root and compares the value from the data source. If
    // no row has the number, the focus stays where it was.
    static void FocusTribe(TfrmBrPar& B, uint32_t Tribe)
    {
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), "Tribe").toUInt() ==
                Tribe)
                B.IdaBrowser->SetFocusedNode(node.get());
    }

    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
};

TEST_F(ParLabels, InformationAsksTheLayerByTheLabelsIdentifierOrItsLandParcel)
{
    TShownMessages shown;
    Browse([&](TfrmBrPar& B) {
        // Label 1 passes on its own "7777", label 2 finds parcel "5002", and label 3 finds
        // nothing, so it adds the single message instead of a third request.
        FocusTribe(B, 1);
        B.InfoBtnClick();
        FocusTribe(B, 2);
        B.InfoBtnClick();
        FocusTribe(B, 3);
        B.InfoBtnClick();
    });
    EXPECT_EQ(Layers->Par->Shown, (QStringList{QStringLiteral("7777"), QStringLiteral("5002")}));
    EXPECT_EQ(shown.Texts, QStringList{NoIsknIdText});
}

TEST_F(ParLabels, InformationNeedsTheLayersParcelList)
{
    // Label 1 carries its own identifier, yet without the layer's list the click must not reach
    // ShowParInfo.
    Layers->Par->List.reset();
    Browse([&](TfrmBrPar& B) {
        FocusTribe(B, 1);
        B.InfoBtnClick();
    });
    EXPECT_TRUE(Layers->Par->Shown.isEmpty());
}

TEST_F(ParLabels, TheSearchPositionsAtTheParcelOrTheAreasFirstParcel)
{
    TShownMessages shown;
    Browse([&](TfrmBrPar& B) {
        // A full number goes to that very label, 6/1 in area 600003.
        B.FindPlot(tPlotID{600003, TPlotNumber::Make(6, 1, 0)});
        EXPECT_EQ(Focused(B, "Tribe"), 6u);
        // A number of zeros asks for the area alone. The first label of 600003 is 5, so the focus
        // moves back from 6 to 5.
        B.FindPlot(tPlotID{600003, TPlotNumber::Make(0, 0, 0)});
        EXPECT_EQ(Focused(B, "Tribe"), 5u);
        EXPECT_EQ(Focused(B, "CadNumber"), 600003u);
        // Checked before the next search, so that the message below can come only from the area
        // without labels.
        EXPECT_TRUE(shown.Texts.isEmpty());
        B.FindPlot(tPlotID{600002, TPlotNumber::Make(0, 0, 0)});
        EXPECT_EQ(shown.Texts, QStringList{TfrmBrPar::NoParcelsText});
    });
}

// The program registers its report service; the browsers' report menus
// depend on it.
class TReports : public IFastReport
{
public:
    // Does nothing: the enabling tests need the service to be present, not to print.
    void Preview(const QString&, const TTemplateCfg&, const TfrReportArgs&) override {}
    bool Design(const QString&, TTemplateCfg&, const TfrReportArgs&) override { return false; }
};

// Reports to HasPar are the conditions set up before the check; Info, Find and Akt are the
// expected states of the three buttons.
struct TEnableCase
{
    const char* Name;
    bool Reports;
    bool Selected;
    tSourceInfoPar Source;
    bool CadLayer;
    bool Right;
    bool Filtered;
    bool HasPar;
    bool Info;
    bool Find;
    bool Akt;
};
void PrintTo(const TEnableCase& C, std::ostream* os) { *os << C.Name; }

class ParLabelsEnabling : public ParLabels, public testing::WithParamInterface<TEnableCase>
{
};

TEST_P(ParLabelsEnabling, TheCommandsFollowTheirConditions)
{
    const TEnableCase& c = GetParam();
    Layers->Par->Config->SetSourceInfoPar(c.Source);
    // The layer is removed before Browse, so the form meets the missing layer from its start.
    if (!c.CadLayer)
        Layers->Cad.reset();
    if (c.Right)
        Rights->Granted << QStringLiteral("Tools\\Par\\AktIskn");
    Layers->Par->HasPar = c.HasPar;
    // The report service is shared by the whole program. The guard puts the former one back
    // however the test ends, so later tests are not affected.
    const IFastReportPtr saved = SetFastReport(c.Reports ? std::make_shared<TReports>() : nullptr);
    const auto restore = qScopeGuard([&saved] { SetFastReport(saved); });
    Browse([&](TfrmBrPar& B) {
        if (c.Filtered) {
            // The condition holds for each label of the fixture, so no row disappears and the case
            // tests the presence of a filter, not an empty list.
            ASSERT_TRUE(B.ApplyFilter(QStringLiteral("Tribe > 0")));
        }
        if (c.Selected)
            FocusTribe(B, 2);
        else
            B.IdaBrowser->SetFocusedNode(nullptr);
        // Called directly so that the button states are worked out from the focus and filter just
        // set.
        B.UpdateControls();
        EXPECT_EQ(B.InfoBtn->isEnabled(), c.Info);
        EXPECT_EQ(B.sbtFind->isEnabled(), c.Find);
        EXPECT_EQ(B.sbtAktIskn->isEnabled(), c.Akt);
    });
}

// A missing selection or report service disables all three commands. A missing source disables
// just the information, and a missing areas layer just the search. A missing right, an active
// filter or no cadastre parcels disable just the update. NoCadastralAreasLayer also uses
// siINTERNET, which shows that the information works with that source too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParLabelsEnabling,
    testing::Values(TEnableCase{"AllGiven", true, true, siDATA, true, true, false, true, true, true, true},
                    TEnableCase{"NothingSelected", true, false, siDATA, true, true, false, true, false, false, false},
                    TEnableCase{"NoInformationSource", true, true, siNONE, true, true, false, true, false, true, true},
                    TEnableCase{"NoCadastralAreasLayer", true, true, siINTERNET, false, true, false, true, true, false, true},
                    TEnableCase{"NoRight", true, true, siDATA, true, false, false, true, true, true, false},
                    TEnableCase{"Filtered", true, true, siDATA, true, true, true, true, true, true, false},
                    TEnableCase{"NoReportService", false, true, siDATA, true, true, false, true, false, false, false},
                    TEnableCase{"NoCadastreParcels", true, true, siDATA, true, true, false, false, true, true, false}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST_F(ParLabels, TheUpdateWritesTheStoredListNotTheCopyOnScreen)
{
    auto presenter = std::make_shared<partest::TInterruptingProgress>();
    TProgressPresenterScope scope(presenter);
    // The handler is called directly, so the test does not depend on the button being enabled. The
    // presenter takes the progress and its caption proves that the update of the labels ran.
    Browse([&](TfrmBrPar& B) { B.sbtAktIsknClick(); });
    EXPECT_EQ(presenter->Caption, IsknLinkCaption);
    TIdaError e;
    // Read through a new handle after the browser has closed, so the values come from the stored
    // list and not from the form's rows.
    const IPARFilePtr f = TParFile::Open(Db, PlotLstTableName, e, {});
    ASSERT_TRUE(f);
    tPlotRec r;
    // Label 2 was empty and now has the identifier of its parcel.
    ASSERT_TRUE(f->RecordRead(tPlotID{600001, TPlotNumber::Make(2, 0, 0)}, r));
    EXPECT_EQ(r.ISKN_ID, QStringLiteral("5002"));
    // PAR holds no parcel 1, so this label must keep the identifier it had.
    ASSERT_TRUE(f->RecordRead(tPlotID{600001, TPlotNumber::Make(1, 0, 0)}, r));
    EXPECT_EQ(r.ISKN_ID, QStringLiteral("7777"));
}

} // namespace parlabelbrowsertest
