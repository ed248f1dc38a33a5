// The event dialog of the event register, offscreen over real price, firm
// and legislative tables: the price picker and messages answered through
// their seams.
#include "RegisterGuiFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/WCELegislativeFile.h"
#include "kernel/registers/WCEPriceFile.h"
#include "kernel/registers/gui/WCEHistoryDlg.h"
#include "kernel/registers/gui/WCEPriceBrw.h"

#include <QToolButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

namespace wcehistorydlgtest {

namespace {

// Puts the event dialog through its modes and checks by building a TWCEHistoryRec, passing it to
// Run and driving the open dialog from a callback. Modal receives the dialogs as they open and
// hands each to the stored callback, so a price picker opened from inside the event dialog is
// answered while that dialog is still running. Messages gather in Shown and questions are decided
// by Answer, both kept in the shared fixture. The configuration and the dialog clipboards live
// outside the fixture object, so SetUp and TearDown both put them into a known state.
TWCE_IdPriceRec Id(int32_t Firm, uint16_t Level, int32_t Operation, const QString& Book = QString(), int32_t Value = 0)
{
    TWCE_IdPriceRec r;
    r.Firm = Firm;
    r.Level = Level;
    r.Operation = Operation;
    // The linkage flag follows from the codebook name: Id(5, 12, 3) is an unlinked price, while
    // Id(5, 12, 4, "DRUH", 2) applies only to objects whose DRUH value is 2.
    r.Linkage = !Book.isEmpty();
    r.NameCodebook = Book;
    r.Value = Value;
    return r;
}

class WCEHistoryDialog : public RegisterGuiWorld<TWCEPriceBrw>
{
protected:
    WCEHistoryDialog() : RegisterGuiWorld({QStringLiteral("WCEHistoryDlg"), QStringLiteral("WCEPriceBrw")}) {}
    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TIdaError e;
        // The price and legislative tables stay open in members because tests add and delete rows
        // later; the firm table is needed only for the one insert below.
        Prices = TWCEPriceFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(Prices);
        Legislative = TWCELegislativeFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(Legislative);
        const IWCEFirmFilePtr firms = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(firms);
        TWCEFirmRec f;
        f.Id = 5;
        f.Nazev = QStringLiteral("Silnice a.s.");
        f.Active = true;
        ASSERT_TRUE(firms->AddRec(f));
        // Two levels are known, 12 and 20. Level 12 links its first of four value slots to the
        // codebook DRUH, and level 20 is the one priced by slope. Tests rely on these numbers, for
        // example on 13 being unknown.
        TWCEConfig c;
        c.Levels = {{12, QStringLiteral("Značky")}, {20, QStringLiteral("Zeleň")}};
        c.LinkageCodebooks = {{12, {QStringLiteral("DRUH"), QString(), QString(), QString()}}};
        c.SlopeLevels.set(20);
        SetWCEConfig(c);
        // The clipboards are static to the dialog class, so a copy made by an earlier test would
        // otherwise still enable pasting here.
        TWCEHistoryDlg::ClearClipboards();
    }
    // Tells the two dialog types apart by dynamic_cast. The callbacks are separate because both
    // can be needed within one run: OnDialog clicks the button that opens the picker, and OnPicker
    // answers it before that click returns. A dialog without a callback is left untouched.
    void Modal(QDialog& D) override
    {
        if (auto* b = dynamic_cast<TWCEPriceBrw*>(&D)) {
            if (OnPicker)
                OnPicker(*b);
        } else if (auto* f = dynamic_cast<TWCEHistoryDlg*>(&D)) {
            if (OnDialog)
                OnDialog(*f);
        }
    }
    void TearDown() override
    {
        TWCEHistoryDlg::ClearClipboards();
        // The table handles are released before the base class takes down the world they were
        // opened in.
        Prices.reset();
        Legislative.reset();
        SetWCEConfig(TWCEConfig());
        RegisterGuiWorld::TearDown();
    }
    // An ASSERT in a helper leaves only the helper, so a failed insert is reported but the calling
    // test runs on.
    void AddPrice(uint8_t Type, const TWCE_IdPriceRec& IdPrice, std::array<double, 3> Price, bool Slopes = false)
    {
        TWCEPriceRec r;
        r.WCEType = Type;
        r.IdPrice = IdPrice;
        r.SpecifPrice = {Slopes, Price};
        ASSERT_TRUE(Prices->AddRec(r));
    }
    // Gives the object number 77 and the order 2, which the caption test looks for in the dialog.
    // The price identity, date and total stay at their defaults, so a test that wants OK to
    // succeed must fill them in.
    static TWCEHistoryRec Event(uint8_t Type, uint8_t Kind, uint16_t Level)
    {
        TWCEHistoryRec r;
        r.WCEType = Type;
        r.Idt = TGrfIdt::Make(Kind, Level, 0, 77);
        r.Order = 2;
        return r;
    }
    // Execute runs the dialog modally, so Body finishes before Run returns and may capture the
    // test's locals by reference. Rec is passed by reference and carries the saved values back
    // after an accepted OK. The three pointers are optional; null means that the caller proposes
    // nothing.
    bool Run(TWCEHistoryRec& Rec, TWCEMaskActionType Mode, const std::function<void(TWCEHistoryDlg&)>& Body,
             const tWCE_ValuesCodebook* Values = nullptr, const TWCE_CountUnitsMeasure* Counts = nullptr,
             const uint8_t* Unit = nullptr)
    {
        OnDialog = Body;
        return TWCEHistoryDlg::Execute(Rec, Mode, Values, Counts, Unit);
    }
    // The picker answers with the row of the key text.
    void PickPrice(const QString& Key)
    {
        // Key is captured by value because the picker opens only after PickPrice has returned.
        // OnPicker stays set until the next call replaces it.
        OnPicker = [Key](TWCEPriceBrw& f) {
            // Searches just the top-level rows and compares the displayed key text. If no row
            // matches, the focus stays where the browser put it and that row is confirmed instead.
            for (const auto& node : f.IdaBrowser->RootNode()->Children)
                if (f.IdaBrowser->DataSource()->GetValue(f.IdaBrowser->Row(node.get())->Record.data(), "Id").toString() ==
                    Key)
                    f.IdaBrowser->SetFocusedNode(node.get());
            // The controls are brought up to date with the new focus first, since click() does
            // nothing on a disabled button.
            f.UpdateControls();
            f.OkBtn->click();
            QApplication::processEvents();
        };
    }
    // Returns true when OK closed the dialog. A check that refuses the input leaves the dialog
    // visible, so false means that it stayed open for correction.
    static bool ClickOK(TWCEHistoryDlg& D)
    {
        D.OKBtn->click();
        QApplication::processEvents();
        return !D.isVisible();
    }

