#pragma once
// TfrmImportShpToRef, "Import ze souboru formátu Shapefile": the wizard of
// the shapefile import into a reference file. Page 0 takes the shapefile
// and the definition files its templates may use; page 1 the destination
// level, whether definitions and attribute records are copied, the
// coordinates and unit, and the display of the imported objects in the
// graphic attributes frame over a preview table of the user's own; page 2
// the destination reference file and whether it is emptied first. The
// controller (TImportShpToRefController) does the work; its settings travel
// with the dialog's placement. Registered by class name for the reference
// layer. Main thread only.
#include "kernel/layers/reference/ImportShpToRefController.h"
#include "kernel/layers/reference/RefImportWizard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TcrCheckBox;
class TcrComboBox;
class TcrComboEdit;
class TFileDialog;
class TGrfAttributesFrame;

class TfrmImportShpToRef : public TRefImportWizard<TImportShpToRefController>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportShpToRef";
    static inline const QString MsgUnsupported = QStringLiteral("Soubor obsahuje nepodporovaný typ entity: ");
    static inline const QString MsgNoLevelName = QStringLiteral("Zadejte prosím název cílové vrstvy.");

    explicit TfrmImportShpToRef(QWidget* Owner = nullptr);
    ~TfrmImportShpToRef() override;

    // The name of the preview table: "<ImportShpToRef_" + the user's number + ">".
    static QString PreviewTableName();
    const IGrfFilePtr& PreviewFile() const { return FPreviewFile; }
    // Whether the attributes frame was prepared for the source's geometry.
    bool FramePrepared() const { return FFramePrepared; }

    // The controls' handlers, callable by tests as the controls call them.
    void cmbCoordChange();
    void cbeSourceFileNameButtonClick();
    void sbtObjLinkTableClick();

    TcrComboEdit* cbeSourceFileName = nullptr;
    QPushButton* sbtObjLinkTable = nullptr;
    TcrPage* crPage2 = nullptr;
    QSpinBox* edtGrfNumber = nullptr;
    QLineEdit* edtGrfName = nullptr;
    TcrCheckBox* chbCopyObjDef = nullptr;
    TcrComboBox* cmbCoord = nullptr;
    QLabel* lbUoM = nullptr;
    TcrComboBox* cmbUoM = nullptr;
    TcrCheckBox* chbImportDb = nullptr;
    TGrfAttributesFrame* GrfAttributesFrame = nullptr;
    TFileDialog* odlSourceFile = nullptr;

    // Registers the dialog by class name for the reference layer.
    static void Register();

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;

private:
    bool LoadParametersPage();
    bool OpenPreview();

    IGrfFilePtr FPreviewFile;
    bool FFramePrepared = false;
};
