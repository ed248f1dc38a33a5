/*
 * Checks how the login finds its server: it reads the connection file, asks the user when the
 * entries do not suffice, writes the answer back and connects. A table of cases drives most of
 * this through one parameterized test, which compares the raised text, the dialog's proposal, the
 * shown messages and the file afterwards. Single tests add the log file, refused connections, the
 * temporary folder and the real input dialog. The step works on globals such as Map,
 * ConnectionDialog and the log file name, so whatever replaces them has to restore them.
 */
#include "kernel/app/MapLogin.h"

#include "kernel/base/Log.h"
#include "kernel/base/Paths.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "support/ShownMessages.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/server/AscFixture.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/InputEditDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <ostream>

namespace connectionfiletest {

namespace {

// Runs the connection step alone on a connection file of the test.
class TConnectionOnly : public TMapLogin
{
public:
    using TMapLogin::Done_TempFiles;
    using TMapLogin::Init_Connection;
};

// One row of the table: the file before the step, the user's answer and the expected outcome. Rows
// are filled by position, so a new field in the middle shifts the values in all of them.
struct TAscCase
{
    // Also becomes the end of the test's name, so it must be unique and hold letters, digits or
    // underscores alone.
    const char* Name;
    std::optional<QString> FileText; // none: no file
    bool FileIsFolder;               // neither readable nor writable
    std::optional<TConnectionEntries> Answer; // none: the dialog is cancelled
    bool DialogExpected;
    // The proposed address and port are compared when DialogExpected is true; other rows leave
    // them empty and 0.
    QString ProposedAddress;
    int ProposedPort;
    QString RaisedText;  // empty: no exception
    // Compared in full for all rows, so an empty list demands that no message was shown.
    QStringList Shown;
    QStringList FileAfter; // "key=value" lines of the section after the step; empty: not checked
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const TAscCase& c, std::ostream* os) { *os << c.Name; }

// Builds a dialog answer; the defaults are an empty log file name and the share path that the
// NoFile case expects in the file.
TConnectionEntries Entries(const QString& Address, int Port, const QString& Log = QString(),
                           const QString& Share = QStringLiteral("../ShareDll/"))
{
    TConnectionEntries e;
    e.Address = Address;
    e.Port = Port;
    e.LogFileName = Log;
    e.ShareDllPath = Share;
    return e;
}

// Both texts must stay above cCases, which copies them while it is initialized; within one source
// file that runs from top to bottom.
const QString cRead = QStringLiteral("Chyba při čtení souboru ASC");
const QString cWrite = QStringLiteral("Chyba při zápisu souboru ASC");

// Port 8404 shows how the rows differ. Read from the file with "<DLL>" it is accepted without a
// question, which also shows that the case of the address does not matter. With "server.invalid"
// the dialog opens and proposes 8403 instead. Typed into the dialog it is refused, even with
// "<dll>". The rows ending in "Kept" start with keys the dialog has no row for and expect them to
// survive the rewrite. In the last row both file errors are just shown, and the connection is
// still made.
const TAscCase cCases[] = {
    {"NoFile", std::nullopt, false, Entries(QStringLiteral("<dll>"), 8403), true, QStringLiteral("<dll>"), 8403,
     QString(), {},
     {QStringLiteral("address=<dll>"), QStringLiteral("port=8403"), QStringLiteral("log-file-name="),
      QStringLiteral("share-dll-path=../ShareDll/")}},
    {"DllOn8404", QStringLiteral("[Connection]\naddress=<DLL>\nport=8404\n"), false, std::nullopt, false,
     QString(), 0, QString(), {}, {}},
    {"HostOn8404", QStringLiteral("[Connection]\naddress=server.invalid\nport=8404\n"), false, std::nullopt, true,
     QStringLiteral("server.invalid"), 8403, QStringLiteral("Nezadané připojení k serveru"), {}, {}},
    {"Cancelled", std::nullopt, false, std::nullopt, true, QStringLiteral("<dll>"), 8403,
     QStringLiteral("Nezadané připojení k serveru"), {}, {}},
    {"ServicePortEntered", std::nullopt, false, Entries(QStringLiteral("<dll>"), 8404), true,
     QStringLiteral("<dll>"), 8403, QStringLiteral("Nesmí být použit výchozí servisní port"), {}, {}},
    {"DataPathKept", QStringLiteral("[Connection]\ndata-path=/srv/data\n"), false,
     Entries(QStringLiteral("<dll>"), 8405, QString(), QStringLiteral("/opt/share/")), true,
     QStringLiteral("<dll>"), 8403, QString(), {},
     {QStringLiteral("address=<dll>"), QStringLiteral("port=8405"), QStringLiteral("log-file-name="),
      QStringLiteral("share-dll-path=/opt/share/"), QStringLiteral("data-path=/srv/data")}},
    {"SslRootCertKept", QStringLiteral("[Connection]\nssl-root-cert=/etc/karbo/root.crt\ndata-path=/srv/data\n"), false,
     Entries(QStringLiteral("<dll>"), 8405, QString(), QStringLiteral("/opt/share/")), true,
     QStringLiteral("<dll>"), 8403, QString(), {},
     {QStringLiteral("address=<dll>"), QStringLiteral("port=8405"), QStringLiteral("log-file-name="),
      QStringLiteral("share-dll-path=/opt/share/"), QStringLiteral("data-path=/srv/data"),
      QStringLiteral("ssl-root-cert=/etc/karbo/root.crt")}},
    {"DatabaseServerKeysKept",
     QStringLiteral("[Connection]\ndatabase=karbolinex2\nconnect-user=spojeni\nconnect-password=tajne-7\n"), false,
     Entries(QStringLiteral("<dll>"), 8405, QString(), QStringLiteral("/opt/share/")), true,
     QStringLiteral("<dll>"), 8403, QString(), {},
     {QStringLiteral("address=<dll>"), QStringLiteral("port=8405"), QStringLiteral("database=karbolinex2"),
      QStringLiteral("connect-user=spojeni"), QStringLiteral("connect-password=tajne-7")}},
    {"UnreadableUnwritable", std::nullopt, true, Entries(QStringLiteral("<dll>"), 8403), true,
     QStringLiteral("<dll>"), 8403, QString(), {cRead, cWrite}, {}},
};

// Serves the parameterized test as well as plain TEST_F tests; the plain ones must not call
// GetParam(), which is valid just in a parameterized test.
class ConnectionFile : public asctest::AscFixture, public testing::WithParamInterface<TAscCase>
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        // Init_Connection and the tests change these four globals, so they are saved before the
        // first change.
        FSavedMap = Map;
        FSavedDialog = ConnectionDialog;
        FSavedShare = ShareDllPath;
        FSavedLog = LogFileName();
        Map = std::make_shared<TMapInterface>();
        // Each test gets a fresh client that is not yet connected, so a non-zero OwnCID() later
        // proves that the step itself connected.
        NewClient(QStringLiteral("<dll>"), false);
        Map->SetAsc(Clients.back().Asc);
    }
    void TearDown() override
    {
        // Has to run while Map is still the test's own interface. Map or its client may be null
        // here, and a client with OwnCID() 0 has nothing to disconnect.
        if (Map && Map->GetAsc() && Map->GetAsc()->OwnCID() != 0)
            Map->GetAsc()->Disconnect();
        Map = FSavedMap;
        // The lambdas put here by the tests capture locals by reference, and those are gone by
        // now, so the dialog must not stay in place.
        ConnectionDialog = FSavedDialog;
        ShareDllPath = FSavedShare;
        SetLogFileName(FSavedLog);
        AscFixture::TearDown();
    }
    TShownMessages Messages;
    // A reference to the list inside Messages, which therefore has to be declared before it.
    QStringList& Shown = Messages.Texts;

private:
    IMapInterfacePtr FSavedMap;
    TConnectionDialog FSavedDialog;
    QString FSavedShare;
    QString FSavedLog;
};