    IWCEPriceFilePtr Prices;
    IWCELegislativeFilePtr Legislative;
    std::function<void(TWCEHistoryDlg&)> OnDialog;
    std::function<void(TWCEPriceBrw&)> OnPicker;
};

} // namespace

// The title joins the event type with the mode, and the transfer page depends on the type: hidden
// for a working event, shown for a capital one. The order number is hidden while creating. Show
// mode removes OK, renames Cancel to "Zavřít" and makes the fields read-only.
TEST_F(WCEHistoryDialog, CaptionsPagesAndTheShowMode)
{
    TWCEHistoryRec rec = Event(WCETypeWorking, 1, 12);
    Run(rec, wcematCreate, [](TWCEHistoryDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Provozní událost - zakládání"));
        EXPECT_FALSE(d.edOrder->isVisible());
        EXPECT_FALSE(d.pcPages->isTabVisible(d.pcPages->indexOf(d.tsTransfer)));
        EXPECT_EQ(d.edIdtObj->text(), GrfIdtToStr(TGrfIdt::Make(1, 12, 0, 77)));
    });
    rec = Event(WCETypeCapital, 1, 12);
    Run(rec, wcematShow, [](TWCEHistoryDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kapitálová událost - prohlížení"));
        EXPECT_TRUE(d.edOrder->isVisible());
        EXPECT_EQ(d.edOrder->text(), QStringLiteral("2"));
        EXPECT_TRUE(d.pcPages->isTabVisible(d.pcPages->indexOf(d.tsTransfer)));
        EXPECT_FALSE(d.OKBtn->isVisible());
        EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("Zavřít"));
        EXPECT_TRUE(d.edTotalPrice->ReadOnly());
        EXPECT_TRUE(d.edPerformer->ReadOnly());
        EXPECT_FALSE(d.SelectOperationBtn->isVisible());
        EXPECT_FALSE(d.PasteBtn->isEnabled());
    });
    rec = Event(WCETypeWorking, 1, 12);
    Run(rec, wcematEdit, [](TWCEHistoryDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Provozní událost - editace"));
    });
}

