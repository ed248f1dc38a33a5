#pragma once
// The selection of map objects by the street network: the street, section
// and crossing browsers in which the user marks rows; OK then selects every
// object of the active graphic file whose application record refers to a
// marked street, section or crossing, and offers the result as the
// graphic-file layer's selection, alone, added to the current selection or
// intersected with it.
//
// The objects are found by one statement per application database of the
// active file: its table joined with the user's selection table of the
// network database, on the database's last columns of the street or
// crossing types. Databases of levels the file lacks, without their table
// or without those columns are passed over. Main thread only.
#include "kernel/layers/streets/gui/CrossingDlg.h"
#include "kernel/layers/streets/gui/StreetDlg.h"
#include "kernel/layers/streets/gui/StreetLapDlg.h"

#include <QAction>
#include <QPushButton>
#include <QString>
#include <functional>

class QRadioButton;
class QWidget;

// What the three select-by dialogs share: the panel of the three ways of
// combining with the current selection, and the run of OK.
class TSelectByOperation
{
public:
    // The join condition of an application database between its table
    // ("Prim") and the marked rows ("Sel"), from the database's columns;
    // empty when the database lacks a column it needs.
    using TJoin = std::function<QString(const TWizardFields& Wizards)>;

    // Adds the panels to Form (a browser of the network) above its buttons,
    // gives OK its hint (none when empty) and the click OkClick, and keeps
    // the grid's double click from choosing.
    TSelectByOperation(TSelectionBrowserDlg& Form, const QString& OkHint, TJoin Join,
                       const std::function<void()>& OkClick);

    // "Přidat k výběru" and "Průnik s výběrem" only with a current selection.
    void FormShow();
    // Finds the objects of the rows marked in Marked and offers them; true
    // when they became the layer's selection (the dialog then closes).
    bool Run(const IidaFilePtr& Marked);

    QWidget* pnlMain = nullptr;
    QWidget* pnlOperation = nullptr;
    QRadioButton* NewRad = nullptr;
    QRadioButton* DisjunctionRad = nullptr;
    QRadioButton* ConjunctionRad = nullptr;

    // The name of the last column of Wizards whose type is one of Types;
    // empty when there is none.
    static QString LastColumn(const TWizardFields& Wizards, std::initializer_list<TWizardDataType> Types);

private:
    TJoin FJoin;
};

// A browser of the network TBase as a select-by dialog: OK is there while
// rows are marked and runs the selection.
template <class TBase>
class TSelectByDlg : public TBase
{
public:
    TSelectByDlg(const QString& OkHint, TSelectByOperation::TJoin Join, QWidget* Owner)
        : TBase(Owner), Operation(*this, OkHint, std::move(Join), [this] { OkBtnClick(); })
    {
    }

    void UpdateControls() override
    {
        TBase::UpdateControls();
        this->OkBtn->setEnabled(this->SelectBtn->isEnabled());
    }
    void OkBtnClick()
    {
        if (Operation.Run(this->FSelectFile))
            this->accept();
    }

    TSelectByOperation Operation;

protected:
    void FormShow() override
    {
        TBase::FormShow();
        Operation.FormShow();
    }
};

class TSelectByStreetDlg : public TSelectByDlg<TStreetDlg>
{
    Q_OBJECT

public:
    explicit TSelectByStreetDlg(QWidget* Owner = nullptr);
    ~TSelectByStreetDlg() override;

    // Runs the dialog; the work is done by OK.
    static void Execute();
};

class TSelectByLapDlg : public TSelectByDlg<TStreetLapDlg>
{
    Q_OBJECT

public:
    explicit TSelectByLapDlg(QWidget* Owner = nullptr);
    ~TSelectByLapDlg() override;

    static void Execute();
};

class TSelectByCrossingDlg : public TSelectByDlg<TCrossingDlg>
{
    Q_OBJECT

public:
    explicit TSelectByCrossingDlg(QWidget* Owner = nullptr);
    ~TSelectByCrossingDlg() override;

    static void Execute();
};
