#pragma once
// The record dialog of one street section: its classification, its
// administrators and owners, its parameters, its place on a road lap, the
// areas it runs through, its notes and history, and three lists of official
// papers attached to it (decisions on its category, decisions on its class,
// approvals for use).
//
// The caller (the street-network layer) hands in a copy of the section's
// record and writes the record itself when the dialog was confirmed; the
// paper lists are the dialog's own business: they live in the trees while
// the dialog is open and are written to their tables on OK, after the close
// check let the dialog close, so that a refused close changes nothing.
//
// Everything it asks of other subsystems goes through the registry (the
// layers, the server's client, the database manager, the system
// administration) and is left out where it is missing. Main thread only.
#include "kernel/controls/VirtualTree.h"
#include "kernel/layers/streets/gui/StnRecordDlg.h"
#include "kernel/layers/streets/CertificateFile.h"
#include "kernel/layers/streets/DecreeFile.h"
#include "kernel/layers/streets/StreetLapFile.h"

#include <functional>

class QAction;
class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;
class TcrCheckBox;
class TcrComboBox;
class TcrComboEdit;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;
class TcrPage;
class TcrPageControl;
class TcrRadioButton;
class TcrTreeView;

// One entry of the street-network type tree: the code of the type list's
// line (its bit in TStreetLapRec::StreetNetType) and its caption.
struct TStreetNetTypeNode
{
    int32_t Code = 0;
    QString Caption;
};

class TEditStreetLapDlg : public TStnRecordDlg<TStreetLapRec>
{
    Q_OBJECT

public:
    explicit TEditStreetLapDlg(QWidget* Owner = nullptr);
    ~TEditStreetLapDlg() override;

    // Shows Rec, editable when Edit; true with the confirmed values in Rec,
    // false with Rec as it came.
    static bool Execute(TStreetLapRec& Rec, bool Edit);

    // The certificate code book's dialogs that the paper tools open: the
    // browser that picks one certificate of a type (true with it in Rec)
    // and the dialog that shows one. Tests put their own in and back.
    struct TCertificateDialogs
    {
        std::function<bool(TCertificateType Type, TCertificateRec& Rec)> Select;
        std::function<void(TCertificateType Type, uint32_t Id)> View;
    };
    static TCertificateDialogs& CertificateDialogs();

    // The modal run through the module's dialog runner.

    // The handlers of the form.
    void FormShow() override;
    // Whether the dialog may close with Result; only OK is checked.
    bool FormCloseQuery(int Result);
    void OKBtnClick();
    void CategoryClick(TcrRadioButton* Sender);
    void CommunicationClassEdiChange();
    void LocalizationShtShow();
    void DistrictEdiButtonClick();
    void CadasterEdiButtonClick();
    void btnDocLapClick();
    void btnDocStreetClick();
    void btnCopyDecreeCertificateClick();
    void mniCategoryCertificateShowClick();
    void mniCategoryCertificateAddClick();
    void mniCategoryCertificateRemoveClick();
    void mniCategoryCertificateDocumentsShowClick();
    void mniClassCertificateShowClick();
    void mniClassCertificateAddClick();
    void mniClassCertificateRemoveClick();
    void mniClassCertificateDocumentsShowClick();
    void mniApprovalCertificateShowClick();
    void mniApprovalCertificateAddClick();
    void mniApprovalCertificateRemoveClick();
    void mniApprovalCertificateDocumentsShowClick();

    // Checks the category radio button of the class combo's class (none
    // without a selection), the guard set meanwhile.
    void SetCategory();
    void OpenCertificateTables();
    // Clears Tree and adds one node per record, in their order.
    void FillCertificateTree(TcrTreeView* Tree, const TCertificateRecs& Recs);
    PVirtualNode AddCertificateNode(TcrTreeView* Tree, const TCertificateRec& Rec);
    void UpdateCategoryTools();
    void UpdateClassTools();
    void UpdateApprovalTools();
    // Whether every certificate of the category list is in the class list.
    bool CategoryMatchesClass();
    // The certificates of a tree in node order.
    static TCertificateRecs TreeCertificates(TcrTreeView* Tree);

    bool FIntersections = false;
    bool FSettingRoadClass = false;
    IDecreeFilePtr FDecreeFile;
    IApprovalFilePtr FApprovalFile;
    ICertificateFilePtr FCertificateFile;
    // The database and table names of the three paper tables, for messages.
    QString FDatabase;

    TcrPage* AdministrationSht = nullptr;
    TcrPage* ParametersSht = nullptr;
    TcrPage* RoadSht = nullptr;
    TcrPage* LocalizationSht = nullptr;
    TcrPage* DecreeSht = nullptr;

    TcrEdit* Crossing1Edi = nullptr;
    TcrEdit* Crossing2Edi = nullptr;
    TcrEdit* NameEdi = nullptr;
    TcrComboBox* CommunicationTypeEdi = nullptr;
    TcrComboBox* StreetLapStateEdi = nullptr;
    TcrComboBox* FunctionalClassEdi = nullptr;
    TcrEdit* CommunicationNumberEdi = nullptr;
    TcrRadioButton* rbCategoryUnknown = nullptr;
    TcrRadioButton* rbCategoryHighWay = nullptr;
    TcrRadioButton* rbCategoryMotorWay = nullptr;
    TcrRadioButton* rbCategoryLocalWay = nullptr;
    TcrRadioButton* rbCategoryFunctionWay = nullptr;
    TcrComboBox* CommunicationClassEdi = nullptr;

