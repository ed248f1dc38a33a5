/*
 * Runs consistency tests over a document store, its links to objects and its stored parts, from a
 * dialog with a tab for each kind of record. Setup takes the stores from Execute, RegisterTests
 * fills FTest with callbacks and BuildRows gives each test a check box on its tab. TestBtnClick
 * then walks the records of the current tab and hands them one by one to TestRecord, which runs
 * the ticked tests and logs what they find. Depending on the mode, a finding is only listed, adds
 * its document to the new selection table FNewSelect, or is repaired or deleted by Act. FTest, the
 * check boxes and the error counters share one index, so they have to be filled in the same order.
 * Execute gives the caller the new selection only when the user accepted it.
 */
#include "kernel/documents/browsers/DocCrossTest.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/browsers/PictureBatches.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(TDocCrossTestDlg&)> TDocCrossTestDlg::OnShown;

namespace {

const QString cSection = QStringLiteral("TDocCrossTestDlg");
const QString cCaption = QStringLiteral("Křížový test dokumentace");
// Index of the fourth tab, which holds no tests. The tabs before it use the TDocTestType values as
// their indices, so another test tab would move this number and the upper bound used when the
// active page is restored.
constexpr int SelectionPage = 3;

// Takes a double so that counts and document numbers can share it; a 32-bit integer fits a double
// exactly, so no digits are lost.
QString Grouped(double Value)
{
    return FloatToStrGrouped(3, false, Value);
}

// Takes in what it is given and keeps nothing: the read of a damaged
// document is what counts, not its bytes, which may be gigabytes.
class TDiscardingStream : public IStream
{
public:
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t Count) override
    {
        // The full count is reported as written, otherwise the reader would see a short write and
        // take a good document for a bad one. After writes of 4096 and 100 bytes, Seek answers
        // 4196.
        FSize += Count;
        return Count;
    }
    // Always at the end of what it took in.
    int64_t Seek(int64_t, TStreamSeek) override { return FSize; }
    void SetSize(int64_t NewSize) override { FSize = NewSize; }

private:
    int64_t FSize = 0;
};

// Names a link's document for the log. An empty Site means the store under test, which is also how
// the link test reads it.
QString LinkText(const TDocumentLink& Doc)
{
    return ConcatWithSep(Doc.Site, QString::number(Doc.Id), QStringLiteral(":"));
}

} // namespace

