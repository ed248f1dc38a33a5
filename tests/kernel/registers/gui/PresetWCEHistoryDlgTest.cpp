// The preset of one layer's event for the batch, offscreen over real price,
// firm and legislative tables: the price picker and messages answered
// through their seams.
#include "RegisterGuiFixture.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/WCELegislativeFile.h"
#include "kernel/registers/WCEPriceFile.h"
#include "kernel/registers/gui/PresetWCEHistoryDlg.h"
#include "kernel/registers/gui/WCEPriceBrw.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace presetwcehistorydlgtest {

namespace {

// A price key of the three parts the tests vary; the rest keeps its defaults.
TWCE_IdPriceRec Id(int32_t Firm, uint16_t Level, int32_t Operation)
{
    TWCE_IdPriceRec r;
    r.Firm = Firm;
    r.Level = Level;
    r.Operation = Operation;
    return r;
}

// Fixture with real tables, one firm and two layers. Run stores the test's body, and Modal passes
// each dialog to the handler for its type. The price picker opens while the body of the preset
// dialog is still running.
class WCEPresetDialog : public RegisterGuiWorld<TWCEPriceBrw>
{
protected:
    WCEPresetDialog() : RegisterGuiWorld({QStringLiteral("PresetWCEHistoryDlg"), QStringLiteral("WCEPriceBrw")}) {}
    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TIdaError e;
        Prices = TWCEPriceFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(Prices);
        Legislative = TWCELegislativeFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(Legislative);
        // Needed just to store firm 5; the row stays in the table after this pointer is gone.
        const IWCEFirmFilePtr firms = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(firms);
        TWCEFirmRec f;
        f.Id = 5;
        f.Nazev = QStringLiteral("Silnice a.s.");
        f.Active = true;
        ASSERT_TRUE(firms->AddRec(f));
        TWCEConfig c;
        // The register layers are 12 and 20, and 20 alone is priced by slope. Tests use 0 and 13
        // as numbers outside this list.
        c.Levels = {{12, QStringLiteral("Značky")}, {20, QStringLiteral("Zeleň")}};
        c.SlopeLevels.set(20);
        SetWCEConfig(c);
    }
    void TearDown() override
    {
        Prices.reset();
        Legislative.reset();
        // The configuration is shared by the whole program, so the default one is put back for
        // later tests.
        SetWCEConfig(TWCEConfig());
        RegisterGuiWorld::TearDown();
    }
    void Modal(QDialog& D) override
    {
        if (auto* b = dynamic_cast<TWCEPriceBrw*>(&D)) {
            if (OnPicker)
                OnPicker(*b);
        } else if (auto* f = dynamic_cast<TPresetWCEHistoryDlg*>(&D)) {
            if (OnDialog)
                OnDialog(*f);
        }
    }
    // Stores a price that the picker can offer. The array holds the three unit prices, of which
    // the second and third matter for pricing by slope.
    void AddPrice(uint8_t Type, const TWCE_IdPriceRec& IdPrice, std::array<double, 3> Price, bool Slopes = false)
    {
        TWCEPriceRec r;
        r.WCEType = Type;
        r.IdPrice = IdPrice;
        r.SpecifPrice = {Slopes, Price};
        ASSERT_TRUE(Prices->AddRec(r));
    }
    bool Run(TPresetWCEHistoryRec& Rec, const std::function<void(TPresetWCEHistoryDlg&)>& Body)
    {
        OnDialog = Body;
        return TPresetWCEHistoryDlg::Execute(Rec);
    }
    // The picker answers with the row of the key text.
    void PickPrice(const QString& Key)
    {
        OnPicker = [Key](TWCEPriceBrw& f) {
            for (const auto& node : f.IdaBrowser->RootNode()->Children)
                if (f.IdaBrowser->DataSource()->GetValue(f.IdaBrowser->Row(node.get())->Record.data(), "Id").toString() ==
                    Key)
                    f.IdaBrowser->SetFocusedNode(node.get());
            // Comes between focusing and clicking because click() does nothing on a disabled
            // button, and the focus was set by code rather than by a user.
            f.UpdateControls();
            f.OkBtn->click();
            QApplication::processEvents();
        };
    }
    // False means that a check kept the dialog open.
    static bool ClickOK(TPresetWCEHistoryDlg& D)
    {
        D.OKBtn->click();
        QApplication::processEvents();
        return !D.isVisible();
    }
    static TPresetWCEHistoryRec Preset(uint16_t Level)
    {
        TPresetWCEHistoryRec r;
        r.IdPrice.Level = Level;
        return r;
    }