TEST_F(WCEHistoryDialog, WithoutLevelsOkStopsAtTheLevel)
{
    // Replaces the configuration from SetUp with an empty one. The firm, operation, date and total
    // are all filled in, so the level is the only thing left for OK to object to.
    SetWCEConfig(TWCEConfig());
    TWCEHistoryRec rec = Event(WCETypeWorking, 1, 12);
    rec.IdPrice = Id(5, 12, 3);
    rec.FinishDate = 45000;
    rec.TotalPrice = 10;
    EXPECT_FALSE(Run(rec, wcematEdit, [](TWCEHistoryDlg& d) {
        // The combo still has one entry when no level is configured.
        EXPECT_EQ(d.cbLevel->count(), 1);
        EXPECT_FALSE(ClickOK(d));
    }));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Není určena vrstva !")});
}

// Expected is used both as the index in the unit combo and as the index into WCEUnitMeasureNames,
// so the two must keep the same order.
struct TUnitCase
{
    const char* Name;
    uint8_t Kind;
    uint8_t Expected;
    bool Locked;
    int Decimals;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TUnitCase& C, std::ostream* Os) { *Os << C.Name; }

class WCEHistoryUnits : public WCEHistoryDialog, public testing::WithParamInterface<TUnitCase>
{
};

TEST_P(WCEHistoryUnits, TheObjectKindProposesTheUnitInCreateMode)
{
    const TUnitCase& c = GetParam();
    TWCEHistoryRec rec = Event(WCETypeWorking, c.Kind, 12);
    Run(rec, wcematCreate, [&](TWCEHistoryDlg& d) {
        EXPECT_EQ(d.cbUnitMeasure->currentIndex(), c.Expected);
        EXPECT_EQ(d.cbUnitMeasure->ReadOnly(), c.Locked);
        EXPECT_EQ(d.edCountUM1->Decimal(), c.Decimals);
        EXPECT_EQ(d.gbCount->title(), QStringLiteral("Počet jednotek ") + WCEUnitMeasureNames[c.Expected]);
    });
}

// Kind 1 counts whole items, hence no decimals; the other kinds use two. Kind 3 is the only one
// whose unit is locked.
INSTANTIATE_TEST_SUITE_P(Cases, WCEHistoryUnits,
                         testing::Values(TUnitCase{"point", 1, twceUM_Item, false, 0},
                                         TUnitCase{"line", 2, twceUM_Meter, false, 2},
                                         TUnitCase{"arc", 9, twceUM_Meter, false, 2},
                                         TUnitCase{"area", 3, twceUM_SquareMeter, true, 2},
                                         TUnitCase{"text", 4, twceUM_All, false, 2}),
                         [](const testing::TestParamInfo<TUnitCase>& I) { return std::string(I.param.Name); });

