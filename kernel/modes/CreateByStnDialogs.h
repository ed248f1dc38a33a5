#pragma once
// The two dialogs of the creation along the street network:
// TfrmSeparationCBR, in which the user chooses which pieces of a street
// section cut at the borders of territorial units become objects (no more
// than the application allows) and moves single elements between the
// pieces; and TfrmSelectDeletingCBS, in which the user unticks the objects
// of a section that are to stay. While open, both show their choice in the
// map through the template of the running creation mode. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Intersections.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/modes/OmCreateByStn.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class QItemSelection;

// One element (line part) of a piece and the unit it was first cut into.
struct TSeparationElement
{
    TDynCoordFArray Line;
    int32_t Owner = 0;
};

// One row of the pieces tree.
struct TSeparationPiece
{
    int32_t Number = 0;
    double InitialLength = 0;
    double Length = 0;
    QList<TSeparationElement> Elements;
    // A piece without elements has no box and is never returned.
    bool HasBox = false;
    bool Checked = false;
};

class TfrmSeparationCBR : public TxForm
{
    Q_OBJECT

public:
    TfrmSeparationCBR();

    // True when confirmed: Pieces are then the ticked rows in the tree's
    // order, each with its present length and elements. Cancel leaves them.
    static bool Execute(TSeparationType SeparationType, const TStreetLapInfo& LapInfo, TIntersections& Pieces);

    QLineEdit* edtStreetLapName = nullptr;
    QLineEdit* edtStreetLap1 = nullptr;
    QLineEdit* edtStreetLap2 = nullptr;
    QLineEdit* edtStreetLapLength = nullptr;
    QLineEdit* edtStreetName = nullptr;
    QLineEdit* edtStreet = nullptr;
    QTreeView* trvSeparationCBR = nullptr;
    QLabel* lblSelectedElements = nullptr;
    QLabel* lblOtherElements = nullptr;
    QTreeView* trvSelectedElements = nullptr;
    QTreeView* trvOtherElements = nullptr;
    QToolButton* sbtAddElement = nullptr;
    QToolButton* sbtRemoveElement = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QSplitter* Splitter = nullptr;

    TSeparationType FSeparationType = stNone;
    TStreetLapInfo FLapInfo;
    TIntersections FIntersections;

    // The rows as they stand, in the tree's order.
    const QList<TSeparationPiece>& PiecesShown() const { return FPieces; }
    int FocusedPiece() const { return FFocused; }
    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FAscending; }
    bool Filled() const { return FFilled; }

    void FormShown() override;
    bool ExecuteResult(int ModalResult) override;

    // What the controls do, callable from tests.
    void FocusPiece(int Row);
    void SetPieceChecked(int Row, bool Checked);
    void HeaderClick(int Column);
    void sbtAddElementClick();
    void sbtRemoveElementClick();
    void btnOKClick();

private:
    void Fill();
    void Sort();
    void RebuildPieces();
    void RebuildElements();
    void UpdateButtons();
    void ShowSelection(bool Left, int Changed);
    static double LengthOf(const TSeparationPiece& Piece);
    QString UnitName(int32_t Number) const;
    int PieceOfNumber(int32_t Number) const;
    void Move(const QList<QPair<int, int>>& Rows, int Target, bool ToOwner);

    QList<TSeparationPiece> FPieces;
    // Rows of the two element lists: (piece, element).
    QList<QPair<int, int>> FLeftRows, FRightRows;
    int FFocused = -1;
    int FSortColumn = 1;
    bool FAscending = false;
    bool FFilled = false;
    bool FRebuilding = false;
    QStandardItemModel* FPieceModel = nullptr;
    QStandardItemModel* FLeftModel = nullptr;
    QStandardItemModel* FRightModel = nullptr;
};

class TfrmSelectDeletingCBS : public TxForm
{
    Q_OBJECT

public:
    TfrmSelectDeletingCBS();

    // True when confirmed: Idts are then those of the ticked rows, in order
    // (possibly none). Cancel leaves them.
    static bool Execute(TGrfIdts& Idts, const TDeletingLines& Lines);

    QTreeView* trvDeleting = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    TGrfIdts FIdts;
    TDeletingLines FDeletingLines;

    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    bool HeaderChecked() const { return FHeaderChecked; }
    bool RowChecked(int Row) const;
    void SetRowChecked(int Row, bool Checked);
    // A click on the header's box.
    void HeaderBoxClick();

private:
    void ShowTicked();
    void RowChanged();

    QStandardItemModel* FModel = nullptr;
    bool FHeaderChecked = true;
    bool FUpdating = false;
};

// The unit word and texts of a separation type, as the dialog and its
// warnings show them.
QString SeparationCaption(TSeparationType Type);
