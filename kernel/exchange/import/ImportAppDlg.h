#pragma once
// The wizard of the complete import of another application's graphic file
// into the active file: the source (a local store's table or a network
// table), the kinds and levels to take, whether documents and definitions
// go along, and how object and definition collisions are answered and new
// identifiers given. The controller (TImportAppController) does the work.
// Registered by class name for the graphic-file layer, which opens it over
// its active file. Main thread only.
#include "kernel/exchange/import/ImportAppController.h"
#include "kernel/exchange/import/ImportIntoActiveFileDlg.h"

#include <array>

class QAction;
class QMenu;
class QLabel;
class TcrCheckBox;
class TcrComboBox;
class TcrRadioButton;
class TcrTreeView;
class TNewIdtMethodBox;

class TfrmImportApp : public TfrmImportIntoActiveFile, public TImportIntoActiveFileClass<TfrmImportApp>
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportApp";
    // The right the class asks of the user whoever runs it by its name.
    static constexpr const char* Right = "Tools\\Grf\\ActiveFile\\Import\\App";

    // A node of the levels tree: a group (Level 0) or a level.
    struct TAppLevelNode
    {
        uint16_t Level = 0;
        QString Text;
        int Count = 0;
    };

    explicit TfrmImportApp(QWidget* Owner = nullptr);
    ~TfrmImportApp() override;

    void Open(const QString& Database, const QString& Table, const QString& Password);
    using TImportIntoActiveFileClass<TfrmImportApp>::Execute;

    const IImportAppControllerPtr& Controller() const { return FController; }
    // The level nodes in tree order: node, checked, enabled.
    QList<std::tuple<TAppLevelNode, bool, bool>> LevelNodes() const;
    // The texts of a levels tree node's columns ("Vrstva", "Počet").
    QStringList LevelNodeTexts(int Index) const;
    void SourceConnectionTypeChanged();
    void UpdateMenus();

    TcrComboBox* cmbSourceConnectionType = nullptr;
    TcrPage* crPage2 = nullptr;
    TcrTreeView* trvSelectedKinds = nullptr;
    TcrTreeView* trvSelectedLevels = nullptr;
    QLabel* sttParameters = nullptr;
    TcrCheckBox* chbImportDocuments = nullptr;
    TcrCheckBox* chbImportDefs = nullptr;
    TcrPage* crPage3 = nullptr;
    std::array<TcrRadioButton*, 4> CollisionEdi{};
    std::array<TcrRadioButton*, 4> CollisionDefEdi{};
    QMenu* pmnKinds = nullptr;
    QAction* actKindsAll = nullptr;
    QAction* actKindsNone = nullptr;
    QMenu* pmnLevels = nullptr;
    QAction* actLevelsAll = nullptr;
    QAction* actLevelsNone = nullptr;

protected:
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool PerformProcessing() override;

private:
    bool LoadSourcePage();
    bool LevelPermitted(uint16_t Level) const;
    void FillLevels(const IObjLevels& Levels, const class IGrfSystemInfo& Info, const QList<uint16_t>& Selected);

    IImportAppControllerPtr FController;
    std::unique_ptr<TNewIdtMethodBox> FNewIdtMethod;
    QString FSecondSourceFileName;
    QString FSourcePassword;
    int FLastConnectionIndex = 0;
};
