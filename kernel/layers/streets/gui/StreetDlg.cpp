/*
 * Runs the street browser for browsing or choosing and turns picks from other tables into
 * additions to the street selection. Execute and Select both go through Run, which fetches the
 * street table and the selection from the layer and hands them to RunOrChoose with two callbacks:
 * one places the grid, the other reads the chosen street. The picker items end in addJoined for a
 * whole selection or in addStreet for a single value. The tool buttons start from focusedStreet
 * and, while choosing, finish in showOnMap.
 */
#include "kernel/layers/streets/gui/StreetDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/gui/CrossingStreetDlg.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"
#include "kernel/layers/streets/gui/StreetLapDlg.h"

#include <QMenu>
#include <QToolBar>

namespace {

// The images of the street's sections and crossings in the tool bar.
constexpr int cListLapsImage = 485;
constexpr int cListCrossingsImage = 484;
// A street's documents hang on kind 2, level 2, Specif 0.
constexpr uint8_t cDocKind = 2;
constexpr uint16_t cDocLevel = 2;

// Built at the first call and static, so the reference given to the base class stays valid for as
// long as a form lives.
const TSelectionBrowserTexts& StreetTexts()
{
    static const TSelectionBrowserTexts texts{QStringLiteral("Zobrazovat jen vybrané úseky"),
                                              QStringLiteral("Invertuji úseky"), QStringLiteral("ShowStreet"),
                                              QStringLiteral("EditStreet"), true, QString()};
    return texts;
}

const QString cNumber = QStringLiteral("StreetNumber");

} // namespace

TStreetDlg::TStreetDlg(QWidget* Owner) : TSelectionBrowserDlg(StreetTexts(), Owner)
{
    setObjectName(QStringLiteral("StreetDlg"));
    setWindowTitle(QStringLiteral("Seznam ulic"));
    const auto tool = [&](const char* Name, const QString& Hint, int Image) {
        auto* a = new QAction(Hint, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        SetActionImage(a, Image);
        // Each action goes directly before ShowBtn, so the order of creation is the order in the
        // bar: sections, crossings, the separator, then ShowBtn.
        Toolbar->insertAction(ShowBtn, a);
        return a;
    };
    tbxListLaps = tool("tbxListLaps", QStringLiteral("Seznam úseků ulice"), cListLapsImage);
    TBXListCrossing = tool("TBXListCrossing", QStringLiteral("Seznam křižovatek ulice"), cListCrossingsImage);
    Toolbar->insertSeparator(ShowBtn);
    connect(tbxListLaps, &QAction::triggered, this, [this] { tbxListLapsClick(); });
    connect(TBXListCrossing, &QAction::triggered, this, [this] { TBXListCrossingClick(); });
    SelectMnu->addSeparator();
    SelectLapMnu = AddPickerItem("SelectLapMnu", QStringLiteral("Vybrat podle úseků"), [this] { SelectLapMnuClick(); });
    SelectCrossingMnu = AddPickerItem("SelectCrossingMnu", QStringLiteral("Vybrat podle křižovatek"),
                                      [this] { SelectCrossingMnuClick(); });
}

TStreetDlg::~TStreetDlg() = default;

void TStreetDlg::Execute()
{
    RunForm<TStreetDlg>(QStringLiteral("TStreetDlg"), &TStreetDlg::Run, nullptr, QStringLiteral("Seznam ulic"));
}

bool TStreetDlg::Select(TStreetRec& Rec)
{
    return RunForm<TStreetDlg>(QStringLiteral("TStreetDlg"), &TStreetDlg::Run, &Rec,
                               QStringLiteral("Vyhledat vybrané ulice"));
}

// Both callbacks dereference Rec, so they may run only when choosing, which the argument Rec !=
// nullptr tells RunOrChoose. Without the layer or a table, null files are passed on. The result is
// that of RunOrChoose.
bool TStreetDlg::Run(TStreetRec* Rec, const QString& Caption)
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    const IStreetFilePtr streets = stn ? stn->StreetFile(true) : nullptr;
    const IStreetFilePtr selection = streets ? stn->SelectStreetFile(true) : nullptr;
    return RunOrChoose(
        streets, selection, StreetWizards(), QStringLiteral("Street"), Caption, Rec != nullptr,
        [&](IidaDataSource& Source, void* Record) {
            // Number 0 means no starting street, and the record that places the grid is left as it
            // came.
            if (Rec->StreetNumber == 0)
                return;
            // The grid starts at the stored street, whatever index it is sorted by.
            TStreetRec stored;
            // The number and the name must belong together for either index to find the row. If
            // Rec holds 12 with an outdated name, the stored name of street 12 is used; if 12
            // can't be read, Rec's own values serve.
            const TStreetRec& start = streets->ReadStreet(Rec->StreetNumber, stored) ? stored : *Rec;
            Source.SetValue(Record, cNumber, start.StreetNumber);
            Source.SetValue(Record, QStringLiteral("Name"), start.Name);
        },
        [&](IidaDataSource& Source, const void* Record) {
            return streets->ReadStreet(Source.GetTrueValue(Record, cNumber).toInt(), *Rec);
        });
}

