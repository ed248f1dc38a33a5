#pragma once
// The browser of the network's streets, with check marks bound to the
// user's street selection, gathered by hand, all, inverted, or from the
// streets of selected sections or of selected crossings (their main streets
// only). It also lists the sections and the crossings of the focused street;
// while choosing, picking one of those shows it on the map and closes the
// browser unconfirmed.
//
// The tables and pickers come from the street-network layer of the
// registry; without the graphic-file and street-network layers nothing
// opens. Main thread only.
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/gui/SelectionBrowserDlg.h"

#include <QString>
#include <cstdint>

class IGrfObject;

class TStreetDlg : public TSelectionBrowserDlg
{
    Q_OBJECT

public:
    explicit TStreetDlg(QWidget* Owner = nullptr);
    ~TStreetDlg() override;

    // Browses the streets.
    static void Execute();
    // Chooses a street, starting at Rec's; true with the chosen street's
    // record in Rec when the user confirmed.
    static bool Select(TStreetRec& Rec);

    void SelectLapMnuClick();
    void SelectCrossingMnuClick();
    void tbxListLapsClick();
    void TBXListCrossingClick();

    QAction* tbxListLaps = nullptr;
    QAction* TBXListCrossing = nullptr;
    QAction* SelectLapMnu = nullptr;
    QAction* SelectCrossingMnu = nullptr;

protected:
    void RecordDialog(const void* Rec, bool Edit) override;
    TGrfIdt RecordIdt(const void* Rec) override;
    // Runs the form under Caption: browsing without Rec, else choosing from
    // Rec's street into Rec. True when a choice was confirmed.
    bool Run(TStreetRec* Rec, const QString& Caption);

private:
    // The street of the focused row; 0 without one.
    int32_t focusedStreet();
    // Shows Obj on the map in place of the browser, which closes
    // unconfirmed; without an object the warning Missing.
    void showOnMap(const std::shared_ptr<IGrfObject>& Obj, const QString& Missing);
    // Adds the streets whose number the joined table Alias holds in Field
    // (Present: a field that every record of it has).
    void addJoined(const QString& Table, const QString& Alias, const QString& Field, const QString& Present);
    void addStreet(int32_t Number);
};
