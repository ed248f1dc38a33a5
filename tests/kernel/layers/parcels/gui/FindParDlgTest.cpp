// The parcel search offscreen: the graphic world with a cadastral-areas
// layer double, the cadastre world over the fixture's KATUZE, the numbering
// kind, and OK refused without an area.
#include "kernel/layers/parcels/gui/FindParDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "support/ShownMessages.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace findpardlgtest {

using karbo::test::WhileModal;

// The cadastral-areas layer: its choice set by the test.
class TCadDouble : public ILayerCad
{
public:
    // Starts true, so a test has to switch the data off on purpose, as the NoData case does.
    bool HasData = true;
    // Zero plays the cancelled choice: Select then returns false and leaves the caller's number as
    // it was.
    int32_t Chosen = 0;
    // Counts the calls of Select, refused ones too, so a test can show that the layer was never
    // asked.
    int Asked = 0;
    QString GetName(int32_t Number, const QString& Default) override
    {
        // Two areas have names; for another number the caller gets back its own default.
        return Number == 11 ? QStringLiteral("Hradčany") : Number == 12 ? QStringLiteral("Bubeneč") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t& Number) override
    {
        ++Asked;
        if (Chosen == 0)
            return false;
        Number = Chosen;
        return true;
    }
    bool ExistsDataFile() override { return HasData; }
};

class TLayersDouble : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> Cad;
    // Any other layer type looks absent. After a reset of Cad the same null is returned for ltCad
    // as well.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override { return Type == ltCad ? Cad : nullptr; }
};

class FindPar : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        StandardAreas();
        Layers->Cad = Cad;
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        // The doubles leave the map before the base class tears down, in the reverse order of
        // SetUp, so no later test finds this one's layers there.
        Map->SetLayers(nullptr);
        CadastreStore::TearDown();
    }
    // Held here as well as in Layers, so a test can drop the layer from the manager and still read
    // Asked.
    std::shared_ptr<TCadDouble> Cad = std::make_shared<TCadDouble>();
    std::shared_ptr<TLayersDouble> Layers = std::make_shared<TLayersDouble>();
};

TEST_F(FindPar, TheGraphicWorldPicksTheAreaFromTheLayerAndAnswersOnlyOnOk)
{
    TShownMessages shown;
    Cad->Chosen = 11;
    // The handler is handed over before Execute, because Execute returns only after the dialog has
    // closed.
    WhileModal<TfrmFindPar>([&shown](TfrmFindPar& D) {
        EXPECT_EQ(D.windowTitle(), QStringLiteral("Hledání parcely"));
        EXPECT_EQ(D.crcCad->text(), QString());
        EXPECT_FALSE(D.cmbDruh->isEnabled());
        EXPECT_EQ(D.cmbDruh->currentIndex(), -1);
        D.OkBtn->click();
        // Comparing the whole list also proves that the refusal was shown once and that nothing
        // came before it.
        EXPECT_EQ(shown.Texts, QStringList{TfrmFindPar::NoAreaText});
        EXPECT_TRUE(D.isVisible());
        D.crcCadButtonClick();
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Hradčany"));
        D.numKmen->SetValue(123);
        D.numPod->SetValue(4);
        D.numDil->SetValue(2);
        D.OkBtn->click();
    });
    tPlotID plot;
    ASSERT_TRUE(TfrmFindPar::Execute(plot));
    // The 11 comes from the layer's choice and 123, 4 and 2 from the three edits, in that order.
    EXPECT_EQ(plot, (tPlotID{11, TPlotNumber::Make(123, 4, 2)}));

    // Every run starts without an area; a cancelled one answers nothing.
    WhileModal<TfrmFindPar>([](TfrmFindPar& D) {
        EXPECT_EQ(D.crcCad->text(), QString());
        EXPECT_EQ(D.PlotID().CadNumber, 0);
        D.crcCadButtonClick();
        D.CancelBtn->click();
    });
    // The plot still holds 11 and 123/4-2 from the confirmed run, so a cancelled run that cleared
    // or overwrote it would be noticed.
    const tPlotID before = plot;
    EXPECT_FALSE(TfrmFindPar::Execute(plot));
    EXPECT_EQ(plot, before);
}

// Layer false takes the layer out of the manager; Data false leaves it there but lets
// ExistsDataFile answer false.
struct TBeepCase
{
    const char* Name;
    bool Layer;
    bool Data;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const TBeepCase& c, std::ostream* os) { *os << c.Name; }

class FindParBeeps : public FindPar, public testing::WithParamInterface<TBeepCase>
{
};

