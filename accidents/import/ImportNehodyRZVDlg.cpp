/*
 * Builds two option pages on the base import wizard, one for the FTP connection and one for the
 * import itself, and carries their values to and from the controller. Loading a page copies the
 * controller's state into the controls, and saving it copies the controls back. The connection
 * test and the server search take their parameters straight from the controls, so both work with
 * what is typed at that moment. A search turns the server's listing into two name lists and two
 * dates; it stores them in the controller, which also decides by those dates whether reopening the
 * page searches again.
 */
#include "accidents/import/ImportNehodyRZVDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

const QString TImportNehodyRZVDlg::Caption = QStringLiteral("Import dat z oddělení dopravních darad");
const QString TImportNehodyRZVDlg::MsgNoProxy = QStringLiteral("Parametry proxy serveru nejsou zadány !");
const QString TImportNehodyRZVDlg::MsgConnected = QStringLiteral("Spojení úspěšně navázáno.");
const QString TImportNehodyRZVDlg::MsgNotConnected = QStringLiteral("Spojení FTP se nezdařilo.");

namespace {

// The failure with the server it was tried with, so that a wrong name or
// port shows at once; through a proxy, the proxy too.
QString notConnected(const tFtpParam& Param)
{
    // The text carries HTML tags for the message box. A port of 0 or less is shown as 21, the
    // standard FTP port, so a host "h" with port 0 reads "h:21".
    QString text = TImportNehodyRZVDlg::MsgNotConnected + QStringLiteral("<BR>Server: <I>") + Param.Host +
                   QLatin1Char(':') + QString::number(Param.Port > 0 ? Param.Port : 21) + QStringLiteral("</I>");
    // The proxy line appears only when a proxy type is set and its host is filled in; otherwise
    // the server alone is named.
    if (Param.ProxyType != fpcmNone && !Param.ProxyHost.isEmpty())
        text += QStringLiteral("<BR>Proxy: <I>") + Param.ProxyHost + QLatin1Char(':') +
                QString::number(Param.ProxyPort) + QStringLiteral("</I>");
    return text;
}

} // namespace

// sbtTestClick goes through this variable, so assigning another function replaces the real
// connection attempt. It must not be left empty, as calling an empty std::function throws.
std::function<bool(const tFtpParam&, int)> TImportNehodyRZVDlg::TestConnect = [](const tFtpParam& Param, int TimeOut) {
    return tFTPMgr::TestConnect(Param, TimeOut);
};

