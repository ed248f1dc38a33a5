// The company browser offscreen over a real company register of the embedded
// engine reached through the thread's registry, with the program's lock
// manager, the stand-in archive and a real change-log table. The modal runs
// (browser, company dialog, deletion confirmation), the input dialogs and the
// messages are answered by the test through their seams.
#include "kernel/browsers/gui/BrwCompanyFile.h"

#include "BrowserFormSupport.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/gui/FrmCompany.h"
#include "kernel/browsers/gui/FrmRepairCompany.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/LockMgr.h"
#include "kernel/server/StandInServer.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace brwcompanyfiletest {

namespace {

const QString Db = QStringLiteral("AppData");
const QString Book = QStringLiteral("Dodavatelé");
const QString BookCaption = QStringLiteral("Číselník dodavatelů");
const QString Other = QStringLiteral("Odběratelé");

// Grants every right whose name is not in Denied. Rights() hands out the same object on each call,
// so a name added to Denied in the middle of a test counts from the next HasRight on.
class TRightsAdmin : public TStandInSysAdminMgr
{
public:
    class TRights : public IRightsMgr
    {
    public:
        QStringList Denied;
        bool HasRight(const QString& RightName) override { return !Denied.contains(RightName); }
        using IRightsMgr::HasRight;
        // The time is constant, so code that compares it with an earlier value sees no change in
        // the rights, even after a test has added to Denied.
        TDateTime GetUpdateTime() override { return 1; }
    };
    std::shared_ptr<TRights> Granting = std::make_shared<TRights>();
    IRightsMgrPtr Rights() override { return Granting; }
};

// The three members are null until SetUp fills them. The browser reaches the register, the locks
// and the code books through these getters, so it works on the very objects the fixture holds.
class TTools : public IDbToolsMgr
{
public:
    ICompanyFilePtr File;
    ILockMgrPtr Lock;
    std::shared_ptr<ICodeBookMgr> Books;
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return File; }
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
};

// The application's company code books: Book (identifiers editable) and
// any other name asked for.
class TApp : public IGrfAppInterface
{
public:
    // Zero makes the application one without company code books. GetCompanyIndex and GetCompany
    // don't look at it: with Count 0, Book still resolves to index 0, so the browser has to ask
    // for the count itself.
    int Count = 2;
    QStringList Deletions;
    int StyleRegistrations = 0;
    int GetCompanyCount() override { return Count; }
    // There is no "not found" result. Any name but Book gives index 1, so a browser over "a_b" can
    // open too, although GetCompany(1) then answers with the name Other.
    int GetCompanyIndex(const QString& aName) override { return aName == Book ? 0 : 1; }
    TAppCompanyRec GetCompany(int aIndex) override
    {
        TAppCompanyRec r;
        r.Name = aIndex == 0 ? Book : Other;
        r.Caption = aIndex == 0 ? BookCaption : QStringLiteral("Jiný číselník");
        r.IDEditable = true;
        // Makes the end of a browsing run register the styles again, which StyleRegistrations
        // counts.
        r.UseInStyle = true;
        return r;
    }
    // Agrees to each deletion and keeps the question as "code book/identifier", so a test can
    // check which company was asked about and how often.
    bool CanDeleteCompany(const QString& aCodeBookName, int64_t aId) override
    {
        Deletions << QStringLiteral("%1/%2").arg(aCodeBookName).arg(aId);
        return true;
    }
    void DoRegisterStyles() override { ++StyleRegistrations; }
};

class TGrf : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrf> Grf = std::make_shared<TGrf>();
    // No communication layer exists here; code under test gets only the GRF layer.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// The register whose writes report failure after they wrote: what they did
// must not outlive the failure.
class TFailingCompanyFile : public TCompanyFile
{
public:
    using TCompanyFile::TCompanyFile;
    using TCompanyFile::RecordWrite;
    // Concerns only writes that go through the virtual RecordWrite. Add calls the TCompanyFile
    // version by its qualified name, so test data can still be stored while this is set.
    bool FailWrites = false;
    bool RecordWrite(TCompanyRec& Rec) override
    {
        // The base write has to run first. If the flag were tested before it, the table would stay
        // untouched and a test could not tell whether the caller had undone its work.
        const bool written = TCompanyFile::RecordWrite(Rec);
        return written && !FailWrites;
    }
};

// Base of the parameter structs. Name serves both the printed value and the suffix of the test
// name, so within one suite it must be unique and made of letters, digits or underscores, as gtest
// demands.
struct TNamedCase
{
    const char* Name;
};

// The constraint makes this template win over gtest's own PrintTo for the case structs and leaves
// other types alone. Without it a failing case would be printed as raw bytes of the struct.
template <class T>
    requires std::derived_from<T, TNamedCase>