    IWCEPriceFilePtr Prices;
    IWCELegislativeFilePtr Legislative;
    std::function<void(TPresetWCEHistoryDlg&)> OnDialog;
    std::function<void(TWCEPriceBrw&)> OnPicker;
};

} // namespace

TEST_F(WCEPresetDialog, ANewPresetStartsOnTodayAsAnOperatingEventOfItsLayer)
{
    TPresetWCEHistoryRec rec = Preset(20);
    // Taken before the dialog opens. Rounded down to midnight below, it is a lower bound that
    // holds for a date without a time and also if midnight passes meanwhile.
    const TDateTime before = Now();
    Run(rec, [&](TPresetWCEHistoryDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nastavení záznamu provozní či kapitálové události"));
        EXPECT_EQ(d.pcPages->currentWidget(), d.tsMain);
        EXPECT_TRUE(d.rbWorking->isChecked());
        EXPECT_GE(d.dtFinishDate->Date(), std::floor(before));
        EXPECT_EQ(d.cbLevel->currentText(), QStringLiteral("Zeleň"));
        EXPECT_TRUE(d.cbLevel->ReadOnly());
        EXPECT_FALSE(d.SelectOperationBtn->isEnabled()) << "no firm yet";
        EXPECT_FALSE(d.cbPriceBySlope->isHidden()) << "a slope level is configured";
    });
    EXPECT_EQ(rec.FinishDate, 0) << "Návrat keeps the caller's preset";

    // The second half runs without any slope layer: the slope box and the two extra prices must be
    // hidden and the price group made lower.
    SetWCEConfig([] {
        TWCEConfig c;
        c.Levels = {{12, QStringLiteral("Značky")}};
        return c;
    }());
    rec = Preset(12);
    Run(rec, [](TPresetWCEHistoryDlg& d) {
        EXPECT_TRUE(d.cbPriceBySlope->isHidden());
        EXPECT_TRUE(d.edPriceUM2->isHidden());
        EXPECT_TRUE(d.edPriceUM3->isHidden());
        EXPECT_EQ(d.gbPrice->height(), 50);
    });
}

