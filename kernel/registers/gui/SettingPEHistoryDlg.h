#pragma once
// The batch setting of the asset register: one event of the same type for
// every selected object whose level keeps the register, listed in a grid
// with inventory numbers, prices, price and period changes, names and
// transfers under running sums, with the event's common values (date,
// company number, centres, year, title deed) entered once and "Spustit"
// adding the events to the objects' histories in one archive block.
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/PETypes.h"

#include <QList>

#include <array>
#include <memory>

class ICodeFile;
class IPECodeFile;
class IPEHistoryFile;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

// One row of the grid.
struct TPESettingRec
{
    TGrfIdt Idt;
    QString Inv_cislo; // at most 20 characters
    double Cena_poriz = 0;
    double ZmenaCeny = 0;
    int32_t ZmenaDobyUziti = 0;
    QString Tech_nazev; // at most 100 characters
    double TransferEU = 0;
    double TransferOther = 0;
    double Cena_zustat = 0;
};
using TPESettings = QList<TPESettingRec>;

// What the cell being edited admits.
enum tTypKlv : uint8_t { tkl_AlfaNum, tkl_Float, tkl_Int, tkl_PositiveFloat };

class TSettingPEHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSettingPEHistoryDlg(QWidget* Owner = nullptr);
    ~TSettingPEHistoryDlg() override;

    // The dialog for events of Type over the layer's selection; a warning
    // instead when nothing is selected.
    static void Execute(uint8_t Type);

    static constexpr int ColCount = 9;
    static constexpr std::array<int, ColCount> StandardWidths{170, 130, 63, 63, 63, 200, 50, 50, 70};
    // The grid's row of the first object.
    static constexpr int FirstRow = 2;

    // Whether Filter lets the key through: Key a Qt key, Text its character.
    static bool KeyAdmitted(tTypKlv Filter, int Key, const QString& Text);
    // A number as the grid shows it.
    static QString NumberText(double Value);
    // A cell's text as a number rounded to two decimals; 0 when it is none.
    static double CellNumber(const QString& Text);

    bool DoExecute() override;
    void BeforeExecute() override;

    // The selected objects of admitted levels as rows, and the grid of them.
    void NacteniDatProVybraneObjekty();
    bool CellEditable(int Row, int Col) const;
    // The key filter of a cell chosen for editing.
    void SelectCell(int Row, int Col);
    // What a cell's new text does to its row and the sums.
    void SetCellText(int Row, int Col, const QString& Text);
    void UpdateSums();

    void SpustitClick();
    void SeznamClick();
    void IdCellClick(int Row);
    void StandardClick();
    void PresetClick();
    void StandardWidthsClick();
    void WiderClick();
    void NarrowerClick();
    void PickClick(QLineEdit* Field);

    // The values of the run.
    TPESettings PESettings;
    int FCount = 0;
    int FZapsano = 0;
    tTypKlv FTypKlv = tkl_AlfaNum;
    uint8_t FPEType = tpe_Prijem;
    double VstPorizCena = 0;
    double VstTransferEU = 0;
    double VstTransferOther = 0;
    // The outcome of the last run (TRegisterBatchOutcome); -1 before any.
    int FOutcome = -1;

    QPushButton* btnNavrat = nullptr;
    QPushButton* btnSpustit = nullptr;
    QToolButton* btnStdWidths = nullptr;
    QToolButton* btnWider = nullptr;
    QToolButton* btnNarrower = nullptr;
    QGroupBox* gbObjects = nullptr;
    QTableWidget* Grid = nullptr;
    QToolButton* btnSeznam = nullptr;
    QLabel* pnCount = nullptr;
    QDateEdit* dtDatum = nullptr;
    QListWidget* lbType = nullptr;
    QLineEdit* edtIC = nullptr;
    QToolButton* btnPickIC = nullptr;
    QLineEdit* edtNks = nullptr;
    QToolButton* btnPickNks = nullptr;
    QLineEdit* edtUcs = nullptr;
    QSpinBox* spnRok = nullptr;
    QToolButton* btnStandard = nullptr;
    QLineEdit* edtTitleDeed = nullptr;
    QToolButton* btnPreset = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setControlsEnabled(bool Value);
    void showCount();
    void writeRow(int Index);
    void setCell(int Row, int Col, const QString& Text);
    // One row's event written, or the reason it was not as a warning.
    void processRow(const TPESettingRec& Row, IPEHistoryFile& File);
    int processRows(IPEHistoryFile& File);

    std::shared_ptr<IPECodeFile> FPECodeFile;
    std::shared_ptr<ICodeFile> FTitleDeedFile;
    std::shared_ptr<IPEHistoryFile> FDb;
    bool FFilling = false;
};
