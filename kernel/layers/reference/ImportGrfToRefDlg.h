#pragma once
// TfrmImportGrfToRef, "Import grafiky ze souboru interního formátu": the
// wizard that copies objects of another graphic file into a reference file.
// Page 0 takes the source (a table of a local store, or a network table);
// page 1 the kinds and the levels (grouped by the folders of their names)
// that the source holds objects of, whether the objects' documents go along
// and whether the style of a theme is applied; page 2 the destination
// reference file, whether it is emptied first and what happens to objects
// that exist there already. The controller (TImportGrfToRefController) does
// the work; its settings travel with the dialog's placement. Registered by
// class name for the reference layer. Main thread only.
#include "kernel/controls/VirtualTree.h"
#include "kernel/layers/reference/ImportGrfToRefController.h"
#include "kernel/layers/reference/RefImportWizard.h"

class QComboBox;
class QAction;
class QLabel;
class QMenu;
class IGrfSystemInfo;
class IObjLevels;
class IObjStyleThemes;
class TcrCheckBox;
class TcrComboBox;
class TcrComboEdit;
class TcrRadioButton;
class TcrTreeView;

class TfrmImportGrfToRef : public TRefImportWizard<TImportGrfToRefController>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportGrfToRef";
    static inline const QString Caption = QStringLiteral("Import grafiky ze souboru interního formátu");

    // A node of the level tree: a group (Number 0) or a level.
    struct TLevelNode
    {
        uint16_t Number = 0;
        QString Name;
        int Count = 0;
    };

    explicit TfrmImportGrfToRef(QWidget* Owner = nullptr);
    ~TfrmImportGrfToRef() override;

    // Every node of the level tree in tree order with its depth and check.
    struct TShownLevel
    {
        TLevelNode Node;
        int Depth = 0;
        bool Checked = false;
    };
    QList<TShownLevel> LevelNodes() const;
    QStringList LevelNodeTexts(int Index) const;
    // The level tree from the source's levels, counted by its statistics.
    void FillLevels(const IObjLevels& Levels, const IGrfSystemInfo* Info, const QList<uint16_t>& Selected);
    // The collision controls enabled as the emptying check stands.
    void UpdateCollisionControls();
    // The handlers of the controls, callable by tests as the controls call
    // them.
    void SourceConnectionTypeChanged();
    void cbeSourceFileNameButtonClick();
    void UpdateMenus();

    TcrComboBox* cmbSourceConnectionType = nullptr;
    TcrComboEdit* cbeSourceFileName = nullptr;
    TcrPage* crPage2 = nullptr;
    TcrTreeView* trvSelectedKinds = nullptr;
    TcrTreeView* trvSelectedLevels = nullptr;
    TcrCheckBox* chbImportDocuments = nullptr;
    TcrCheckBox* chbApplyStyle = nullptr;
    QComboBox* ThemeEdi = nullptr;
    QLabel* lblCollision = nullptr;
    TcrRadioButton* rbtRequest = nullptr;
    TcrRadioButton* rbtOverwriteAll = nullptr;
    TcrRadioButton* rbtSkipAll = nullptr;
    TcrRadioButton* rbtRenumberAll = nullptr;
    QMenu* pmnKinds = nullptr;
    QAction* actKindsAll = nullptr;
    QAction* actKindsNone = nullptr;
    QMenu* pmnLevels = nullptr;
    QAction* actLevelsAll = nullptr;
    QAction* actLevelsNone = nullptr;

    // Registers the dialog by class name for the reference layer.
    static void Register();

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    void EnableClearDestFile() override;

private:
    bool loadParametersPage();

    QString FSecondSourceFileName;
    QString FSourcePassword;
    std::shared_ptr<IObjStyleThemes> FSourceTheme;
    int FLastConnectionIndex = 0;
    QList<int32_t> FThemes;
};
