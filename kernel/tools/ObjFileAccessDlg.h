#pragma once
// The active access to a graphic file: on the left everything the file can
// restrict (its object actions by level, its tools, the application's
// rights), on the right the users and groups of the system, checked where
// they are granted on the focused left node; kept in the file's access
// table, and exchanged with other files as .raf files.
#include "kernel/base/UserRecords.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/forms/BaseForm.h"

#include <memory>

class IGrfFile;
class IObjLevels;
class TcrTreeView;
class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
struct TVirtualNode;

class TObjFileAccessDlg : public TxForm
{
    Q_OBJECT

public:
    static const QString ClassName;
    static const QString ArchiveCaption;
    // A node of the left tree; only leaves carry rights.
    struct TRightNode
    {
        TFileAccessType FileAccessType = fatAction;
        int32_t Number = 0;
        QString Caption;
        TCardinalDynArray Users;
        TCardinalDynArray Groups;
    };

    explicit TObjFileAccessDlg(QWidget* Owner = nullptr);
    ~TObjFileAccessDlg() override;

    // The dialog over the graphic file; true when the user confirmed it
    // with "OK" and the table was stored.
    static bool Execute(const QString& DatabaseName, const QString& TableName, const QString& Password);

    // The steps before showing: the file, its level table, its access
    // table (created after the question) and the lock; false, with the
    // message shown, when one of them refuses.
    bool Prepare(const QString& DatabaseName, const QString& TableName, const QString& Password);
    // The table's rows and use into the trees.
    void ShowTable();
    // The trees back into the table, as "OK" stores it.
    void ApplyTable();
    // After "OK": the table stored in one archive step, the cache, the other
    // clients and the layer told; false when the file refused the write.
    bool Store();
    // Gives the lock back; a failed release is warned.
    void Unlock();

    // Grants (true) or takes away (false) the checked state of the selected
    // right-tree nodes on every leaf under the focused left node.
    void AddRights();
    void RemoveRights();
    void ChangeRights();
    bool ImportFile(const QString& FileName);
    bool ExportFile(const QString& FileName);
    // The number of user and group identifiers over all left nodes.
    int AssignedCount() const;

    bool DoExecute() override;

    QCheckBox* UseEdi = nullptr;
    TcrTreeView* RightsTree = nullptr;
    TcrTreeView* UsersTree = nullptr;
    QLabel* StatusBar = nullptr;
    QAction* ImportAct = nullptr;
    QAction* ExportAct = nullptr;
    QAction* ChangeAct = nullptr;
    QAction* RemoveAct = nullptr;
    QAction* AddAct = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The file-name choices of the import and export (a test's seam).
    std::function<QString()> ChooseImportFile;
    std::function<QString(const QString& Proposed)> ChooseExportFile;

    std::shared_ptr<IObjFileAccess> Table() const { return FObj; }

private:
    void BuildRightsTree();
    void BuildUsersTree();
    void UpdateRights();
    void UpdateControls();
    void UsersChecked(TVirtualNode* Node);
    void SetRights(int Mode);
    QList<TVirtualNode*> LeavesUnder(TVirtualNode* Node) const;

    std::shared_ptr<IGrfFile> FObjFile;
    std::shared_ptr<IObjFileAccess> FObj;
    std::shared_ptr<IObjLevels> FLevels;
    QString FDatabaseName, FTableName;
    bool FLocked = false;
    bool FUpdateRights = false;
};

void RegisterObjFileAccessDlg();