void PrintTo(const T& c, std::ostream* os)
{
    *os << c.Name;
}

template <class T>
std::string CaseName(const testing::TestParamInfo<T>& i)
{
    return i.param.Name;
}

// A test stores companies with Add, sets OnBrowser, OnCompany or OnRepair, installs AnswerDialogs
// and then opens a browser, either directly (Select, MultiSelect) or through Browse (Execute,
// MultiExecute). The callbacks act as the user. Afterwards the test reads Shown, the run counters
// and Stored. The browser and the test share one Register, so Stored sees what the browser wrote.
class BrwCompany : public testing::Test, protected karbo::test::TStandInWorld<TStandInAsc, TRightsAdmin>
{
protected:
    BrwCompany()
        : TStandInWorld(QStringLiteral("Karbolinex"), Db),
          FPresenter([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                            bool& Checked) {
              // Resets the check box of the message, so no test runs on with a "don't ask again"
              // left ticked. Questions go to Answer; every other kind counts as confirmed.
              Checked = false;
              Shown << Msg;
              return Kind == dtQST ? Answer(Msg) : true;
          })
    {
        App.AppDbName = Db;
    }

    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{1, QStringLiteral("novak")}, {2, QStringLiteral("svoboda")}}, 1));
        Install();
        TIdaError e;
        // This first open is only checked and its result dropped. The register the tests use is
        // the failing subclass, opened next over the same table.
        ASSERT_TRUE(TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e)) << IdaErrorToStr(e).toStdString();
        const std::shared_ptr<TidaManager> ida = Ida;
        Register = TIdaFile::Open<TFailingCompanyFile>(ida->GetSession(ida->GetDefaultSession()), Db,
                                                       QStringLiteral("Company"), QString(), CompanyFields(),
                                                       CompanyIndices(),
                                                       TCompanyFile::TableInfo(Asc->GetAppOwner(), Asc->GetAppName()),
                                                       IdaTableChecks({}), e);
        ASSERT_TRUE(Register) << IdaErrorToStr(e).toStdString();
        // Tools->File and Register are one object. Setting Register->FailWrites therefore acts on
        // the browser's writes as well.
        Tools->File = Register;
        // The program's own lock manager speaks for user 1 over the shared table Locks. A test
        // that wants a conflict builds a second manager for user 2 over the same table.
        Tools->Lock = std::make_shared<TLockMgr>(Locks, [] { return 1u; }, [](uint32_t u) {
            return QStringLiteral("uživatel %1").arg(u);
        }, [] { return 1; });
        Tools->Books = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Tools->Books) << IdaErrorToStr(e).toStdString();
        Map->SetDbTools(Tools);
        Map->SetLayers(Layers);
        Map->SetArchive(std::make_shared<TStandInArchiveMgr>());
        clearPlacements();
    }

    // The hooks are static and their lambdas capture this, so they must be put back before the
    // fixture is gone. Both references to the register, Tools->File and Register, are dropped
    // before Stop; resetting one alone would leave the register open.
    void TearDown() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        TInputEditDlg::OnShownForTest = nullptr;
        Tools->File.reset();
        Tools->Books.reset();
        Tools->Lock.reset();
        Register.reset();
        QGuiApplication::clipboard()->clear();
        clearPlacements();
        Stop();
    }

    // Window placements live in an ini file that outlasts the test. They are removed before and
    // after each test so that no saved layout carries over. QSettings::remove on a section name
    // takes all keys below it too.
    static void clearPlacements()
    {
        QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
        for (const char* section : {"frmCompany", "frmRepairCompany", "BrwCompanyFile"})
            s.remove(QLatin1String(section));
    }

    // Stores a company and returns the identifier found in the record after the write. With Id 0
    // the callers rely on the write to fill in a new one; with a fixed Id, such as 10, they get
    // that number back. The IC follows from the name: "Beta" gives "IČ Beta".
    uint32_t Add(const QString& Name, bool Active = true, uint32_t Id = 0, const QString& CodeBook = Book)
    {
        TCompanyRec r;
        r.CodeBookName = CodeBook;
        r.CodeBookCaption = BookCaption;
        r.Name = Name;
        r.IC = QStringLiteral("IČ %1").arg(Name);
        r.Active = Active;
        r.Id = Id;
        EXPECT_TRUE(Register->TCompanyFile::RecordWrite(r)) << Register->GetLastErrorStr().toStdString();
        return r.Id;
    }

    // The modal runs answered: the browser by OnBrowser, the company dialog
    // by OnCompany, the deletion confirmation by OnRepair.
    void AnswerDialogs()
    {
        // Replaces the modal run: the dialog is shown without a loop of its own, the matching
        // callback acts on it and the result is returned at once. The callbacks are looked up when
        // a dialog runs, so one callback may exchange another between two dialogs.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            d.show();
            QApplication::processEvents();
            if (auto* b = dynamic_cast<TBrwCompanyFile*>(&d)) {
                ++BrowserRuns;
                if (OnBrowser)
                    OnBrowser(*b);
            } else if (auto* c = dynamic_cast<TfrmCompany*>(&d)) {
                ++CompanyRuns;
                if (OnCompany)
                    OnCompany(*c);
            } else if (auto* r = dynamic_cast<TfrmRepairCompany*>(&d)) {
                if (OnRepair)
                    OnRepair(*r);
            }
            // A callback that clicked OK has already closed the dialog, and its result stands. A
            // dialog still open is rejected, so leaving a callback unset means that the user
            // cancels.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }

    // Execute and MultiExecute run their own modal loop: OnBrowser acts once
    // the browser is up; when none comes up the check finds nothing to do.
    void Browse(const std::function<void()>& Open)
    {
        // The timer is queued before Open and fires inside the modal loop that Open starts. Acting
        // after Open would be too late, because Open returns only when the browser has closed.
        QTimer::singleShot(0, [this] {
            auto* f = qobject_cast<TBrwCompanyFile*>(QApplication::activeModalWidget());
            if (!f)
                return;
            ++BrowserRuns;
            if (OnBrowser)
                OnBrowser(*f);
            // Ends the modal loop when OnBrowser left the browser open; otherwise Open would not
            // return.
            if (f->isVisible())
                f->reject();
        });
        Open();
        // If Open came back without a modal loop, the timer is still waiting. Running it here lets
        // it find no browser and lapse, rather than fire into a browser opened later.
        QApplication::processEvents();
    }

    // Reads the top-level rows in the order shown. Tests that expect several rows without caring
    // about their order sort both lists first.
    static QList<uint32_t> RowIds(TBrwCompanyFile& f)
    {
        QList<uint32_t> ids;
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            ids << f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Id").toUInt();
        return ids;
    }
    // A missing row is reported as a non-fatal failure and null is returned, so the test runs on
    // and Focus then passes null as the focused node.
    static PVirtualNode NodeOf(TBrwCompanyFile& f, uint32_t Id)
    {
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            if (f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(node.get())->Record.data(), "Id").toUInt() ==
                Id)
                return node.get();
        ADD_FAILURE() << "no row " << Id;
        return nullptr;
    }
    static void Focus(TBrwCompanyFile& f, uint32_t Id) { f.IdaBrowser->SetFocusedNode(NodeOf(f, Id)); }

    // A company that can't be read comes back as a default record. Tests use this to prove
    // absence: Stored(10).Id is 0 once company 10 has become 20.
    TCompanyRec Stored(uint32_t Id, const QString& CodeBook = Book)
    {
        TCompanyRec r;
        r.CodeBookName = CodeBook;
        r.Id = Id;
        if (!Register->RecordRead(r, true))
            r = TCompanyRec();
        return r;
    }

    // The clipboard data of the stored company Id.
    QByteArray ClipOf(uint32_t Id)
    {
        // Builds the bytes in the same steps a copy needs: stored company, record buffer laid out
        // by the register's data source, ClipData. The copy test compares the real clipboard with
        // this byte for byte.
        const TCompanyRec r = Stored(Id);
        const IidaDataSourcePtr source = Register->GetDataSource();
        TidaRecordBuffer record(source);
        Register->RecToRecord(r, record.Data());
        return TBrwCompanyFile::ClipData(source, record.Data());
    }

    static void PutOnClipboard(const QByteArray& Data)
    {
        // The clipboard takes ownership of the mime object, hence the bare new without a delete.
        auto* mime = new QMimeData;
        mime->setData(TBrwCompanyFile::ClipFormat(), Data);
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    // An identifier change of company Old to New in the edit dialog, with the
    // records that refer to it to follow.
    void ChangeIdTo(uint32_t New)
    {
        // Only arms the next company dialog; the edit itself has to be triggered afterwards. New
        // is captured by value because the lambda runs after this method has returned. A later
        // call replaces the earlier answer.
        OnCompany = [New](TfrmCompany& c) {
            c.edID->SetValue(qint64(New));
            c.chbRepair->setChecked(true);
            c.btnOK->click();
            QApplication::processEvents();
        };
    }

    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TFailingCompanyFile> Register;
    // Shared by all lock managers of a test, so its Count covers the locks of both users.
    TLockTablePtr Locks = std::make_shared<TLockTable>();
    // Collects every message in order, questions included, so its size also proves that nothing
    // else was asked.
    QStringList Shown;
    // Says yes to each question unless a test replaces it.
    std::function<bool(const QString&)> Answer = [](const QString&) { return true; };
    std::function<void(TBrwCompanyFile&)> OnBrowser;
    std::function<void(TfrmCompany&)> OnCompany;
    std::function<void(TfrmRepairCompany&)> OnRepair;
    int BrowserRuns = 0;
    int CompanyRuns = 0;

private:
    // Declared after Shown and Answer, which its handler uses, and so destroyed before them.
    TMessagePresenterScope FPresenter;
    // Initialised while the fixture is built, before any test calls AnswerDialogs, so it holds the
    // hook as it was before the test.
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

// ---- opening and choosing ---------------------------------------------------------

TEST_F(BrwCompany, SelectByIdentifierAloneFillsNameAndIC)
{
    Add(QStringLiteral("Alfa"));
    const uint32_t beta = Add(QStringLiteral("Beta"));
    AnswerDialogs();
    // Confirms whichever row the browser opened on. With two companies stored, getting Beta back
    // shows that the start row was found from rec.Id alone.
    OnBrowser = [](TBrwCompanyFile& f) { f.OkBtn->click(); };
    TCompanyRec rec;
    rec.Id = beta;
    ASSERT_TRUE(TBrwCompanyFile::Select(Book, rec, false, QString()));
    EXPECT_EQ(rec.Id, beta);
    EXPECT_EQ(rec.Name, QStringLiteral("Beta"));
    EXPECT_EQ(rec.IC, QStringLiteral("IČ Beta"));
    EXPECT_EQ(rec.CodeBookName, Book);
}

TEST_F(BrwCompany, InactiveCompaniesAreGreyInBrowsingAndNeverOfferedToChoose)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"));
    const uint32_t old = Add(QStringLiteral("Zaniklá"), false);
    Add(QStringLiteral("Cizí"), true, 0, Other);
    AnswerDialogs();
    QList<uint32_t> offered;
    OnBrowser = [&](TBrwCompanyFile& f) { offered = RowIds(f); };
    TCompanyRec rec;
    // Nobody clicks OK here, so the hook rejects the browser and Select reports that nothing was
    // chosen. Only the rows offered matter: the inactive company and the one from the other code
    // book must both be missing.
    EXPECT_FALSE(TBrwCompanyFile::Select(Book, rec, false, QString()));
    EXPECT_EQ(offered, QList<uint32_t>{alfa});

    QList<uint32_t> shown;
    QColor oldPen;
    QColor alfaPen;
    OnBrowser = [&](TBrwCompanyFile& f) {
        shown = RowIds(f);
        QImage image(10, 10, QImage::Format_ARGB32);
        // Calls the paint handler directly with a pen preset to black and reads back the pen it
        // leaves. Each company gets its own painter, so the grey of the inactive row can't carry
        // over to the active one.
        for (auto [id, pen] : {std::pair{old, &oldPen}, std::pair{alfa, &alfaPen}}) {
            QPainter p(&image);
            p.setPen(Qt::black);
            f.IdaBrowser->OnPaintText(f.IdaBrowser, p, NodeOf(f, id), 0, ttNormal);
            *pen = p.pen().color();
        }
    };
    Browse([] { TBrwCompanyFile::Execute(Book, false); });
    std::sort(shown.begin(), shown.end());
    QList<uint32_t> expected{alfa, old};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(oldPen, QColor(Qt::gray));
    EXPECT_NE(alfaPen, QColor(Qt::gray));
    // The code book is used in styles: they are registered again.
    EXPECT_EQ(Layers->Grf->App->StyleRegistrations, 1);
}

