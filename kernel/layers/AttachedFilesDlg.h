#pragma once
// TAttachedFilesDlg: the table of the files attached to a layer (the graphic
// files, the raster images), one row a file with its use flag (the check
// box), password mark and connection state before the columns the layer's
// dialog adds. It owns the table menu's actions and their buttons, the
// pop-up of selection and use flags, the placement of the tree, the report
// of the table, rebuilding the list from the tables present in the layer's
// database, detaching, attaching a chosen table and asking for the password
// of a file that refused the stored one. The layer's dialog opens its files,
// fills its columns and reaches its configuration through the virtual
// members; TAttachedFilesDlgOf forwards the list to a configuration that
// names its members as both layers' do. Main thread only.
#include "kernel/base/Records.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/layers/FilesTableForm.h"

#include <QMenu>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class IGrfFile;
class QAction;
class QTreeWidgetItem;

class TAttachedFilesDlg : public TFilesTableForm
{
public:
    // What tells one layer's table from another's.
    struct TLook
    {
        QString ObjectName;
        QString Title;
        int Width = 0;
        int Height = 0;
        QString MenuBarName;
        // The headers and widths of the columns, the file's first.
        QStringList Columns;
        QList<int> Widths;
        // The heading of the report.
        QString ReportTitle;
        // The section under which a file's settings are edited.
        QString FileSection;
        // Whether the password asked for a file may not stay empty.
        bool PasswordRequired = false;
    };

    // The first three columns of every table.
    enum TCommonColumn { colFile, colPassword, colState };

    // What every row knows of its file.
    struct TFileRec
    {
        QString TableName;
        // Attached by the last rebuild.
        bool New = false;
        TIdaError Error;
    };

    // Where the report goes; empty: shown.
    static std::function<void(const QStringList& Body)> ReportShown;
    // The settings dialog, replaced in tests; empty: the real one. It edits
    // the pages of Frames in Cfg.
    static std::function<bool(const TRegisterFrames& Frames, const IMapCfgStoragePtr& Cfg)> EditSettings;

    TAttachedFilesDlg(const TLook& Look, QWidget* Owner);
    ~TAttachedFilesDlg() override;

    // Runs the table; the map windows are drawn anew when it closes, as the
    // files attached, detached or switched in it change what they show.
    bool DoExecute() override;

    void FillTree() override;
    QTreeWidgetItem* FindNode(const QString& TableName) const;
    // The selected rows' table names, in tree order.
    QStringList SelectedNames() const;
    void VisibilityOfSelected(int How) override;

    // The handlers, callable by tests as the menus call them.
    void A_RefreshExecute();
    void A_InsertExecute() override;
    void A_RemoveExecute() override;
    void A_ReportExecute() override;

