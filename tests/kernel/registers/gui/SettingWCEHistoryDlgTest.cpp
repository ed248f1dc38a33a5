// The event register's batch setting offscreen over a real graphic file,
// selection set and event table: the controls by the selection, a layer's
// preset opened by its check, the refusal without a checked layer, the
// kept archive choice, and a determination followed by a spreading run that
// writes the scaled totals in one archive block.
#include "RegisterGuiFixture.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/registers/WCEHistoryFile.h"
#include "kernel/registers/gui/PresetWCEHistoryDlg.h"
#include "kernel/registers/gui/SettingWCEHistoryDlg.h"
#include "kernel/registers/gui/WCEActions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace settingwcehistorytest {

namespace {

// Names the table for the graphic file, the layer double and the selection set alike. The three
// must agree, because the selected objects are looked up in the file opened under this name.
const QString Work = QStringLiteral("SVITIDLA_OBJ");
constexpr uint16_t Cables = 12;
constexpr uint16_t Lamps = 20;

// Work file and active file are one and the same here, and the layer counts as active throughout.
// File stays null until SetUp opens it, and Selection stays null until a test calls Select, so
// SelectCount gives 0 for a test that selects nothing.
class TWorkLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    IGrfAppInterfacePtr App = std::make_shared<IGrfAppInterface>();
    std::shared_ptr<ISelectFile> Selection;
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Work; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return Work; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    int SelectCount() override { return Selection ? Selection->Count() : 0; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Selection; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// Kind 2 goes with the line objects SetUp adds under these identifiers; the lamp point in the
// locking test uses kind 1.
TGrfIdt Cable(int32_t Number) { return TGrfIdt::Make(2, Cables, 0, Number); }

class SettingWCEHistoryGui : public RegisterGuiWorld<TPresetWCEHistoryDlg>
{
protected:
    SettingWCEHistoryGui()
        : RegisterGuiWorld({QStringLiteral("SettingWCEHistoryDlg"), QStringLiteral("PresetWCEHistoryDlg")})
    {
    }
    // Leaves two cables in the graphic file, number 1 with length 10 and number 2 with length 20.
    // These lengths are the measured amounts behind the expected totals: at a unit price of 2 they
    // give 20 and 40.
    void SetUp() override
    {
        RegisterGuiWorld::SetUp();
        RegisterGrfObjectClasses();
        TWCEConfig c;
        // The order of the levels fixes the rows of the form's list: row 0 is the cables, row 1
        // the lamps. The tests use the same indices for the list items and for Batch.Checked and
        // Batch.HistoriePKU, so swapping the two entries would break them.
        c.Levels = {{Cables, QStringLiteral("Kabely")}, {Lamps, QStringLiteral("Svítidla")}};
        c.EventLevels.set(Cables).set(Lamps);
        SetWCEConfig(c);
        Map->SetLayers(Layers);
        TIdaError e;
        Layers->Grf->File = TGrfFile::Open(Db, Work, QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        // The test holds its own handle on the history table, so results are read back from the
        // stored records and not from the form.
        File = TWCEHistoryFile::Open(IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
        for (const auto& [number, length] : {std::pair{1, 10.0}, std::pair{2, 20.0}}) {
            auto l = NewMapObject<TObjLine>();
            l->SetIdt(Cable(number));
            l->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, length)}});
            ASSERT_TRUE(Layers->Grf->File->ObjectAdd(l, false));
        }
    }
    // The handles on the history, the selection and the graphic file are released before the base
    // class takes its world down. The configuration is set through a free function and outlives
    // the fixture, so it is put back to an empty one for the next test.
    void TearDown() override
    {
        File.reset();
        Layers->Grf->Selection.reset();
        Layers->Grf->File.reset();
        SetWCEConfig(TWCEConfig());
        RegisterGuiWorld::TearDown();
    }
    // Tells the two dialogs apart by type. A preset opens while the setting form's body is still
    // running, so this is entered again from within OnSetting. PresetRuns counts each preset
    // opened, even when no OnPreset is installed.
    void Modal(QDialog& D) override
    {
        if (auto* p = dynamic_cast<TPresetWCEHistoryDlg*>(&D)) {
            ++PresetRuns;
            if (OnPreset)
                OnPreset(*p);
        } else if (auto* s = dynamic_cast<TSettingWCEHistoryDlg*>(&D)) {
            if (OnSetting)
                OnSetting(*s);
        }
    }
    // Has to come before Run, since the form takes its object count and the state of its controls
    // from the layer's selection. A further call replaces the earlier set.
    void Select(const TGrfIdts& Idts)
    {
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        set->Assign(Session, Db, Work, QString(), true);
        set->Make(Idts);
        Layers->Grf->Selection = set;
    }
    // The body runs inside Execute while the form is open, so it may capture the test's locals by
    // reference. Values needed after the form is gone must be copied out of it there. Events still
    // queued are handled before the test goes on.
    void Run(const std::function<void(TSettingWCEHistoryDlg&)>& Body)
    {
        OnSetting = Body;
        TSettingWCEHistoryDlg::Execute();
        QApplication::processEvents();
    }
    // The preset dialog confirmed with a firm, an operation and a unit price.
    void ConfirmPresets(double Price)
    {
        // Only installs the hook; nothing happens until a check opens a preset. The price is
        // captured by value because the hook outlives this call, and a later call replaces it,
        // which lets one test give each layer its own price.
        OnPreset = [Price](TPresetWCEHistoryDlg& P) {
            P.FRec.IdPrice.Firm = 5;
            P.FRec.IdPrice.Operation = 3;
            P.FRec.FinishDate = 46000;
            P.FRec.SpecifPrice.Price = {Price, 0, 0};
            P.accept();
        };
    }
    // Gives the totals of the cables alone, number 1 before number 2, so the expected vectors can
    // be compared in order. A lamp's record has to be read separately. Without any written record
    // the result is empty.
    std::vector<double> Totals()
    {
        std::vector<double> t;
        for (int n : {1, 2})
            for (const TWCEHistoryRec& r : File->ReadRecs(WCETypeWorking, Cable(n), true))
                t.push_back(r.TotalPrice);
        return t;
    }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IWCEHistoryFilePtr File;
    std::function<void(TSettingWCEHistoryDlg&)> OnSetting;
    std::function<void(TPresetWCEHistoryDlg&)> OnPreset;
    int PresetRuns = 0;
};

} // namespace