// Kind 3 alone would propose square metres, so finding metres proves that the caller's unit wins.
// The counts 4, 5, 6 go to the three count fields in order.
TEST_F(WCEHistoryDialog, TheCallersUnitAndCountsReplaceTheProposal)
{
    TWCEHistoryRec rec = Event(WCETypeWorking, 3, 12);
    const uint8_t unit = twceUM_Meter;
    const TWCE_CountUnitsMeasure counts{4, 5, 6};
    Run(
        rec, wcematCreate,
        [&](TWCEHistoryDlg& d) {
            EXPECT_EQ(d.cbUnitMeasure->currentIndex(), twceUM_Meter);
            EXPECT_EQ(d.edCountUM1->AsDouble(), 4);
            EXPECT_EQ(d.edCountUM3->AsDouble(), 6);
        },
        nullptr, &counts, &unit);
}

TEST_F(WCEHistoryDialog, ChoosingTheOperationAdmitsOnlyThePricesOfTheObject)
{
    AddPrice(WCETypeWorking, Id(5, 12, 3), {100, 0, 0});
    AddPrice(WCETypeWorking, Id(5, 12, 4, QStringLiteral("DRUH"), 2), {50, 0, 0});
    AddPrice(WCETypeWorking, Id(5, 20, 1), {10, 20, 30}, true);
    // The values match the codebook slots of level 12 by position, so this object has DRUH equal
    // to 7 and the price for DRUH 2 does not fit it.
    const tWCE_ValuesCodebook values{7, 0, 0, 0};
    TWCEHistoryRec rec = Event(WCETypeWorking, 2, 12);
    Run(
        rec, wcematCreate,
        [&](TWCEHistoryDlg& d) {
            d.gbFirma->ShowFirm(5);
            // Enabled by hand, because a click on a disabled button would never open the picker.
            d.SelectOperationBtn->setEnabled(true);
            // After the leading 0 the key lists firm 5, level 12, operation 4, linkage 1, codebook
            // DRUH and value 2.
            PickPrice(QStringLiteral("0/5/12/4/1/DRUH/2"));
            d.SelectOperationBtn->click();
            EXPECT_EQ(d.cisOperation->Code(), 0) << "the object's value is 7, not 2";
            PickPrice(QStringLiteral("0/5/12/3/0//0"));
            // Two units at the picked price of 100 give the calculated total of 200. The later
            // click on TransferPriceBtn carries it over into edTotalPrice.
            d.edCountUM1->SetValue(2.0);
            d.SelectOperationBtn->click();
            EXPECT_EQ(d.cisOperation->Code(), 3);
            EXPECT_EQ(d.edPriceUM1->AsDouble(), 100);
            EXPECT_EQ(d.edCalculatedTotalPrice->AsDouble(), 200);
            d.TransferPriceBtn->click();
            EXPECT_EQ(d.edTotalPrice->AsDouble(), 200);
        },
        &values);
    // A single message for two picks: the linked price is refused, the unlinked one is accepted
    // silently.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Zvolená operace je nepřípustná pro tento objekt !")});
}

// With slope prices each price goes with its own count: 10 + 40 + 90 = 140. Without them the
// counts are added up and multiplied by the first price: 6 * 10 = 60.
TEST_F(WCEHistoryDialog, SlopePricesMultiplyTheirOwnCounts)
{
    TWCEHistoryRec rec = Event(WCETypeWorking, 2, 20);
    rec.IdPrice = Id(5, 20, 1);
    rec.SpecifPrice = {true, {10, 20, 30}};
    rec.CountUnitsMeasure = {1, 2, 3};
    Run(rec, wcematEdit, [](TWCEHistoryDlg& d) {
        EXPECT_TRUE(d.cbPriceBySlope->isChecked());
        EXPECT_EQ(d.edCalculatedTotalPrice->AsDouble(), 10 * 1 + 20 * 2 + 30 * 3);
    });
    rec.SpecifPrice = {false, {10, 0, 0}};
    Run(rec, wcematEdit, [](TWCEHistoryDlg& d) { EXPECT_EQ(d.edCalculatedTotalPrice->AsDouble(), (1 + 2 + 3) * 10); });
}