// The "key=value" lines of Expected as the file holds them.
QStringList SectionLines(const QString& FileName, const QStringList& Expected)
{
    // Looks up just the keys named in Expected, so additional keys in the file go unnoticed. For
    // "port=8405" the key is "port", and the line is rebuilt from the value in the file.
    TCfgStorage s;
    s.LoadFromFile(FileName);
    QStringList lines;
    for (const QString& e : Expected) {
        const QString key = e.section(QLatin1Char('='), 0, 0);
        // The default marks a missing key: "log-file-name=" means present but empty, while
        // "log-file-name=(none)" means it is not there.
        lines << key + QLatin1Char('=') + s.ReadString(QStringLiteral("Connection"), key, QStringLiteral("(none)"));
    }
    return lines;
}

// The connection step on File: the text it raised, empty when none.
QString ConnectionRaises(const QString& File)
{
    // Turns EMsg alone into text; another exception type passes through and fails the test.
    TConnectionOnly login;
    login.FAscFileName = File;
    try {
        login.Init_Connection();
    } catch (const EMsg& e) {
        return e.Msg();
    }
    return QString();
}

} // namespace

TEST_P(ConnectionFile, Case)
{
    const TAscCase& c = GetParam();
    const QString file = Dir.file(QStringLiteral("karbolinex.asc"));
    if (c.FileIsFolder) {
        // A folder under the file's own name makes both the reading and the writing fail.
        ASSERT_TRUE(QDir().mkpath(file));
    }
    if (c.FileText) {
        // The file object ends with this block, which flushes and closes the file before the login
        // reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.FileText->toUtf8());
    }
    bool asked = false;
    TConnectionEntries proposed;
    ConnectionDialog = [&](TConnectionEntries& e) {
        asked = true;
        // The proposal is copied before the answer overwrites the same entries, as the checks
        // below need both.
        proposed = e;
        // Returning false is how the dialog reports a cancel, and the step then raises its text
        // about the missing connection.
        if (!c.Answer)
            return false;
        e = *c.Answer;
        return true;
    };
    const QString raised = ConnectionRaises(file);
    EXPECT_EQ(raised, c.RaisedText);
    EXPECT_EQ(asked, c.DialogExpected);
    if (c.DialogExpected) {
        // Checked just for an expected dialog; otherwise proposed still holds its initial values.
        EXPECT_EQ(proposed.Address, c.ProposedAddress);
        EXPECT_EQ(proposed.Port, c.ProposedPort);
    }
    EXPECT_EQ(Shown, c.Shown);
    if (!c.FileAfter.isEmpty()) {
        EXPECT_EQ(SectionLines(file, c.FileAfter), c.FileAfter);
    }
    // The sequence went on to the connection exactly when nothing was raised.
    EXPECT_EQ(Map->GetAsc()->OwnCID() != 0, c.RaisedText.isEmpty());
}

