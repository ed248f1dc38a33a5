#pragma once
// The browser of the network's crossings, with check marks bound to the
// user's crossing selection, gathered by hand, all, inverted, by district or
// cadastre, from selected streets (the crossings on them) or from selected
// sections (their end crossings on the section's own street). It opens a
// crossing's record dialog and its documents, and chooses one crossing.
//
// The tables and pickers come from the street-network layer of the
// registry; without the graphic-file and street-network layers nothing
// opens. Main thread only.
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/gui/SelectionBrowserDlg.h"

#include <QString>
#include <cstdint>

class TCrossingDlg : public TSelectionBrowserDlg
{
    Q_OBJECT

public:
    explicit TCrossingDlg(QWidget* Owner = nullptr);
    ~TCrossingDlg() override;

    // Browses the crossings.
    static void Execute();
    // Chooses a crossing, starting at the crossing of that number; true with
    // the chosen crossing's number in Crossing when the user confirmed.
    static bool Select(int32_t& Crossing);

    void SelectStreetMnuClick();
    void SelectStreetLapMnuClick();

    QAction* SelectStreetMnu = nullptr;
    QAction* SelectStreetLapMnu = nullptr;

protected:
    void RecordDialog(const void* Rec, bool Edit) override;
    // Runs the form under Caption: browsing without Crossing, else choosing
    // from that crossing into it. True when a choice was confirmed.
    bool Run(int32_t* Crossing, const QString& Caption);
};
