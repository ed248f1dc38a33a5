#pragma once
// The frame of the networks' record dialogs (the street network's street,
// section and crossing, the road network's road, lap and junction): pages
// ending with "Poznámky" and "Historie" over a row of buttons ending with OK
// and "Návrat", and a copy of the record, editable when FEdit, whose
// controls FormShow fills each time the program shows the dialog. The
// caller writes the record itself when the dialog was confirmed. Main
// thread only.
#include "kernel/base/UserRecords.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <functional>

class QPushButton;
class QShowEvent;
class QWidget;
class TcrComboEdit;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrPage;
class TcrPageControl;
class TcrTimeEdit;

// What does not depend on the record.
class TStnRecordForm : public TxForm
{
public:
    explicit TStnRecordForm(QWidget* Owner);

    // The modal show through the program's seam of dialogs.
    bool DoExecute() override;
    virtual void FormShow() = 0;

    TcrPageControl* PageControl = nullptr;
    // The page "Hlavní", the first, the memo of the laps (in the dialogs that list
    // them) and the memo of the areas the object lies in.
    TcrPage* MainSht = nullptr;
    TcrMemo* LapsEdi = nullptr;
    TcrMemo* IntersectionEdi = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TcrPage* CommentSht = nullptr;
    TcrPage* HistorySht = nullptr;
    TcrMemo* CommentEdi = nullptr;
    TcrEdit* CreationUserEdi = nullptr;
    TcrDateEdit* CreationDateEdi = nullptr;
    TcrTimeEdit* tedCreationTime = nullptr;
    TcrEdit* UpdateUserEdi = nullptr;
    TcrDateEdit* UpdateDateEdi = nullptr;
    TcrTimeEdit* tedUpdateTime = nullptr;
    // Whether the laps' and the location's pages, computed when first
    // shown, have been.
    bool FLaps = false;
    bool FIntersections = false;

    // The pages "Poznámky" and "Historie" after the others; the time edits
    // of the history take the names given.
    void AddCommentPages(const char* CreationTimeName = "tedCreationTime",
                         const char* UpdateTimeName = "tedUpdateTime");
    // A page of PageControl filled by one read-only memo named MemoName;
    // Show runs each time the page is shown.
    TcrPage* AddMemoPage(const char* Name, const QString& Caption, const char* MemoName, TcrMemo*& Memo,
                         const std::function<void()>& Show);
    // The page "Umístění" (named "LocalizationSht") of the district and the
    // cadastre, each with its pick button, and of the memo of the areas;
    // Show runs each time the page is shown.
    TcrPage* AddLocationPage(TcrComboEdit*& District, TcrComboEdit*& Cadaster, TcrMemo*& Intersection,
                             const std::function<void()>& DistrictClick, const std::function<void()>& CadasterClick,
                             const std::function<void()>& Show);
    // Comment and History shown, the comment editable and OK offered only
    // when Edit; "Návrat" shows the closing image otherwise.
    void ShowComment(const QString& Comment, const THistoryRec& History, bool Edit);
    // The comment taken into Comment and History stamped as an update (and
    // as the creation of a record that has none).
    void ConfirmComment(QString& Comment, THistoryRec& History) const;

protected:
    void showEvent(QShowEvent* e) override;
    // Makes OK (the default button) and "Návrat" (which cancels), then the
    // buttons that Extra makes, and lays the pages out above a row of those
    // extra buttons followed by OK and "Návrat"; the dialog gets the size
    // Width x Height.
    void LayOut(const std::function<QList<QWidget*>()>& Extra, int Width, int Height);
    // The same without extra buttons; OK closes the dialog when Ok agrees.
    void LayOutClosing(int Width, int Height, const std::function<bool()>& Ok);
    // The dialog's object name, which is also the section its size is kept
    // under, and its caption.
    void NameDialog(const QString& Name, const QString& Caption);
};

template <class TRec>
class TStnRecordDlg : public TStnRecordForm
{
public:
    using TStnRecordForm::TStnRecordForm;

    TRec FRec;
    bool FEdit = false;

    // The comment and history of FRec, shown and confirmed as above.
    void ShowComment() { TStnRecordForm::ShowComment(FRec.Comment, FRec.History, FEdit); }
    void ConfirmComment() { TStnRecordForm::ConfirmComment(FRec.Comment, FRec.History); }

protected:

    // Runs a new dialog T on a copy of Rec, editable when Edit; true with
    // the dialog's record in Rec when it was confirmed.
    template <class T>
    static bool ExecuteRecord(TRec& Rec, bool Edit)
    {
        return ExecuteWith<T>(
            [&](T& Form) {
                Form.FRec = Rec;
                Form.FEdit = Edit;
            },
            [&](T& Form) { Rec = Form.FRec; });
    }
};
