#pragma once
// One event of an object's asset-register history, created, edited or
// viewed on five pages: the event and its document, the two parts of the
// asset card, the notes and the stamps. The texts of the outside codes come
// from the code books; the dialog checks the record on OK and never writes
// it. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/PECodeFile.h"
#include "kernel/registers/PEHistoryFile.h"
#include "kernel/registers/PETypes.h"
#include "kernel/registers/WCETypes.h"

#include <array>

class ICodeFile;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class TPEHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TPEHistoryDlg(QWidget* Owner = nullptr);
    ~TPEHistoryDlg() override;

    // Shows Rec in the mode; true, with the confirmed values in Rec, on OK.
    static bool Execute(TPEHistoryRec& Rec, TWCEMaskActionType aAction);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    void StandardClick();
    void GenerateClick();
    void PresetClick(const TPEMovementPreset& Preset);
    // The picker of a coded field's code book, the confirmed entry filled
    // into the field's text and value.
    void PickClick(const QString& Book, QWidget* Field);
    void PrijalClick();
    void CopyClick();
    void PasteClick();
    // The checks of OK in their order, then the values and the stamps.
    bool Confirm();

    // Whether the process-wide clipboard of date and description is filled.
    static bool ClipboardFilled();

    TPEHistoryRec D;
    TWCEMaskActionType FAction = wcematShow;
    // How many times the history table was asked for a request identifier.
    int IdReqQueries() const { return FIdReqQueries; }
    // Opens the history table for the duplicate check; a test may hand its own.
    std::function<IPEHistoryFilePtr()> OpenHistory;

    QTabWidget* pcPages = nullptr;
    QPushButton* btnReturn = nullptr;
    QPushButton* btnOK = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnPaste = nullptr;
    QLineEdit* edtIdt = nullptr;
    QLabel* lblOrder = nullptr;
    QLineEdit* edtOrder = nullptr;
    QDateTimeEdit* dtFinish = nullptr;
    QLineEdit* edtIdReq = nullptr;
    QToolButton* btnGenerate = nullptr;
    QListWidget* lbType = nullptr;
    QLineEdit* edtPopis = nullptr;
    QLineEdit* edtIC = nullptr;
    QLineEdit* edtNks = nullptr;
    QLineEdit* edtUcs = nullptr;
    QSpinBox* spnRok = nullptr;
    QToolButton* btnStandard = nullptr;
    QLineEdit* edtPrijal = nullptr;
    QToolButton* btnPrijal = nullptr;
    QToolButton* btnPickIC = nullptr;
    QToolButton* btnPickNks = nullptr;
    QToolButton* btnPickKodPohybu = nullptr;
    QToolButton* btnPickSkupina = nullptr;
    QToolButton* btnPickEvidStred = nullptr;
    QToolButton* btnPickKlasifikace = nullptr;
    QToolButton* btnPickDruh = nullptr;
    QToolButton* btnPickZpusob = nullptr;
    QLineEdit* edtTypDokladu = nullptr;
    QSpinBox* spnTypDokladu = nullptr;
    QLineEdit* edtKodPohybu = nullptr;
    QSpinBox* spnKodPohybu = nullptr;
    QPushButton* btnNewAsset = nullptr;
    QPushButton* btnDecrease = nullptr;
    QPushButton* btnIncrease = nullptr;
    QLineEdit* edtSkupina = nullptr;
    QSpinBox* spnSkupina = nullptr;
    QComboBox* cmbKind1 = nullptr;
    QLineEdit* edtTitle1 = nullptr;
    QComboBox* cmbKind2 = nullptr;
    QLineEdit* edtTitle2 = nullptr;
    QLineEdit* edtEvidStred = nullptr;
    QLineEdit* edtEvidStredCode = nullptr;
    QDateTimeEdit* dtPorizeni = nullptr;
    QLineEdit* edtTechNazev = nullptr;
    QLineEdit* edtKlasifikace = nullptr;
    QLineEdit* edtKlasifikaceCode = nullptr;
    QLineEdit* edtDruh = nullptr;
    QSpinBox* spnDruh = nullptr;
    QLineEdit* edtInvCislo = nullptr;
    QLineEdit* edtEvidCislo = nullptr;
    QLineEdit* edtSuAu = nullptr;
    QDateTimeEdit* dtZarazeni = nullptr;
    QSpinBox* spnZbDoba = nullptr;
    QSpinBox* spnDoba = nullptr;
    QLineEdit* edtOdpisSkupina = nullptr;
    QLineEdit* edtZpusob = nullptr;
    QSpinBox* spnZpusob = nullptr;
    QSpinBox* spnZpRok = nullptr;
    QLabel* lblOriginal = nullptr;
    QLabel* lblChange = nullptr;
    QLabel* lblNew = nullptr;
    // Rows: acquisition, remaining, residual, depreciation; columns:
    // original, change, new.
    std::array<std::array<QDoubleSpinBox*, 3>, 4> edtPrice{};
    QComboBox* cmbTransfer = nullptr;
    std::array<QDoubleSpinBox*, 3> edtTransfer{};
    QPlainTextEdit* memComment = nullptr;
    QLineEdit* edtZalozil = nullptr;
    QLineEdit* edtDatZal = nullptr;
    QLineEdit* edtZmenil = nullptr;
    QLineEdit* edtDatZmena = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void build();
    void openCodes();
    void setupMode();
    void fill();
    void showCodeTexts();
    void showTypeParts();
    void updateNewValues();
    void store();
    // "part a - part b" of the entry of Book by Code; the bare code when missing.
    QString codeText(const QString& Book, const QString& Code);
    void fillList(QComboBox* Combo, const QString& List, int32_t Selected);
    static int32_t listNumber(const QComboBox* Combo, int32_t Unchanged);

    IPEHistoryFilePtr DB;
    IPECodeFilePtr FPECodeFile;
    std::shared_ptr<ICodeFile> FTitleDeedFile;
    uint32_t FPrijal = 0;
    QString FStoredIdReq;
    int FIdReqQueries = 0;
};