// Builds the frame with empty test tabs. The rows come later from Setup, because which tests exist
// depends on the stores and callbacks passed there.
TDocCrossTestDlg::TDocCrossTestDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DocCrossTestDlg"));
    setWindowTitle(cCaption);
    FormStorage.Section = cSection;
    resize(520, 460);
    auto* main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // The order of these captions must follow TDocTestType: BuildRows, SwitchPage, UpdateCount and
    // TestBtnClick compare a tab index directly with a test's type.
    for (const QString& caption : {QStringLiteral("Vazby"), QStringLiteral("Dokumenty"), QStringLiteral("Obsah")}) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The stretch stays the last item of the layout and keeps the rows at the top; BuildRows
        // inserts its rows just before it.
        layout->addStretch(1);
        FPageLayouts << layout;
        const int index = Pages->addTab(page, caption);
        page->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(page, &QWidget::customContextMenuRequested, this, [this, page, index](const QPoint& At) {
            QMenu menu(page);
            menu.addAction(QStringLiteral("Zapnout testy"), this, [this, index] { SwitchPage(index, true); });
            menu.addAction(QStringLiteral("Vypnout testy"), this, [this, index] { SwitchPage(index, false); });
            menu.exec(page->mapToGlobal(At));
        });
    }
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* group = new QGroupBox(QStringLiteral(" Aplikovat test na "), page);
        auto* g = new QVBoxLayout(group);
        // These two buttons have the group box as parent while the mode buttons below have the
        // dialog, so Qt keeps the two exclusive sets apart: choosing a mode does not clear the
        // choice of documents.
        rbSelected = new QRadioButton(QStringLiteral("Vybrané dokuenty"), group);
        rbSelected->setObjectName(QStringLiteral("rbSelected"));
        rbAll = new QRadioButton(QStringLiteral("Všechny dokumenty"), group);
        rbAll->setObjectName(QStringLiteral("rbAll"));
        g->addWidget(rbSelected);
        g->addWidget(rbAll);
        layout->addWidget(group);
        layout->addStretch(1);
        Pages->addTab(page, QStringLiteral("Výběr"));
    }
    main->addWidget(Pages, 1);

    auto* modes = new QHBoxLayout;
    rbList = new QRadioButton(QStringLiteral("Vypsat"), this);
    rbList->setObjectName(QStringLiteral("rbList"));
    rbSelect = new QRadioButton(QStringLiteral("Vybrat"), this);
    rbSelect->setObjectName(QStringLiteral("rbSelect"));
    rbRepair = new QRadioButton(QStringLiteral("Opravit / smazat"), this);
    rbRepair->setObjectName(QStringLiteral("rbRepair"));
    // Listing is the starting mode, so a run changes no data until the user picks repairing.
    rbList->setChecked(true);
    modes->addWidget(rbList);
    modes->addWidget(rbSelect);
    modes->addWidget(rbRepair);
    modes->addStretch(1);
    main->addLayout(modes);
    chbUseArchive = new QCheckBox(QStringLiteral("Ukládat provedené změny do archivu"), this);
    chbUseArchive->setObjectName(QStringLiteral("chbUseArchive"));
    main->addWidget(chbUseArchive);

    auto* bottom = new QHBoxLayout;
    CountLbl = new QLabel(this);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    bottom->addWidget(CountLbl, 1);
    TestBtn = new QPushButton(QStringLiteral("Testovat"), this);
    TestBtn->setObjectName(QStringLiteral("TestBtn"));
    CloseBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    bottom->addWidget(TestBtn);
    bottom->addWidget(CloseBtn);
    main->addLayout(bottom);
    connect(TestBtn, &QPushButton::clicked, this, &TDocCrossTestDlg::TestBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the tabs are added and the bottom row is built: adding the first tab already
    // changes the current index, and UpdateCount uses CountLbl and TestBtn.
    connect(Pages, &QTabWidget::currentChanged, this, &TDocCrossTestDlg::UpdateCount);

    // Works on whatever FTest holds at the time, so the tests must be registered before the stored
    // switches can reach them. The page index is clamped to 0..3, so a stored 7 opens tab 3 and a
    // negative value tab 0.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Pages->setCurrentIndex(std::clamp(Ini.ReadInteger(Sec, QStringLiteral("ActivePageIndex"), 0), 0, 3));
        for (int i = 0; i < FTest.size(); ++i) {
            // A test with no stored value starts switched off. Use is set directly as well as
            // through the box, so it is right even where no box has been built yet.
            FTest[i].Use = Ini.ReadBool(Sec, FTest[i].Name + QStringLiteral("\\Use"), false);
            if (i < FUseBoxes.size())
                FUseBoxes[i]->setChecked(FTest[i].Use);
        }
        UpdateCount();
    };
    // The switches are saved from FTest and not from the boxes; the toggled handler set in
    // BuildRows keeps the two in step. Keys are built from the test's name, as in the restore
    // above.
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Ini.WriteInteger(Sec, QStringLiteral("ActivePageIndex"), Pages->currentIndex());
        for (int i = 0; i < FTest.size(); ++i)
            Ini.WriteBool(Sec, FTest[i].Name + QStringLiteral("\\Use"), FTest[i].Use);
        Ini.WriteBool(Sec, QStringLiteral("UseArchive"), chbUseArchive->isChecked());
        Ini.WriteBool(Sec, QStringLiteral("List"), rbList->isChecked());
        Ini.WriteBool(Sec, QStringLiteral("Select"), rbSelect->isChecked());
        Ini.WriteBool(Sec, QStringLiteral("Repair"), rbRepair->isChecked());
    };
}

TDocCrossTestDlg::~TDocCrossTestDlg() = default;

// SelectFile goes in as the documents marked by the caller and comes out replaced only when the
// dialog was accepted with a new selection. In other cases it is left as it was and the result is
// false.
bool TDocCrossTestDlg::Execute(const IDocumentSiteFilePtr& DocSiteFile, const IDocumentLinkFilePtr& DocLinkFile,
                               IidaTablePtr& SelectFile, const TOnExistObjectProc& OnExistObject)
{
    IidaTablePtr chosen;
    // The first callback prepares the form, the second takes the found table out of it, so that
    // chosen holds its own reference once the form is gone.
    const bool ok = ExecuteWith<TDocCrossTestDlg>(
        [&](TDocCrossTestDlg& F) { F.Setup(DocSiteFile, DocLinkFile, SelectFile, OnExistObject); },
        [&](TDocCrossTestDlg& F) { chosen = F.FNewSelect; });
    if (ok && chosen)
        SelectFile = chosen;
    return ok && chosen;
}

void TDocCrossTestDlg::Setup(const IDocumentSiteFilePtr& DocSiteFile, const IDocumentLinkFilePtr& DocLinkFile,
                             const IidaTablePtr& SelectFile, const TOnExistObjectProc& OnExistObject)
{
    // The stores and the callback are set before RegisterTests, which looks at them to decide
    // which tests to offer. BuildRows comes after it because it makes one row per entry of FTest.
    // Meant to run once per dialog, as rows are only added to the pages.
    FDocSiteFile = DocSiteFile;
    FDocLinkFile = DocLinkFile;
    FSelect = SelectFile;
    FOnExistObject = OnExistObject;
    RegisterTests();
    BuildRows();
    Pages->setCurrentIndex(0);
    // Every run is recorded: the switch only shows it.
    chbUseArchive->setChecked(true);
    chbUseArchive->setEnabled(false);
    // Marked documents are preferred when there are some. With a missing or empty selection that
    // choice is disabled and the whole store is tested.
    const bool selection = FSelect && FSelect->GetRecordCount() > 0;
    rbSelected->setEnabled(selection);
    (selection ? rbSelected : rbAll)->setChecked(true);
    UpdateCount();
}

