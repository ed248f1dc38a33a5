#pragma once
// The paged wizard on which every import and export dialog stands. It knows
// nothing of importing or exporting: it walks its pages through hooks
// (LoadOptions fills a page as it is entered, or refuses or passes over it;
// SaveOptions checks and stores a page as it is left), and on the last page
// "Dokončit" runs PerformProcessing. A dialog whose every page is passed over
// runs the work straight away and never shows itself.
//
// The dialog keeps its placement and the options of its work (the
// controller's, through Load/SaveConfiguration) in the user's configuration
// under its section (the dialog's class name unless set), loaded when it
// opens and saved when it closes, finished or cancelled.
//
// Execute (TxForm::Execute<T>) answers true only when the work ran and
// completed: a run that was interrupted or failed closes the dialog too, but
// is never reported as done. Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/forms/BaseForm.h"

#include <functional>

class QLabel;
class QToolButton;
class TcrCheckBox;
class TcrComboEdit;
class TcrPage;
class TcrPageControl;

class TfrmProcessing : public TxForm
{
    Q_OBJECT

public:
    // The modal result with which the dialog closes after its work ran.
    static constexpr int mrYes = 6;
    // The modal result of "Návrat" and Esc.
    static constexpr int mrCancel = 2;

    explicit TfrmProcessing(QWidget* Owner = nullptr);
    ~TfrmProcessing() override;

    TcrPageControl* pgcProcessingOptions = nullptr;
    TcrPage* crPage1 = nullptr;
    QToolButton* sbtPrev = nullptr;
    QToolButton* sbtNext = nullptr;
    QToolButton* sbtCancel = nullptr;

    // Called once the dialog is shown, so that tests answer it.
    static std::function<void(TfrmProcessing&)> OnShownForTest;

    // Restores the placement and the options, walks forward to the first
    // page that is not passed over and shows the dialog, unless the walk
    // already ran the work; the modal result.
    int ShowModal();
    bool DoExecute() override;
    // Modal result mrYes, and the last run of the work completed.
    bool ExecuteResult(int ModalResult) override;

    // The first page the wizard showed; "Zpět" works only after it.
    int FirstPageIndex() const { return FFirstPageIndex; }
    // Whether the last run of the work completed.
    bool ProcessingCompleted() const { return FCompleted; }
    // What "Další"/"Dokončit" and "Zpět" do.
    void NextClick();
    void PrevClick();
    // A new page at the end of the page control, its tab hidden.
    TcrPage* AddPage(const QString& Name);
    // A page's bold title.
    static QLabel* PageTitle(const QString& Name, const QString& Caption, QWidget* Parent);
    // The destination page of an import or export, added at the end: its
    // title "Volba cílového souboru" (named TitleName), the file's combo
    // edit "cbeDestFileName" and the check "chbClearDestFile" that empties
    // the file first.
    struct TDestinationPage
    {
        TcrPage* Page = nullptr;
        QLabel* Title = nullptr;
        TcrComboEdit* FileName = nullptr;
        TcrCheckBox* Clear = nullptr;
    };
    TDestinationPage AddDestinationPage(const QString& TitleName, const QString& ClearCaption,
                                        const QString& ClearHint);
    // Runs a dialog's work for PerformProcessing: its answer, or false when
    // it raised; EAbort passes silently, an EMsg shows itself, any other
    // exception is shown as an error with its message.
    static bool RunShowingErrors(const std::function<bool()>& Work);

protected:
    // Enables "Zpět" after the first page shown and captions "Další" or, on
    // the last page, "Dokončit".
    virtual void UpdateButtons();
    // The page on which "Další" finishes: the last one.
    virtual int LastPageIndex();
    // Runs once before the first page is loaded.
    virtual void InitOptions() {}
    // Fills page PageIndex before it is shown; false refuses it, SkipPage set
    // (on a page taken) passes over it.
    virtual bool LoadOptions(int PageIndex, bool& SkipPage);
    // Checks and stores the page being left (GoForward: by "Další"); false
    // keeps the user on it.
    virtual bool SaveOptions(int PageIndex, bool GoForward);
    // Runs the work; true when it completed. No exception may leave it.
    virtual bool PerformProcessing() = 0;
    // Asked after the work: true starts again at the first page.
    virtual bool ProcessAgain() { return false; }
    // The options of the work kept in the user's configuration under the
    // dialog's section; nothing here.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);

    void FormShown() override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    // Esc closes the dialog as "Návrat" does.
    void reject() override;

private:
    void GoForward(int Value);
    void GoBack(int Value);
    // The placement and the options, read now whether the storage is on or not.
    void RestorePlacement();
    void SetModalResult(int Result);
    // The logged-in user's configuration store; null when there is none.
    static IMapCfgStoragePtr UserCfg();

    int FFirstPageIndex = -1;
    int FModalResult = 0;
    bool FCompleted = false;
    // The section of the placement and options; the form storage holds it
    // only while it is on.
    QString FSection;
};