TEST_F(BrwCompany, WithoutACompanyCodeBookNothingOpens)
{
    Layers->Grf->App->Count = 0;
    AnswerDialogs();
    TCompanyRec rec;
    EXPECT_FALSE(TBrwCompanyFile::Select(Book, rec, true, QString()));
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    EXPECT_EQ(BrowserRuns, 0);
    // Silence is part of the rule: a missing code book shows no message, unlike a missing right.
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(BrwCompany, WithoutTheRightTheUserIsTold)
{
    // The name of the right ends with the code book's name, so a right is refused for one code
    // book and not for the company browser as a whole.
    SysAdmin->Granting->Denied << QStringLiteral("Tools\\Grf\\Companies\\Show\\") + Book;
    AnswerDialogs();
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nemáte právo prohlížet číselník firem!<BR>Název číselníku: ") +
                                 BookCaption});
}

// ---- the clipboard ----------------------------------------------------------------

TEST_F(BrwCompany, CopyWritesVersionCountAndTheRecord)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"));
    AnswerDialogs();
    OnBrowser = [&](TBrwCompanyFile& f) {
        Focus(f, alfa);
        f.mniCopy->trigger();
    };
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime && mime->hasFormat(TBrwCompanyFile::ClipFormat()));
    const QByteArray data = mime->data(TBrwCompanyFile::ClipFormat());
    // Six bytes of header must be followed by a record; a bare header would not count as a copy.
    ASSERT_GT(data.size(), 6);
    // Bytes 0 and 1 hold the version and bytes 2 to 5 the number of records, low byte first: 01 00
    // 00 00 is one record.
    EXPECT_EQ(data.left(6), QByteArray::fromHex("070101000000"));
    EXPECT_EQ(data, ClipOf(alfa));
}