bool TDocCrossTestDlg::DoExecute()
{
    BeforeExecute();
    // A zero timer fires only once an event loop runs, so the hook is called when ExecDialog is
    // already processing events. It is checked again inside because it may have been cleared in
    // the meantime; with this as context, the call is dropped if the dialog is destroyed first.
    if (OnShown)
        QTimer::singleShot(0, this, [this] {
            if (OnShown)
                OnShown(*this);
        });
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// ---------------------------------------------------------------- the tests

void TDocCrossTestDlg::RegisterTests()
{
    // The order of registration is the order in which TestRecord runs the tests. It matters
    // because a test that asks for deletion ends the testing of that record: DocTopics gets its
    // turn before DocDuplicity can stop the row.
    FTest.clear();
    const auto add = [this](TDocTestType Type, const char* Name, TDocTestActionType Action, const QString& Description,
                            const QString& Hint, const TOnDocTestObject& Test) {
        // Name is more than a label. It forms the key of the stored switch and the object names of
        // the row's widgets, and Act recognises DocDuplicity by it, so renaming a test loses its
        // saved state and, for that one, the redirecting of links.
        FTest << TDocCrossTest{Type, QString::fromLatin1(Name), Description, Hint, false, Action, Test};
    };
    const auto deleted = QStringLiteral("smazáno");
    if (FDocLinkFile) {
        add(ttDocLink, "DocXLinkExists", taDelete, QStringLiteral("Vazba s dokumenty"),
            QStringLiteral("Odebere vazbu na nenalezený dokument"),
            [this, deleted](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
                // Links into other sites are the other stores' business.
                if (!R.Link.Doc.Site.isEmpty() || FDocSiteFile->Exists(int32_t(R.Link.Doc.Id)))
                    return trOk;
                Error = QStringLiteral("Dokument nenalezen");
                Repair = deleted;
                return trDelete;
            });
        // Whether an object exists is known only to the caller, so without its callback this test
        // is not offered at all.
        if (FOnExistObject)
            add(ttDocLink, "DocXObject", taDelete, QStringLiteral("Vazba s objekty"),
                QStringLiteral("Odebere vazbu na nenalezený objekt"),
                [this, deleted](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
                    if (FOnExistObject(R.Link.Idt))
                        return trOk;
                    Error = QStringLiteral("neexistuje objekt ") + GrfIdtToStr(R.Link.Idt);
                    Repair = deleted;
                    return trDelete;
                });
    }
    add(ttDocSite, "DocTopics", taRepair, QStringLiteral("Témata dokumentů"),
        QStringLiteral("Přesune dokument do základního tématu"),
        [this](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
            // Topic 0 is the basic topic and needs no lookup; negative numbers pass as well.
            if (R.Head.Topic <= 0 || FDocSiteFile->ExistsTopic(R.Head.Topic))
                return trOk;
            Error = QStringLiteral("téma ") + QString::number(R.Head.Topic) + QStringLiteral(" nalezeno");
            Repair = QStringLiteral("změněno na Základní téma");
            // Changes only the record in memory. A head with topic 12 that the store does not know
            // leaves here with topic 0, and Act writes it with ModifyHead if the dialog is
            // repairing; in the other modes the stored topic stays 12.
            R.Head.Topic = 0;
            return trRepair;
        });
    add(ttDocSite, "DocDuplicity", taDelete, QStringLiteral("Duplicita dokumentů"),
        QStringLiteral("Odstraní duplicitní dokumenty (stejné CRC) tak, že sloučí odkazy a odstraní duplicitní "
                       "dokument"),
        [this](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
            TDocumentSiteRec twin;
            if (!FDocSiteFile->FindDuplicate(R.Head.DocId, R.Head.Crc, twin))
                return trOk;
            // Kept in the record for Act, which passes it to MergeIntoTwin as the document that
            // takes over the links.
            R.Twin = twin.DocId;
            Error = QStringLiteral("nalezen duplicitní dokument ") + Grouped(twin.DocId);
            // Without a link file the objects' links cannot follow the
            // twin: the duplicate is only listed.
            if (!FDocLinkFile)
                return trList;
            Repair = QStringLiteral("odkazy přesměrovány, smazáno");
            return trDelete;
        });
    // Without a link file every document would count as unlinked, and
    // repairing would delete them all.
    if (FDocLinkFile)
        add(ttDocSite, "DocUnlinked", taDelete, QStringLiteral("Nepřipojený dokument"),
            QStringLiteral("Odstraní dokument, který není připojen k žádnému objektu"),
            [this, deleted](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
                // The empty site limits the question to links that point into this store, the same
                // form that MergeIntoTwin uses.
                if (FDocLinkFile->AnyObject({QString(), R.Head.DocId}))
                    return trOk;
                Error = QStringLiteral("nenalezen žádný připojený objekt");
                Repair = deleted;
                return trDelete;
            });
    add(ttDocSite, "DocCorrect", taDelete, QStringLiteral("Poškozený dokument"),
        QStringLiteral("Test správnosti obsahu dokumentu"),
        [this, deleted](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
            const IStreamPtr sink = std::make_shared<TDiscardingStream>();
            switch (FDocSiteFile->ReadDocData(R.Head.DocId, sink, pmProgress,
                                              QStringLiteral("Správnost obsahu dokumentu ") + Grouped(R.Head.DocId),
                                              nullptr)) {
            case lrOK:
                return trOk;
            // An interrupted read says nothing about the content. It must count as passed, because
            // trDelete here would let a repairing run delete a document that was never read to its
            // end.
            case lrAbort:
                Error = QStringLiteral("Přerušeno");
                return trOk;
            case lrError:
                break;
            }
            // Fetched right after the failed read, before another call on the store can replace
            // the error text.
            Error = FDocSiteFile->GetLastErrorStr();
            Repair = deleted;
            return trDelete;
        });
    add(ttDocPart, "DocPIntegrity", taDelete, QStringLiteral("Integrita dokumentace"),
        QStringLiteral("Vymaže všechny díly dokumentace ke kterým chybí hlavička"),
        [this, deleted](const QString&, TDocTestRecord& R, QString& Error, QString& Repair) {
            // A part is judged only by whether the head of its document exists; the content of the
            // part is not read.
            if (FDocSiteFile->Exists(R.PartDoc))
                return trOk;
            Error = QStringLiteral("díl dokumentu bez hlavičky");
            Repair = deleted;
            return trDelete;
        });
    // One counter per test under the same index as FTest, so it is sized only after the last test
    // has been added.
    FErrorTestCount = QList<int>(FTest.size(), 0);
}

void TDocCrossTestDlg::BuildRows()
{
    FUseBoxes.clear();
    FActionLabels.clear();
    for (const TDocCrossTest& t : FTest) {
        // The test's type picks the layout directly, which holds only while FPageLayouts is filled
        // in the order of the enum.
        QVBoxLayout* page = FPageLayouts[int(t.TestType)];
        auto* row = new QWidget;
        row->setFixedHeight(28);
        row->setToolTip(t.Hint);
        auto* use = new QCheckBox(t.Description, row);
        use->setObjectName(QStringLiteral("Use") + t.Name);
        QFont bold = use->font();
        bold.setBold(true);
        use->setFont(bold);
        use->setStyleSheet(QStringLiteral("color: navy"));
        use->setGeometry(15, 8, 250, 18);
        use->setEnabled(bool(t.OnTestObject));
        // Set before the signal is connected, so filling the row does not call the handler.
        use->setChecked(t.Use);
        // The number of boxes made so far equals the position of this test in FTest. The handler
        // keeps the index and not a reference to the entry, which could dangle if the list were
        // reallocated.
        const int index = int(FUseBoxes.size());
        connect(use, &QCheckBox::toggled, this, [this, index](bool On) {
            FTest[index].Use = On;
            UpdateCount();
        });
        auto* action = new QLabel(row);
        action->setObjectName(QStringLiteral("Action") + t.Name);
        // Shows the action declared at registration. What happens to a record is decided by the
        // result the test returns, which can be milder: DocDuplicity is shown as deleting but only
        // lists when there is no link file.
        switch (t.ActionType) {
        case taList:
            action->setText(QStringLiteral("-"));
            action->setStyleSheet(QStringLiteral("color: black"));
            break;
        case taRepair:
            action->setText(QStringLiteral("opravit"));
            action->setStyleSheet(QStringLiteral("color: navy"));
            break;
        case taDelete:
            action->setText(QStringLiteral("smazat"));
            action->setStyleSheet(QStringLiteral("color: red"));
            break;
        }
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(15, 0, 60, 0);
        rowLayout->addWidget(use);
        rowLayout->addStretch(1);
        rowLayout->addWidget(action);
        // Inserts before the closing stretch. On an empty page count() is 1 and the row goes to
        // index 0, the next one to index 1, so the rows keep the order of registration.
        page->insertWidget(page->count() - 1, row);
        FUseBoxes << use;
        FActionLabels << action;
    }
}

// Finds the box through the shared index of FTest and FUseBoxes. The result is null for a test
// that was not registered, such as DocUnlinked without a link file, so callers have to check it.
QCheckBox* TDocCrossTestDlg::UseBox(const QString& Name) const
{
    for (int i = 0; i < FTest.size(); ++i)
        if (FTest[i].Name == Name)
            return FUseBoxes.value(i);
    return nullptr;
}

// Same lookup as UseBox, with the same null result for a test that is not registered.
QLabel* TDocCrossTestDlg::ActionLabel(const QString& Name) const
{
    for (int i = 0; i < FTest.size(); ++i)
        if (FTest[i].Name == Name)
            return FActionLabels.value(i);
    return nullptr;
}

// Goes through the check boxes and not through FTest, so that each change passes the toggled
// handler, which sets Use. Disabled boxes, whose tests have no callback, keep their state.
void TDocCrossTestDlg::SwitchPage(int Page, bool Use)
{
    for (int i = 0; i < FTest.size(); ++i)
        if (int(FTest[i].TestType) == Page && FUseBoxes[i]->isEnabled())
            FUseBoxes[i]->setChecked(Use);
    UpdateCount();
}

void TDocCrossTestDlg::UpdateCount()
{
    const int page = Pages->currentIndex();
    // This tab has no tests of its own, so there is nothing to count or start from it; the user
    // has to return to a test tab.
    if (page == SelectionPage) {
        CountLbl->clear();
        TestBtn->setEnabled(false);
        return;
    }
    int used = 0, all = 0;
    for (const TDocCrossTest& t : FTest)
        if (int(t.TestType) == page) {
            ++all;
            used += t.Use ? 1 : 0;
        }
    // With a link file the documents tab has four tests; with two of them ticked the label ends in
    // 2 / 4. The button needs at least one ticked test on the current tab, and ticks on other tabs
    // do not count.
    CountLbl->setText(QStringLiteral("Vybráno: ") + QString::number(used) + QStringLiteral(" / ") +
                      QString::number(all));
    TestBtn->setEnabled(used > 0);
}

bool TDocCrossTestDlg::Repairing() const { return rbRepair->isChecked(); }
bool TDocCrossTestDlg::Selecting() const { return rbSelect->isChecked(); }

// ---------------------------------------------------------------- the run

void TDocCrossTestDlg::SelectHead(const TDocumentSiteRec& Head)
{
    // Does nothing when the run is not collecting a selection, or when the head carries no
    // document number. The number serves as the key of the row.
    if (FNewSelect && Head.DocId != 0)
        PutHeadRow(FNewSelect, {Head.DocId}, Head, true);
}

// Moves the objects of a duplicate over to its twin before the duplicate is deleted. Needs a link
// file and a twin other than 0, both checked by Act. A link that cannot be changed is logged and
// the loop goes on with the next object.
void TDocCrossTestDlg::MergeIntoTwin(const TDocTestRecord& Rec)
{
    const TDocumentLink self{QString(), Rec.Head.DocId};
    const TDocumentLink twin{QString(), Rec.Twin};
    for (const TGrfIdt& idt : FDocLinkFile->ReadObjectLinks(self)) {
        // An object linked to both documents would end up with the same link twice, so its link to
        // the duplicate is dropped instead. With duplicate 40 and twin 17, an object linked to 40
        // and 17 loses the link to 40, while one linked only to 40 is redirected to 17.
        if (FDocLinkFile->ExistLink(idt, twin)) {
            if (!FDocLinkFile->DeleteLink(idt, self))
                ProgressError(QStringLiteral("Chyba při odstranění duplicitní vazby v dokumentu ") + GrfIdtToStr(idt));
        } else if (!FDocLinkFile->EditLink(idt, self, twin)) {
            ProgressError(QStringLiteral("Chyba při přesměrování duplicitní vazby v dokumentu ") + GrfIdtToStr(idt));
        }
    }
}

// Carries out the strongest result found for one record; TestRecord calls it only in the repairing
// mode. TestIndex says which test gave that result, since deleting a duplicate takes an extra step
// that other deletions do not.
void TDocCrossTestDlg::Act(TDocTestRecord& Rec, TDocTestResultType Result, int TestIndex)
{
    bool done = true;
    switch (Result) {
    case trOk:
        return;
    case trList:
        break;
    case trRepair:
        switch (Rec.Kind) {
        case ttDocLink:
            done = FDocLinkFile->EditLink(Rec.Link.Idt, Rec.Link.Doc, Rec.Link.Doc);
            if (!done)
                ProgressError(QStringLiteral("chyba při přepisu záznamu vazby!"));
            break;
        case ttDocSite:
            done = FDocSiteFile->ModifyHead(Rec.Head);
            if (!done)
                ProgressError(QStringLiteral("chyba při přepisu záznamu dokumentu!"));
            break;
        case ttDocPart:
            done = false;
            ProgressError(QStringLiteral("TCrossTestDlg.DocPartRec: writting not implemented"));
            break;
        }
        break;
    case trDelete:
        switch (Rec.Kind) {
        case ttDocLink:
            done = FDocLinkFile->DeleteLink(Rec.Link.Idt, Rec.Link.Doc);
            if (!done)
                ProgressError(QStringLiteral("chyba při mazání záznamu vazby!"));
            break;
        case ttDocSite:
            // Links are moved only when the duplicity test itself asked for the deletion. A
            // document deleted as damaged or unlinked has no twin to take them. The merge has to
            // come first, while the links still lead to an existing document.
            if (TestIndex >= 0 && FTest[TestIndex].Name == QLatin1String("DocDuplicity") && FDocLinkFile &&
                Rec.Twin != 0)
                MergeIntoTwin(Rec);
            switch (FDocSiteFile->DeleteDocs({Rec.Head.DocId}, pmProgress,
                                             QStringLiteral("Mazání dokumentu ") + Grouped(Rec.Head.DocId))) {
            case lrOK:
                break;
            case lrAbort:
                done = false;
                ProgressError(QStringLiteral("mazání dokumentu přerušeno!"));
                break;
            case lrError:
                done = false;
                ProgressError(QStringLiteral("dokument nejede smazat!"));
                break;
            }
            break;
        case ttDocPart:
            done = FDocSiteFile->DeletePart(Rec.PartDoc, Rec.Part);
            if (!done)
                ProgressError(QStringLiteral("díl dokumentu nejede smazat!"));
            break;
        }
        break;
    }
    // Only actions that succeeded are counted, so the closing summary shows what was really done.
    // A plain listing has nothing that can fail and counts as well.
    if (done)
        ++FErrorResultsCount[size_t(Result)];
}

// Rec is a copy on purpose: the tests change it, for example by resetting the topic or noting the
// twin, and later tests and Act see those changes while the walk's own record stays as it was
// read.
void TDocCrossTestDlg::TestRecord(TDocTestRecord Rec)
{
    ++FCount;
    TDocTestResultType strongest = trOk;
    int strongestTest = -1;
    bool announced = false;
    for (int i = 0; i < FTest.size(); ++i) {
        const TDocCrossTest& t = FTest[i];
        if (!t.Use || t.TestType != Rec.Kind || !t.OnTestObject)
            continue;
        QString error, repair;
        const TDocTestResultType r = t.OnTestObject(t.Name, Rec, error, repair);
        if (r == trOk)
            continue;
        // The record is named once, before its first error, so a record that passes leaves no line
        // in the log and several errors share one heading.
        if (!announced) {
            announced = true;
            switch (Rec.Kind) {
            case ttDocLink:
                ProgressWarning(QStringLiteral("Vazba ") + GrfIdtToStr(Rec.Link.Idt) + QStringLiteral(" x ") +
                                LinkText(Rec.Link.Doc));
                break;
            case ttDocSite:
                ProgressWarning(QStringLiteral("Dokument ") + Grouped(Rec.Head.DocId));
                break;
            case ttDocPart:
                ProgressWarning(QStringLiteral("Díl dokumentu ") + QString::number(Rec.PartDoc) + u'/' +
                                QString::number(Rec.Part));
                break;
            }
        }
        ++FErrorTestCount[i];
        // The repair text speaks of a change as done, so it is added only when the run is
        // repairing.
        ProgressMessage(repair.isEmpty() || !Repairing() ? error : error + QStringLiteral(" - ") + repair);
        // Relies on the results growing in strength: trOk, trList, trRepair, trDelete. A document
        // with an unknown topic and a twin gives trRepair and then trDelete; both tests get their
        // error counted, but only the deletion is carried out. On equal results the earlier test
        // stays the deciding one.
        if (r > strongest) {
            strongest = r;
            strongestTest = i;
        }
        // A record due for deletion needs no more tests, which also spares reading the whole
        // content of a duplicate. This holds in the listing mode too, so the counts of later tests
        // leave such records out.
        if (r == trDelete)
            break;
    }
    if (strongest == trOk)
        return;
    // Selecting and repairing are exclusive radio buttons, so at most one of the two blocks below
    // applies. Parts add nothing to a selection.
    if (Selecting()) {
        if (Rec.Kind == ttDocSite) {
            SelectHead(Rec.Head);
        } else if (Rec.Kind == ttDocLink && Rec.Link.Doc.Site.isEmpty()) {
            // A faulty link stands for its document, whose head has to be read first. Links into
            // other sites are left out because this store does not hold their documents, and a
            // link to a missing document has no head to add.
            TDocumentSiteRec head;
            if (FDocSiteFile->ReadHead(int32_t(Rec.Link.Doc.Id), head))
                SelectHead(head);
        }
    }
    if (Repairing())
        Act(Rec, strongest, strongestTest);
}

TReadResult TDocCrossTestDlg::WalkLinks()
{
    // The walk runs on its own duplicate where one can be made, because the tests and Act use
    // FDocLinkFile meanwhile, even deleting from it. Without a duplicate both share the caller's
    // file.
    const IDocumentLinkFilePtr dup = FDocLinkFile->Duplicate();
    const IDocumentLinkFilePtr links = dup ? dup : FDocLinkFile;
    const auto test = [this](const TDocumentLinkRec& Link) {
        TDocTestRecord rec;
        rec.Kind = ttDocLink;
        rec.Link = Link;
        TestRecord(rec);
    };
    const QString name = FDocSiteFile->GetTableName();
    if (rbAll->isChecked())
        return links->ForLinks(pmProgress, QStringLiteral("Test všech vazeb ze souboru ") + name + u'X', test);
    return links->ForLinksDoc(pmProgress, QStringLiteral("Test vazeb vybraných dokumnetů ze souboru ") + name + u'X',
                              FSelect ? FSelect->GetName() : QString(), test);
}

TReadResult TDocCrossTestDlg::WalkDocs()
{
    const IDocumentSiteFilePtr dup = FDocSiteFile->Duplicate();
    const IDocumentSiteFilePtr store = dup ? dup : FDocSiteFile;
    // Closes only the duplicate. When none was made, store is the caller's own file, which must
    // stay open after the run. The guard covers the early returns as well.
    const auto close = qScopeGuard([&dup] {
        if (dup)
            dup->Close();
    });
    const QString name = FDocSiteFile->GetTableName();
    const auto test = [this](const TDocumentSiteRec& Head) {
        TDocTestRecord rec;
        rec.Kind = ttDocSite;
        rec.Head = Head;
        TestRecord(rec);
    };
    if (rbAll->isChecked())
        return store->ReadDocs(pmProgress, QStringLiteral("Test všech dokumentů ze souboru ") + name, QString(), test);
    // The caller's marks: their numbers first, so that deletions do not
    // move the walk.
    QList<int32_t> docs;
    if (FSelect) {
        TidaRecordBuffer rec(FSelect);
        const int field = FSelect->FieldIndex(QStringLiteral("DocId"));
        for (bool ok = FSelect->First(); ok; ok = FSelect->Next())
            if (FSelect->RecordRead(rec.Data(), false))
                docs << FSelect->GetTrueValue(rec.Data(), field).toInt();
    }
    ProgressInit(pmProgress, int(docs.size()), QStringLiteral("Test vybraných dokumentů ze souboru ") + name,
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    for (const int32_t doc : docs) {
        // The head is read only now, not with the numbers, so a document that an earlier step has
        // deleted is skipped. Of three marked documents with one gone, two are tested and counted,
        // but the progress still moves by three.
        TDocumentSiteRec head;
        if (store->ReadHead(doc, head))
            test(head);
        ProgressIncrement(1);
        // Asked after the document is finished, so an interruption does not leave a repair half
        // way.
        if (ProgressInterrupted())
            return lrAbort;
    }
    return lrOK;
}

// Tests the parts of the whole store whatever the choice of documents, since a part without a head
// belongs to no document that could be marked.
TReadResult TDocCrossTestDlg::WalkParts()
{
    const IDocumentSiteFilePtr dup = FDocSiteFile->Duplicate();
    const IDocumentSiteFilePtr store = dup ? dup : FDocSiteFile;
    const auto close = qScopeGuard([&dup] {
        if (dup)
            dup->Close();
    });
    // The parts' numbers first: a deleted part must not move the walk.
    QList<QPair<int32_t, int32_t>> parts;
    const TReadResult r =
        store->ReadParts(pmProgress,
                         QStringLiteral("Test vnitřní integrity částí souboru ") + FDocSiteFile->GetTableName() + u'P',
                         QString(), [&](const TDocumentPartRec& P) { parts << qMakePair(P.DocId, P.Part); });
    // By now the reading is over, so deletions made by TestRecord cannot disturb it. The result
    // returned below is that of the reading.
    for (const auto& p : parts) {
        TDocTestRecord rec;
        rec.Kind = ttDocPart;
        rec.PartDoc = p.first;
        rec.Part = p.second;
        TestRecord(rec);
    }
    return r;
}

void TDocCrossTestDlg::TestBtnClick()
{
    // Held for the whole run, so the walk, the list of ticked tests and the closing text all refer
    // to the same tab.
    const int page = Pages->currentIndex();
    if (page == SelectionPage || !FDocSiteFile || (page == ttDocLink && !FDocLinkFile))
        return;
    // The dialog stays open between runs, so counters and the previous selection are cleared here;
    // otherwise a second run would add to the figures of the first.
    FCount = 0;
    FErrorTestCount = QList<int>(FTest.size(), 0);
    FErrorResultsCount = {};
    FNewSelect.reset();
    if (Selecting()) {
        // Each step passes a null on to the next, so any failure ends in an empty table name and a
        // null FNewSelect, reported once below. This happens before the archive block and the log
        // are opened, so a failed start leaves neither behind.
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const TIdaFullName name = FDocSiteFile->GetFullName();
        QString prefix = name.TableName;
        // The angle brackets are stripped and then put around the unique name again, so a table
        // called <Docs> gives the prefix <Docs and the suffix > instead of doubled brackets.
        prefix.remove(u'<');
        prefix.remove(u'>');
        const IidaSessionPtr session = ida ? ida->SessionOpen(FDocSiteFile->GetSessionName()) : nullptr;
        const IidaDatabasePtr db = session ? session->DatabaseOpen(name.DatabaseName) : nullptr;
        const QString table = db ? db->GetUniqueTableName(u'<' + prefix, QStringLiteral(">")) : QString();
        // The found documents go into a separate temporary table in memory. The caller's selection
        // is not written to, which lets the user run the tests and still keep the old marks.
        FNewSelect = ida && !table.isEmpty()
                         ? ida->TableOpen(FDocSiteFile->GetSessionName(), name.DatabaseName, table, name.Password,
                                          DocumentSiteFields(), DocumentSiteIndices(), TidaTableInfo(),
                                          {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr)
                         : nullptr;
        if (!FNewSelect) {
            MessageOpenTableError(name.DatabaseName, table, ida ? ida->GetLastError() : TIdaError(idaError));
            return;
        }
    }
    QStringList checked;
    for (const TDocCrossTest& t : FTest)
        if (t.Use && int(t.TestType) == page)
            checked << t.Description;
    {
        // The scope ends the log and then the archive block before the question below is asked:
        // locals are destroyed in reverse order, so the block outlives the progress and covers
        // every change made during the walk.
        std::unique_ptr<TArchiveMemoryBlock> block;
        if (chbUseArchive->isChecked() && Map && Map->GetArchive())
            block = std::make_unique<TArchiveMemoryBlock>(
                QStringLiteral("Křížový test dokumentace: ") + checked.join(QStringLiteral(", ")),
                QStringList{FDocSiteFile->GetDatabaseName()});
        ProgressInit(pmLog, 0, cCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
        TProgressDoneGuard done;
        TReadResult walked = lrOK;
        QString closing;
        switch (page) {
        case ttDocLink:
            walked = WalkLinks();
            closing = QStringLiteral("Testováno ") + Grouped(FCount) + QStringLiteral(" vazeb");
            break;
        case ttDocSite:
            walked = WalkDocs();
            closing = QStringLiteral("Testováno ") + Grouped(FCount) + QStringLiteral(" dokumentů");
            break;
        // Only the parts tab can get here, as the selection tab was turned away at the start.
        default:
            walked = WalkParts();
            closing = QStringLiteral("Testováno ") + Grouped(FCount) + QStringLiteral(" dílů dokumentů");
            break;
        }
        // An interrupted or failed walk is noted in the log, but the summary still follows and
        // covers the records tested up to that point.
        if (walked == lrAbort)
            ProgressWarning(QStringLiteral("Přerušeno uživatelem"));
        else if (walked == lrError)
            ProgressError(QStringLiteral("Neznámá chyba testovacího cyklu"));
        ProgressMessage(QStringLiteral(" "));
        ProgressMessage(closing);
        bool any = false;
        for (int i = 0; i < FTest.size(); ++i)
            any = any || FErrorTestCount[i] > 0;
        if (!any) {
            ProgressInfo(QStringLiteral("Nenalezena žádná chyba"));
        } else {
            ProgressWarning(QStringLiteral("Celkem chybných testů:"));
            for (int i = 0; i < FTest.size(); ++i)
                if (FErrorTestCount[i] > 0)
                    ProgressWarning(FTest[i].Description + QStringLiteral(" - ") + Grouped(FErrorTestCount[i]));
        }
        if (Selecting()) {
            ProgressMessage(QStringLiteral(" "));
            ProgressInfo(QStringLiteral("Vybráno - ") + Grouped(FNewSelect->GetRecordCount()));
        }
        // Indexed by the numeric value of the test result, so the texts must keep the order of
        // TDocTestResultType. The first one is not reached, because Act returns on trOk without
        // counting.
        static const char16_t* const results[] = {u"V pořádku", u"Vyhledáno", u"Opraveno", u"Smazáno"};
        if (std::any_of(FErrorResultsCount.begin(), FErrorResultsCount.end(), [](int C) { return C > 0; })) {
            ProgressInfo(QStringLiteral("Opravy:"));
            for (size_t r = 0; r < FErrorResultsCount.size(); ++r)
                if (FErrorResultsCount[r] > 0)
                    ProgressInfo(QString::fromUtf16(results[r]) + QStringLiteral(" - ") +
                                 Grouped(FErrorResultsCount[r]));
        }
    }
    // Zero also when the run was not selecting, so no question is asked then.
    const int found = FNewSelect ? FNewSelect->GetRecordCount() : 0;
    if (found > 0 && ShowOptionalQuestion(QStringLiteral("Výběr objektů\\Ustavení objektů jako nový výběr"),
                                          QStringLiteral("Nalezeno ") + Grouped(found) +
                                              QStringLiteral(" dokumentů. Ustavit je jako nový výběr?"),
                                          false)) {
        // Ends the dialog with FNewSelect still set, which is what Execute needs to replace the
        // caller's selection. If the user declines, the dialog stays open and the next run
        // discards the table.
        accept();
        return;
    }
    // An empty table is dropped, so that it can never be handed over as a selection.
    if (found == 0)
        FNewSelect.reset();
}
