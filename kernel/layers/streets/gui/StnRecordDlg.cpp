/*
 * Builds the frame of a record dialog step by step and moves the comment and history between its
 * controls and a record. The constructor makes the page control with its first page, later calls
 * append pages in their own order, and LayOut or LayOutClosing then sets them above the buttons.
 * AddCommentPages and one of the layout calls must come before ShowComment, which uses the memo,
 * the history edits and both buttons. FormShow, run from showEvent, fills the controls.
 */
#include "kernel/layers/streets/gui/StnRecordDlg.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TStnRecordForm::TStnRecordForm(QWidget* Owner) : TxForm(Owner)
{
    PageControl = new TcrPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    MainSht = AddPage(PageControl, "MainSht", QStringLiteral("Hlavní"));
}

bool TStnRecordForm::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TStnRecordForm::showEvent(QShowEvent* e)
{
    // Filled when the program shows the dialog, not when a window system
    // shows it again after minimising.
    if (!e->spontaneous())
        FormShow();
    TxForm::showEvent(e);
}

namespace {

// The image of "Návrat" when the dialog only shows the record.
constexpr int cCloseImage = 3;

} // namespace

// The edits made by MakeHistoryPage are kept in members because ShowComment has to pass them on
// later.
void TStnRecordForm::AddCommentPages(const char* CreationTimeName, const char* UpdateTimeName)
{
    CommentSht = AddPage(PageControl, "CommentSht", QStringLiteral("Poznámky"));
    CommentEdi = PageMemo(CommentSht, "CommentEdi", false);
    HistorySht = AddPage(PageControl, "HistorySht", QStringLiteral("Historie"));
    const THistoryEdits history = MakeHistoryPage(HistorySht->widget(), CreationTimeName, UpdateTimeName);
    CreationUserEdi = history.CreationUser;
    CreationDateEdi = history.CreationDate;
    tedCreationTime = history.CreationTime;
    UpdateUserEdi = history.UpdateUser;
    UpdateDateEdi = history.UpdateDate;
    tedUpdateTime = history.UpdateTime;
}

void TStnRecordForm::ShowComment(const QString& Comment, const THistoryRec& History, bool Edit)
{
    CommentEdi->setPlainText(Comment);
    // The braces fill THistoryEdits by position, so this order must follow the struct's fields.
    // Swapping two edits of the same type would still compile and show the creation as the update.
    ShowHistory({CreationUserEdi, CreationDateEdi, tedCreationTime, UpdateUserEdi, UpdateDateEdi, tedUpdateTime},
                History);
    CommentEdi->SetReadOnly(!Edit);
    OKBtn->setVisible(Edit);
    if (!Edit)
        SetButtonImage(CancelBtn, cCloseImage);
}

void TStnRecordForm::ConfirmComment(QString& Comment, THistoryRec& History) const
{
    Comment = CommentEdi->toPlainText();
    // The update stamp comes first because the creation is then taken from it. A record with
    // CreationTime 0 ends with both set; one that has a creation time keeps it.
    streetnet::StampHistory(History, true);
    if (History.CreationTime == 0)
        streetnet::CreationFromUpdate(History, true);
}

// OK gets no handler here, so the caller connects it or uses LayOutClosing. Call this once per
// dialog: it installs the dialog's layout, and a Qt widget takes only one.
void TStnRecordForm::LayOut(const std::function<QList<QWidget*>()>& Extra, int Width, int Height)
{
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    // An empty function stands for no extra buttons; calling it would throw.
    if (Extra)
        for (QWidget* w : Extra())
            buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(buttons);
    resize(Width, Height);
}

void TStnRecordForm::LayOutClosing(int Width, int Height, const std::function<bool()>& Ok)
{
    LayOut({}, Width, Height);
    // The lambda holds its own copy of Ok, since the parameter may be gone when the button is
    // clicked. When Ok returns false the dialog stays open.
    connect(OKBtn, &QPushButton::clicked, this, [this, Ok] {
        if (Ok())
            accept();
    });
}

void TStnRecordForm::NameDialog(const QString& Name, const QString& Caption)
{
    setObjectName(Name);
    // The section is read back from the object name, so the name must be set first.
    FormStorage.Section = objectName();
    setWindowTitle(Caption);
}

TcrPage* TStnRecordForm::AddMemoPage(const char* Name, const QString& Caption, const char* MemoName, TcrMemo*& Memo,
                                     const std::function<void()>& Show)
{
    TcrPage* page = AddPage(PageControl, Name, Caption);
    Memo = PageMemo(page, MemoName, true);
    page->OnShow = [Show](QObject*) { Show(); };
    return page;
}

TcrPage* TStnRecordForm::AddLocationPage(TcrComboEdit*& District, TcrComboEdit*& Cadaster, TcrMemo*& Intersection,
                                         const std::function<void()>& DistrictClick,
                                         const std::function<void()>& CadasterClick, const std::function<void()>& Show)
{
    TcrPage* page = AddPage(PageControl, "LocalizationSht", QStringLiteral("Umístění"));
    const TLocationEdits location = MakeLocationPage(page->widget(), DistrictClick, CadasterClick);
    District = location.District;
    Cadaster = location.Cadaster;
    Intersection = location.Intersection;
    page->OnShow = [Show](QObject*) { Show(); };
    return page;
}
