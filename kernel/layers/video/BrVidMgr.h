#pragma once
// TfrmBrVidMgr: the browser of the video managers of the video database.
// A manager is any table of the kind ftVidMgr there, with its track file
// (the table's name + "_OBJ"). The browser lists them from an in-memory
// table of its own, made when the list is first built and released with
// the form (the grid first), and creates, describes, deletes, activates,
// fills and shows them. In selection mode the active manager is left out
// and only showing a manager's sections stays possible.
//
// Deleting a manager drops its table and its track file in one
// transaction of the video database: either both go or neither does.
// Main thread only.
#include "kernel/base/IdaDefs.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/video/BrVidMgrRec.h"

#include <QColor>
#include <QString>
#include <cstdint>

class QAction;

class TfrmBrVidMgr : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrVidMgr(QWidget* Owner = nullptr);
    ~TfrmBrVidMgr() override;

    static inline const QString ClassName = QStringLiteral("TfrmBrVidMgr");
    static inline const QString Caption = QStringLiteral("Správa videopasportu");
    static inline const QString ImportVidClass = QStringLiteral("TfrmImportVid");
    static inline const QString ImportMgrClass = QStringLiteral("TfrmImportVidMgr");
    static inline const QString LapBrowserClass = QStringLiteral("TfrmBrLapVid");

    // Builds the list and browses it modally; the list error instead when
    // it cannot be built.
    static void Execute();
    // The managers but the active one; true with the chosen one in Rec.
    static bool Select(tVidMgrRec& Rec);

    // The columns of the list, in order.
    static TWizardFields Wizards();
    // Builds the list for a run in the mode; false when the list table
    // cannot be made. Selecting, the active manager is filtered out.
    bool Prepare(bool Selecting);
    // Makes the list table when missing (empties it otherwise) and fills it
    // with the managers of the video database.
    bool BuildList();
    IidaTablePtr ListTable() const { return FList; }
    QString ListName() const { return FListName; }
    bool Selecting() const { return FSelecting; }

    // The status of the track file of Manager: vsErrLink when its link
    // table lacks the link "VIDEO" to "VIDEO_DEF" of Database; vsOK also
    // when the file does not open or has no link table.
    static tVidStatus LinkStatus(const QString& Database, const QString& Manager);
    // Drops the manager's table and its track file (when it exists) in one
    // transaction; false with nothing dropped when either drop fails.
    static bool DropManager(const QString& Database, const QString& Manager);

    // The text colour of a row of the list: grey for a wrong link.
    QColor RowTextColor(const void* Rec, bool Selected) const;
    // The image of the ActMgr column: 70 on the active manager's row, none
    // (-1) elsewhere.
    int ActiveImage(const void* Rec) const;
    // The list record of the focused row; false without one.
    bool SelectedRec(tVidMgrRec& Rec);

    void UpdateControls() override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

    void sbtAddClick();
    void sbtEditClick();
    void sbtDelClick();
    void sbtShowClick();
    void sbtFillClick();
    void sbtImportClick();
    void sbtActClick();
    void sbtRefreshClick();

    QAction* sbtAdd = nullptr;
    QAction* sbtEdit = nullptr;
    QAction* sbtDel = nullptr;
    QAction* sbtShow = nullptr;
    QAction* sbtFill = nullptr;
    QAction* sbtImport = nullptr;
    QAction* sbtAct = nullptr;
    QAction* sbtRefresh = nullptr;

    // The manager rights, "Tools\Vid\Mgr\<Operation>".
    static QString MgrRight(const QString& Operation);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void updateImport();
    // Moves the grid to the row of Name.
    void gotoRow(const QString& Name);
    // The list row of Name read into the buffer; false when missing.
    bool findRow(const QString& Name, void* Rec);
    // Writes Count into the row of Name when the manager's table now counts
    // a different number of records.
    void refreshCount(const QString& Name);
    // The record count of the manager's table; -1 when it does not open.
    static int32_t managerCount(const QString& Name);
    void afterListChange();
    void releaseList();

    IidaTablePtr FList;
    QString FListName;
    bool FSelecting = false;
};

// Registers the browser by class name for the video layer.
void RegisterBrVidMgrClass();