TEST_F(SettingWCEHistoryGui, WithoutASelectionNothingButReturnIsOffered)
{
    // Both flags start at the opposite of the expected value, so the test also fails if the form
    // never opens and the body never runs.
    bool any = true, back = false;
    QStringList names;
    Run([&](TSettingWCEHistoryDlg& D) {
        for (int i = 0; i < D.VrstvyCheckBox->count(); ++i)
            names << D.VrstvyCheckBox->item(i)->text();
        any = D.VrstvyCheckBox->isEnabled() || D.OkBtn->isEnabled() || D.ZamekBtn->isEnabled() ||
              D.VrstvyBtn->isEnabled() || D.SeznamSeleBtn->isEnabled() || D.RozpocitatCenuCb->isEnabled();
        back = D.CancelBtn->isEnabled();
    });
    EXPECT_EQ(names, (QStringList{QStringLiteral("Kabely"), QStringLiteral("Svítidla")}));
    EXPECT_FALSE(any);
    EXPECT_TRUE(back);
}

TEST_F(SettingWCEHistoryGui, ACheckOpensThePresetAndReturnWithoutAFirmUnchecksIt)
{
    Select({Cable(1), Cable(2)});
    Qt::CheckState afterCancel = Qt::Checked, afterOk = Qt::Unchecked;
    uint16_t presetLevel = 0;
    QString count;
    bool spreadingOn = true;
    Run([&](TSettingWCEHistoryDlg& D) {
        count = D.PocetPanel->text();
        spreadingOn = D.CenaCelkovaEd->isEnabled();
        // This hook sets no firm and does not accept, which is the cancelled case. Setting the
        // check state opens the preset at once and returns after it closes, so the state read on
        // the line after is already the reverted one.
        OnPreset = [&](TPresetWCEHistoryDlg& P) { presetLevel = P.FLevel; };
        D.VrstvyCheckBox->item(1)->setCheckState(Qt::Checked);
        afterCancel = D.VrstvyCheckBox->item(1)->checkState();
        ConfirmPresets(2);
        D.VrstvyCheckBox->item(1)->setCheckState(Qt::Checked);
        afterOk = D.VrstvyCheckBox->item(1)->checkState();
        EXPECT_TRUE(D.Batch.Checked[1]);
        EXPECT_EQ(D.Batch.HistoriePKU[1].WCE.IdPrice.Firm, 5);
    });
    EXPECT_EQ(count, QStringLiteral("2"));
    EXPECT_FALSE(spreadingOn) << "the spreading controls follow their check box";
    EXPECT_EQ(presetLevel, Lamps);
    EXPECT_EQ(afterCancel, Qt::Unchecked);
    EXPECT_EQ(afterOk, Qt::Checked);
    // Two checks, two presets: the form's own unchecking after the cancelled one must not open a
    // third.
    EXPECT_EQ(PresetRuns, 2);
}