    TcrComboBox* ProviderLeftSidewalkEdi = nullptr;
    TcrComboBox* ProviderDriveEdi = nullptr;
    TcrComboBox* ProviderRightSidewalkEdi = nullptr;
    TcrComboBox* OwnerLeftSidewalkEdi = nullptr;
    TcrComboBox* OwnerDriveEdi = nullptr;
    TcrComboBox* OwnerRightSidewalkEdi = nullptr;

    TcrNumericEdit* MapLengthEdi = nullptr;
    TcrNumericEdit* LengthEdi = nullptr;
    TcrNumericEdit* MaxSlopeEdi = nullptr;
    TcrNumericEdit* MinHeightEdi = nullptr;
    TcrNumericEdit* MaxHeightEdi = nullptr;
    TcrComboBox* TrafficDirectionEdi = nullptr;
    TcrNumericEdit* edtSurfaceRoad = nullptr;
    TcrNumericEdit* edtSurfaceWalk = nullptr;
    TcrCheckBox* InventoryEdi = nullptr;
    TcrTreeView* trvStreetNetType = nullptr;
    TcrComboBox* BuildingTypeEdi = nullptr;

    TcrEdit* Junction1Edi = nullptr;
    TcrEdit* Junction2Edi = nullptr;
    TcrEdit* RoadLapNameEdi = nullptr;
    TcrEdit* RoadLapOrderEdi = nullptr;
    TcrNumericEdit* Stat1Edi = nullptr;
    TcrNumericEdit* Stat2Edi = nullptr;
    TcrCheckBox* StatIncludeEdi = nullptr;
    TcrCheckBox* StatSwapEdi = nullptr;

    TcrComboEdit* DistrictEdi = nullptr;
    TcrComboEdit* CadasterEdi = nullptr;

    TcrPageControl* pgcDecree = nullptr;
    TcrPage* CategorySht = nullptr;
    TcrPage* ClassSht = nullptr;
    TcrTreeView* trvCategory = nullptr;
    TcrTreeView* trvClass = nullptr;
    TcrTreeView* trvApproval = nullptr;
    QSplitter* splDecree = nullptr;
    QToolButton* btnCopyDecreeCertificate = nullptr;
    QLabel* lblCopyDecreeCertificate = nullptr;
    QAction* mniCategoryCertificateShow = nullptr;
    QAction* mniCategoryCertificateAdd = nullptr;
    QAction* mniCategoryCertificateRemove = nullptr;
    QAction* mniCategoryCertificateDocumentsShow = nullptr;
    QAction* mniClassCertificateShow = nullptr;
    QAction* mniClassCertificateAdd = nullptr;
    QAction* mniClassCertificateRemove = nullptr;
    QAction* mniClassCertificateDocumentsShow = nullptr;
    QAction* mniApprovalCertificateShow = nullptr;
    QAction* mniApprovalCertificateAdd = nullptr;
    QAction* mniApprovalCertificateRemove = nullptr;
    QAction* mniApprovalCertificateDocumentsShow = nullptr;

    QToolButton* btnDocLap = nullptr;
    QToolButton* btnDocStreet = nullptr;

private:
    // The parts of one paper list: its tree, its certificate type, its
    // subject in messages and its four tools.
    struct TPaperList
    {
        TcrTreeView* Tree = nullptr;
        TCertificateType Type = ctDecree;
        QString Subject;
        QAction* Show = nullptr;
        QAction* Add = nullptr;
        QAction* Remove = nullptr;
        QAction* DocumentsShow = nullptr;
    };
    QWidget* MakePaperList(TPaperList& List, const char* Name, const char* ToolPrefix, bool Approval);
    void SetupPaperTree(TcrTreeView* Tree, bool Approval);
    void UpdateTools(const TPaperList& List);
    void UpdateCopyButton();
    void ShowCertificate(const TPaperList& List);
    void AddCertificate(const TPaperList& List);
    void RemoveCertificates(const TPaperList& List);
    void ShowCertificateDocuments(const TPaperList& List);
    // The certificates of the lap's list of ids read into the list's tree;
    // the read failure shown under the list's subject.
    void ReadPaperList(const TPaperList& List, bool IdsRead, const TCertificateIds& Ids);
    // Writes the list's ids (or removes the lap's list when it is empty);
    // the failure shown under the list's subject and Table.
    void WritePaperList(const TPaperList& List, const QString& Table, const std::function<bool(const TCertificateIds&)>& Write,
                        const std::function<bool()>& Delete);
    // The "Documents" value of the certificate: the documents linked to it.
    int CertificateDocuments(const TCertificateRec& Rec) const;
    void SetCategoryReadOnly(bool ReadOnly);

    TPaperList FCategory;
    TPaperList FClass;
    TPaperList FApproval;
    bool FDecisionsShown = false;
};