void TStreetDlg::RecordDialog(const void* Rec, bool Edit)
{
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->EditStreet(IdaBrowser->DataSource()->GetTrueValue(Rec, cNumber).toInt(), Edit);
}

// The identifier is made of the document constants and the street number: street 12 gives kind 2,
// level 2, Specif 0 and number 12.
TGrfIdt TStreetDlg::RecordIdt(const void* Rec)
{
    return TGrfIdt::Make(cDocKind, cDocLevel, 0, IdaBrowser->DataSource()->GetTrueValue(Rec, cNumber).toInt());
}

// For a selection of crossings the join reads street.StreetNumber=crossing.MainStreetNumber, with
// crossing.CrossingNumber as Present. The test of Present drops streets that found no partner in
// the joined table, and the test for a null sel.StreetNumber drops those already in the selection.
void TStreetDlg::addJoined(const QString& Table, const QString& Alias, const QString& Field, const QString& Present)
{
    AddJoined(QStringLiteral("street"), Table, Alias, QStringLiteral("(street.StreetNumber=%1.%2)").arg(Alias, Field),
              QStringLiteral("(not(%1.%2 is null))AND(sel.StreetNumber is null)").arg(Alias, Present));
}

void TStreetDlg::addStreet(int32_t Number)
{
    AddToSelection(SelectionInsert(QStringLiteral("street"), QString(),
                                   QStringLiteral("(street.StreetNumber=%1)AND(sel.StreetNumber is null)").arg(Number)));
}

void TStreetDlg::SelectLapMnuClick()
{
    PickFromNetwork(
        &ILayerStn::SelectStreetLap, &ILayerStn::SelectStreetLapFile,
        [this](IStreetLapFile& Laps) { addJoined(Laps.GetTableName(), QStringLiteral("Streetlap"), cNumber, cNumber); },
        [this](ILayerStn& Stn, const TStreetLap& Lap) {
            // The pick gives only the section's key, so its record is read to learn the street.
            TStreetLapRec rec;
            Stn.StreetLapRec(Lap, rec);
            addStreet(rec.StreetNumber);
        });
}

void TStreetDlg::SelectCrossingMnuClick()
{
    PickFromNetwork(
        &ILayerStn::SelectCrossing, &ILayerStn::SelectCrossingFile,
        [this](ICrossingFile& Crossings) {
            // Only a crossing's main street counts.
            addJoined(Crossings.GetTableName(), QStringLiteral("crossing"), QStringLiteral("MainStreetNumber"),
                      QStringLiteral("CrossingNumber"));
        },
        [this](ILayerStn& Stn, int32_t Crossing) {
            TCrossingRec rec;
            Stn.CrossingRec(Crossing, rec);
            addStreet(rec.MainStreetNumber);
        });
}

// Returns 0 without a data source, without a focused row or when the row can't be read, so callers
// need to test for that one value only.
int32_t TStreetDlg::focusedStreet()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !IdaBrowser->IsSelected())
        return 0;
    TidaRecordBuffer rec(source);
    return IdaBrowser->GetSelected(rec.Data()) ? source->GetTrueValue(rec.Data(), cNumber).toInt() : 0;
}

// Without an object the browser stays open after the warning, and the user can pick again.
// Otherwise it is hidden before the map is moved, so that it doesn't cover the place shown, and it
// is closed even when there is no map or localization to do the move.
void TStreetDlg::showOnMap(const std::shared_ptr<IGrfObject>& Obj, const QString& Missing)
{
    if (!Obj) {
        MessageWarning(Missing);
        return;
    }
    hide();
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        localization->Localize(Obj);
    done(QDialog::Rejected);
}

// While browsing, the list of sections is just opened over this browser. While choosing, a section
// picked there goes to the map instead of becoming the result, because this browser chooses
// streets.
void TStreetDlg::tbxListLapsClick()
{
    const int32_t street = focusedStreet();
    if (street == 0)
        return;
    if (!FSelectMode) {
        TStreetLapStreetDlg::Execute(street);
        return;
    }
    TStreetLapRec lap;
    if (!TStreetLapStreetDlg::Select(street, lap))
        return;
    // Stays null without the layer or when no object is found; showOnMap then gives the warning.
    // The crossings below work the same way.
    std::shared_ptr<IGrfObject> obj;
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->StreetLapObj(lap.StreetLap, obj);
    showOnMap(obj, QStringLiteral("Grafický objekt úseku nebyl nalezen!"));
}

void TStreetDlg::TBXListCrossingClick()
{
    const int32_t street = focusedStreet();
    if (street == 0)
        return;
    if (!FSelectMode) {
        TCrossingStreetDlg::Execute(street);
        return;
    }
    int32_t crossing = 0;
    if (!TCrossingStreetDlg::Select(street, crossing))
        return;
    std::shared_ptr<IGrfObject> obj;
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->CrossingObj(crossing, obj);
    showOnMap(obj, QStringLiteral("Grafický objekt křižovatky nebyl nalezen!"));
}