struct TBadClipCase : TNamedCase
{
    // Gets a well-formed clipboard content and returns the damaged one. Message is a UTF-8
    // literal, hence fromUtf8 where it is compared.
    std::function<QByteArray(const QByteArray& Good)> Make;
    const char* Message;
};

class BrwCompanyBadClip : public BrwCompany, public testing::WithParamInterface<TBadClipCase>
{
};

TEST_P(BrwCompanyBadClip, IsRefusedAndWritesNothing)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"));
    // The name is stored as UTF-16, so "Alfa" is searched as letters with zero bytes between them.
    // The length 7 is given explicitly because a literal would otherwise end at the first zero.
    // "Beta" has the same length, so the record keeps its size and each case breaks only what its
    // Make changes.
    QByteArray good = ClipOf(alfa);
    // A pasted record would take the next identifier.
    good.replace(good.indexOf(QByteArray("A\0l\0f\0a", 7)), 7, QByteArray("B\0e\0t\0a", 7));
    PutOnClipboard(GetParam().Make(good));
    AnswerDialogs();
    OnBrowser = [](TBrwCompanyFile& f) { f.mniPaste->trigger(); };
    const int before = Register->RecordCount();
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    // Exactly one message means the refusal came before the question whether to insert the record.
    EXPECT_EQ(Shown, QStringList{QString::fromUtf8(GetParam().Message)});
    EXPECT_EQ(Register->RecordCount(), before);
    EXPECT_EQ(Stored(alfa).Name, QStringLiteral("Alfa"));
}

