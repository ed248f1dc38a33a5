#pragma once
// TDspIdentFrame: what the identification tool window shows for an
// identified drawing element of the DSPS layer: its level and kind, the
// number of the action it belongs to and that action's particulars, with
// commands to show or edit the action's record and its documents, each
// shown with its right. The DSPS layer registers it for ltDsp with the
// identification tool window. Main thread only.
#include "kernel/layers/TwIdent.h"

class QAction;
class QLineEdit;
class QToolBar;
struct TDspsDatRec;

class TDspIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TDspIdentFrame(QWidget* Owner = nullptr);

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    void mniShowDatClick();
    void mniEditDatClick();
    void mniShowDocClick();
    void mniEditDocClick();

    int32_t FAction = 0;

    QLineEdit* EdiLevel = nullptr;
    QLineEdit* EdiKind = nullptr;
    QLineEdit* EdiAction = nullptr;
    QLineEdit* EdiEc = nullptr;
    QLineEdit* EdiNazev = nullptr;
    QLineEdit* EdiDatPrevzeti = nullptr;
    QLineEdit* EdiDatRealizace = nullptr;
    QLineEdit* EdiInvestor = nullptr;
    QLineEdit* EdiRok = nullptr;
    QLineEdit* EdiPorCis = nullptr;
    QLineEdit* EdiArchCis = nullptr;
    QToolBar* Toolbar = nullptr;
    QAction* mniShowDat = nullptr;
    QAction* mniEditDat = nullptr;
    QAction* mniShowDoc = nullptr;
    QAction* mniEditDoc = nullptr;

private:
    void showRecord(const TDspsDatRec* Rec);
    void documents(bool Editable);
};

// Registers "TDspIdentFrame": run with "LayerType" by the DSPS layer's
// activation, it gives the identification tool window this frame for ltDsp.
void RegisterDspIdentFrameClass();
