/*
 * Lists the crossings with check marks and adds two ways to fill the selection, by streets and by
 * street sections. Execute and Select both go through RunForm to Run, which gets the crossing
 * table and the selection from the network layer and hands them to the base class; a null crossing
 * pointer means browsing, a set one choosing. Each of the two pickers supplies one function for a
 * whole table of selected objects and one for a single picked object, and both leave out crossings
 * already selected.
 */
#include "kernel/layers/streets/gui/CrossingDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/networks/NetBrowser.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include <QMenu>

namespace {

// The key column of the form: the start record, the chosen answer and the record dialog go by it.
const QString cNumber = QStringLiteral("CrossingNumber");

const TSelectionBrowserTexts& CrossingTexts()
{
    // A crossing is known by its number, not by its object's identifier.
    static const TSelectionBrowserTexts texts{QStringLiteral("Zobrazit vybrané křižovatky"),
                                              QStringLiteral("Invertuji křižovatky"), QStringLiteral("ShowCrossing"),
                                              QStringLiteral("EditCrossing"), true, cNumber};
    return texts;
}

} // namespace

TCrossingDlg::TCrossingDlg(QWidget* Owner) : TSelectionBrowserDlg(CrossingTexts(), Owner)
{
    setObjectName(QStringLiteral("CrossingDlg"));
    setWindowTitle(QStringLiteral("Křižovatky"));
    AddAreaItems(QStringLiteral("crossing"));
    SelectStreetMnu =
        AddPickerItem("SelectStreetMnu", QStringLiteral("Vybrat podle ulic"), [this] { SelectStreetMnuClick(); });
    SelectStreetLapMnu = AddPickerItem("SelectStreetLapMnu", QStringLiteral("Vybrat podle úseků"),
                                       [this] { SelectStreetLapMnuClick(); });
}

TCrossingDlg::~TCrossingDlg() = default;

void TCrossingDlg::Execute()
{
    RunForm<TCrossingDlg>(QStringLiteral("TCrossingDlg"), &TCrossingDlg::Run, nullptr,
                          QStringLiteral("Křižovatky uliční sítě"));
}

bool TCrossingDlg::Select(int32_t& Crossing)
{
    return RunForm<TCrossingDlg>(QStringLiteral("TCrossingDlg"), &TCrossingDlg::Run, &Crossing,
                                 QStringLiteral("Vybrat křižovatky uliční sítě"));
}

bool TCrossingDlg::Run(int32_t* Crossing, const QString& Caption)
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    // Each file is asked for only when the step before it succeeded, so a non-null crossings also
    // means that stn may be used on the next line.
    const ICrossingFilePtr crossings = stn ? stn->CrossingFile(true) : nullptr;
    const ICrossingFilePtr selection = crossings ? stn->SelectCrossingFile(true) : nullptr;
    // The two functions passed here dereference Crossing, so they may run only when choosing,
    // which the flag Crossing != nullptr announces.
    return RunOrChoose(
        crossings, selection, CrossingWizards(), QStringLiteral("Crossing"), Caption, Crossing != nullptr,
        [&](IidaDataSource& Source, void* Rec) {
            // The grid starts at the stored crossing of that number.
            TCrossingRec stored;
            if (crossings->ReadCrossing(*Crossing, stored)) {
                netbrowser::PlaceIdt(Source, Rec, stored.Idt);
                Source.SetValue(Rec, QStringLiteral("Name"), stored.Name);
            }
            // The number is set even when no such crossing is stored; the place and the name are
            // then left as they were.
            Source.SetValue(Rec, cNumber, *Crossing);
        },
        [&](IidaDataSource& Source, const void* Rec) {
            *Crossing = Source.GetTrueValue(Rec, cNumber).toInt();
            return true;
        });
}

void TCrossingDlg::RecordDialog(const void* Rec, bool Edit)
{
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->EditCrossing(IdaBrowser->DataSource()->GetTrueValue(Rec, cNumber).toInt(), Edit);
}

void TCrossingDlg::SelectStreetMnuClick()
{
    // A street counts for a crossing as its main or as its second street, hence the two
    // comparisons. In the joined form, the null test on the street's number keeps the crossings
    // that met a selected street, and the one on sel.CrossingNumber drops those already selected.
    PickFromNetwork(
        &ILayerStn::SelectStreet, &ILayerStn::SelectStreetFile,
        [this](IStreetFile& Streets) {
            AddJoined(QStringLiteral("crossing"), Streets.GetTableName(), QStringLiteral("street"),
                      QStringLiteral("(crossing.MainStreetNumber=street.StreetNumber)OR"
                                     "(crossing.SecondStreetNumber=street.StreetNumber)"),
                      QStringLiteral("(not(street.StreetNumber is null))AND(sel.CrossingNumber is null)"));
        },
        [this](ILayerStn&, int32_t Street) {
            // One arg call fills both markers: street 12 gives
            // ((crossing.MainStreetNumber=12)OR(crossing.SecondStreetNumber=12)), followed by the
            // test for crossings not yet selected.
            AddToSelection(
                SelectionInsert(QStringLiteral("crossing"), QString(),
                                QStringLiteral("((crossing.MainStreetNumber=%1)OR(crossing.SecondStreetNumber=%1))"
                                               "AND(sel.CrossingNumber is null)")
                                    .arg(Street)));
        });
}

void TCrossingDlg::SelectStreetLapMnuClick()
{
    PickFromNetwork(
        &ILayerStn::SelectStreetLap, &ILayerStn::SelectStreetLapFile,
        [this](IStreetLapFile& Laps) {
            // An end crossing counts only on its own main street.
            AddJoined(QStringLiteral("crossing"), Laps.GetTableName(), QStringLiteral("Streetlap"),
                      QStringLiteral("(crossing.CrossingNumber=Streetlap.Crossing1)or"
                                     "(crossing.CrossingNumber=Streetlap.Crossing2)"),
                      QStringLiteral("(not(Streetlap.Crossing1 is null))AND(sel.CrossingNumber is null)and"
                                     "(crossing.MainStreetNumber=Streetlap.StreetNumber)"));
        },
        [this](ILayerStn&, const TStreetLap& Lap) {
            // The first arg call fills %1 and the second %2: a section between crossings 7 and 9
            // gives ((crossing.CrossingNumber=7)or(crossing.CrossingNumber=9)).
            AddToSelection(SelectionInsert(QStringLiteral("crossing"), QString(),
                                           QStringLiteral("((crossing.CrossingNumber=%1)or(crossing.CrossingNumber=%2))"
                                                          "AND(sel.CrossingNumber is null)")
                                               .arg(Lap.Crossing1)
                                               .arg(Lap.Crossing2)));
        });
}
