#pragma once
// "Výpis parcely z ISKN": the cadastre information of one parcel as a modal
// dialog around the frame. Its layout (the height of the other records'
// panel and the grids' column widths) is kept with the dialog's placement.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/parcels/IsknTables.h"

class QTextEdit;
class TfrIskn;

class TfrmIskn : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmIskn(QWidget* Owner = nullptr);
    ~TfrmIskn() override;

    // Shows the "PAR" record aPar (the caller's, valid until the dialog
    // closes) under the data date DateDat; EnabledLV enables both lists of
    // the ownership sheet's parcels.
    static void Execute(const void* aPar, const QString& DateDat, bool EnabledLV);
    // The owners of the rights Ids written into RichEdt as the frame writes
    // them; the count is not kept.
    static void NaplnitVlastniky(QTextEdit* RichEdt, const tVlaIds& Ids);

    void BeforeExecute() override;
    void frIsknsbtLVParClick();

    TfrIskn* frIskn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
};
