#pragma once
// TfrmImportDSPS: the wizard "Nová akce DSPS" that makes one DSPS action
// from the DGN drawings of one folder. Its first page names the action
// (registry number, name, year) and the folder, and lists the folder's
// drawings to check; its second page holds the DGN import's parameters and
// level links, with level names from the DSPS configuration, and the shift
// of the destination levels. The destination page of the DGN wizard is
// never shown: every action goes into the DSPS pile. After an import the
// optional question "Import další akce ?" starts the wizard again for a
// further action. The controller (TImportDSPSController) does the work.
// Main thread only.
#include "kernel/exchange/dgn/import/ImportFromDgnDlg.h"
#include "kernel/layers/dsps/ImportDspsController.h"

#include <functional>

class QLabel;
class TcrEdit;
class TcrNumericEdit;

class TfrmImportDSPS : public TfrmImportFromDGN
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TfrmImportDSPS";
    static inline const QString Caption = QStringLiteral("Nová akce DSPS");
    static inline const QString AkceCaption = QStringLiteral("Evidenční číslo akce :");
    static inline const QString AutoEcSuffix = QStringLiteral(" (bude automaticky doplněno dle čísla akce)");
    static inline const QString FolderCaption = QStringLiteral("Cesta zdrojových souborů DGN");
    static inline const QString MsgBadFolder = QStringLiteral("Neplatná cesta zdrojových souborů !");
    static inline const QString MsgNoFile = QStringLiteral("Nebyl vybrán soubor !");
    static inline const QString MsgBadEc = QStringLiteral("Neplatné evidenční číslo akce !");
    static inline const QString MsgEcExists = QStringLiteral("Zadané evidenční číslo akce již existuje !");
    static inline const QString AgainQuestionId = QStringLiteral("Akce DSPS\\Provádět následně import další akce");
    static inline const QString AgainQuestion = QStringLiteral("Import další akce ?");
    static constexpr int MaxShiftLev = 192;

    explicit TfrmImportDSPS(QWidget* Owner = nullptr);
    ~TfrmImportDSPS() override;

    // Runs the wizard; true with the number of the last action it created.
    static bool Execute(int32_t& ActionId);
    // Registers the wizard by its class name ("ActionId" comes back in the
    // parameters) and takes it back.
    static void Register();
    static void Unregister();

    std::shared_ptr<TImportDSPSController> DspsController() const;
    QString DefaultLevelName(int Number) override;

    // The drawings listed, in list order, with their checks.
    QList<std::pair<QString, bool>> FileRows();
    void SetFileChecked(const QString& Name, bool Checked);
    // The folder's drawings listed again (unchecked).
    void FillFiles();
    void tbiAllClick();
    void tbiNoneClick();
    void UpdateFileMenu();
    // The folder dialog of the folder edit's button.
    void edSourceButtonClick();
    // The levels of the first checked drawing, with the DSPS level names.
    void ReadDspsLevels();

    QLabel* lblAkce = nullptr;
    TcrEdit* edtAkce = nullptr;
    TcrEdit* edtNazev = nullptr;
    TcrNumericEdit* edtRok = nullptr;
    TcrComboEdit* edSource = nullptr;
    TcrTreeView* trvFiles = nullptr;
    QMenu* pmnFiles = nullptr;
    QAction* tbiAll = nullptr;
    QAction* tbiNone = nullptr;
    TcrNumericEdit* edtShiftLev = nullptr;

    // Seam of the folder dialog: the folder chosen, empty to cancel.
    static inline std::function<QString(const QString& Caption, const QString& Start)> OnChooseFolderForTest;

protected:
    TImportControllerClass ControllerClass() const override;
    int LastPageIndex() override;
    void InitOptions() override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool ProcessAgain() override;

private:
    bool autoEc() const;
    void applyLevelNames();
    void fileChecked(PVirtualNode Node);
};