namespace {

// Returns the widget it was given, so that creating, naming and assigning fit in one expression.
// The name is read as Latin-1.
template <class T>
T* rzvNamed(T* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// An edit for whole numbers from 0 to Max, starting at 0 and owned by Parent.
TcrNumericEdit* whole(QWidget* Parent, const char* Name, int Max)
{
    auto* e = rzvNamed(new TcrNumericEdit(Parent), Name);
    e->SetNumberType(ntInteger);
    e->SetMinValue(0);
    e->SetMaxValue(Max);
    e->SetValue(0);
    return e;
}

} // namespace

// Each widget created here gets a Qt parent that deletes it, which is why the destructor has
// nothing to do. The values come later, from LoadOptions.
TImportNehodyRZVDlg::TImportNehodyRZVDlg(QWidget* Owner) : TfrmImport(Owner)
{
    setWindowTitle(Caption);

    // The first page: the connection. The base's source file is not used.
    QWidget* page = crPage1->widget();
    // The insertions further down need the base page to be laid out by a QVBoxLayout; the cast
    // yields null for another kind.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    sttSourceFileName->setText(QStringLiteral("Nastavení parametrů importu"));
    // Hidden but left in the layout, because its position is the anchor for the new panels below.
    cbeSourceFileName->hide();

    pnlFTP = rzvNamed(new QGroupBox(QStringLiteral("FTP"), page), "pnlFTP");
    auto* ftp = new QGridLayout(pnlFTP);
    Label1 = rzvNamed(new QLabel(QStringLiteral("Časový limit pro komunikaci (TimeOut) :                        [ ms ] "),
                                 pnlFTP),
                      "Label1");
    // The upper limit keeps the time-out within an int, which is how FindData reads it.
    edtTime = whole(pnlFTP, "edtTime", std::numeric_limits<int>::max());
    edtTime->setToolTip(QStringLiteral("0 = bez limitu"));
    chbPasiv = rzvNamed(new TcrCheckBox(QStringLiteral("Pasivní režim přenosu FTP         "), pnlFTP), "chbPasiv");
    chbProxy = rzvNamed(new TcrCheckBox(QStringLiteral("Použít pro přenos  proxy server"), pnlFTP), "chbProxy");
    ftp->addWidget(Label1, 0, 0);
    ftp->addWidget(edtTime, 0, 1);
    ftp->addWidget(chbPasiv, 1, 0, 1, 2);
    ftp->addWidget(chbProxy, 2, 0, 1, 2);

    pnlProxy = rzvNamed(new QGroupBox(QStringLiteral("Proxy server"), page), "pnlProxy");
    auto* proxy = new QGridLayout(pnlProxy);
    Label2 = rzvNamed(new QLabel(QStringLiteral("Server :"), pnlProxy), "Label2");
    edtServer = rzvNamed(new TcrEdit(pnlProxy), "edtServer");
    Label3 = rzvNamed(new QLabel(QStringLiteral("Port :"), pnlProxy), "Label3");
    // 65535 is the highest TCP port. 0 counts as not filled in, and SaveOptions refuses it while
    // the proxy is on.
    edtPort = whole(pnlProxy, "edtPort", 65535);
    proxy->addWidget(Label2, 0, 0);
    proxy->addWidget(edtServer, 0, 1);
    proxy->addWidget(Label3, 1, 0);
    proxy->addWidget(edtPort, 1, 1);

    sbtTest = rzvNamed(new QPushButton(QStringLiteral("Test spojení"), page), "sbtTest");
    // The panels follow the hidden source edit: if it sits at index 1, they go to 2, 3 and 4.
    const int at = layout->indexOf(cbeSourceFileName) + 1;
    layout->insertWidget(at, pnlFTP);
    layout->insertWidget(at + 1, pnlProxy);
    layout->insertWidget(at + 2, sbtTest, 0, Qt::AlignLeft);

    // The second page: the dates, the search and the clear option. The
    // base's destination page stays the third, never shown.
    crPageImport = AddImportPage(QStringLiteral("crPageImport"));
    QWidget* second = crPageImport->widget();
    auto* box = new QVBoxLayout(second);
    auto* heading = rzvNamed(new QLabel(QStringLiteral("Import darad"), second), "sttImport");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    box->addWidget(heading);
    // This check box and the destination edit belong to the base. Adding them to this page's
    // layout moves the same objects here, so the base's pointers to them stay valid.
    chbClearDestFile->setText(QStringLiteral("Vyprázdnit data před importem"));
    chbClearDestFile->setToolTip(QStringLiteral("Odstraní všechny objekty z cílové vrstvy"));
    box->addWidget(chbClearDestFile);
    box->addWidget(cbeDestFileName);
    pnlImport = rzvNamed(new QGroupBox(second), "pnlImport");
    auto* dates = new QGridLayout(pnlImport);
    Label4 = rzvNamed(new QLabel(QStringLiteral("Data darad:"), pnlImport), "Label4");
    Label5 = rzvNamed(new QLabel(QStringLiteral("Datum poslední aktualizace :"), pnlImport), "Label5");
    dedAktNeh = rzvNamed(new TcrDateEdit(pnlImport), "dedAktNeh");
    Label6 = rzvNamed(new QLabel(QStringLiteral("Datum dat na internetu :"), pnlImport), "Label6");
    dedIntNeh = rzvNamed(new TcrDateEdit(pnlImport), "dedIntNeh");
    Label7 = rzvNamed(new QLabel(QStringLiteral("Data míst střetu:"), pnlImport), "Label7");
    Label8 = rzvNamed(new QLabel(QStringLiteral("Datum poslední aktualizace :"), pnlImport), "Label8");
    dedAktMS = rzvNamed(new TcrDateEdit(pnlImport), "dedAktMS");
    Label9 = rzvNamed(new QLabel(QStringLiteral("Datum dat na internetu :"), pnlImport), "Label9");
    dedIntMS = rzvNamed(new TcrDateEdit(pnlImport), "dedIntMS");
    sbtFind = rzvNamed(new QPushButton(QStringLiteral("..."), pnlImport), "sbtFind");
    sbtFind->setToolTip(QStringLiteral("Hledání dat na internetu"));
    dates->addWidget(Label4, 0, 0, 1, 2);
    dates->addWidget(Label5, 1, 0);
    dates->addWidget(dedAktNeh, 1, 1);
    dates->addWidget(Label6, 2, 0);
    dates->addWidget(dedIntNeh, 2, 1);
    dates->addWidget(Label7, 3, 0, 1, 2);
    dates->addWidget(Label8, 4, 0);
    dates->addWidget(dedAktMS, 4, 1);
    dates->addWidget(Label9, 5, 0);
    dates->addWidget(dedIntMS, 5, 1);
    dates->addWidget(sbtFind, 6, 1, Qt::AlignRight);
    box->addWidget(pnlImport);
    box->addStretch(1);

    // The clicked signal comes from the user's click and not from setChecked, so LoadOptions has
    // to call chbProxyClick itself.
    connect(chbProxy, &QCheckBox::clicked, this, [this] { chbProxyClick(); });
    connect(sbtTest, &QPushButton::clicked, this, [this] { sbtTestClick(); });
    connect(sbtFind, &QPushButton::clicked, this, [this] { sbtFindClick(true); });
}

TImportNehodyRZVDlg::~TImportNehodyRZVDlg() = default;

bool TImportNehodyRZVDlg::Execute(const QString& DatabaseName, const QString& TableName)
{
    return TfrmImport::Execute<TImportNehodyRZVDlg>(ltGrf, DatabaseName, TableName);
}

void TImportNehodyRZVDlg::Register()
{
    // Whoever runs the wizard by its name needs the right its command asks.
    RegisterClassCreator(QString::fromLatin1(ClassName), [](QVariantMap& Params) {
        if (!ExchangeRightHeld(QStringLiteral("Tools\\Grf\\Import\\NehodyRzv"), Caption))
            return false;
        // A key absent from Params arrives in Execute as an empty string.
        return Execute(Params.value(QStringLiteral("Database")).toString(),
                       Params.value(QStringLiteral("Table")).toString());
    });
}

void RegisterImportNehodyRZV()
{
    TImportNehodyRZVDlg::Register();
}

TImportControllerClass TImportNehodyRZVDlg::ControllerClass() const
{
    return ImportControllerClassOf<TImportRZVController>();
}

IImportRZVController* TImportNehodyRZVDlg::RzvController() const
{
    // Null when there is no controller or when it lacks this interface; callers test the result
    // before using it.
    return dynamic_cast<IImportRZVController*>(FController.get());
}

// Both values have to be read before the base call, which changes what they describe. FDestExisted
// later decides whether the clear box is enabled.
void TImportNehodyRZVDlg::InitOptions()
{
    // The base clears the option for a known destination; this import keeps
    // the user's choice.
    const bool clear = FController && FController->GetClearDestFile();
    // Whether there is anything to empty: the base opens the destination,
    // creating a missing one.
    FDestExisted = TGrfFile::Exists(FDatabaseName, FTableName);
    TfrmImport::InitOptions();
    if (FController)
        FController->SetClearDestFile(clear);
}

bool TImportNehodyRZVDlg::LoadOptions(int PageIndex, bool& SkipPage)
{
    IImportRZVController* c = RzvController();
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        if (c) {
            edtTime->SetValue(qint64(c->GetTimeOut()));
            chbPasiv->setChecked(c->GetPasiv());
            chbProxy->setChecked(c->GetProxy());
            edtServer->setText(c->GetProxyServer());
            edtPort->SetValue(qint64(c->GetProxyPort()));
        }
        // Needed even without a controller, so that the proxy edits match the check box from the
        // start.
        chbProxyClick();
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPageImport)) {
        // Disabling the box does not uncheck it: it still shows the controller's choice, and
        // SaveOptions stores that state back.
        chbClearDestFile->setEnabled(FDestExisted);
        chbClearDestFile->setChecked(FController && FController->GetClearDestFile());
        // A date of 0 means that none is known, and the edit is then left as it is.
        if (c && c->GetLastActAcc() != 0)
            dedAktNeh->SetDate(c->GetLastActAcc());
        if (c && c->GetLastActCol() != 0)
            dedAktMS->SetDate(c->GetLastActCol());
        // Runs the search only when the controller holds no date from an earlier one.
        sbtFindClick(false);
        return true;
    }
    return TfrmImport::LoadOptions(PageIndex, SkipPage);
}