TEST_F(SettingWCEHistoryGui, NoCheckedLayerIsRefusedAndTheArchiveChoiceIsKept)
{
    Select({Cable(1)});
    Run([](TSettingWCEHistoryDlg& D) {
        // The choice is set before the refused run, so the second form proves that it is kept even
        // when OK ends in a refusal and no record is written.
        D.chbArchivovat->setChecked(true);
        D.OkBtn->click();
    });
    EXPECT_EQ(Shown, QStringList{QStringLiteral(" Není vybrána žádná vrstva pro doplnění ! ")});
    EXPECT_TRUE(Totals().empty());
    bool kept = false;
    Run([&](TSettingWCEHistoryDlg& D) { kept = D.chbArchivovat->isChecked(); });
    EXPECT_TRUE(kept);
}

TEST_F(SettingWCEHistoryGui, ADeterminationThenASpreadingRunWritesTheScaledTotalsInOneArchiveBlock)
{
    Select({Cable(1), Cable(2)});
    const auto presenter = std::make_shared<TRecordingPresenter>();
    TProgressPresenterScope scope(presenter);
    // Neither -1 can come from the form as an expected result, so the later 60 and 0 must really
    // have been read from its field.
    double determined = -1, afterCheck = -1;
    bool enabledAgain = false;
    Run([&](TSettingWCEHistoryDlg& D) {
        ConfirmPresets(2);
        D.VrstvyCheckBox->item(0)->setCheckState(Qt::Checked);
        // Spreading is switched on first and the determining mode chosen next, so this OK only
        // adds up the price-list totals: 2 * 10 + 2 * 20 = 60.
        D.RozpocitatCenuCb->click();
        D.ZjistitCenuRb->click();
        D.OkBtn->click();
        determined = D.CenaVypoctenaEd->AsDouble();
        EXPECT_TRUE(Totals().empty()) << "a determination writes nothing";
        D.RozpocitatCenuRb->click();
        // The wanted total is twice the determined 60, so every record is scaled by 120 / 60 = 2.
        // The cables' 20 and 40 become 40 and 80.
        D.CenaCelkovaEd->SetValue(120.0);
        D.chbArchivovat->setChecked(true);
        D.OkBtn->click();
        // Read after both runs have returned, to show that the controls are usable again and the
        // form is not left locked by the batch.
        enabledAgain = D.OkBtn->isEnabled() && D.CancelBtn->isEnabled() && D.VrstvyCheckBox->isEnabled();
        // A changed check makes the computed total stale.
        D.VrstvyCheckBox->item(1)->setCheckState(Qt::Unchecked);
        ConfirmPresets(1);
        D.VrstvyCheckBox->item(1)->setCheckState(Qt::Checked);
        afterCheck = D.CenaVypoctenaEd->AsDouble();
        EXPECT_EQ(D.FOutcome, int(rboCompleted));
    });
    EXPECT_EQ(determined, 2 * 10 + 2 * 20) << presenter->Lines.join(u'|').toStdString() << "#" << Shown.join(u'|').toStdString();
    EXPECT_EQ(Totals(), (std::vector<double>{40, 80}));
    EXPECT_TRUE(enabledAgain);
    EXPECT_EQ(afterCheck, 0);
    // A single step for two written records: the objects share one archive block, and the
    // determination before them opened none.
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("dávkové doplnění historie PKU@") + Db});
    EXPECT_TRUE(presenter->Lines.contains(QStringLiteral("[Doplnění historie PKU|Chcete skutečně přerušit průběh?]")));
    EXPECT_TRUE(presenter->Lines.contains(QStringLiteral("Celkově přidáno záznamů do historie PKU : 2")));
    EXPECT_TRUE(presenter->Lines.contains(QStringLiteral("Zpracováno 2 objektů")));
}