// Older and Newer change the two version bytes to 0601 and 0801, below and above the current 0701.
// The rest keep the version and break the structure: three bytes end inside the count, ffffffff
// reads as -1, three bytes cut off end inside the record, and "xyz" leaves bytes after the last
// record.
INSTANTIATE_TEST_SUITE_P(
    Clip, BrwCompanyBadClip,
    testing::Values(
        TBadClipCase{{"Older"}, [](QByteArray d) { return d.replace(0, 2, QByteArray::fromHex("0601")); },
                     "Záznam firmy je z aplikace starší verze!"},
        TBadClipCase{{"Newer"}, [](QByteArray d) { return d.replace(0, 2, QByteArray::fromHex("0801")); },
                     "Záznam firmy je z aplikace novější verze!"},
        TBadClipCase{{"ThreeBytes"}, [](const QByteArray& d) { return d.left(3); },
                     "Schránka neobsahuje záznam firmy!"},
        TBadClipCase{{"CountMinusOne"}, [](QByteArray d) { return d.replace(2, 4, QByteArray::fromHex("ffffffff")); },
                     "Schránka neobsahuje záznam firmy!"},
        TBadClipCase{{"TruncatedRecord"}, [](const QByteArray& d) { return d.left(d.size() - 3); },
                     "Schránka neobsahuje záznam firmy!"},
        TBadClipCase{{"TrailingBytes"}, [](QByteArray d) { return d.append("xyz"); },
                     "Schránka neobsahuje záznam firmy!"}),
    CaseName<TBadClipCase>);

TEST_F(BrwCompany, PasteOverAnOccupiedIdentifierAsksAndReplacesOnYes)
{
    // A number this large makes the digit grouping visible in the question, which
    // FloatToStrGrouped reproduces below.
    Add(QStringLiteral("Původní"), true, 1234567);
    // The pasted record is the stored one with only its name changed, so its identifier is sure to
    // be taken.
    TCompanyRec pasted = Stored(1234567);
    pasted.Name = QStringLiteral("Nová");
    const IidaDataSourcePtr source = Register->GetDataSource();
    TidaRecordBuffer record(source);
    Register->RecToRecord(pasted, record.Data());
    PutOnClipboard(TBrwCompanyFile::ClipData(source, record.Data()));
    AnswerDialogs();
    OnBrowser = [](TBrwCompanyFile& f) {
        // The data was put on the clipboard before the browser opened, so the paste command has to
        // be available from the start.
        EXPECT_TRUE(f.mniPaste->isEnabled());
        f.mniPaste->trigger();
    };
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown[0], QStringLiteral("Chcete vložit záznam firmy ze schránky (1)?"));
    EXPECT_EQ(Shown[1], QStringLiteral("Záznam s číslem ") + FloatToStrGrouped(0, false, 1234567) +
                            QStringLiteral(" obsadila firma Nová.<br>Přepsat?"));
    EXPECT_EQ(Stored(1234567).Name, QStringLiteral("Nová"));
}

