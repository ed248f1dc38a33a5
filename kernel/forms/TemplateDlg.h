#pragma once
// The base of every dialog whose settings are kept as named templates (a
// browser's filters, setups, analyses, reports, SQL queries, tool bars, ...).
// It owns the template menu (new, open, load from, save, save as, delete,
// import, export), talks to the template manager of the database tools,
// decides when to ask about unsaved changes and whether the user may write.
// A subclass gives only LoadTemplateData and GetTemplateData.
//
// The dialog's own template is (access, name, old data): unnamed private
// (new), named private or named common. "Modified" means the dialog's data
// differ from the old data, exactly. The state changes only after the
// template store took the write, so a failed save leaves the dialog
// modified under its old name. Main thread only.
#include "kernel/base/TemplateIntf.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QString>

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QPushButton;
class TFileDialog;

// The menu image of each access (none for the factory templates).
inline constexpr std::array<int, TemplateAccessCount> TemplateAccessImages = {126, 127, -1};

class TTemplateDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TTemplateDlg(QWidget* Owner = nullptr);
    ~TTemplateDlg() override;

    // Creates a dialog of class T, runs DoExecute and frees it; true when the
    // user confirmed, with the resulting template in Template.
    template <class T>
    static bool Execute(TTemplateMode TemplateMode, const QString& TemplateGroup, TTemplateCfg& Template)
    {
        return ExecuteWith<T>([](T&) {}, [](T&) {}, TemplateMode, TemplateGroup, Template);
    }
    template <class T, class Before>
    static bool ExecuteWith(Before&& BeforeFn, TTemplateMode TemplateMode, const QString& TemplateGroup,
                            TTemplateCfg& Template)
    {
        return ExecuteWith<T>(std::forward<Before>(BeforeFn), [](T&) {}, TemplateMode, TemplateGroup, Template);
    }
    template <class T, class Before, class After>
    static bool ExecuteWith(Before&& BeforeFn, After&& AfterFn, TTemplateMode TemplateMode,
                            const QString& TemplateGroup, TTemplateCfg& Template)
    {
        try {
            std::unique_ptr<T> dialog(new T());
            BeforeFn(*dialog);
            const bool ok = dialog->DoExecute(TemplateMode, TemplateGroup, Template);
            if (ok)
                AfterFn(*dialog);
            return ok;
        } catch (const Exception& e) {
            ShowDialogException(e, ClassNameOf(typeid(T)));
            return false;
        }
    }

    // The template last used, from a configuration section ("Access",
    // "Name", "Data" in Base64). Without a name the group's default common
    // template, else its default factory template, else an empty private
    // one. Common and factory data come fresh from the template manager.
    static TTemplateCfg LoadCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, TTemplateMode TemplateMode,
                                const QString& TemplateGroup);
    static void SaveCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const TTemplateCfg& Template);

    // Runs the dialog on Template; true (and Template replaced) when confirmed.
    bool DoExecute(TTemplateMode TemplateMode, const QString& TemplateGroup, TTemplateCfg& Template);
    bool DoExecuteParts(TTemplateMode TemplateMode, const QString& TemplateGroup, QString& Data, QString& Name,
                        TTemplateAccess& Access);
    using TxForm::DoExecute;
    bool ExecuteResult(int ModalResult) override { return ModalResult == QDialog::Accepted; }

    // Fills the dialog from Data (empty: the dialog's defaults).
    virtual void LoadTemplateData(const QString& Data) = 0;
    // The dialog's current settings as template data.
    virtual void GetTemplateData(QString& Data) = 0;
    // Whether the dialog's data differ from the old data.
    virtual bool TemplateModified();
    // Told False when the data were saved or reset.
    virtual void SetTemplateModified(bool Value) { (void)Value; }
    virtual void UpdateCaption();
    virtual void UpdateTemplateMenu();

    // Writes the dialog's data as the template (Access, Name), asking for a
    // name when there is none; true when written.
    bool SaveTemplate(TTemplateAccess Access, const QString& Name);
    // Whether a command that replaces the data may go on; Save tells that
    // the user wants the changes saved first. False: cancelled.
    bool AskSaveChanges(bool& Save);

    // The menu commands and the builders of the submenus (run when they open).
    void NewTemplateMnuClick();
    void SaveTemplateMnuClick();
    void SaveTemplateAsCommonMnuClick();
    void SaveTemplateAsPrivateMnuClick();
    void TemplateMnuPopup();
    void OpenTemplateMnuPopup();
    void LoadTemplateFromMnuPopup();
    void DeleteTemplateMnuPopup();
    void ImportBtnClick();
    void ExportBtnClick();
    void ExitMnuClick();

    TTemplateMode TemplateMode() const { return FTemplateMode; }
    TTemplateAccess TemplateAccess() const { return FTemplateAccess; }
    QString TemplateName() const { return FTemplateName; }
    QString TemplateData() const { return FTemplateData; }

    // The largest file that the import reads.
    static constexpr qint64 MaxImportSize = 16 * 1024 * 1024;

    QFrame* ButtonPnl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QMenuBar* MainMnu = nullptr;
    QMenu* TemplateMnu = nullptr;
    QAction* NewTemplateMnu = nullptr;
    QMenu* OpenTemplateMnu = nullptr;
    QMenu* LoadTemplateFromMnu = nullptr;
    QAction* SaveTemplateMnu = nullptr;
    QMenu* SaveTemplateAsMnu = nullptr;
    QAction* SaveTemplateAsCommonMnu = nullptr;
    QAction* SaveTemplateAsPrivateMnu = nullptr;
    QMenu* DeleteTemplateMnu = nullptr;
    QAction* ImportTemplateMnu = nullptr;
    QAction* ExporTemplateMnu = nullptr;
    QAction* ExitMnu = nullptr;
    TFileDialog* OpenDlg = nullptr;
    TFileDialog* SaveDlg = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // Once per showing: the starting identity and data, caption and menu.
    virtual void FormShow();
    // Whether the dialog may close with result r; r may become OK.
    virtual bool FormCloseQuery(int& r);
    // The client area for the subclass's controls (between menu and buttons).
    QWidget* ClientArea() const { return FClient; }

    TTemplateMode FTemplateMode = tmFilter;
    QString FTemplateGroup;
    TTemplateAccess FTemplateAccess = tacPrivate;
    QString FTemplateName;
    QString FTemplateData;
    QString FOldData;

private:
    // The command guard of new, open, load from and import.
    bool readyToReplace();
    // Fills a submenu with the names of the accesses; Checked: only those the
    // user has the right for, common ones enabled only when writable.
    void fillNamesMenu(QMenu* Menu, const QList<TTemplateAccess>& Accesses, bool Checked,
                       void (TTemplateDlg::*Chosen)(TTemplateAccess, const QString&));
    void OpenClick(TTemplateAccess Access, const QString& Name);
    void LoadClick(TTemplateAccess Access, const QString& Name);
    void DeleteClick(TTemplateAccess Access, const QString& Name);
    QString currentData();

    QWidget* FClient = nullptr;
    bool FShown = false;
};

// The template manager of the thread's database tools; null without one.
ITemplateMgrPtr TemplateManager();
// Whether common templates may be written under the synchronisation state of
// the template module's database.
bool CommonTemplatesWritable();