TEST_F(SettingWCEHistoryGui, ALockedLayerKeepsItsPriceListTotalsWhileTheOthersAreSpread)
{
    auto lamp = NewMapObject<TObjPoint>();
    // The lamp is a point without a length, so it counts as one piece and its total equals its
    // unit price of 400.
    lamp->SetIdt(TGrfIdt::Make(1, Lamps, 0, 9));
    lamp->SetOrigin(TMapCoordF(1000, 2000));
    ASSERT_TRUE(Layers->Grf->File->ObjectAdd(lamp, false));
    Select({Cable(1), Cable(2), lamp->GetIdt()});
    QImage drawn[2];
    Run([&](TSettingWCEHistoryDlg& D) {
        ConfirmPresets(20);
        D.VrstvyCheckBox->item(0)->setCheckState(Qt::Checked);
        ConfirmPresets(400);
        D.VrstvyCheckBox->item(1)->setCheckState(Qt::Checked);
        // The lock button works on the current row, not on the checked ones, so the lamps' row has
        // to be made current before the click.
        D.VrstvyCheckBox->setCurrentRow(1);
        D.ZamekBtn->click();
        EXPECT_TRUE(D.Batch.HistoriePKU[1].Lock);
        EXPECT_FALSE(D.Batch.HistoriePKU[0].Lock);
        for (int i : {0, 1}) {
            const QRect r = D.VrstvyCheckBox->visualItemRect(D.VrstvyCheckBox->item(i));
            drawn[i] = D.VrstvyCheckBox->viewport()->grab(r).toImage();
        }
        D.RozpocitatCenuCb->click();
        D.ZjistitCenuRb->click();
        D.OkBtn->click();
        // The locked layer still counts in the determination: 200 + 400 for the cables and 400 for
        // the lamp make 1000.
        EXPECT_EQ(D.CenaVypoctenaEd->AsDouble(), 20 * 10 + 20 * 20 + 400);
        D.RozpocitatCenuRb->click();
        D.CenaCelkovaEd->SetValue(1400.0);
        D.OkBtn->click();
    });
    // Only the locked layer's item carries the lock picture before its number.
    const auto coloured = [](const QImage& Image) {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                // A pixel counts as coloured when its red exceeds its blue by more than 60. Grey
                // text and a white background have nearly equal channels and give 0, while the
                // lock picture gives some.
                const QColor c = Image.pixelColor(x, y);
                n += c.red() > c.blue() + 60 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(coloured(drawn[0]), 0);
    EXPECT_GT(coloured(drawn[1]), 0);
    // (1400 - 400) / 600 scales the cables; the lamp keeps its price-list total.
    EXPECT_EQ(Totals(), (std::vector<double>{333.33, 666.67}));
    const TWCEHistoryRecs lamps = File->ReadRecs(WCETypeWorking, lamp->GetIdt(), true);
    ASSERT_EQ(lamps.size(), 1);
    EXPECT_EQ(lamps[0].TotalPrice, 400);
}

TEST_F(SettingWCEHistoryGui, TheModuleBatchCommandOpensTheForm)
{
    TSettingWCEHistoryDlg::Register();
    ASSERT_TRUE(WCEActionEntries().Setting);
    bool opened = false;
    // The hook is set directly instead of through Run, because here the form has to be opened by
    // the registered entry and not by a call to Execute. The title shows that it is the right
    // form.
    OnSetting = [&](TSettingWCEHistoryDlg& D) { opened = D.windowTitle() == QStringLiteral("Dávkové nastavení historie PKU"); };
    WCEActionEntries().Setting();
    EXPECT_TRUE(opened);
}

} // namespace settingwcehistorytest
