#pragma once
// TReminderBrw: the reminders in the table browser: one object's, all of the
// logged-in user's, his current ones by date and reading, all users' (the
// management list) and a choice of one. Each per-user list shows an
// in-memory copy of the reminders addressed to the user with his reading
// state; from the list reminders are shown, edited, added, deleted,
// accepted, their documents opened and their objects selected in the map.
// Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/registers/ReminderFile.h"

#include <QColor>
#include <QFont>

class QAction;
class QMenu;

class TReminderBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TReminderBrw(QWidget* Owner = nullptr);
    ~TReminderBrw() override;

    // The lists of the class: see the header's comment.
    static void Execute(const TGrfIdt& aIdt, bool aEditable);
    static void ListByUser(bool aEditable);
    static void ActualList(uint8_t Typ);
    static void Manage();
    static bool Select(TReminderRec& aRec);

    // How the date column of a row is painted: navy for a later date; in a
    // per-user list red bold for an unread row; in the management list red
    // when someone has not read it; else the window text.
    static QColor DateColor(const TReminderRec& Rec, bool PerUser, const QString& UnReadText, bool& Bold);

    void UpdateControls() override;

    void mniRecordShowClick();
    void mniRecordEditClick();
    void mniRecordAddClick();
    void mniRecordDeleteClick();
    void mniDocumentsShowClick();
    void mniDocumentsEditClick();
    void mniAkceptClick();
    // Current (All false) or all rows' objects into the selection; View
    // also shows them in the active map window.
    void mniObjektyFindClick(bool All, bool View);

    bool FEditable = false;
    bool FInsert = false;
    bool FAkcept = false;
    TGrfIdt FIdt;
    IReminderFilePtr FReminderFile;
    IReminderFilePtr FSelectFile;
    IUserReminderFilePtr FUserReminderFile;
    ILinkReminderFilePtr FLinkReminderFile;

    QAction* mniRecordShow = nullptr;
    QAction* mniRecordEdit = nullptr;
    QAction* mniRecordAdd = nullptr;
    QAction* mniRecordDelete = nullptr;
    QAction* mniDocumentsShow = nullptr;
    QAction* mniDocumentsEdit = nullptr;
    QAction* mniObjektyFind = nullptr;
    QAction* mniObjektyFindAct = nullptr;
    QAction* mniObjektyFindAll = nullptr;
    QAction* mniZobrazMenu = nullptr;
    QAction* mniObjektyViewAct = nullptr;
    QAction* mniObjektyViewAll = nullptr;
    QAction* mniAkcept = nullptr;

    // The list shown: the copy, or the reminder table itself.
    IReminderFilePtr Shown() const { return FSelectFile ? FSelectFile : FReminderFile; }
    // The selected row's reminder (from the list shown); false without one.
    bool SelectedReminder(TReminderRec& Rec);

private:
    enum TListKind { lkObject, lkUser, lkActual, lkManage, lkSelect };
    // Opening steps 1 to 6; false after the message of the failing one.
    bool Prepare(TListKind Kind, const QString& Condition);
    // Fills the copy by the condition of the list (step 6).
    void Fill(const QString& Condition);
    void Run(TListKind Kind, const QString& Caption, const QString& BrowserName, void* SelectRec);
    bool CreatorAllows(const TReminderRec& Rec);
    void AfterChange(const TReminderRec& Rec, bool Reread);
    // The selected row's reminder, or the record message without one.
    bool CurrentReminder(TReminderRec& Rec);
    void RefreshToolBar();
    // The objects of reminder Id into Set until the user interrupts; false
    // then.
    bool Collect(uint32_t Id, const QString& Caption, const std::shared_ptr<class ISelectFile>& Set);

    TListKind FKind = lkUser;
};
