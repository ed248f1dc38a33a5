#pragma once
// The sheet search: the setices of MapSheets in a browser, a field for the
// sheet number as the maps write it ("7-3/2244"), a switch that keeps to the
// setices of the user's working area, and a picture of the sheet layout.
// The chosen setice and number become one sheet of one scale. Main thread.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/layers/mapsheets/MapSheetNumbering.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

class TMapSheetBrw : public TBrowserDlg
{
    Q_OBJECT
public:
    explicit TMapSheetBrw(QWidget* Owner = nullptr);

    // The browser's name, the section of its switch and number in the
    // user's configuration.
    static inline const QString BrowserName = QStringLiteral("MSH");
    // The name of the filter of the working area.
    static inline const QString LocalFilterName = QStringLiteral("Local");

    // Lets the user choose a sheet; false when cancelled or when the table
    // is missing ("Soubor kladu mapových listů nenalezen!").
    static bool Select(TMapSheetRec& Rec);
    // The condition of the setices that reach into WorkingRect (P1 its
    // lower, P2 its upper corner, metres): the setice origin, in km, at
    // most one setice extent below the area and not above it.
    static QString LocalFilterText(const TMapRectF& WorkingRect);
    // The sheet of setice CentName that Number names (case ignored, blanks
    // round it dropped); false when none does.
    static bool FindSheet(const QString& CentName, const QString& Number, TMapSheetRec& Rec);

    // The chosen sheet once the dialog closed with OK.
    TMapSheetRec Sheet() const { return FSheet; }

    QLabel* NumberLbl = nullptr;
    QLineEdit* NumberEdi = nullptr;
    QCheckBox* LocalEdi = nullptr;
    QToolButton* HelpBtn = nullptr;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void LocalEdiClick();
    void SheetOkBtnClick();
    void HelpBtnClick();
    // Puts the working-area filter on the grid's source or takes it off.
    void ApplyLocal();

    TMapSheetRec FSheet;
};

// A picture of the sheet layout: a setice in 1:5 000 sheets and one of those
// in its quarters, with examples of the sheet numbers.
class TMSHHelpDlg : public TxForm
{
    Q_OBJECT
public:
    explicit TMSHHelpDlg(QWidget* Owner = nullptr);
    static void Execute();

    QScrollArea* ScrollBox = nullptr;
    QLabel* Picture = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
