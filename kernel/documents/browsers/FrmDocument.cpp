/*
 * Builds and runs a modal form that edits the descriptive fields of one or several document heads.
 * Execute checks its input and hands the form its own copy of the heads, BeforeExecute loads the
 * controls through Fill, and ExecuteResult writes the confirmed values back into that copy. With
 * several heads the four change markers decide which fields are written, so a signal that comes
 * from filling must not count as an edit; FFilling holds this apart. Nothing here saves the heads,
 * but a confirmed topic goes to the store through WriteTopic.
 */
#include "kernel/documents/browsers/FrmDocument.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/ValueState.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/ida/IdaRoutines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

// Stands at index 0 of the topic list for the base topic. It is a display text: ExecuteResult
// compares the chosen text with it and hands the store an empty name instead.
const QString cBaseTopicCaption = QStringLiteral("Základní téma");

namespace {

// A TDateTime counts days, with the time of day as the fraction: 45000.75 splits into day 45000
// and 0.75, which is 18:00. Because of floor the time part is not negative even for a negative
// value, and the two parts add up to the value again.
TDateTime DatePart(TDateTime Value) { return std::floor(Value); }
TDateTime TimePart(TDateTime Value) { return Value - std::floor(Value); }

// Without a map or an administration service the name stays empty, so the history page can still
// be filled.
QString UserName(uint32_t User)
{
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

// Gives 0 when there is no map or no administration service; ExecuteResult then stamps the heads
// with user 0.
uint32_t ActiveUser()
{
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

// Returns the widget in its own type, so that a control can be created, named and assigned to its
// member in one expression.
template <class T>
T* Named(T* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

} // namespace

TfrmDocument::TfrmDocument() : TxForm(nullptr)
{
    setObjectName(QStringLiteral("frmDocument"));
    setWindowTitle(QStringLiteral("Editace dokumentu"));
    resize(480, 400);

    auto* root = new QVBoxLayout(this);
    pgcDocument = Named(new QTabWidget(this), "pgcDocument");
    root->addWidget(pgcDocument, 1);

    shtGeneral = Named(new QWidget, "shtGeneral");
    pgcDocument->addTab(shtGeneral, QStringLiteral("Obecné"));
    auto* g = new QGridLayout(shtGeneral);
    const auto label = [&](const QString& Text, int Row, int Col = 0) {
        auto* l = new QLabel(Text, shtGeneral);
        g->addWidget(l, Row, Col);
        return l;
    };
    const auto marker = [&](const char* Name, int Row) {
        auto* m = Named(new TValueState(shtGeneral), Name);
        g->addWidget(m, Row, 3);
        return m;
    };

    label(QStringLiteral("Téma"), 0);
    ediTopic = Named(new TcrComboBox(shtGeneral), "ediTopic");
    ediTopic->setEditable(true);
    g->addWidget(ediTopic, 0, 1, 1, 2);
    chgTopic = marker("chgTopic", 0);

    label(QStringLiteral("Popis"), 1);
    ediCaption = Named(new TcrEdit(shtGeneral), "ediCaption");
    ediCaption->setMaxLength(100);
    g->addWidget(ediCaption, 1, 1, 1, 2);
    chgCaption = marker("chgCaption", 1);

    label(QStringLiteral("Datum zpracování"), 2);
    ediAcquisitionDate = Named(new TcrDateEdit(shtGeneral), "ediAcquisitionDate");
    ediAcquisitionTime = Named(new TcrTimeEdit(shtGeneral), "ediAcquisitionTime");
    g->addWidget(ediAcquisitionDate, 2, 1);
    g->addWidget(ediAcquisitionTime, 2, 2);
    chgAcquisition = marker("chgAcquisition", 2);

    label(QStringLiteral("Poznámka"), 3);
    ediComment = Named(new TcrMemo(shtGeneral), "ediComment");
    g->addWidget(ediComment, 3, 1, 1, 2);
    chgComment = marker("chgComment", 3);

    label(QStringLiteral("Typ"), 4);
    ediDocType = Named(new TcrComboBox(shtGeneral), "ediDocType");
    ediDocType->SetReadOnly(true);
    g->addWidget(ediDocType, 4, 1, 1, 2);

    label(QStringLiteral("Velikost                            [B]"), 5);
    ediSize = Named(new TcrEdit(shtGeneral), "ediSize");
    ediSize->setReadOnly(true);
    ediSize->setText(QStringLiteral("0"));
    ediSize->setAlignment(Qt::AlignRight);
    g->addWidget(ediSize, 5, 1);
    label(QStringLiteral("B"), 5, 2);

    label(QStringLiteral("Úložiště"), 6);
    ediSite = Named(new TcrEdit(shtGeneral), "ediSite");
    ediSite->setReadOnly(true);
    g->addWidget(ediSite, 6, 1, 1, 2);

    label(QStringLiteral("Název"), 7);
    ediName = Named(new TcrEdit(shtGeneral), "ediName");
    ediName->setReadOnly(true);
    g->addWidget(ediName, 7, 1, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);

    shtHistory = Named(new QWidget, "shtHistory");
    pgcDocument->addTab(shtHistory, QStringLiteral("Historie"));
    auto* h = new QGridLayout(shtHistory);
    // The controls are returned through references to the members. One call takes two grid rows,
    // the user on Row and the date with the time on Row + 1, so the second call starts at row 2.
    // The caption of the date row is added separately after each call.
    const auto historyRow = [&](const QString& Caption, const char* UserName, const char* DateName,
                                const char* TimeName, int Row, TcrEdit*& User, TcrDateEdit*& Date,
                                TcrTimeEdit*& Time) {
        h->addWidget(new QLabel(Caption, shtHistory), Row, 0);
        User = Named(new TcrEdit(shtHistory), UserName);
        User->setReadOnly(true);
        h->addWidget(User, Row, 1, 1, 2);
        Date = Named(new TcrDateEdit(shtHistory), DateName);
        Date->setReadOnly(true);
        Time = Named(new TcrTimeEdit(shtHistory), TimeName);
        Time->setReadOnly(true);
        h->addWidget(Date, Row + 1, 1);
        h->addWidget(Time, Row + 1, 2);
    };
    historyRow(QStringLiteral("Založil"), "edtCreationUserName", "dedCreationTime", "tedCreationTime", 0,
               edtCreationUserName, dedCreationTime, tedCreationTime);
    h->addWidget(new QLabel(QStringLiteral("Datum založení"), shtHistory), 1, 0);
    historyRow(QStringLiteral("Aktualizoval"), "edtUpdateUserName", "dedUpdateTime", "tedUpdateTime", 2,
               edtUpdateUserName, dedUpdateTime, tedUpdateTime);
    h->addWidget(new QLabel(QStringLiteral("Datum aktualizace"), shtHistory), 3, 0);
    h->setRowStretch(4, 1);
    h->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    sbtOK = Named(new QPushButton(QStringLiteral("OK"), this), "sbtOK");
    sbtOK->setDefault(true);
    sbtCancel = Named(new QPushButton(QStringLiteral("Návrat"), this), "sbtCancel");
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    root->addLayout(buttons);
    // The numbers are the modal results: ExecuteResult takes 1 as the confirmation and refuses any
    // other value.
    connect(sbtOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(2); });

    // Makes a slot for one marker. The inner lambda holds its own copy of the marker's pointer, as
    // it lives on in the connection after this call has returned. The FFilling test runs when the
    // signal comes, not when it is connected.
    const auto changed = [this](TValueState* Marker) {
        return [this, Marker] {
            if (!FFilling)
                Marker->SetChanged(true);
        };
    };
    connect(ediTopic, &QComboBox::currentTextChanged, this, changed(chgTopic));
    connect(ediCaption, &QLineEdit::textChanged, this, changed(chgCaption));
    connect(ediSite, &QLineEdit::textChanged, this, changed(chgCaption));
    connect(ediAcquisitionDate, &QLineEdit::textChanged, this, changed(chgAcquisition));
    connect(ediAcquisitionTime, &QLineEdit::textChanged, this, changed(chgAcquisition));
    connect(ediComment, &QPlainTextEdit::textChanged, this, changed(chgComment));

    ediCaption->setFocus();
}

TfrmDocument::~TfrmDocument() = default;

// Both checks throw inside the try block, so that a wrong call ends in a dialog and false, not in
// an exception for the caller. Fill relies on the first check, since it reads FRecs.first()
// without testing for an empty list.
bool TfrmDocument::Execute(bool Edit, const IDocumentSiteFilePtr& DocSite, TDocumentSiteRecs& Recs,
                           const QString& aCaption)
{
    try {
        if (Recs.isEmpty())
            throw EMsg(QStringLiteral("TfrmDocument.Execute: žádné záznamy"));
        if (!DocSite)
            throw Exception(QStringLiteral("chybí úložiště dokumentů"));
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmDocument"));
        return false;
    }
    // The form edits its own copy in FRecs, and the second lambda carries the result back to the
    // caller's list. The lambdas capture by reference, which holds because they are used within
    // this call.
    return ExecuteWith<TfrmDocument>(
        [&](TfrmDocument& Form) {
            Form.setWindowTitle(aCaption);
            Form.FEdit = Edit;
            Form.FDocSite = DocSite;
            Form.FRecs = Recs;
        },
        [&](TfrmDocument& Form) { Recs = Form.FRecs; });
}

// Setting texts and the topic index fires the same signals as typing does. Without the flag around
// Fill the markers would count the loaded values as the user's edits, and with several heads the
// first one's values could be written into all of them.
void TfrmDocument::BeforeExecute()
{
    FFilling = true;
    Fill();
    FFilling = false;
}

// Shows the values of the first head, also when there are several. What follows depends on the
// count: one head gets its type, size, name and history, several get the markers that tell where
// they differ.
void TfrmDocument::Fill()
{
    const TDocumentSiteRec& first = FRecs.first();
    ediSite->setText(IdaFullNameToStr(FDocSite->GetFullName()));

    ediTopic->clear();
    ediTopic->addItem(cBaseTopicCaption);
    // The base topic stays selected when no topic read from the store has the head's code. A match
    // is the item just added, so its index is count - 1: the third topic read lands at index 3,
    // behind the base topic at 0.
    int selected = 0;
    FDocSite->ReadTopics(pmNone, QString(), QString(), [&](const TDocumentTopicRec& Topic) {
        ediTopic->addItem(Topic.Name);
        if (Topic.Code == first.Topic)
            selected = ediTopic->count() - 1;
    });
    ediTopic->setCurrentIndex(selected);

    ediCaption->setText(first.Caption);
    ediAcquisitionDate->SetDate(DatePart(first.AcquisitionDate));
    ediAcquisitionTime->SetTime(TimePart(first.AcquisitionDate));
    ediComment->setPlainText(first.Comment);

    // Viewing locks the five editable fields and hides OK, which leaves the button that closes
    // with result 2.
    if (!FEdit) {
        ediTopic->SetReadOnly(true);
        ediCaption->setReadOnly(true);
        ediAcquisitionDate->setReadOnly(true);
        ediAcquisitionTime->setReadOnly(true);
        ediComment->setReadOnly(true);
        sbtOK->setVisible(false);
    }

    const bool several = FRecs.size() > 1;
    for (TValueState* m : {chgTopic, chgCaption, chgAcquisition, chgComment})
        m->SetVisible(several);

    if (!several) {
        ediSize->setText(FloatToStrGrouped(3, false, double(first.Size)));
        ediDocType->clear();
        for (const QString& caption : DocumentTypeCaptions())
            ediDocType->addItem(caption);
        // The captions are added in the order of DocumentTypeCaptions, and the type's number
        // serves as the index, so that list has to keep the order of the type values.
        ediDocType->setCurrentIndex(int(first.DocType));
        ediName->setText(first.SourceName);
        edtCreationUserName->setText(UserName(first.History.CreationUser));
        edtUpdateUserName->setText(UserName(first.History.UpdateUser));
        dedCreationTime->SetDate(DatePart(first.History.CreationTime));
        tedCreationTime->SetTime(TimePart(first.History.CreationTime));
        dedUpdateTime->SetDate(DatePart(first.History.UpdateTime));
        tedUpdateTime->SetTime(TimePart(first.History.UpdateTime));
        return;
    }
    // Comparing neighbours is enough, as equality carries along the list. The markers start as
    // equal and the loop can only take that back: for captions A, A, B the first pair agrees, the
    // second differs, and chgCaption ends as not equivalent.
    for (TValueState* m : {chgTopic, chgCaption, chgAcquisition, chgComment})
        m->SetEquivalent(true);
    for (qsizetype i = 0; i + 1 < FRecs.size(); ++i) {
        const TDocumentSiteRec& a = FRecs[i];
        const TDocumentSiteRec& b = FRecs[i + 1];
        if (a.Topic != b.Topic)
            chgTopic->SetEquivalent(false);
        if (a.Caption != b.Caption)
            chgCaption->SetEquivalent(false);
        if (a.AcquisitionDate != b.AcquisitionDate)
            chgAcquisition->SetEquivalent(false);
        if (a.Comment != b.Comment)
            chgComment->SetEquivalent(false);
    }
    for (TValueState* m : {chgTopic, chgCaption, chgAcquisition, chgComment})
        m->SetChanged(false);
}

// Writes the controls into FRecs. A single head takes all four fields whatever the markers say. Of
// several heads a field is replaced only where its marker is set: with five heads and only the
// caption edited, five captions change while topics, dates and comments stay each head's own.
bool TfrmDocument::ExecuteResult(int ModalResult)
{
    if (ModalResult != 1)
        return false;
    const bool one = FRecs.size() == 1;
    // The date comes from one control and the time from the other; cutting each to its own part
    // keeps a stray fraction or day out of the sum.
    ediAcquisitionTime->ValidTime();
    const TDateTime acquisition =
        DatePart(ediAcquisitionDate->Date()) + TimePart(ediAcquisitionTime->Time());
    const QString topicText = ediTopic->currentText();
    // A topic typed anew is made once, with the first head that takes it.
    bool topicWritten = false;
    int32_t topic = 0;
    const uint32_t user = ActiveUser();
    const TDateTime now = Now();
    for (TDocumentSiteRec& rec : FRecs) {
        if (one || chgTopic->Changed()) {
            // The first head that needs the topic has it written, and the others reuse the code
            // returned. The code 0 cannot serve as the sign for "not written yet", hence the
            // separate flag.
            if (!topicWritten) {
                topic = FDocSite->WriteTopic(topicText == cBaseTopicCaption ? QString() : topicText);
                topicWritten = true;
            }
            rec.Topic = topic;
        }
        if (one || chgCaption->Changed())
            rec.Caption = ediCaption->text();
        if (one || chgAcquisition->Changed())
            rec.AcquisitionDate = acquisition;
        if (one || chgComment->Changed())
            rec.Comment = ediComment->toPlainText();
        // User and time were read once before the loop, so all heads of one confirmation carry the
        // same update stamp.
        rec.History.UpdateUser = user;
        rec.History.UpdateTime = now;
    }
    return true;
}
