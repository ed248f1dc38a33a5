#pragma once
// The column setup wizard ("Nastavení polí seznamu"): a browser's column
// setup as a list of one row per column in display order, with visibility,
// caption, width, alignment and coding, kept as setup templates of the
// browser's group. The browsers run it through RunBrowserSetupWizard once
// Install has put it there.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/TemplateDlg.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class TcrTreeView;

// One listed column.
struct TBrowserSetupRow
{
    int Field = -1; // position in the dialog's fields
    bool Visible = true;
    QString Caption;
    int Width = 60;
    int Alignment = 0; // 0 left, 1 right, 2 centre
    bool TrueValue = false;
    bool operator==(const TBrowserSetupRow&) const = default;
};

class TBrowserSetupWizardDlg : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TBrowserSetupWizardDlg(QWidget* Owner = nullptr);
    ~TBrowserSetupWizardDlg() override;

    static bool Execute(const QString& GroupeName, const TidaFields& Fields, const TWizardFields& Wizards,
                        TTemplateCfg& Setup);
    // Makes the wizard the one the browsers' setup menu runs.
    static void Install();

    void SetFields(const TidaFields& Fields, const TWizardFields& Wizards);
    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    void UpdateTemplateMenu() override;

    const QList<TBrowserSetupRow>& Rows() const { return FRows; }
    // The texts of a row's cell as the list shows them.
    QString CellText(int Row, int Column) const;
    // Whether the row's field is of a kind that can show its stored value.
    bool Coded(int Row) const;
    // A double click on a cell; the editors of captions and widths ask
    // through the input dialog.
    void CellDoubleClick(int Row, int Column);
    // Moves the selected rows before (or after, with After) row Target.
    void MoveSelected(int Target, bool After);
    QList<int> SelectedRows() const;
    void SelectRows(const QList<int>& Rows);

    TcrTreeView* Tree = nullptr;
    QMenu* PopupMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* VisibilityMnu = nullptr;
    QAction* ShowMnu = nullptr;
    QAction* HideMnu = nullptr;
    QAction* EditMnu = nullptr;
    QAction* WideMnu = nullptr;
    QAction* ThinMnu = nullptr;
    QAction* AplignLeftMnu = nullptr;
    QAction* AlignCenterMnu = nullptr;
    QAction* AlignRightMnu = nullptr;
    QAction* CodedValueMnu = nullptr;
    QAction* TrueValueMnu = nullptr;

protected:
    void FormShow() override;

private:
    void refill();
    // Applies Change to every selected row and shows the result.
    void forSelected(const std::function<void(TBrowserSetupRow&, int Row)>& Change);

    TidaFields FFields;
    TWizardFields FWizards;
    QList<TBrowserSetupRow> FRows;
};
