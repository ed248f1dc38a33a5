#pragma once
// "Nastavení sdílení": one sharing's name and definition: its graphic files
// (each with its password, open result and display settings), its database
// bindings with their input masks, and its four support tables. OK rewrites
// the definition from scratch, every password enciphered. Main thread.
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/layers/sharing/SgfDefinition.h"

#include <QVariantMap>

#include <functional>

class IObjLevels;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A graphic file of the sharing as the dialog holds it.
struct TSgfGrfNode
{
    Sgf::TSgfTableRef File;
    TIdaError OpenResult;
    bool Opened = false;
    IGrfFileCfgPtr Cfg;
    std::shared_ptr<IObjLevels> Levels;
};

// A database binding.
struct TSgfDatNode
{
    QString DatabaseName;
    QString TableName;
    uint16_t Level = 0;
    QString MaskName;
};

class TSharingDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSharingDlg(QWidget* Owner = nullptr);
    ~TSharingDlg() override;

    static inline const QString NoNameWarning = QStringLiteral("Sdílení musí být pojmenováno!");
    static inline const QString DuplicateWarning = QStringLiteral("Sdílení s tímto jménem již existuje!");

    // Edits Title and Definition; they change only on OK. Names: every
    // sharing of the table (the duplicate test).
    static bool Execute(QString& Title, IMapCfgStoragePtr& Definition, const QStringList& Names);
    // Runs the dialog instead of the modal show (tests answer it here).
    static inline std::function<bool(TSharingDlg& Dialog)> RunModal;
    // The table chooser: several tables of the kind, or one; tests answer here.
    static inline std::function<bool(TidaFileType Kind, bool Several, QList<TIdaFullName>& Tables)> ChooseTables;
    // The password dialogs; tests answer here.
    static inline std::function<bool(const QString& Caption, QString& Password)> AskPassword;
    // The settings of one graphic file edited over its pages; tests answer here.
    static inline std::function<bool(const IMapCfgStoragePtr& Storage)> EditFileSettings;
    // Runs a piece by class name (the mask designer); tests answer here.
    static inline std::function<bool(const QString& ClassName, QVariantMap& Params)> RunPiece;

    void Load(const QString& Title, const IMapCfgStoragePtr& Definition, const QStringList& Names);
    bool DoExecute() override;

    // The graphic files page.
    void AddFilesClick();
    void FilePasswordClick();
    void DeleteFilesClick();
    void ConfigureFileClick();
    // The bindings page.
    void AddBindingsClick();
    void DeleteBindingsClick();
    void MaskClick();
    bool MaskEnabled() const;
    // The support page.
    void EditSupportClick();
    void DeleteSupportClick();
    void SupportPasswordClick();
    // Checks the name and writes the definition; false keeps the dialog.
    bool OkClick();
    void UpdateButtons();

    // The display text of a binding's level for the focused graphic file.
    QString LevelText(uint16_t Level) const;
    QString MaskText(const QString& MaskName) const;
    QString DatabaseText(const QString& DatabaseName) const;
    // The items of the in-place drop-downs of a binding: the database (the
    // first item stands for the selected graphic file's), the levels of the
    // focused graphic file ("nevybrána" first) and the common masks ("Nová
    // maska" first).
    QStringList DatabaseItems(const TSgfDatNode& Node) const;
    QList<uint16_t> LevelItemNumbers() const;
    QStringList LevelItems() const;
    QStringList MaskItems() const;
    // "Nastavit SQL dotaz"; tests answer through AskSql.
    bool AskSqlQuery(QString& Query);
    static inline std::function<bool(QString& Query)> AskSql;

    TSgfGrfNode& FileNode(QTreeWidgetItem* Item) const;
    TSgfDatNode& DatNode(QTreeWidgetItem* Item) const;
    TSgfGrfNode* FocusedFile() const;
    QTreeWidgetItem* AddFileNode(const Sgf::TSgfTableRef& File, const IMapCfgStoragePtr& Definition, int Index);
    QTreeWidgetItem* AddDatNode(const TSgfDatNode& Node);
    void PaintFile(QTreeWidgetItem* Item);
    void PaintDat(QTreeWidgetItem* Item);
    void PaintSupport(int Kind);

    QString Title;
    IMapCfgStoragePtr Definition;
    QStringList SharingNames;
    std::array<Sgf::TSgfTableRef, Sgf::SupportKindCount> Support;
    std::array<TIdaError, Sgf::SupportKindCount> SupportResult;

    QTabWidget* PageControl = nullptr;
    QLineEdit* edtName = nullptr;
    QTreeWidget* GrfTree = nullptr;
    QTreeWidget* trvDat = nullptr;
    QTreeWidget* SupportTree = nullptr;
    QPushButton* btnGrfAdd = nullptr;
    QPushButton* btnGrfPassword = nullptr;
    QPushButton* btnGrfDelete = nullptr;
    QPushButton* btnGrfConfigure = nullptr;
    QPushButton* btnDatAdd = nullptr;
    QPushButton* btnDatDelete = nullptr;
    QPushButton* btnDatMask = nullptr;
    QPushButton* btnSupEdit = nullptr;
    QPushButton* btnSupDelete = nullptr;
    QPushButton* btnSupPassword = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void OpenFileOf(TSgfGrfNode& Node);
};