// ---- editing ----------------------------------------------------------------------

TEST_F(BrwCompany, ACompanyLockedByAnotherUserIsNotOpened)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"));
    // The second manager shares Locks but speaks for user 2. The conflict arises only if this lock
    // names the same database, table and identifier key as the one the browser asks for.
    TLockMgr other(Locks, [] { return 2u; }, [](uint32_t) { return QStringLiteral("Svoboda"); }, [] { return 2; });
    ASSERT_TRUE(other.Acquire(Db, QStringLiteral("Company"), TGrfIdt::Make(0, 0, 0, int32_t(alfa)),
                              QStringLiteral("editace"), false));
    AnswerDialogs();
    OnBrowser = [&](TBrwCompanyFile& f) {
        Focus(f, alfa);
        f.mniEdit->trigger();
    };
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    EXPECT_EQ(CompanyRuns, 0);
    ASSERT_EQ(Shown.size(), 1);
    // The user must see the lock manager's own text, unchanged.
    EXPECT_EQ(Shown[0], Tools->Lock->LastMsg());
    EXPECT_FALSE(Shown[0].isEmpty());
    // The refusal took no lock of its own.
    EXPECT_EQ(Locks->Count(), 1);
}

TEST_F(BrwCompany, TheLockIsReleasedAfterEveryEdit)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"));
    AnswerDialogs();
    // The value -1 tells a dialog that never ran from one that ran without a lock.
    int locksDuringEdit = -1;
    OnCompany = [&](TfrmCompany& c) {
        // Read while the dialog is open: the lock must be held during the edit, not just taken
        // around the write.
        locksDuringEdit = Locks->Count();
        c.edName->setText(QStringLiteral("Alfa 2"));
        c.btnOK->click();
        QApplication::processEvents();
    };
    OnBrowser = [&](TBrwCompanyFile& f) {
        Focus(f, alfa);
        f.mniEdit->trigger();
        // A cancelled edit gives the lock back too.
        OnCompany = nullptr;
        Focus(f, alfa);
        f.mniEdit->trigger();
    };
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    EXPECT_EQ(CompanyRuns, 2);
    EXPECT_EQ(locksDuringEdit, 1);
    EXPECT_EQ(Locks->Count(), 0);
    EXPECT_EQ(Stored(alfa).Name, QStringLiteral("Alfa 2"));
}

TEST_F(BrwCompany, AnIdentifierChangeWhoseWriteFailsKeepsTheOldCompany)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"), true, 10);
    // Add has already stored company 10, so from here on only the browser's writes report failure.
    Register->FailWrites = true;
    AnswerDialogs();
    ChangeIdTo(20);
    OnBrowser = [&](TBrwCompanyFile& f) {
        Focus(f, alfa);
        f.mniEdit->trigger();
    };
    Browse([] { TBrwCompanyFile::Execute(Book, true); });
    EXPECT_EQ(CompanyRuns, 1);
    // The write under identifier 20 does reach the table before it reports failure. Finding 10
    // intact and 20 absent shows that the whole change was undone, both the new record and the
    // removal of the old one.
    EXPECT_EQ(Stored(10).Name, QStringLiteral("Alfa"));
    EXPECT_EQ(Stored(20).Id, 0u);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().startsWith(QStringLiteral("<B>Záznam se nepodařilo zapsat!</B>")));
}

// ---- the change log ----------------------------------------------------------------

class BrwCompanyLog : public BrwCompany
{
protected:
    // The log names typed in order; an empty one cancels.
    void TypeLogNames(const QStringList& Names)
    {
        // Installs the answers for the input dialogs and notes each title in Asked. Names is
        // captured by value because the hook runs long after this call.
        TInputEditDlg::OnShownForTest = [this, Names](TInputEditDlg& d) {
            Asked << d.windowTitle();
            // Any other input dialog, such as the one titled "Soubor Stary", is confirmed with
            // whatever it offers by default.
            if (d.windowTitle() != QStringLiteral("Nahrát změny kódů do souboru?")) {
                d.OkBtn()->click();
                return;
            }
            // QList::value returns an empty string past the end, so when the list has run out the
            // dialog is cancelled and a repeated question can't go on for ever.
            const QString name = Names.value(FTyped++);
            if (name.isEmpty()) {
                d.reject();
                return;
            }
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(name);
            d.OkBtn()->click();
        };
    }