// The generator names the tests by their case, for example Cases/ConnectionFile.Case/NoFile, so
// one row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectionFile, testing::ValuesIn(cCases),
                         [](const testing::TestParamInfo<TAscCase>& i) { return std::string(i.param.Name); });

// A server named by its host without a port is PostgreSQL at its own port,
// where "/setup" made it: the connect is tried there, and the refusal names it.
TEST_F(ConnectionFile, AHostWithoutAPortIsTriedAtThePostgresPort)
{
    const QString file = Dir.file(QStringLiteral("karbolinex.asc"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The top-level domain "invalid" is reserved and never resolves, so the connect fails
        // without reaching a server.
        f.write("[Connection]\naddress=server.invalid\n");
    }
    bool asked = false;
    // Accepts the entries unchanged and records the call, so an unwanted question shows up in
    // asked.
    ConnectionDialog = [&](TConnectionEntries&) { return asked = true; };
    const QString raised = ConnectionRaises(file);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(raised.contains(QStringLiteral("server.invalid:5432"))) << raised.toStdString();
}

TEST_F(ConnectionFile, TheLogFileNameMovesTheLog)
{
    const QString file = Dir.file(QStringLiteral("karbolinex.asc"));
    const QString log = Dir.file(QStringLiteral("elsewhere.log"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[Connection]\naddress=<dll>\nport=8403\nlog-file-name=%1\n").arg(log).toUtf8());
    // The text may still sit in the buffer of QFile, so the file must be closed before the login
    // reads it.
    f.close();
    TConnectionOnly login;
    login.FAscFileName = file;
    // Called directly, since an exception would be a failure here. TearDown sets the previous log
    // file name again.
    login.Init_Connection();
    EXPECT_EQ(LogFileName(), log);
}

TEST_F(ConnectionFile, ARefusedConnectionRaisesTheServersText)
{
    const QString file = Dir.file(QStringLiteral("karbolinex.asc"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Address and port are both given, and the loopback address keeps the attempt on this machine.
    f.write("[Connection]\naddress=127.0.0.1\nport=1\n");
    f.close();
    TConnectionOnly login;
    login.FAscFileName = file;
    try {
        login.Init_Connection();
        // Reached when nothing was thrown. ADD_FAILURE records the failure and lets the test go on
        // to the check of OwnCID().
        ADD_FAILURE() << "no exception";
    } catch (const EMsg& e) {
        // The wording depends on the failed connect, so the test asks just for some text.
        EXPECT_FALSE(e.Msg().isEmpty());
    }
    EXPECT_EQ(Map->GetAsc()->OwnCID(), 0);
}

TEST_F(ConnectionFile, AShareLoginRefusedRaisesTheServersText)
{
    try {
        // Takes the server straight from its arguments, without a connection file; a refusal must
        // leave the client at 0 as well.
        TMapLogin::ShareLogin(QStringLiteral("127.0.0.1"), 1, 1);
        ADD_FAILURE() << "no exception";
    } catch (const EMsg& e) {
        EXPECT_FALSE(e.Msg().isEmpty());
    }
    EXPECT_EQ(Map->GetAsc()->OwnCID(), 0);
}

TEST_F(ConnectionFile, TheLogoutDeletesTheTemporaryFolderWithItsFiles)
{
    const QString dir = GetAppTempDir();
    // The file lies one level down, so deleting just the top level's files would not be enough.
    // Its folder is made before the open, because QFile does not create folders.
    QFile f(dir + QStringLiteral("sub/left.tmp"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("sub")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TConnectionOnly().Done_TempFiles();
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(ConnectionDialog, TheInputDialogOffersTheFourRowsAndWritesThemBack)
{
    TConnectionEntries e;
    e.Address = QStringLiteral("<dll>");
    e.Port = 8403;
    e.ShareDllPath = QStringLiteral("../ShareDll/");
    QString title;
    QStringList labels;
    // Starts as true so that the test fails if the hook below never runs.
    bool okWhileEmpty = true;
    // The hook works the dialog from inside while ConnectionInputDialog is still waiting for it.
    // It just collects values, and the checks follow after the call.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
        title = d.windowTitle();
        for (int i = 0; i < 4; ++i)
            if (auto* l = d.Panel1()->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i)))
                labels << l->text();
        // Empties the address and presses OK. The dialog stays visible, so okWhileEmpty becomes
        // false, and the same dialog can be filled in and confirmed a second time.
        auto* address = qobject_cast<QLineEdit*>(d.RowControl(0));
        address->selectAll();
        QTest::keyClick(address, Qt::Key_Delete);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        okWhileEmpty = !d.isVisible();
        QTest::keyClicks(address, QStringLiteral("server.example"));
        qobject_cast<QLineEdit*>(d.RowControl(1))->setText(QStringLiteral("8500"));
        qobject_cast<QLineEdit*>(d.RowControl(2))->setText(QStringLiteral("/tmp/k.log"));
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    };
    const bool ok = ConnectionInputDialog(e);
    // The hook is static and captures locals of this test, so it is cleared as soon as the dialog
    // has returned.
    TInputEditDlg::OnShownForTest = nullptr;
    EXPECT_TRUE(ok);
    EXPECT_EQ(title, QStringLiteral("Připojení ke VAD avozodu"));
    // Must stop the test on a mismatch, since the lines below index the list up to 3.
    ASSERT_EQ(labels.size(), 4);
    EXPECT_TRUE(labels[0].contains(QStringLiteral("Adresa serveru")));
    EXPECT_TRUE(labels[1].contains(QStringLiteral("Port")));
    EXPECT_TRUE(labels[2].contains(QStringLiteral("Cesta pro log soubor")));
    EXPECT_TRUE(labels[3].contains(QStringLiteral("Cesta knihovny sdílení")));
    // The address is required: OK does not close the dialog without one.
    EXPECT_FALSE(okWhileEmpty);
    EXPECT_EQ(e.Address, QStringLiteral("server.example"));
    EXPECT_EQ(e.Port, 8500);
    EXPECT_EQ(e.LogFileName, QStringLiteral("/tmp/k.log"));
    // Row 3 was not touched, so its initial value has to come back unchanged.
    EXPECT_EQ(e.ShareDllPath, QStringLiteral("../ShareDll/"));
}

TEST(ConnectionDialog, ThePlacementGoesToTheProgramsSettingsWhileItIsShown)
{
    karbo::test::TempDir dir;
    const QString asc = dir.file(QStringLiteral("k.asc"));
    class TOnlyConnection : public TMapLogin
    {
    public:
        using TMapLogin::Init_Connection;
    };
    // There is no fixture here to restore the dialog, so the test keeps the old one itself.
    auto saved = ConnectionDialog;
    // Starts as true so that a dialog that was never asked for fails the check below.
    bool during = true;
    ConnectionDialog = [&](TConnectionEntries&) {
        during = FormPlacementInCfg;
        // The cancel makes Init_Connection raise EMsg before it connects, so no client is needed.
        return false;
    };
    TOnlyConnection login;
    login.FAscFileName = asc;
    EXPECT_THROW(login.Init_Connection(), EMsg);
    ConnectionDialog = saved;
    EXPECT_FALSE(during);
    // The flag must be true again although the step was left by an exception.
    EXPECT_TRUE(FormPlacementInCfg);
}

} // namespace connectionfiletest
