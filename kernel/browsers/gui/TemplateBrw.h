#pragma once
// The browser of the stored common settings templates (the table
// "Template"): the mode as its caption, the owner ("společná" for a common
// template), an image per access, the data of the selected template in a
// memo below the grid, and deletion with the user's rights.
#include "kernel/browsers/gui/BrowserDlg.h"

class QAction;
class QPlainTextEdit;

class TTemplateBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TTemplateBrw(QWidget* Owner = nullptr);

    // Opens the template table and browses it; an open failure is shown.
    static void Execute();

    // Deletes the selected template after the question, when the user may.
    void DeleteBtnClick();
    void UpdateControls() override;
    // The mode shows its caption, the user number its user's name.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

    QAction* DeleteBtn = nullptr;
    QAction* DeleteMnu = nullptr;
    QPlainTextEdit* Template = nullptr;

private:
    // The memo follows the selected row.
    void IdaBrowserChange();
};