TEST_F(WCEHistoryDialog, PasteTakesTheCommonPartsAndThePriceOnlyOnTheSameLayer)
{
    AddPrice(WCETypeWorking, Id(5, 12, 3), {100, 0, 0});
    TWCELegislativeRec doc;
    doc.Id = 4;
    doc.Specif = QStringLiteral("Zákon");
    ASSERT_TRUE(Legislative->AddRec(doc));
    TWCEHistoryRec source = Event(WCETypeWorking, 1, 12);
    source.IdPrice = Id(5, 12, 3);
    // The event holds 90 while the price list says 100, so the pasted price shows which of the two
    // it was taken from.
    source.SpecifPrice = {false, {90, 0, 0}};
    source.FinishDate = 45000;
    source.Performer = QStringLiteral("Novák");
    source.Pohyb = QStringLiteral("sklad");
    source.SourceFinance = 2;
    source.LegislativeDoc = 4;
    // The clipboard is filled per event type and outlives this dialog, which is why later runs can
    // paste from it and the capital one stays empty.
    Run(source, wcematEdit, [](TWCEHistoryDlg& d) { d.CopyBtn->click(); });
    ASSERT_TRUE(TWCEHistoryDlg::ClipboardFilled(WCETypeWorking));
    EXPECT_FALSE(TWCEHistoryDlg::ClipboardFilled(WCETypeCapital));

    // On level 20 the firm, performer, date, finance source and document are pasted, but the
    // operation is left out without a message, because it belongs to level 12.
    TWCEHistoryRec other = Event(WCETypeWorking, 1, 20);
    Run(other, wcematCreate, [](TWCEHistoryDlg& d) {
        EXPECT_TRUE(d.PasteBtn->isEnabled());
        d.PasteBtn->click();
        EXPECT_EQ(d.gbFirma->Firm(), 5);
        EXPECT_EQ(d.edPerformer->text(), QStringLiteral("Novák"));
        EXPECT_EQ(d.edPohyb->text(), QStringLiteral("sklad"));
        EXPECT_EQ(d.dtFinishDate->Date(), 45000);
        EXPECT_EQ(d.cisSourceFinance->Code(), 2);
        EXPECT_EQ(d.edSpecifLegislative->text(), QStringLiteral("Zákon"));
        EXPECT_EQ(d.cisOperation->Code(), 0) << "another layer: no operation";
    });
    TWCEHistoryRec same = Event(WCETypeWorking, 1, 12);
    Run(same, wcematCreate, [](TWCEHistoryDlg& d) {
        d.PasteBtn->click();
        EXPECT_EQ(d.cisOperation->Code(), 3);
        EXPECT_EQ(d.edPriceUM1->AsDouble(), 100) << "the price as the price list has it now";
    });
    // The type and the price identity are enough to find the row to delete.
    TWCEPriceRec gone;
    gone.WCEType = WCETypeWorking;
    gone.IdPrice = Id(5, 12, 3);
    ASSERT_TRUE(Prices->DeleteRec(gone));
    // The clipboard still holds operation 3, but the paste looks the price up again and no longer
    // finds it, so the operation stays 0 and the message appears.
    Run(same, wcematCreate, [](TWCEHistoryDlg& d) {
        d.PasteBtn->click();
        EXPECT_EQ(d.cisOperation->Code(), 0);
    });
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Neexistující operace pro tento objekt !")});
}

// Firm 99 and document 8 have no rows. The dialog still opens, marks both with question marks and
// disables the buttons that depend on them; removing the document resets its number to 0 and
// empties the text.
TEST_F(WCEHistoryDialog, MissingFirmAndDocumentShowQuestionMarks)
{
    TWCEHistoryRec rec = Event(WCETypeWorking, 1, 12);
    rec.IdPrice = Id(99, 12, 3);
    rec.LegislativeDoc = 8;
    Run(rec, wcematEdit, [](TWCEHistoryDlg& d) {
        EXPECT_EQ(d.gbFirma->edNazevFirmy->text(), QStringLiteral("????"));
        EXPECT_FALSE(d.SelectOperationBtn->isEnabled());
        EXPECT_EQ(d.edSpecifLegislative->text(), QStringLiteral("????"));
        EXPECT_FALSE(d.InfoLegislativeBtn->isEnabled());
        d.DeleteLegislativeClick();
        EXPECT_EQ(d.FLegislative, 0);
        EXPECT_EQ(d.edSpecifLegislative->text(), QString());
    });
}