// GoForward is ignored, so the checks and the storing are the same in both directions.
bool TImportNehodyRZVDlg::SaveOptions(int PageIndex, bool GoForward)
{
    (void)GoForward;
    IImportRZVController* c = RzvController();
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPage1)) {
        // With the proxy on, an empty server or port 0 is refused before anything reaches the
        // controller, which keeps its former settings. With the proxy off, both may stay blank and
        // are stored as they are.
        if (chbProxy->isChecked() && (edtServer->text().isEmpty() || edtPort->AsInteger() == 0)) {
            MessageInfo(MsgNoProxy);
            return false;
        }
        if (c) {
            // The lower bound comes before the cast, since -1 turned into uint32_t would become
            // 4294967295.
            c->SetTimeOut(uint32_t(std::max(edtTime->AsInt64(), qint64(0))));
            c->SetPasiv(chbPasiv->isChecked());
            c->SetProxy(chbProxy->isChecked());
            c->SetProxyServer(edtServer->text());
            c->SetProxyPort(uint32_t(std::max(edtPort->AsInteger(), 0)));
        }
        return true;
    }
    if (PageIndex == pgcProcessingOptions->IndexOfPage(crPageImport)) {
        if (FController)
            FController->SetClearDestFile(chbClearDestFile->isChecked());
        return true;
    }
    // Unlike LoadOptions, another page is not passed on to the base but answered with false.
    return false;
}

