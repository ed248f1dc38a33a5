#pragma once
// TRefBrw: the browser of a reference file's records ("Grafické objekty") -
// the graphic file itself or one of its external tables. Every row carries a
// check box that marks the record's object in the file's selection set; the
// user marks all, inverts or clears (graphic objects only, never the file's
// definition records), shows only the marked records, reads an object's
// information, opens its documents and its external records, and chooses a
// record that the reference layer then localises. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObject.h"

#include <functional>

class QMenu;
class TLayerRef;
struct TRefBrowseArgs;
struct TVirtualNode;

class TRefBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TRefBrw(QWidget* Owner = nullptr);
    ~TRefBrw() override;

    // Runs the browser over the arguments' source; true when the user
    // confirmed a record (then in the arguments' buffer).
    static bool Select(const TRefBrowseArgs& Args);

    // The statements of the marking view (names quoted, numbers as integers).
    static QString DeleteMarkedSql(const QString& Table, const TGrfIdt& Idt);
    static QString InsertMarkedSql(const QString& Temp, const QString& Browsed, const QString& Selection);
    // The condition of "Vybrat vše", "Invertovat výběr" and "Vyprázdnit
    // výběr ": graphic objects only, within the browser's filter.
    static QString MarkCondition(const QString& Filter);

    void RestartRecordCounter() override;
    void UpdateSelectionStatus() override;
    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;

    void SelectAllMnuClick();
    void InvertAllMnuClick();
    void DeselectAllMnuClick();
    void tbxSeleRecClick();
    void InfoBtnClick();
    void ShowExternalMnuPopup();
    void DocumentsShowBtnClick();

    // Whether only the marked records are shown.
    bool MarkedOnly() const { return FSelect != nullptr; }
    const ISelectFilePtr& SelectFile() const { return FSelectFile; }
    int KindColumn() const { return FKindColumn; }
    int DocumentsColumn() const { return FDocumentsColumn; }
    int SelectColumn() const { return FSelectColumn; }
    // The image of the kind column for a kind, of the documents column for
    // its text; -1 for none.
    static int KindImage(int Kind);
    static int DocumentsImage(const QString& Text);

    QAction* tbxSeleRec = nullptr;
    QAction* InfoBtn = nullptr;
    QAction* ShowExternalMnu = nullptr;
    QMenu* ShowExternalMenu = nullptr;
    QAction* DocumentsShowBtn = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;

    // The statements run on the database; tests record and answer them here
    // (the answer is the statement's success).
    static std::function<bool(const QString& Sql)> ExecSql;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    std::shared_ptr<TLayerRef> layer() const;
    // The focused record's graphic object; null when none is focused or
    // it cannot be read.
    IGrfObjectPtr focusedObject();
    TGrfIdt recordIdt(const void* Rec) const;
    bool runSql(const QString& Sql, const QString& ErrorText);
    void findColumns();
    void updateRowCheck(TVirtualNode* Node);
    void rowChecked(TVirtualNode* Node);
    void markAll(int How);
    // Shows Source with the browser's layout kept.
    void switchDataSource(const IidaDataSourcePtr& Source);
    void dropSelect();
    void showExternalMnuClick(int LinkIndex);

    QString FGrfTableName;
    QString FGrfPassword;
    IGrfObjectPtr FGrfObj;
    ISelectFilePtr FSelectFile;
    IidaTablePtr FSelect;
    QString FSelectName;
    IidaDataSourcePtr FOrigFile;
    int FKindColumn = -1;
    int FDocumentsColumn = -1;
    int FSelectColumn = -1;
    bool FSwitching = false;
};