    QAction* A_Refresh = nullptr;

protected:
    // ---- the rows ----------------------------------------------------------------
    // A new row of the dialog's own kind; its record through FileRec.
    virtual QTreeWidgetItem* NewNode() const = 0;
    // The record of a row; null for none.
    virtual TFileRec* FileRec(QTreeWidgetItem* Item) const = 0;
    // Opens the file of the row and takes what its columns show. Public:
    // after a rebuild, through the layer's shared opening.
    virtual void ReadNode(TFileRec& R, const QString& Password, bool Public) = 0;
    // Texts, images and colours of the row from its record.
    virtual void ShowNode(QTreeWidgetItem* Item) = 0;
    QTreeWidgetItem* AddNode(const QString& TableName, bool Use);
    // An item of Menu named Name that runs Handler (none: the caller
    // connects it) of the dialog TDlg.
    template <class TDlg>
    QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, const QString& Hint,
                      void (TDlg::*Handler)())
    {
        QAction* a = Menu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setStatusTip(Hint);
        if (Handler)
            connect(a, &QAction::triggered, this, [this, Handler] { (static_cast<TDlg*>(this)->*Handler)(); });
        return a;
    }
    // The table of the focused row when it is selected, else of the first
    // selected; empty for none.
    QString FocusedName() const;
    // The graphic file of the focused row opened with its password, its
    // system information computed anew and its row read and shown again;
    // the copy Cache(name) gives (the layer's open one, when there is one)
    // loads the new information. A file that does not open is said.
    void RenewSystemInfo(const std::function<std::shared_ptr<IGrfFile>(const QString& Name)>& Cache);

    // ---- the layer's database ------------------------------------------------------
    virtual QString Database() const = 0;
    // Whether a table of the database may be offered as the layer's file.
    virtual bool AcceptsTable(const QString& Table) = 0;
    // Opens a table without a password to learn whether it is the layer's
    // kind of file and whether it wants a password.
    virtual void TestOpen(const QString& Table, TIdaError& Error) = 0;
    // The table and password the user chooses to attach; false: none.
    virtual bool ChooseFile(QString& Table, QString& Password) = 0;
    // The program's own choice for ChooseFile: a table of the kind Type in
    // the layer's database, with its password, from the table picker; false
    // without the database manager or when the user chooses none.
    bool ChooseTableOf(TidaFileType Type, QString& Table, QString& Password);
    // Whether the selected row of that table may be detached.
    virtual bool ConfirmDetach(const QString& TableName);
    // Edits the display settings of the file of TableName in the settings
    // dialog: Save puts them in a scratch store, Register lays out their
    // pages, Load takes them back once the user confirms.
    void EditFileSettings(const QString& TableName,
                          const std::function<void(const IMapCfgStoragePtr& Store, const QString& Section)>& Save,
                          const std::function<void(const ICfgRegPtr& Reg, const QString& Section,
                                                   const QString& Caption)>& Register,
                          const std::function<void(const IMapCfgStoragePtr& Store, const QString& Section)>& Load);

    // ---- the layer's list of files ---------------------------------------------------
    // False without a configuration: the list is empty then and nothing changes.
    virtual bool HasFiles() const = 0;
    virtual int FileCount() const = 0;
    virtual QString FileTableAt(int Index) const = 0;
    virtual QString FilePasswordAt(int Index) const = 0;
    virtual bool FileUse(int Index) const = 0;
    virtual void SetFileUse(int Index, bool Use) = 0;
    virtual void SetFilePassword(int Index, const QString& Password) = 0;
    // -1 for a table not attached.
    virtual int FileIndex(const QString& TableName) const = 0;
    virtual bool FileExists(const QString& TableName) const = 0;
    // "" for a table not attached.
    virtual QString FilePassword(const QString& TableName) const = 0;
    virtual void FileAdd(bool Use, const QString& TableName, const QString& Password) = 0;
    virtual void FileDelete(const QString& TableName) = 0;

    void FocusChanged(QTreeWidgetItem* Item) override;
    void CheckChanged(QTreeWidgetItem* Item) override;

private:
    TLook FLook;
};

// The list of files forwarded to a layer configuration's members of the
// same names (GetFileCount, GetFileUse, SetFileUse, GetFileIndex,
// FileExists, FilePassword, FileAdd, FileDelete, GetFileCfg), whose file
// configurations save, register and load their settings.
template <class TCfg>
class TAttachedFilesDlgOf : public TAttachedFilesDlg
{
public:
    using TAttachedFilesDlg::TAttachedFilesDlg;

    // The settings of the one selected file.
    void A_CfgExecute() override
    {
        const QStringList selected = SelectedNames();
        const auto cfg = Cfg();
        const int index = cfg && !selected.isEmpty() ? cfg->GetFileIndex(selected.first()) : -1;
        const auto fileCfg = index >= 0 ? cfg->GetFileCfg(index) : nullptr;
        if (!fileCfg)
            return;
        EditFileSettings(
            selected.first(),
            [&](const IMapCfgStoragePtr& Store, const QString& Section) { fileCfg->SaveConfiguration(Store, Section); },
            [&](const ICfgRegPtr& Reg, const QString& Section, const QString& Caption) {
                fileCfg->RegisterConfiguration(Reg, Section, Caption);
            },
            [&](const IMapCfgStoragePtr& Store, const QString& Section) { fileCfg->LoadConfiguration(Store, Section); });
    }

protected:
    virtual std::shared_ptr<TCfg> Cfg() const = 0;

    bool HasFiles() const override { return Cfg() != nullptr; }
    int FileCount() const override
    {
        const auto cfg = Cfg();
        return cfg ? cfg->GetFileCount() : 0;
    }
    bool FileUse(int Index) const override { return Cfg()->GetFileUse(Index); }
    void SetFileUse(int Index, bool Use) override { Cfg()->SetFileUse(Index, Use); }
    int FileIndex(const QString& TableName) const override
    {
        const auto cfg = Cfg();
        return cfg ? cfg->GetFileIndex(TableName) : -1;
    }
    bool FileExists(const QString& TableName) const override { return Cfg()->FileExists(TableName); }
    QString FilePassword(const QString& TableName) const override
    {
        const auto cfg = Cfg();
        return cfg ? cfg->FilePassword(TableName) : QString();
    }
    void FileAdd(bool Use, const QString& TableName, const QString& Password) override
    {
        Cfg()->FileAdd(Use, TableName, Password);
    }
    void FileDelete(const QString& TableName) override { Cfg()->FileDelete(TableName); }
};
