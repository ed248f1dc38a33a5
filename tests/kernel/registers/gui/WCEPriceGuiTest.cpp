// The price dialog and browser of the event register, offscreen over real
// price and firm tables: the modal runs and messages are answered by the
// test through their seams, and a second user's locks come from a lock
// manager of his own on the same lock table.
#include "RegisterGuiFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/WCEFirmFile.h"
#include "kernel/registers/gui/WCEPriceBrw.h"
#include "kernel/registers/gui/WCEPriceDlg.h"
#include "kernel/server/LockMgr.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

namespace wcepriceguitest {

namespace {

// Sets only firm, level and operation; the other key fields keep the defaults of the record type.
// Such a key shows in the browser with an empty tail: for an operating price Id(5, 12, 3) reads
// "0/5/12/3/0//0", the leading 0 being the type.
TWCE_IdPriceRec Id(int32_t Firm, uint16_t Level, int32_t Operation)
{
    TWCE_IdPriceRec r;
    r.Firm = Firm;
    r.Level = Level;
    r.Operation = Operation;
    return r;
}

// Fixture for both test groups. A test puts its script into OnDialog or OnBrowser before it opens
// anything, because Modal runs that script while the window is open and the opening call returns
// only afterwards.
class WCEPriceGui : public RegisterGuiWorld<TWCEPriceBrw>
{
protected:
    WCEPriceGui() : RegisterGuiWorld({QStringLiteral("WCEPriceDlg"), QStringLiteral("WCEPriceBrw")}) {}
    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        TIdaError e;
        File = TWCEPriceFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        // A failed open leaves File null, so the set-up stops here with the error text instead of
        // crashing later in a test.
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        const IWCEFirmFilePtr firms = TWCEFirmFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(firms);
        // Firms 5 and 6 are the only ones in the table. Tests rely on 0 and 99 not being there.
        for (const auto& [id, name] : {std::pair{5, "Silnice a.s."}, std::pair{6, "Zeleň s.r.o."}}) {
            TWCEFirmRec f;
            f.Id = id;
            f.Nazev = QString::fromUtf8(name);
            f.Active = true;
            ASSERT_TRUE(firms->AddRec(f));
        }
        // The two levels differ on purpose: 12 has a bound codebook and no slope prices, 20 has
        // slope prices and no bound codebook. In the level combo index 0 is the unset entry, so
        // index 1 is level 12 and index 2 is level 20.
        TWCEConfig c;
        c.Levels = {{12, QStringLiteral("Značky")}, {20, QStringLiteral("Zeleň")}};
        c.LinkageCodebooks = {{12, {QStringLiteral("DRUHZNACKY"), QString(), QString(), QString()}}};
        c.SlopeLevels.set(20);
        SetWCEConfig(c);
    }
    void TearDown() override
    {
        // The price file is let go before the base fixture tears down its world. The configuration
        // is global state, so it goes back to the default or the next test would inherit these
        // levels.
        File.reset();
        SetWCEConfig(TWCEConfig());
        RegisterGuiWorld::TearDown();
    }
    // Takes the place of the modal loop and picks the script by the window's dynamic type. A price
    // dialog is counted even when no script is set, so DialogRuns == 0 proves that none was
    // opened. A window without a script simply returns.
    void Modal(QDialog& D) override
    {
        if (auto* b = dynamic_cast<TWCEPriceBrw*>(&D)) {
            if (OnBrowser)
                OnBrowser(*b);
        } else if (auto* f = dynamic_cast<TWCEPriceDlg*>(&D)) {
            ++DialogRuns;
            if (OnDialog)
                OnDialog(*f);
        }
    }
    // Stores a price directly through the file, past the checks of the dialog. Only the first of
    // the three prices is filled. The ASSERT leaves just this helper on failure; the calling test
    // goes on.
    void Add(uint8_t Type, const TWCE_IdPriceRec& IdPrice, double Price = 10)
    {
        TWCEPriceRec r;
        r.WCEType = Type;
        r.IdPrice = IdPrice;
        r.SpecifPrice.Price = {Price, 0, 0};
        ASSERT_TRUE(File->AddRec(r));
    }
    // Execute reaches Body through Modal. Body stays in OnDialog after the return, so a further
    // dialog in the same test runs it again unless it is replaced; the locals it captures by
    // reference must live that long.
    bool RunDialog(TWCEPriceRec& Rec, TWCEMaskActionType Mode, const std::function<void(TWCEPriceDlg&)>& Body)
    {
        OnDialog = Body;
        return TWCEPriceDlg::Execute(Rec, Mode);
    }
    // Tells whether OK was accepted, judged by the dialog having closed. A refused OK leaves it
    // visible. Pending events are handled first, so that the visibility is read after the click
    // has taken full effect.
    static bool ClickOK(TWCEPriceDlg& D)
    {
        D.OKBtn->click();
        QApplication::processEvents();
        return !D.isVisible();
    }
    // A complete operating price of firm 5 on level 12 (the list's first level).
    static void FillValid(TWCEPriceDlg& D, int32_t Operation = 3)
    {
        D.gbFirma->ShowFirm(5);
        D.cbLevel->setCurrentIndex(1);
        D.cisOperation->SetCode(Operation);
        D.edPriceUM1->SetValue(120.0);
    }
    // Keys in the order the browser shows them, so tests that compare whole lists check the
    // sorting as well as the content.
    static QStringList RowKeys(TWCEPriceBrw& f)
    {
        QStringList keys;
        for (const QVariant& v : Column(f, "Id"))
            keys << v.toString();
        return keys;
    }
    static PVirtualNode Row(TWCEPriceBrw& f, const QString& Key) { return RowOf(f, "Id", Key); }
    // The call must be qualified: this two-argument Focus hides the three-argument one of the base
    // class.
    static void Focus(TWCEPriceBrw& f, const QString& Key) { RegisterGuiWorld::Focus(f, "Id", Key); }

