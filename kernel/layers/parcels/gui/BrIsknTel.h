#pragma once
// The browser of the cadastre's ownership sheets (TEL) restricted to one
// cadastral area, with a sheet search, the parcels of the focused sheet
// (shown by the parcel layer's parcel browser over a temporary table) and
// its owners; and the dialog "Oprávněné osoby na listu vlastnictví" with
// the owner list of one sheet.
//
// The chosen area is kept as "KatuzeRange" in the form's section. Main
// thread only; RangeApply also runs on the record counter's thread and
// reads only the chosen area's code.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/forms/BaseForm.h"

#include <atomic>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

// The items of an area combo box: " - vše - " (code 0) and every area of
// KATUZE with its code, sorted by name, at most 15 rows dropped down.
void FillAreaCombo(QComboBox* Combo);
// The code of the combo box's current item; 0 for none.
uint32_t AreaComboCode(const QComboBox* Combo);
// Selects the item of Code; false (and " - vše - ") when there is none.
bool SelectAreaComboCode(QComboBox* Combo, uint32_t Code);
// When the combo box's area is another than Tag: Tag becomes it, Browser's
// search constant of KATUZE_KOD takes it, Apply ranges Browser's data to it
// and the records are read again, the focused one kept; false for the same
// area, with nothing done, and for a browser without data, Tag taken.
bool ShowComboArea(const QComboBox* Combo, std::atomic<uint32_t>& Tag, TidaBrowser& Browser,
                   const std::function<void(const IidaDataSourcePtr&)>& Apply);

class TfrmBrIsknTel : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrIsknTel(QWidget* Owner = nullptr);
    ~TfrmBrIsknTel() override;

    static inline const QString KatuzeRangeKey = QStringLiteral("KatuzeRange");

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;
    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;

    // The area chosen in tbxCad applied when it differs from the tag.
    void tbxCadCloseUp();
    void tbxFindClick();
    // The search's result positioned at: the sheet Number of area Cad.
    void FindSheet(uint32_t Cad, int32_t Number);
    void tbxParLVClick();
    void tbxOpSubClick();
    uint32_t AreaTag() const { return FTag; }

    QAction* tbxFind = nullptr;
    QAction* tbxParLV = nullptr;
    QAction* tbxOpSub = nullptr;
    QLabel* tbxLabelCad = nullptr;
    QComboBox* tbxCad = nullptr;

protected:
    void FormShow() override;

private:
    // The selected row's value of Field; false without a row.
    bool RowValue(const char* Field, QVariant& Value);

    std::atomic<uint32_t> FTag{0};
    uint32_t FSavedArea = 0;
    bool FShowing = false;
};

class TfrmVlaLV : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmVlaLV(QWidget* Owner = nullptr);
    ~TfrmVlaLV() override;

    // The owners of the sheet TelID (number LV in area Kat), modally.
    static void Execute(const QString& TelID, int32_t LV, uint32_t Kat);
    // Writes the owner list of FTelID; runs when the dialog is shown.
    void FillOwners();

    QLabel* sttLV = nullptr;
    QLabel* sttKat = nullptr;
    QTextEdit* redVlast = nullptr;
    QPushButton* sbtZavrit = nullptr;
    QString FTelID;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
