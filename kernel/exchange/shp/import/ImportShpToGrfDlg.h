#pragma once
// The wizard of the shapefile import into the active file: the source file,
// then the destination level among those the application permits for the
// file's geometry, the source's coordinates and unit and the display of
// the imported objects (the graphic attributes frame over the three
// templates), then how new identifiers are given. The controller
// (TImportShpToGrfController) does the work. Registered by class name for
// the graphic-file layer, which opens it over its active file. Main thread
// only.
#include "kernel/exchange/import/ImportIntoActiveFileDlg.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"

#include <QList>
#include <memory>

class QLabel;
class TcrComboBox;
class TcrComboEdit;
class TFileDialog;
class TGrfAttributesFrame;
class TNewIdtMethodBox;

class TfrmImportShpToGrf : public TfrmImportIntoActiveFile, public TImportIntoActiveFileClass<TfrmImportShpToGrf>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportShpToGrf";
    // The right the class asks of the user whoever runs it by its name.
    static constexpr const char* Right = "Tools\\Grf\\ActiveFile\\Import\\Shp";
    static const QString MsgUnsupported;   // "Soubor obsahuje nepodporovaný typ entity: "

    // A level of the active file on which the application lets the import
    // write: its number and the text the level list shows.
    struct TLevelItem
    {
        uint16_t Number = 0;
        QString Text;
    };

    explicit TfrmImportShpToGrf(QWidget* Owner = nullptr);
    ~TfrmImportShpToGrf() override;

    // Takes the active file the layer names (its database, table,
    // password): creates the controller and the permitted levels.
    void Open(const QString& Database, const QString& Table, const QString& Password);
    // Over the active file, not the form's own Execute<T>.
    using TImportIntoActiveFileClass<TfrmImportShpToGrf>::Execute;

    const TImportShpToGrfControllerPtr& Controller() const { return FController; }
    // The levels the application permits, in the active file's order.
    const QList<TLevelItem>& PermittedLevels() const { return FPermittedLevels; }
    // The graphic kind of the source's geometry found by the second page: 1
    // point, 2 line, 3 area; 0 before.
    uint8_t GeometryKind() const { return FGeometryKind; }
    // The coordinate format chosen: WGS84 disables the unit and selects
    // "metr", S-JTSK enables it.
    void CoordTypeChanged();
    // The source's browse button.
    void cbeSourceFileNameButtonClick();

    TcrPage* crPage2 = nullptr;
    TcrComboBox* cmbGrfLevel = nullptr;
    TcrComboBox* cmbCoordType = nullptr;
    QLabel* sttUoM = nullptr;
    TcrComboBox* cmbUoM = nullptr;
    TGrfAttributesFrame* frmGrfAttributes = nullptr;
    TcrPage* crPage3 = nullptr;
    std::unique_ptr<TNewIdtMethodBox> NewIdtMethod;

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool PerformProcessing() override;

private:
    bool LoadParametersPage();

    TImportShpToGrfControllerPtr FController;
    QList<TLevelItem> FPermittedLevels;
    uint8_t FGeometryKind = 0;
};
