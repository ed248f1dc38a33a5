#pragma once
// The value dialog of the accident analysis: a check list of the texts of an
// enumerated analysis column (cause class, day, month, role of a person,
// participant class of a vehicle), answering the positions of the checked
// texts. The filter of the analysis browser asks it which values to accept.
//
// Reached by class name "TfrmAnalFld" (Register). Main thread only.
#include "kernel/forms/BaseForm.h"

#include <QByteArray>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QFrame;

// The item source of the dialog: the text of item Index (0, 1, 2, ...) in
// Text; false when Index is past the last item.
using tFldItem = std::function<bool(int Index, QString& Text)>;

// The items of an analysis column: its dialog caption and item source; false
// for a column that has none. The positions of the items are the ordinals of
// the column's enumeration. The person and pedestrian roles and the
// participant classes are recognised by the beginning of the column's name,
// in any case, whatever number follows.
bool AnalFldItems(const QString& Column, QString& Caption, tFldItem& Items);

class TfrmAnalFld : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmAnalFld(QWidget* Owner = nullptr);

    // Shows the items of aFldItem under aCaption; the positions of the
    // checked items (ascending, one byte each), or nothing when the user
    // cancelled, checked nothing, or an error occurred.
    static QByteArray Execute(const QString& aCaption, const tFldItem& aFldItem);
    // Registers the class name "TfrmAnalFld": the parameter "Field" names an
    // analysis column; the checked positions come back as "Positions" (bytes)
    // and "Value" (joined by ","). False for a column without items.
    static void Register();

    bool DoExecute() override;
    // Fills the list from the item source.
    void BeforeExecute() override;
    // Confirmed with at least one item checked; with none the user is told.
    bool ExecuteResult(int ModalResult) override;
    // The positions of the checked items.
    QByteArray Checked() const;

    tFldItem FldItem;

    QFrame* BtnPanel = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QLabel* Panel1 = nullptr;
    QListWidget* lstFld = nullptr;
};