    // Two identifier changes in one browser: 10 to 20, then 11 to 21.
    void TwoChanges()
    {
        Add(QStringLiteral("Alfa"), true, 10);
        Add(QStringLiteral("Beta"), true, 11);
        AnswerDialogs();
        OnBrowser = [this](TBrwCompanyFile& f) {
            // Must come before the edit is triggered, because the company dialog runs within
            // trigger(). Both edits happen in one browser, as the tests check what it remembers
            // from the first change to the second.
            ChangeIdTo(20);
            Focus(f, 10);
            f.mniEdit->trigger();
            ChangeIdTo(21);
            Focus(f, 11);
            f.mniEdit->trigger();
        };
        Browse([] { TBrwCompanyFile::Execute(Book, true); });
    }

    // Opens the table "_CHG_" plus the name, so "Zmeny" is read from "_CHG_Zmeny", and returns the
    // entries of Book alone. A failed open gives an empty list, which the size checks of the
    // callers catch.
    TCodeChangesRecs Log(const QString& Name)
    {
        TIdaError e;
        const ICodeChangesPtr log =
            TCodeChanges::Open(QStringLiteral("applic"), Db, QStringLiteral("_CHG_") + Name, QString(), true, e);
        return log ? log->Read(Book) : TCodeChangesRecs();
    }

    QStringList Asked;

private:
    // Counts on across dialogs, so a question asked again gets the next name.
    int FTyped = 0;
};

TEST_F(BrwCompanyLog, TheFirstChangeAsksAndTheSecondWritesWithoutAsking)
{
    TypeLogNames({QStringLiteral("Zmeny")});
    TwoChanges();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Nahrát změny kódů do souboru?")});
    const TCodeChangesRecs log = Log(QStringLiteral("Zmeny"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].OldCode, 10);
    EXPECT_EQ(log[0].NewCode, 20);
    EXPECT_EQ(log[0].Text, QStringLiteral("Alfa"));
    EXPECT_EQ(log[1].OldCode, 11);
    EXPECT_EQ(log[1].NewCode, 21);
    EXPECT_EQ(Stored(20).Name, QStringLiteral("Alfa"));
    EXPECT_EQ(Stored(10).Id, 0u);
}

TEST_F(BrwCompanyLog, CancellingMeansNoLogInThisBrowser)
{
    TypeLogNames({QString()});
    TwoChanges();
    // Two changes but one question: the cancellation holds for the second change too. Beta still
    // moves to 21, so declining the log doesn't stop the edit.
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(Stored(21).Name, QStringLiteral("Beta"));
}

TEST_F(BrwCompanyLog, OverwritingEmptiesTheLogFirst)
{
    {
        // The inner block lets go of the log before the browser opens the same table.
        TIdaError e;
        const ICodeChangesPtr log = TCodeChanges::Open(QStringLiteral("applic"), Db, QStringLiteral("_CHG_Stary"),
                                                       QString(), true, e);
        ASSERT_TRUE(log);
        ASSERT_TRUE(log->Write(Book, 1, 2, QStringLiteral("dříve")));
    }
    TypeLogNames({QStringLiteral("Stary")});
    TwoChanges();
    EXPECT_EQ(Asked, (QStringList{QStringLiteral("Nahrát změny kódů do souboru?"), QStringLiteral("Soubor Stary")}));
    const TCodeChangesRecs log = Log(QStringLiteral("Stary"));
    // Two entries, not three: the earlier change from 1 to 2 is gone and the list starts with 10.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].OldCode, 10);
}

struct TLogNameCase : TNamedCase
{
    const char* Typed;
};

class BrwCompanyLogName : public BrwCompanyLog, public testing::WithParamInterface<TLogNameCase>
{
};

TEST_P(BrwCompanyLogName, IsRefusedAndAskedAgain)
{
    // The refused name is followed by an empty one that cancels the repeated question. Asked
    // therefore ends at two, and the second change asks no more.
    TypeLogNames({QString::fromUtf8(GetParam().Typed), QString()});
    TwoChanges();
    EXPECT_EQ(Asked.size(), 2);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Název souboru změn"))) << Shown[0].toStdString();
    // No table of that name came to be.
    const IidaSessionPtr session = Ida->GetSession(Ida->GetDefaultSession());
    const IidaDatabasePtr db = session->GetDatabase(Db);
    EXPECT_FALSE(db->TableExists(QStringLiteral("_CHG_") + QString::fromUtf8(GetParam().Typed)));
}

