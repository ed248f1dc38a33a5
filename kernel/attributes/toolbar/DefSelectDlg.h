#pragma once
// The definition selection dialog ("Výběr definic"): every definition of one
// kind of a definition file (point symbols 134, user-defined line styles 135
// or hatches 136) drawn as a sample tile with its name beneath, in a grid
// that a text narrows by name or number. The filter text and the number last
// chosen of each kind are kept with the dialog's placement and come back when
// it opens without a preselected number. Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/base/Records.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <memory>

class IGrfFile;
class IMapObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDefSelectDlg;

// The grid as a table: FColCount tiles a row, each cell one tile.
class TDefSelectModel : public QAbstractTableModel
{
public:
    // Owned by the dialog, as a child of it.
    explicit TDefSelectModel(TDefSelectDlg& Dlg);
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    void Reset();

private:
    TDefSelectDlg& FDlg;
    int FRows = 0;
    int FCols = 0;
};

class TDefSelectDlg : public TxForm
{
    Q_OBJECT

public:
    TDefSelectDlg(QWidget* Owner, uint8_t DefKind, int32_t DefNumber);
    ~TDefSelectDlg() override;

    // Opens the file and lets the user choose. On OK Number and Name are the
    // chosen definition's; on cancel Number stays (Name is emptied in any
    // case). A file that cannot be opened shows the open-table error and
    // answers false without a dialog.
    static bool Select(const TIdaFullName& File, uint8_t DefKind, QString& Name, int32_t& Number);
    // Answers the modal run instead of a person: called once the dialog is
    // shown, it gives the modal result (1 OK). Tests set it.
    static std::function<int(TDefSelectDlg&)> OnExecute;

    QWidget* HeadPnl = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* SelectEdi = nullptr;
    QTableView* Tree = nullptr;
    QWidget* BtnPanel = nullptr;
    QLabel* CountLbl = nullptr;
    QLabel* PopisLbl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    int FColCount = 10;
    int FTileWidth = 100;
    int FTileHeight = 100;
    int FLabelHeight = 16;
    bool FUpdate = false;
    uint8_t FDefKind = 134;
    int32_t FDefNumber = 0;
    std::shared_ptr<IGrfFile> FFile;
    TIdaFullName FFileName;
    QList<std::shared_ptr<IMapObject>> FDefs;
    QList<int> FRecs;
    int FSelectIndex = -1;

    // "P", "L" or "H" by the kind.
    QString KindLetter() const;
    // Reads the definitions of the kind, sorted by name, and shows them.
    void FormShow();
    void SelectEdiChange();
    void Filter();
    // The layout for the tree's client width.
    void Layout();
    void LayoutForWidth(int ClientWidth);
    void UpdateLabels();
    void TreeFocusChanged();
    void TreeDblClick();
    // The definition shown by a tile (null beyond the last one).
    std::shared_ptr<IMapObject> TileDefinition(int Row, int Col) const;
    // Paints one tile: the sample above, the name beneath.
    void PaintTile(QPainter& Painter, const QRect& Cell, int Row, int Col) const;
    TDefSelectModel* Model() const { return FModel; }
    // The name and number of a definition.
    static QString DefName(const std::shared_ptr<IMapObject>& Def);

protected:
    bool DoExecute() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TDefSelectModel* FModel = nullptr;
    bool FShown = false;
};

// Registers "TDefSelectDlg" by class name: the parameters "DatabaseName",
// "TableName", "Password", "DefKind" and "DefNumber" in, "DefNumber" and
// "DefName" back on OK.
void RegisterDefSelectDlgClass();
