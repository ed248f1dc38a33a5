#pragma once
// "Správa sdílených souborů": every sharing of the application in one list,
// with adding, editing, deleting, the ".sgf" import and export and the check
// box that puts a sharing in use. The sharing table is edited as a whole
// under the engine's table lock, which other programs see, so that only one
// administrator edits it at a time; OK rewrites it in one transaction and
// tells every workstation. Main thread.
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/sharing/SgfInfoFile.h"

#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TSharingTableDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSharingTableDlg(QWidget* Owner = nullptr);
    ~TSharingTableDlg() override;

    static inline const QString LockedWarning =
        QStringLiteral("Tabulku sdílených souborů právě edituje jiný uživatel!");
    static inline const QString DeleteMasksQuestionId = QStringLiteral("Sdílení\\mazání databázových masek");

    // Opens the table for administration, takes its lock and runs the
    // dialog; after OK every workstation and the local layer reload.
    static void Execute();
    // Runs the dialog instead of the modal show (tests answer it here):
    // true stands for OK.
    static inline std::function<bool(TSharingTableDlg& Dialog)> RunModal;
    // Chooses the ".sgf" file to write (Save) or read; tests answer here.
    static inline std::function<bool(bool Save, QString& FileName)> ChooseFile;
    // Asks for the name of an imported sharing; tests answer here.
    static inline std::function<bool(QString& Name)> AskImportName;

    void BeforeExecute() override;
    bool DoExecute() override;

    // The buttons.
    void EditClick();
    void AddClick();
    void DeleteClick();
    void ImportClick();
    void ExportClick();
    // Writes the rows of the tree (tree order: name, checked, definition) in
    // one transaction; false, with the error shown, when it fails.
    bool OkClick();
    void UpdateButtons();

    // The rows of the tree as they would be written.
    TSgfInfoArray Rows() const;
    QTreeWidgetItem* AddNode(const QString& Name, const IMapCfgStoragePtr& Definition, bool Use);
    QStringList Names() const;
    IMapCfgStoragePtr DefinitionOf(QTreeWidgetItem* Node) const;

    TSgfInfoFilePtr FTable;
    QTreeWidget* Tree = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