// Change spoils one field of a record that is otherwise complete, so Warning can only come from
// that field.
struct THistoryOkCase
{
    const char* Name;
    std::function<void(TWCEHistoryRec&)> Change;
    QString Warning;
};
void PrintTo(const THistoryOkCase& C, std::ostream* Os) { *Os << C.Name; }

class WCEHistoryOk : public WCEHistoryDialog, public testing::WithParamInterface<THistoryOkCase>
{
};

TEST_P(WCEHistoryOk, StopsAtTheFirstFailedCheck)
{
    TWCEHistoryRec rec = Event(WCETypeWorking, 1, 12);
    rec.IdPrice = Id(5, 12, 3);
    rec.FinishDate = 45000;
    // A non-zero total keeps the question about a missing price out of the expected messages.
    rec.TotalPrice = 10;
    GetParam().Change(rec);
    EXPECT_FALSE(Run(rec, wcematEdit, [](TWCEHistoryDlg& d) { EXPECT_FALSE(ClickOK(d)); }));
    EXPECT_EQ(Shown, QStringList{GetParam().Warning});
}

// Level 13 is set but not configured, and it gives the same warning as having no level.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEHistoryOk,
    testing::Values(THistoryOkCase{"no_firm", [](TWCEHistoryRec& r) { r.IdPrice.Firm = 0; }, "Není vybrána firma!"},
                    THistoryOkCase{"no_level", [](TWCEHistoryRec& r) { r.IdPrice.Level = 13; }, "Není určena vrstva !"},
                    THistoryOkCase{"no_operation", [](TWCEHistoryRec& r) { r.IdPrice.Operation = 0; },
                                   "Není určená operace !"},
                    THistoryOkCase{"no_date", [](TWCEHistoryRec& r) { r.FinishDate = 0; },
                                   "Není zadán datum provedení!"}),
    [](const testing::TestParamInfo<THistoryOkCase>& I) { return std::string(I.param.Name); });

// The total is left at zero so that OK has to ask. The non-zero EU transfer is what enables the
// end of sustainability date.
TEST_F(WCEHistoryDialog, AZeroTotalAsksAndNoStaysOnThePricePage)
{
    TWCEHistoryRec rec = Event(WCETypeCapital, 1, 12);
    rec.IdPrice = Id(5, 12, 3);
    rec.FinishDate = 45000;
    rec.TransferEU = 1000;
    rec.DateMaintainable = 46000;
    Answer = [](const QString&) { return false; };
    ASSERT_TRUE(Run(rec, wcematEdit, [this](TWCEHistoryDlg& d) {
        EXPECT_TRUE(d.dtDatUdrzitelnosti->isEnabled());
        EXPECT_FALSE(ClickOK(d));
        EXPECT_EQ(d.pcPages->currentWidget(), d.tsPrices);
        // The answer is switched while the dialog is still open, so the same dialog is first
        // refused and then saved. Each click asks once, hence two questions in Shown.
        Answer = [](const QString&) { return true; };
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown[0], QStringLiteral("Není nastavena celková cena !\rPožadujete přesto záznam uložit ?"));
    EXPECT_EQ(rec.TransferEU, 1000);
    EXPECT_EQ(rec.DateMaintainable, 46000);
    // An accepted OK also writes the updating user into the record's history.
    EXPECT_EQ(rec.History.UpdateUser, 3u);
    // Without an EU transfer the end of sustainability goes.
    ASSERT_TRUE(Run(rec, wcematEdit, [](TWCEHistoryDlg& d) {
        d.edtTransferEU->SetValue(0.0);
        EXPECT_FALSE(d.dtDatUdrzitelnosti->isEnabled());
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(rec.DateMaintainable, 0);
}

} // namespace wcehistorydlgtest