    // Kept open for the whole test, so records can be prepared and checked beside the windows
    // under test.
    IWCEPriceFilePtr File;
    std::function<void(TWCEPriceDlg&)> OnDialog;
    int DialogRuns = 0;
};

} // namespace

// ------------------------------------------------------------------ the dialog

TEST_F(WCEPriceGui, WithoutLevelsOnlyNezadanoIsOfferedAndOkStopsAtTheLevel)
{
    // Must come before the dialog opens, since it replaces the levels SetUp configured.
    SetWCEConfig(TWCEConfig());
    TWCEPriceRec rec;
    RunDialog(rec, wcematCreate, [&](TWCEPriceDlg& d) {
        ASSERT_EQ(d.cbLevel->count(), 1);
        EXPECT_EQ(d.cbLevel->itemText(0), QStringLiteral("nezadáno"));
        EXPECT_FALSE(d.cisOperation->isVisible());
        // Firm and price are made valid, so the missing level is what stops OK and its warning is
        // the only message.
        d.gbFirma->ShowFirm(5);
        d.edPriceUM1->SetValue(5.0);
        EXPECT_FALSE(ClickOK(d));
    });
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Není určena vrstva !")});
}

TEST_F(WCEPriceGui, WithoutSlopeLevelsTheSlopeControlsNeverShowAndOnlyTheFirstPriceIsStored)
{
    // Copies the current configuration and clears only the slope levels, so level 12 stays
    // available for FillValid.
    TWCEConfig c = WCEConfig();
    c.SlopeLevels.reset();
    SetWCEConfig(c);
    TWCEPriceRec rec;
    // The record enters with the slope flag and three prices set. That shows OK really resets
    // them: {1, 2, 3} becomes {120, 0, 0} and the flag turns false.
    rec.SpecifPrice = {true, {1, 2, 3}};
    ASSERT_TRUE(RunDialog(rec, wcematCreate, [&](TWCEPriceDlg& d) {
        EXPECT_FALSE(d.cbPriceBySlope->isVisible());
        EXPECT_FALSE(d.edPriceUM2->isVisible());
        EXPECT_FALSE(d.edPriceUM3->isVisible());
        EXPECT_EQ(d.gbPrice->height(), 50);
        FillValid(d);
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_FALSE(rec.SpecifPrice.PriceBySlope);
    EXPECT_EQ(rec.SpecifPrice.Price, (TWCE_PriceUnitsMeasure{120, 0, 0}));
    EXPECT_EQ(rec.IdPrice, Id(5, 12, 3));
    // Nothing in the test sets the user; accepting a new price stamps it into the history.
    EXPECT_EQ(rec.History.CreationUser, 3u);
}

TEST_F(WCEPriceGui, ACapitalPriceInCreateModeLosesTheLinkageAndTheSlopePrices)
{
    TWCEPriceRec rec;
    RunDialog(rec, wcematCreate, [&](TWCEPriceDlg& d) {
        // Index 2 is level 20, the one level with slope prices, so both the linkage and the slope
        // box can be ticked before the type changes.
        d.cbLevel->setCurrentIndex(2);
        EXPECT_TRUE(d.cbLinkage->isVisible());
        d.cbLinkage->click();
        EXPECT_TRUE(d.edNameCodebook->isEnabled());
        d.cbPriceBySlope->click();
        EXPECT_TRUE(d.edPriceUM2->isEnabled());
        // The operation's codebook depends on type and level together: level 20 gives PRO_20 for
        // an operating price and KAP_20 for a capital one.
        EXPECT_EQ(d.cisOperation->CodeBookName(), QStringLiteral("PRO_20"));
        // From here on the ticks made above must be gone, not merely hidden, or a capital price
        // would carry a linkage or slope prices the user no longer sees.
        d.rbCapital->click();
        EXPECT_FALSE(d.cbLinkage->isVisible());
        EXPECT_FALSE(d.cbLinkage->isChecked());
        EXPECT_FALSE(d.gbCodebook->isVisible());
        EXPECT_FALSE(d.cbPriceBySlope->isChecked());
        EXPECT_FALSE(d.cbPriceBySlope->isEnabled());
        EXPECT_FALSE(d.edPriceUM2->isEnabled());
        EXPECT_EQ(d.cisOperation->CodeBookName(), QStringLiteral("KAP_20"));
    });
    // Outside create mode the type stays.
    rec.WCEType = WCETypeCapital;
    RunDialog(rec, wcematEdit, [&](TWCEPriceDlg& d) {
        EXPECT_TRUE(d.rbCapital->isChecked());
        EXPECT_FALSE(d.rbWorking->isEnabled());
    });
}

// One way to spoil an otherwise valid form. Change runs after FillValid, and Warning is the one
// message OK must then show.
struct TOkCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the cases.
    const char* Name;
    std::function<void(TWCEPriceDlg&)> Change;
    QString Warning;
};
// Found by GoogleTest through argument-dependent lookup; failures then print the case name instead
// of the raw bytes of the struct.
void PrintTo(const TOkCase& C, std::ostream* Os) { *Os << C.Name; }

class WCEPriceOk : public WCEPriceGui, public testing::WithParamInterface<TOkCase>
{
};

TEST_P(WCEPriceOk, StopsAtTheFirstFailedCheckWithItsWarning)
{
    // Operation 3 is taken, while the form is filled with operation 4. The form is therefore free
    // of a collision until the "duplicate" case sets it back to 3.
    Add(WCETypeWorking, Id(5, 12, 3));
    TWCEPriceRec rec;
    EXPECT_FALSE(RunDialog(rec, wcematCreate, [&](TWCEPriceDlg& d) {
        FillValid(d, 4);
        GetParam().Change(d);
        EXPECT_FALSE(ClickOK(d));
    }));
    // The whole list is compared, so a second warning after the first failed check would fail the
    // test too.
    EXPECT_EQ(Shown, QStringList{GetParam().Warning});
}

// A firm that is not in the table (99) gets the same warning as no firm at all (0). The codebook
// cases tick the linkage first, because the form is accepted with an empty codebook name as long
// as the linkage is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, WCEPriceOk,
    testing::Values(
        TOkCase{"no_firm", [](TWCEPriceDlg& d) { d.gbFirma->ShowFirm(0); }, QStringLiteral("Není vybrána firma!")},
        TOkCase{"missing_firm", [](TWCEPriceDlg& d) { d.gbFirma->ShowFirm(99); },
                QStringLiteral("Není vybrána firma!")},
        TOkCase{"no_price", [](TWCEPriceDlg& d) { d.edPriceUM1->SetValue(0.0); },
                QStringLiteral("Není zadána cena za MJ!")},
        TOkCase{"no_operation", [](TWCEPriceDlg& d) { d.cisOperation->SetCode(0); },
                QStringLiteral("Není určená operace !")},
        TOkCase{"empty_codebook", [](TWCEPriceDlg& d) { d.cbLinkage->click(); },
                QStringLiteral("Není zadáno jméno číselníku !")},
        TOkCase{"foreign_codebook",
                [](TWCEPriceDlg& d) {
                    d.cbLinkage->click();
                    // Level 12 is bound to DRUHZNACKY alone, so a name that is not empty but
                    // different reaches the second codebook check.
                    d.edNameCodebook->setText(QStringLiteral("JINY"));
                },
                QStringLiteral("Zadané jméno číselníku není určené pro tuto vrstvu !")},
        TOkCase{"slopes_on_a_level_without_them",
                [](TWCEPriceDlg& d) {
                    // FillValid chose level 12, which is not among the slope levels; only 20 is.
                    d.cbPriceBySlope->click();
                },
                QStringLiteral("Pro zadanou vrstvu není přípustná odlišná cena dle svažitostí !")},
        TOkCase{"duplicate", [](TWCEPriceDlg& d) { d.cisOperation->SetCode(3); },
                QStringLiteral("Cenový záznam pro tuto operaci již existuje!")}),
    [](const testing::TestParamInfo<TOkCase>& I) { return std::string(I.param.Name); });

TEST_F(WCEPriceGui, ABoundCodebookOfTheLevelIsAccepted)
{
    TWCEPriceRec rec;
    ASSERT_TRUE(RunDialog(rec, wcematCreate, [&](TWCEPriceDlg& d) {
        FillValid(d);
        d.cbLinkage->click();
        // The configured name is in capitals, so this proves that the comparison with the level's
        // codebooks ignores case. The value field takes the name over as typed.
        d.edNameCodebook->setText(QStringLiteral("druhznacky"));
        EXPECT_EQ(d.cisValue->CodeBookName(), QStringLiteral("druhznacky"));
        d.cisValue->SetCode(7);
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_TRUE(rec.IdPrice.Linkage);
    EXPECT_EQ(rec.IdPrice.Value, 7);
}

TEST_F(WCEPriceGui, EditingOnlyPricesOrTheCommentNeverMeetsTheDuplicateCheck)
{
    // Two neighbours, operations 3 and 4: the first is edited, the second is there to collide
    // with.
    Add(WCETypeWorking, Id(5, 12, 3));
    Add(WCETypeWorking, Id(5, 12, 4));
    TWCEPriceRec rec;
    ASSERT_TRUE(File->ReadRec(WCETypeWorking, Id(5, 12, 3), true, rec));
    ASSERT_TRUE(RunDialog(rec, wcematEdit, [&](TWCEPriceDlg& d) {
        d.edPriceUM1->SetValue(333.0);
        d.memComment->setPlainText(QStringLiteral("nová cena"));
        // The identification is unchanged, so the edited price must not be reported as a duplicate
        // of its own stored record.
        EXPECT_TRUE(ClickOK(d));
    }));
    EXPECT_EQ(rec.SpecifPrice.Price[0], 333);
    // Starts from the record the first run returned, still operation 3. Moving it to 4 meets the
    // other stored price, and OK is refused.
    EXPECT_FALSE(RunDialog(rec, wcematEdit, [&](TWCEPriceDlg& d) {
        d.cisOperation->SetCode(4);
        EXPECT_FALSE(ClickOK(d));
    }));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Cenový záznam pro tuto operaci již existuje!")});
}

TEST_F(WCEPriceGui, ShowModeIsReadOnlyAndAMissingFirmShowsQuestionMarks)
{
    TWCEPriceRec rec;
    // Firm 99 does not exist. The dialog must still open and show a placeholder for the name,
    // since a price can outlive its firm.
    rec.IdPrice = Id(99, 12, 3);
    RunDialog(rec, wcematShow, [&](TWCEPriceDlg& d) {
        EXPECT_FALSE(d.OKBtn->isVisible());
        EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("Zavřít"));
        EXPECT_EQ(d.gbFirma->edNazevFirmy->text(), QStringLiteral("????"));
        EXPECT_FALSE(d.gbFirma->InfoFirmaBtn->isEnabled());
        EXPECT_FALSE(d.gbFirma->btnIdentFirmy->isEnabled());
        EXPECT_TRUE(d.cbLevel->ReadOnly());
    });
    // The checks above sit inside the script; had the dialog never opened, they would be skipped
    // and the test would pass without testing anything.
    EXPECT_EQ(DialogRuns, 1);
}

// ------------------------------------------------------------------ the browser

TEST_F(WCEPriceGui, ThePickerListsThePricesOfTheTypeOfTheFirmAndLevelAsked)
{
    // The prices 11 to 14 tell the records apart. The first and the last share the same
    // identification and differ only in type.
    Add(WCETypeWorking, Id(5, 12, 3), 11);
    Add(WCETypeWorking, Id(6, 12, 3), 12);
    Add(WCETypeWorking, Id(5, 20, 1), 13);
    Add(WCETypeCapital, Id(5, 12, 3), 14);
    QStringList all, firm, firmLevel;
    QString caption;
    OnBrowser = [&](TWCEPriceBrw& f) {
        all = RowKeys(f);
        caption = f.windowTitle();
    };
    TWCE_SpecifPriceRec specif;
    TWCE_IdPriceRec id;
    // Firm 0 and level 0 mean no restriction. The script leaves without pressing OK, so the picker
    // returns false.
    EXPECT_FALSE(TWCEPriceBrw::Vyber(WCETypeWorking, 0, specif, id, 0));
    // Rows come in key order, not in the order of adding: firm 5 on level 20 was added after firm
    // 6 but is listed before it.
    EXPECT_EQ(all, (QStringList{"0/5/12/3/0//0", "0/5/20/1/0//0", "0/6/12/3/0//0"}));
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Volba ceny provozní události"))) << caption.toStdString();
    OnBrowser = [&](TWCEPriceBrw& f) { firm = RowKeys(f); };
    TWCEPriceBrw::Vyber(WCETypeWorking, 5, specif, id, 0);
    EXPECT_EQ(firm, (QStringList{"0/5/12/3/0//0", "0/5/20/1/0//0"}));
    OnBrowser = [&](TWCEPriceBrw& f) {
        firmLevel = RowKeys(f);
        // OK returns the focused row, so the focus has to be set before the click.
        Focus(f, "1/5/12/3/0//0");
        caption = f.windowTitle();
        f.OkBtn->click();
        QApplication::processEvents();
    };
    EXPECT_TRUE(TWCEPriceBrw::Vyber(WCETypeCapital, 5, specif, id, 12));
    EXPECT_EQ(firmLevel, QStringList{"1/5/12/3/0//0"});
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Volba ceny kapitálové události")));
    EXPECT_EQ(id, Id(5, 12, 3));
    // 14 belongs to the capital price; 11 would mean the operating price with the same
    // identification was returned.
    EXPECT_EQ(specif.Price[0], 14);
}

TEST_F(WCEPriceGui, TheMultipleSelectionTicksRowsAndSetsOrClearsTheFilteredRecords)
{
    Add(WCETypeWorking, Id(5, 12, 3));
    Add(WCETypeWorking, Id(5, 12, 4));
    Add(WCETypeWorking, Id(6, 12, 3));
    Add(WCETypeCapital, Id(6, 12, 3));
    TSeleStringList sele;
    // The selection list holds the numeric price key as text, not the slashed key shown in the Id
    // column.
    const QString key53 = QString::number(WCEPriceKey(WCETypeWorking, Id(5, 12, 3)));
    QString countAfterTwoClicks, countFiltered;
    QStringList afterFilter;
    OnBrowser = [&](TWCEPriceBrw& f) {
        EXPECT_FALSE(f.OkBtn->isVisible());
        EXPECT_TRUE(f.NastavPlatnostVseBtn->isVisible());
        PVirtualNode row = Row(f, "0/5/12/3/0//0");
        ASSERT_TRUE(row);
        // Calls the check handler directly, as a click on the box would. Each call toggles the
        // row, so the second one below brings the count back to 0.
        f.IdaBrowser->OnChecked(f.IdaBrowser, row);
        EXPECT_EQ(sele.Items(), QStringList{key53});
        EXPECT_EQ(f.FilterCountText(), QStringLiteral("1"));
        f.IdaBrowser->OnChecked(f.IdaBrowser, row);
        countAfterTwoClicks = f.FilterCountText();
        // Of the three operating rows the filter leaves the two of firm 5, and setting all must
        // tick just those.
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("Firm = 5")));
        f.NastavPlatnostVseBtn->trigger();
        countFiltered = f.FilterCountText();
        // Copied here, because the clearing that follows empties the list before the test can look
        // at it.
        afterFilter = sele.Items();
        f.ZrusPlatnostVseBtn->trigger();
        EXPECT_EQ(f.FilterCountText(), QStringLiteral("0"));
    };
    // Without a list to fill the call must return false. OnBrowser is already set, so a browser
    // opened here would run the script and fail on the still empty sele.
    EXPECT_FALSE(TWCEPriceBrw::MultiVyber(WCETypeWorking, nullptr));
    TWCEPriceBrw::MultiVyber(WCETypeWorking, &sele);
    EXPECT_EQ(countAfterTwoClicks, QStringLiteral("0"));
    EXPECT_EQ(countFiltered, QStringLiteral("2"));
    QStringList expected{key53, QString::number(WCEPriceKey(WCETypeWorking, Id(5, 12, 4)))};
    // The keys are compared as text in the list's own order, so the expected ones are sorted the
    // same way.
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(afterFilter, expected);
    EXPECT_EQ(sele.Count(), 0);
}

TEST_F(WCEPriceGui, AChangedIdentificationInTheBrowserReplacesThePriceUnderItsOldLock)
{
    Add(WCETypeWorking, Id(5, 12, 3));
    // Starts at -1, so a dialog that never ran is told apart from one that ran without a lock.
    int locksDuringEdit = -1;
    OnDialog = [&](TWCEPriceDlg& d) {
        // Counted while the dialog is open and before the operation changes, so the one lock is
        // that of the old identification.
        locksDuringEdit = Locks->Count();
        d.cisOperation->SetCode(8);
        EXPECT_TRUE(ClickOK(d));
    };
    OnBrowser = [&](TWCEPriceBrw& f) {
        Focus(f, "0/5/12/3/0//0");
        f.EditBtn->trigger();
    };
    Browse([] { TWCEPriceBrw::Execute(true); });
    EXPECT_EQ(locksDuringEdit, 1);
    // The lock must be gone although the record now has another identification; releasing by the
    // new one would leave the old lock behind.
    EXPECT_EQ(Locks->Count(), 0);
    // The edit moves the price from operation 3 to 8: the old record disappears rather than
    // staying beside the new one.
    EXPECT_FALSE(File->ExistIdPrice(WCETypeWorking, Id(5, 12, 3)));
    EXPECT_TRUE(File->ExistIdPrice(WCETypeWorking, Id(5, 12, 8)));
}

TEST_F(WCEPriceGui, APriceAnotherUserEditsIsNotOpened)
{
    Add(WCETypeWorking, Id(5, 12, 3));
    // Shares the fixture's lock table but reports user 4, so its lock counts as somebody else's.
    TLockMgr other(Locks, [] { return 4u; }, [](uint32_t) { return QStringLiteral("Svoboda"); }, [] { return 2; });
    // The lock identifier is built from the same type and identification as the row below; with
    // any difference the two edits would not meet.
    ASSERT_TRUE(other.Acquire(Db, WCEPriceTableName, TWCEPriceFile::LockIdt(WCETypeWorking, Id(5, 12, 3)),
                              QStringLiteral("editace"), false));
    OnBrowser = [&](TWCEPriceBrw& f) {
        Focus(f, "0/5/12/3/0//0");
        f.EditBtn->trigger();
    };
    Browse([] { TWCEPriceBrw::Execute(true); });
    EXPECT_EQ(DialogRuns, 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Záznam ceny PKU 0/5/12/3/0//0 "))) << Shown[0].toStdString();
    // The message must go on after naming the record, but its exact wording is left open.
    EXPECT_GT(Shown[0].size(), QStringLiteral("Záznam ceny PKU 0/5/12/3/0//0 ").size());
}

} // namespace wcepriceguitest
