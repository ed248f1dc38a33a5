#pragma once
// The two-page dialog of the collision-place and protocol export: what is
// exported (collision places and/or police protocols) and which collision
// places (the selected ones, all of them, or those not yet exported, each
// choice with its count), then the output folder, compression, the output
// database and the mapping of the description fields onto the columns of
// the protocol database. It drives TExportMSController.
//
// Registered by class name "TfrmExportMS", which the accident command opens
// over the active graphic file. Main thread only.
#include "accidents/export/ExportMSController.h"
#include "kernel/exchange/ExportDlg.h"

class QLabel;
class QPushButton;
class QToolButton;
class TcrEdit;
class TcrPanel;
class TcrTreeView;

class TfrmExportMS : public TfrmExport
{
    Q_OBJECT

public:
    static const QString Caption;          // "Export míst střetů a protokolů"
    static const QString MsgNoKind;        // "Nebyl vybrán druh exportovaných dat !"
    static const QString MsgNoFolder;      // "Zadejte umístění cílových souborů."
    static const QString MsgNoExpDb;       // "Není zadaná výstupní databáze !"
    static const QString MsgBadExpDb;      // "Výstupní databáze není platná !"
    static const QString MsgNoMapping;     // "Položky protokolu nejsou nastaveny !"
    static const QString PathCaption;      // "Umístění výstupních souborů :"
    static const QString DbPathCaption;    // "Cesta výstupní databáze :"

    explicit TfrmExportMS(QWidget* Owner = nullptr);
    ~TfrmExportMS() override;

    static void Register();
    static void Unregister();

    // The 16 field names of the descriptions table, in field order.
    static QStringList DescriptionFields();

    IExportMSControllerPtr MSController() const;
    int MSCount() const { return FMSCount; }
    // The rows of the mapping tree in tree order.
    tFldProts MappingRows() const;
    // The texts of a mapping row as the tree shows them.
    QString RowText(int Row, int Column) const;

    void chbMSClick();
    void chbProtClick();
    void chbKompClick();
    void cmbExportButtonClick();
    void btnBrProtClick();
    void tbiAddClick();
    void tbiEditClick();
    void tbiDelClick();
    void UpdateToolItems();
    // The end of an edit in column 1 of Row: the key of the column named
    // Text (without regard to case), -1 when none.
    void SetRowColumn(int Row, const QString& Text);

    QLabel* Label2 = nullptr;
    TcrEdit* edtEDatExp = nullptr;
    TcrCheckBox* chbMS = nullptr;
    TcrCheckBox* chbProt = nullptr;
    TcrRadioButton* rbtExp = nullptr;
    QLabel* lblPath = nullptr;
    TcrComboEdit* dreExp = nullptr;
    TcrCheckBox* chbKomp = nullptr;
    QLabel* Label1 = nullptr;
    TcrComboEdit* cmbExport = nullptr;
    TcrPanel* crPanel1 = nullptr;
    TcrTreeView* trvPol = nullptr;
    QToolButton* tbiAdd = nullptr;
    QToolButton* tbiEdit = nullptr;
    QToolButton* tbiDel = nullptr;
    QPushButton* btnBrProt = nullptr;

protected:
    IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                          const QString& aPassword) override;
    void InitOptions() override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    void UpdateButtons() override;
    bool PerformProcessing() override;

private:
    int SelectedMSCount();
    void FillTree(const tFldProts& Rows);
    void DirButtonClick();
    QString ColumnName(int16_t Lotus) const;

    int FMSCount = 0;
    int FMSSelectedCount = 0;
    int FMSObjectCount = 0;
};