// Only enables or disables the edits. Their contents stay, so switching the proxy off and on again
// loses nothing.
void TImportNehodyRZVDlg::chbProxyClick()
{
    edtServer->setEnabled(chbProxy->isChecked());
    edtPort->setEnabled(chbProxy->isChecked());
}

// Reads the controls and not the controller, so the test works before the page has been saved. The
// proxy edits are passed along with the check box even when it is off.
void TImportNehodyRZVDlg::FillFtpParam(tFtpParam& Param) const
{
    TImportRZVController::FillFtpParam(Param, chbProxy->isChecked(), edtServer->text(), edtPort->AsInteger(),
                                       chbPasiv->isChecked());
}

// Changes nothing in the controller. The same parameters go to the test and to the failure
// message, which therefore names the server really tried.
void TImportNehodyRZVDlg::sbtTestClick()
{
    tFtpParam param;
    FillFtpParam(param);
    // The test waits its fixed time whatever the page's time-out says.
    if (TestConnect(param, TImportRZVController::TestTimeOut))
        MessageInfo(MsgConnected);
    else
        MessageWarning(notConnected(param));
}

void TImportNehodyRZVDlg::sbtFindClick(bool FromButton)
{
    IImportRZVController* c = RzvController();
    if (!c)
        return;
    // One known date is enough to skip the automatic search: with the first set and the second 0,
    // opening the page does nothing, while the button still searches.
    if (!FromButton && (c->GetDAcc() != 0 || c->GetDCol() != 0))
        return;
    TDateTime d1 = 0;
    TDateTime d2 = 0;
    FindData(d1, d2);
    // Zeros are stored too. After a failed search both dates are 0, so the next opening of the
    // page tries again, while the edits keep the dates they showed.
    c->SetDAcc(d1);
    c->SetDCol(d2);
    if (d1 != 0)
        dedIntNeh->SetDate(d1);
    if (d2 != 0)
        dedIntMS->SetDate(d2);
}