// Each name holds a character that has a meaning of its own in a path or a statement: a slash, a
// semicolon, a double quote.
INSTANTIATE_TEST_SUITE_P(Names, BrwCompanyLogName,
                         testing::Values(TLogNameCase{{"Slash"}, "a/b"}, TLogNameCase{{"Statement"}, "x; DROP"},
                                         TLogNameCase{{"Quote"}, "a\"b"}),
                         CaseName<TLogNameCase>);

// ---- marks ------------------------------------------------------------------------

TEST_F(BrwCompany, StartRecordsOfAnotherCodeBookMarkNothingAndTheFormStillOpens)
{
    Add(QStringLiteral("Alfa"), true, 5);
    // Shares identifier 5 with Alfa but belongs to another code book. Identifiers are unique only
    // within a code book, so marking by number alone would pick the wrong company.
    Add(QStringLiteral("Cizí"), true, 5, QStringLiteral("axb"));
    AnswerDialogs();
    int marked = -1;
    // SelectCompany holds the marks, so its record count is the number of marked companies.
    OnBrowser = [&](TBrwCompanyFile& f) { marked = f.SelectCompany()->RecordCount(); };
    TCompanyRecs recs;
    TCompanyRec other;
    other.CodeBookName = Other;
    other.Id = 5;
    recs << other;
    EXPECT_FALSE(TBrwCompanyFile::MultiSelect(Book, recs, false));
    EXPECT_EQ(BrowserRuns, 1);
    EXPECT_EQ(marked, 0);

    // A name with "_" is compared whole: "a_b" takes nothing of "axb".
    marked = -1;
    recs.clear();
    // In an SQL LIKE pattern "_" stands for any one character, so "a_b" used as a pattern would
    // also fit "axb" and mark its company 5.
    other.CodeBookName = QStringLiteral("a_b");
    recs << other;
    EXPECT_FALSE(TBrwCompanyFile::MultiSelect(QStringLiteral("a_b"), recs, false));
    EXPECT_EQ(BrowserRuns, 2);
    EXPECT_EQ(marked, 0);

    // Start records of the code book itself are marked.
    marked = -1;
    recs.clear();
    other.CodeBookName = Book;
    recs << other;
    EXPECT_FALSE(TBrwCompanyFile::MultiSelect(Book, recs, false));
    // The counterpart of the two zeros above: with the right code book the same identifier does
    // mark a company.
    EXPECT_EQ(marked, 1);
}

TEST_F(BrwCompany, DeletingTheLastMarkedRowShownReturnsToTheFullList)
{
    const uint32_t alfa = Add(QStringLiteral("Alfa"));
    const uint32_t beta = Add(QStringLiteral("Beta"));
    AnswerDialogs();
    OnRepair = [](TfrmRepairCompany& r) {
        r.btnYes->click();
        QApplication::processEvents();
    };
    QList<uint32_t> after;
    // Starts with the value that fails the test, so an assertion that leaves the lambda early
    // can't pass unnoticed.
    bool selectedOnly = true;
    OnBrowser = [&](TBrwCompanyFile& f) {
        Focus(f, alfa);
        // Marks both companies; taking Beta's mark out directly below leaves Alfa as the only
        // marked row.
        f.mniSelectAllClick();
        TCompanyRec b = Stored(beta);
        ASSERT_TRUE(f.SelectCompany()->RecordDelete(b));
        // QAction::setChecked doesn't emit triggered, so the handler is called by hand to switch
        // the list to the marked rows.
        f.mniSelect->setChecked(true);
        f.mniSelectClick();
        ASSERT_EQ(RowIds(f), QList<uint32_t>{alfa});
        Focus(f, alfa);
        f.mniDelete->trigger();
        // Read inside the callback, while the browser still exists. With no marked row left,
        // staying in this mode would show an empty list although Beta is still stored.
        selectedOnly = f.SelectedOnly();
        after = RowIds(f);
    };
    Browse([] { TBrwCompanyFile::MultiExecute(Book, true); });
    EXPECT_FALSE(selectedOnly);
    EXPECT_EQ(after, QList<uint32_t>{beta});
    EXPECT_EQ(Stored(alfa).Id, 0u);
    // The application was asked once, about Alfa; Beta, whose mark alone was removed, must not
    // appear.
    EXPECT_EQ(Layers->Grf->App->Deletions, QStringList{Book + QStringLiteral("/%1").arg(alfa)});
}

} // namespace

} // namespace brwcompanyfiletest