TEST_P(FindParBeeps, WithoutTheAreasLayerOrItsDataThePickerBeeps)
{
    const TBeepCase& c = GetParam();
    // Only the manager's pointer is dropped; the fixture's own Cad lives on for the settings and
    // the Asked check below.
    if (!c.Layer)
        Layers->Cad.reset();
    Cad->HasData = c.Data;
    // An area stands ready to be chosen, so an empty text can only mean that the picker did not
    // get as far as Select.
    Cad->Chosen = 11;
    int beeps = 0;
    TBeepHandlerScope beep([&] { ++beeps; });
    WhileModal<TfrmFindPar>([](TfrmFindPar& D) {
        D.crcCadButtonClick();
        EXPECT_EQ(D.crcCad->text(), QString());
        D.CancelBtn->click();
    });
    tPlotID plot;
    EXPECT_FALSE(TfrmFindPar::Execute(plot));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Cad->Asked, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindParBeeps,
                         testing::Values(TBeepCase{"NoLayer", false, true}, TBeepCase{"NoData", true, false}),
                         [](const auto& i) { return std::string(i.param.Name); });

struct TKindCase
{
    const char* Name;
    const char* Picked; // nullptr: the kind offered
    tDruhCislovaniPar Expected;
};
void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.Name; }

class FindParKinds : public FindPar, public testing::WithParamInterface<TKindCase>
{
};

TEST_P(FindParKinds, TheCadastreWorldKeepsTheAreaHandedInAndAnswersTheKind)
{
    const TKindCase& c = GetParam();
    WhileModal<TfrmFindPar>([&c](TfrmFindPar& D) {
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Dolní Újezd"));
        EXPECT_TRUE(D.crcCad->isReadOnly());
        // With the area fixed by the caller, typing starts at the first number.
        EXPECT_EQ(D.focusWidget(), D.numKmen);
        EXPECT_TRUE(D.cmbDruh->isEnabled());
        EXPECT_EQ(D.cmbDruh->count(), 2);
        EXPECT_EQ(D.cmbDruh->currentText(), QStringLiteral("Pozemková parcela"));
        // The null case leaves the combo alone and so tests the default. A text not in the list
        // would give index -1 and clear the choice.
        if (c.Picked)
            D.cmbDruh->setCurrentIndex(D.cmbDruh->findText(QString::fromUtf8(c.Picked)));
        D.numKmen->SetValue(7);
        D.OkBtn->click();
    });
    tPlotID plot;
    // None of the cases expects dcNone, so the kind compared below must have been written by
    // Execute.
    tDruhCislovaniPar kind = dcNone;
    ASSERT_TRUE(TfrmFindPar::Execute(600002, plot, kind));
    // The two numbers left untouched count as 0.
    EXPECT_EQ(plot, (tPlotID{600002, TPlotNumber::Make(7, 0, 0)}));
    EXPECT_EQ(kind, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindParKinds,
                         testing::Values(TKindCase{"Offered", nullptr, dcPozemkova},
                                         TKindCase{"Land", "Pozemková parcela", dcPozemkova},
                                         TKindCase{"Building", "Stavební parcela", dcStavebni}),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(FindPar, TheCadastreWorldWithoutAnAreaPicksOneFromTheCadastre)
{
    WhileModal<TfrmFindPar>([](TfrmFindPar& D) {
        EXPECT_EQ(D.crcCad->text(), QString());
        EXPECT_FALSE(D.crcCad->isReadOnly());
        EXPECT_FALSE(D.cmbDruh->isEnabled()) << "no kind asked";
        // Nested handler: it must be in place before the button click below opens the browser on
        // top of this dialog.
        WhileModal<TBrowserDlg>([](TBrowserDlg& B) {
            // Only the top-level nodes are searched. If no row had the code, the focus would stay
            // where it was and the check for Lhota would fail.
            for (const auto& node : B.IdaBrowser->RootNode()->Children)
                if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), "KOD")
                        .toUInt() == 600003)
                    B.IdaBrowser->SetFocusedNode(node.get());
            B.OkBtn->click();
        });
        D.crcCadButtonClick();
        EXPECT_EQ(D.crcCad->text(), QStringLiteral("Lhota"));
        // This is the highest value the edit allows, and still below the 32-bit signed limit of
        // 2147483647.
        D.numKmen->SetValue(2147483640);
        D.OkBtn->click();
    });
    tPlotID plot;
    ASSERT_TRUE(TfrmFindPar::Execute(0, plot));
    EXPECT_EQ(plot, (tPlotID{600003, TPlotNumber::Make(2147483640u, 0, 0)}));
    EXPECT_EQ(Cad->Asked, 0) << "the cadastre world does not ask the layer";
}

TEST_F(FindPar, TheNumbersKeepTheirBounds)
{
    WhileModal<TfrmFindPar>([](TfrmFindPar& D) {
        EXPECT_EQ(D.numKmen->MaxValue().toLongLong(), 2147483640);
        EXPECT_EQ(D.numPod->MaxValue().toInt(), 64000);
        EXPECT_EQ(D.numDil->MaxValue().toInt(), 255);
        EXPECT_EQ(D.numDil->maxLength(), 3);
        // A number above the bound is cut to it, not refused: 99999 becomes 64000.
        D.numPod->SetText(QStringLiteral("99999"));
        EXPECT_EQ(D.numPod->Value().toInt(), 64000);
        D.CancelBtn->click();
    });
    tPlotID plot;
    EXPECT_FALSE(TfrmFindPar::Execute(plot));
}

} // namespace findpardlgtest