// Returns whether the name matched, which lets the caller try another prefix. Prefix must be in
// upper case, because only the name is converted before the comparison.
bool TImportNehodyRZVDlg::AddFile(const QString& Prefix, const QString& Name, TDateTime& Date, QStringList& List,
                                  const tFtpDir& Entry)
{
    // The prefix is compared on the upper-cased name; the list keeps the
    // name as the server gave it, for the download and the rename.
    if (!Name.toUpper().startsWith(Prefix))
        return false;
    // The first match with a date sets it, even if a later one is newer: entries dated 45000 and
    // 45010, in that order, leave 45000, and both names are listed.
    if (Date == 0)
        Date = Entry.Date;
    List.append(Name);
    return true;
}

void TImportNehodyRZVDlg::FindData(TDateTime& D1, TDateTime& D2)
{
    // Counted before connecting, so a failed search counts as well.
    ++FSearches;
    // Cleared first, so that the early return on failure hands back two zeros.
    D1 = 0;
    D2 = 0;
    IImportRZVController* c = RzvController();
    const IFTPMgrPtr ftp = TImportRZVController::MakeFtp();
    tFtpParam param;
    FillFtpParam(param);
    ftp->SetParam(param);
    bool connected = false;
    tFtpDirs listing;
    {
        // The cursor functions need a GUI application; under a plain QCoreApplication they are
        // skipped.
        const bool screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (screen)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Runs at the end of this block on success and failure alike. The connection is thus
        // closed and the cursor restored before the error message opens.
        const auto restore = qScopeGuard([&] {
            ftp->Disconnect();
            if (screen)
                QGuiApplication::restoreOverrideCursor();
        });
        // A listing refused after a good connect is a failed connection, not
        // an empty folder: the remembered lists stay.
        connected = ftp->Connect(std::max(edtTime->AsInteger(), 0)) && ftp->ChangeDir(TImportRZVController::FtpDir) &&
                    ftp->ReadList(listing);
    }
    if (!connected) {
        MessageError(notConnected(param));
        return;
    }
    // Collected locally and handed to the controller only at the end, after the listing has
    // succeeded.
    QStringList acc;
    QStringList col;
    // Only bare names are offered: the manager refuses the others anyway.
    tFtpDirs entries;
    for (const tFtpDir& e : listing)
        if (TImportRZVController::SafeRemoteName(e.FileName))
            entries.append(e);
    const QString underscore = QStringLiteral("_");
    for (const tFtpDir& e : entries) {
        // A name may also carry a leading underscore. That form is tried only when the plain
        // prefix fails, so one entry is not listed twice.
        if (!AddFile(TImportRZVController::PrefixAcc, e.FileName, D1, acc, e))
            AddFile(underscore + TImportRZVController::PrefixAcc, e.FileName, D1, acc, e);
        if (!AddFile(TImportRZVController::PrefixCol, e.FileName, D2, col, e))
            AddFile(underscore + TImportRZVController::PrefixCol, e.FileName, D2, col, e);
    }
    // The old prefix serves only when no name had the current one, and each list decides for
    // itself. The date is still 0 here, because only a match sets it, so the old names can supply
    // it.
    if (acc.isEmpty())
        for (const tFtpDir& e : entries)
            if (!AddFile(TImportRZVController::PrefixAccOld, e.FileName, D1, acc, e))
                AddFile(underscore + TImportRZVController::PrefixAccOld, e.FileName, D1, acc, e);
    if (col.isEmpty())
        for (const tFtpDir& e : entries)
            if (!AddFile(TImportRZVController::PrefixColOld, e.FileName, D2, col, e))
                AddFile(underscore + TImportRZVController::PrefixColOld, e.FileName, D2, col, e);
    // After a successful listing the lists replace the former ones even when they are empty.
    if (c) {
        c->SetAccInt(acc);
        c->SetColInt(col);
    }
}