TEST_F(WCEPresetDialog, OkStoresTheChosenPriceTypeAndTextsCut)
{
    // A price with slopes, so all three amounts and the slope flag have to travel from the table
    // through the dialog into the record.
    AddPrice(WCETypeCapital, Id(5, 20, 3), {100, 80, 60}, true);
    TWCELegislativeRec doc;
    doc.Id = 4;
    doc.Specif = QStringLiteral("Zákon");
    ASSERT_TRUE(Legislative->AddRec(doc));
    TPresetWCEHistoryRec rec = Preset(20);
    // With a firm given, the operation button is enabled and the preset's own date is kept instead
    // of today's.
    rec.IdPrice.Firm = 5;
    rec.FinishDate = 45000;
    rec.LegislativeDoc = 4;
    ASSERT_TRUE(Run(rec, [this](TPresetWCEHistoryDlg& d) {
        EXPECT_EQ(d.dtFinishDate->Date(), 45000) << "a preset with a firm keeps its date";
        EXPECT_EQ(d.edSpecifLegislative->text(), QStringLiteral("Zákon"));
        ASSERT_TRUE(d.SelectOperationBtn->isEnabled());
        // Chosen before the price is picked, to match the key below, whose leading 1 is the
        // capital type.
        d.rbCapital->click();
        PickPrice(QStringLiteral("1/5/20/3/0//0"));
        d.SelectOperationBtn->click();
        EXPECT_EQ(d.cisOperation->Code(), 3);
        EXPECT_EQ(d.edPriceUM2->AsDouble(), 80);
        // Ten characters more than are stored; the record must end up with 50.
        d.edPerformer->setText(QString(60, QLatin1Char('p')));
        d.edPohyb->setText(QStringLiteral("sklad"));
        // Blanks, a tab and line ends around the word, all of which must be gone from the stored
        // comment.
        d.memComment->setPlainText(QStringLiteral("  \tpozn\u00e1mka\r\n "));
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(rec.WCEType, WCETypeCapital);
    EXPECT_EQ(rec.IdPrice.Firm, 5);
    EXPECT_EQ(rec.IdPrice.Level, 20);
    EXPECT_EQ(rec.IdPrice.Operation, 3);
    EXPECT_TRUE(rec.SpecifPrice.PriceBySlope);
    EXPECT_EQ(rec.SpecifPrice.Price, (std::array<double, 3>{100, 80, 60}));
    EXPECT_EQ(rec.LegislativeDoc, 4);
    EXPECT_EQ(rec.FinishDate, 45000);
    EXPECT_EQ(rec.Performer.size(), 50);
    EXPECT_EQ(rec.Pohyb, QStringLiteral("sklad"));
    EXPECT_EQ(rec.Comment, QStringLiteral("pozn\u00e1mka"));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(WCEPresetDialog, AnOperationOfAnotherLayerIsRefused)
{
    AddPrice(WCETypeWorking, Id(5, 12, 3), {100, 0, 0});
    // A preset whose layer is not a register layer: any chosen price is of
    // another layer.
    TPresetWCEHistoryRec rec = Preset(0);
    // Without a firm the operation button would be disabled and the picker could not be opened.
    rec.IdPrice.Firm = 5;
    EXPECT_FALSE(Run(rec, [this](TPresetWCEHistoryDlg& d) {
        PickPrice(QStringLiteral("0/5/12/3/0//0"));
        d.SelectOperationBtn->click();
        // The refused price must leave no trace: the operation stays at zero, as it was before the
        // pick.
        EXPECT_EQ(d.cisOperation->Code(), 0);
    }));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Zvolená operace je nepřípustná pro tuto vrstvu !")});
}

// Change spoils one field of a valid preset; Warning is the single message expected for it.
struct TPresetOkCase
{
    const char* Name;
    std::function<void(TPresetWCEHistoryRec&)> Change;
    QString Warning;
};
void PrintTo(const TPresetOkCase& C, std::ostream* Os) { *Os << C.Name; }

class WCEPresetOk : public WCEPresetDialog, public testing::WithParamInterface<TPresetOkCase>
{
};

// Exactly one message in Shown proves that checking ends with the first failure.
TEST_P(WCEPresetOk, StopsAtTheFirstFailedCheck)
{
    TPresetWCEHistoryRec rec = Preset(12);
    // No such price is stored in the table, so the checks tried here depend on the preset's fields
    // and not on finding the price.
    rec.IdPrice = Id(5, 12, 3);
    rec.FinishDate = 45000;
    GetParam().Change(rec);
    const TPresetWCEHistoryRec before = rec;
    EXPECT_FALSE(Run(rec, [](TPresetWCEHistoryDlg& d) { EXPECT_FALSE(ClickOK(d)); }));
    EXPECT_EQ(Shown, QStringList{GetParam().Warning});
    EXPECT_EQ(rec.IdPrice.Operation, before.IdPrice.Operation);
}

// Layer 13 is not configured and so counts as not chosen. The zero date reaches its check because
// a preset with a firm keeps its date and is not moved to today.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEPresetOk,
    testing::Values(TPresetOkCase{"no_firm", [](TPresetWCEHistoryRec& r) { r.IdPrice.Firm = 0; }, "Není vybrána firma!"},
                    TPresetOkCase{"no_level", [](TPresetWCEHistoryRec& r) { r.IdPrice.Level = 13; },
                                  "Není určena vrstva !"},
                    TPresetOkCase{"no_operation", [](TPresetWCEHistoryRec& r) { r.IdPrice.Operation = 0; },
                                  "Není určená operace !"},
                    TPresetOkCase{"no_date", [](TPresetWCEHistoryRec& r) { r.FinishDate = 0; },
                                  "Není zadán datum provedení!"}),
    [](const testing::TestParamInfo<TPresetOkCase>& I) { return std::string(I.param.Name); });

} // namespace presetwcehistorydlgtest
