#pragma once
// The tool bar of the active RZV accident: the accident whose sketch (the
// objects of the sketch levels 20 to 27 whose Specif is the
// accident's number) the user is drawing. From the bar the user picks the
// active accident (the selected collision place or one from the list),
// shows its record, finds and lists its sketch objects, moves selected
// sketch objects to it, and switches the filter that hides the sketches of
// every other accident (the application interface builds the filter from
// the bar's state). The bar exists in the RZV variant only; activation of
// the application interface registers it by its class name. Main thread only.
#include "accidents/data/Zakres.h"
#include "kernel/forms/MapToolBar.h"

#include <cstdint>
#include <memory>

class IGrfFile;
class IGrfObject;
class QLineEdit;

class TTbNehodaRzv : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbNehodaRzv(QWidget* Owner);
    ~TTbNehodaRzv() override;

    // The edit item's text before any accident was chosen.
    static const QString NoActiveText; // "Aktivní nehoda nezadána"

    QAction* A_ActiveSelected = nullptr;
    QAction* A_SelelctActive = nullptr;
    QAction* A_ActiveShowDb = nullptr;
    QAction* A_FilterActive = nullptr;
    QAction* A_LocateActive = nullptr;
    QAction* A_ActiveBrwZakres = nullptr;
    QAction* A_MoveToActive = nullptr;
    QLineEdit* ActiveNehodaIdEdi = nullptr;

    // The work graphic file and the sketch table of the last move.
    std::shared_ptr<IGrfFile> LGrf;
    IZakresFilePtr LZakres;

    int32_t Active() const { return FActive; }
    QString ActiveText() const;
    // Makes the accident of that number the active one and shows its case
    // number; a number without a record shows the number with " - ???".
    void SetActive(int32_t Number);
    // Whether the filter of the active accident is checked.
    bool GetFilter() const;

    void SetProperties() override;
    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    void A_ActiveSelectedExecute();
    void A_SelelctActiveExecute();
    void A_ActiveShowDbExecute();
    void A_FilterActiveExecute();
    void A_LocateActiveExecute();
    void A_ActiveBrwZakresExecute();
    void A_MoveToActiveExecute();

    // Moves one selected sketch object to the active accident; what fails
    // goes to the progress run's list.
    void MoveSketchObject(const std::shared_ptr<IGrfObject>& Obj);

    // Registers the class name "TTbNehodaRzv" that activation runs.
    static void Register();

private:
    void SetActiveText(const QString& Text);

    int32_t FActive = 0;
};
