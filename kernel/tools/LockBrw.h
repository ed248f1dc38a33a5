#pragma once
// TLockBrw: the object locks held on the active graphic file of the
// graphic-file layer, as the lock table "Locks" of its database records
// them. Expired locks go before the list opens. A check box per row stands
// for the object's membership in the layer's selection set; the pop-up
// menu selects, inverts or empties the selection over the rows shown. The
// tool bar unlocks the current row's object (inside one archived change) or
// shows it on the map.
//
// The rows are those of the active table alone: its name reaches the
// filter as an escaped literal, so that neither a quote nor the wildcards
// of a name such as "ROADS_1" change what the condition matches. The lock
// table has no field telling the logged-in user's locks from others', so
// no such mark is shown. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/browsers/gui/BrowserDlg.h"

#include <memory>

class ILockFile;
class ILayerGRF;
class ISelectFile;
class QAction;
class QMenu;

class TLockBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TLockBrw(QWidget* Owner = nullptr);
    ~TLockBrw() override;

    // Opens the lock table of the active database and browses it.
    static void Execute();
    // Registers "TLockBrw" (no parameters; answers true) by class name.
    static void Register();

    // The condition that keeps the locks of one table, whatever its name holds.
    static QString TableCondition(const QString& TableName);
    // The smallest and largest identifiers of the browsed range.
    static TGrfIdt MinIdt();
    static TGrfIdt MaxIdt();

    QAction* UnlockBtn = nullptr;
    QAction* FindBtn = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;

    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

    void UnlockBtnClick();
    void FindBtnClick();
    void SelectAllMnuClick();
    void InvertAllMnuClick();
    void DeselectAllMnuClick();

    QString GlobalFilter() const { return FGlobalFilter; }
    // The identifier of a lock record of the browsed table.
    TGrfIdt RecordIdt(const void* Rec) const;

protected:
    void FormShow() override;

private:
    bool Open();
    // The current row's record; false without one.
    bool CurrentIdt(TGrfIdt& Idt);
    // The browser's filter combined with the table's condition.
    QString SelectionCondition() const;
    void RefreshChecks();
    // Whether the object of a lock record is in the layer's selection set.
    bool Selected(const void* Rec) const;
    std::shared_ptr<ILayerGRF> Layer() const;
    std::shared_ptr<ISelectFile> Selection() const;

    std::shared_ptr<ILockFile> FFile;
    QString FGlobalFilter;
    QString FDatabaseName;
    QString FTableName;
    int FSelectColumn = -1;
};
