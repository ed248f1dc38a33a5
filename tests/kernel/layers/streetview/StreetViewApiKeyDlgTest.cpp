// The key dialog over the key store, with an in-memory key-value server
// standing in for the application server and a GUI registry that counts its
// refreshes. The stored values are searched for the keys in every form.
#include "kernel/base/MapInterface.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/display/MapInterface.h"
#include "kernel/layers/streetview/StreetViewApiKeyDlg.h"
#include "support/LogCapture.h"
#include "support/WebMapKeyServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace streetviewapikeydlgtest {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The server of the tests: "SRV-7", the application "Dispecink".
class TKeyServer : public karbo::test::TWebMapKeyServer
{
public:
    // The name becomes the first part of the server key's entry, "SRV-7\ApiKey", which the last
    // test writes directly.
    TKeyServer() { Installation = u("SRV-7"); }
};

// Only RefreshControls is counted, so a call of RefreshCfg can neither satisfy nor spoil the check
// for exactly one refresh.
class TCountingGui : public IMapGUI
{
public:
    int Refreshes = 0;
    void RefreshCfg() override {}
    void RefreshControls() override { ++Refreshes; }
};

// The length decides the masked form: a third of ten is three, so the dialog shows "SRV...890".
const QString cServerKey = u("SRVKEY7890");     // ten characters
const QString cAppKey = u("app-key-&=Zz12");

// Gives each test its own key server and GUI, wired into the global map and provider. Tests store
// keys first and open the dialog afterwards, since it is filled once while opening.
class KeyDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Map = TMapInterface::Create();
        Map->SetGUI(Gui);
        // The lambda holds its own shared pointer to the server, so the key functions work on the
        // very object whose Values the tests inspect and change.
        SetApiKeyServerProvider([s = Server] { return s; });
    }
    void TearDown() override
    {
        // Dropping the provider releases its hold on this test's server and keeps it from being
        // used by the next test.
        SetApiKeyServerProvider(nullptr);
        Map.reset();
    }
    // A dialog filled as it opens.
    std::unique_ptr<TfrmStreetViewApiKey> Open()
    {
        auto dialog = std::make_unique<TfrmStreetViewApiKey>();
        dialog->BeforeExecute();
        return dialog;
    }
    // Both keys are written whatever the mode, so a test can also tell whether the key that is not
    // selected survives.
    void Store(int Mode)
    {
        WriteApiKey(aksServer, cServerKey);
        WriteApiKey(aksClient, cAppKey);
        SetApiKeyMode(uint8_t(Mode));
    }

    std::shared_ptr<TKeyServer> Server = std::make_shared<TKeyServer>();
    std::shared_ptr<TCountingGui> Gui = std::make_shared<TCountingGui>();
};

struct TOpenCase
{
    const char* Name;
    int Mode;
    bool Use;
    const char* Checked; // the radio button checked
    bool SrvReadOnly, AppReadOnly;
};

// GoogleTest finds this overload through the namespace of TOpenCase and prints the case's name in
// messages, not the bytes of the struct.
void PrintTo(const TOpenCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class KeyDialogOpens : public KeyDialog, public ::testing::WithParamInterface<TOpenCase>
{
};

} // namespace

TEST_P(KeyDialogOpens, ShowsTheStoredModeAndItsEditRule)
{
    const TOpenCase& c = GetParam();
    Store(c.Mode);
    const auto dialog = Open();
    EXPECT_EQ(dialog->chbUse->isChecked(), c.Use);
    // The casts give the list one element type; with different widget pointers the loop could not
    // deduce it.
    for (QWidget* w : {static_cast<QWidget*>(dialog->rbtUnAut), static_cast<QWidget*>(dialog->rbtSrv),
                       static_cast<QWidget*>(dialog->rbtApp), static_cast<QWidget*>(dialog->edtSrv),
                       static_cast<QWidget*>(dialog->edtApp)})
        EXPECT_EQ(w->isEnabled(), c.Use) << w->objectName().toStdString();
    // The button is looked up by its object name, so a misspelt name in a case yields null and
    // stops the test at the next line.
    QRadioButton* checked = dialog->findChild<QRadioButton*>(QString::fromLatin1(c.Checked));
    ASSERT_TRUE(checked);
    EXPECT_TRUE(checked->isChecked());
    // Read-only is checked apart from enabled: in mode 0 the edits are disabled and read-only, in
    // mode 3 they are enabled and still read-only.
    EXPECT_EQ(dialog->edtSrv->isReadOnly(), c.SrvReadOnly);
    EXPECT_EQ(dialog->edtApp->isReadOnly(), c.AppReadOnly);
    // The server key appears masked in every mode, even where its edit is writable, while the
    // application key is shown in full.
    EXPECT_EQ(dialog->edtSrv->text(), u("SRV...890"));
    EXPECT_EQ(dialog->edtApp->text(), cAppKey);
}

// Modes 0 and 3 both select rbtUnAut and differ only in the check box. Mode 7 stands for any value
// the dialog does not know and must look like mode 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeyDialogOpens,
    ::testing::Values(TOpenCase{"off", 0, false, "rbtUnAut", true, true},
                      TOpenCase{"server_key", 1, true, "rbtSrv", false, true},
                      TOpenCase{"application_key", 2, true, "rbtApp", true, false},
                      TOpenCase{"built_in_key", 3, true, "rbtUnAut", true, true},
                      TOpenCase{"unknown_mode_keeps_the_preselection", 7, false, "rbtUnAut", true, true}),
    [](const ::testing::TestParamInfo<TOpenCase>& Info) { return std::string(Info.param.Name); });

TEST_F(KeyDialog, TheCaptionsAndHintsAreTheDialogsOwn)
{
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), u("Nastavení Google API Key"));
    EXPECT_EQ(dialog->chbUse->text(), u("Aktivovat"));
    EXPECT_EQ(dialog->rbtUnAut->text(), u("Neautorizovaný přístup"));
    EXPECT_EQ(dialog->rbtSrv->text(), u("Serverový klíč"));
    EXPECT_EQ(dialog->rbtApp->text(), u("Aplikační klíč"));
    EXPECT_EQ(dialog->edtSrv->toolTip(), u("Klíč může být použit pro jakoukoliv aplikaci serveru"));
    EXPECT_EQ(dialog->edtApp->toolTip(), u("Klíč je určen pro výhradní použití touto aplikací"));
    EXPECT_EQ(dialog->sbtOK->text(), u("OK"));
    EXPECT_EQ(dialog->sbtCancel->text(), u("Návrat"));
}

TEST_F(KeyDialog, ClickingAKindOfKeyMakesOnlyItsEditWritable)
{
    // Mode 3 leaves both edits read-only, so each click below has a visible effect.
    Store(3);
    const auto dialog = Open();
    dialog->rbtApp->click();
    EXPECT_TRUE(dialog->edtSrv->isReadOnly());
    EXPECT_FALSE(dialog->edtApp->isReadOnly());
    dialog->rbtSrv->click();
    EXPECT_FALSE(dialog->edtSrv->isReadOnly());
    EXPECT_TRUE(dialog->edtApp->isReadOnly());
    dialog->chbUse->setChecked(false);
    EXPECT_FALSE(dialog->edtSrv->isEnabled());
    EXPECT_FALSE(dialog->rbtApp->isEnabled());
}

// The length of each shown part is the key's length divided by three, rounded down: 10 gives 3, 8
// gives 2, 3 gives 1. For two characters it is 0, and the text comes back unchanged, as does an
// empty one.
TEST_F(KeyDialog, MaskKeyShowsTheOuterThirds)
{
    EXPECT_EQ(TfrmStreetViewApiKey::MaskKey(u("0123456789")), u("012...789"));
    EXPECT_EQ(TfrmStreetViewApiKey::MaskKey(u("abc")), u("a...c"));
    EXPECT_EQ(TfrmStreetViewApiKey::MaskKey(u("ab")), u("ab"));
    EXPECT_EQ(TfrmStreetViewApiKey::MaskKey(QString()), QString());
    EXPECT_EQ(TfrmStreetViewApiKey::MaskKey(u("abcdefgh")), u("ab...gh"));
}

// One run of the dialog: the mode stored before, the user's actions, and the mode and both keys
// expected in the store after OK. A null Click leaves the radio buttons alone.
struct TOkCase
{
    const char* Name;
    int StoredMode;
    // What the user does: check "Aktivovat" or not, the kind clicked, the
    // edits' new texts (null: untouched).
    bool Use;
    const char* Click;
    const char* NewSrv;
    const char* NewApp;
    int Mode;
    const char* ServerKey;
    const char* AppKey;
};

void PrintTo(const TOkCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class KeyDialogOk : public KeyDialog, public ::testing::WithParamInterface<TOkCase>
{
};

TEST_P(KeyDialogOk, StoresTheModeAndTheKeysAndRefreshesTheControls)
{
    const TOkCase& c = GetParam();
    Store(c.StoredMode);
    karbo::test::LogCapture capture;
    const auto dialog = Open();
    // The box is set before the click because click() does nothing on a disabled button, and the
    // radio buttons are disabled while the box is unchecked.
    dialog->chbUse->setChecked(c.Use);
    if (c.Click)
        dialog->findChild<QRadioButton*>(QString::fromLatin1(c.Click))->click();
    if (c.NewSrv)
        dialog->edtSrv->setText(QString::fromUtf8(c.NewSrv));
    if (c.NewApp)
        dialog->edtApp->setText(QString::fromUtf8(c.NewApp));
    // The argument is the dialog's result: 1 accepts and stores, while 0, used in the cancel test,
    // stores nothing and returns false.
    EXPECT_TRUE(dialog->ExecuteResult(1));
    EXPECT_EQ(GetApiKeyMode(), c.Mode);
    // In the first case the edit still holds the masked "SRV...890". Reading back the full key
    // proves that an untouched mask is not saved over it.
    EXPECT_EQ(ReadApiKey(aksServer), QString::fromUtf8(c.ServerKey));
    EXPECT_EQ(ReadApiKey(aksClient), QString::fromUtf8(c.AppKey));
    EXPECT_EQ(Gui->Refreshes, 1);
    // No key in plain text among the stored values, nor in the log.
    for (const QString& key : {cServerKey, cAppKey, QString::fromUtf8(c.ServerKey), QString::fromUtf8(c.AppKey)})
        for (auto it = Server->Values.cbegin(); it != Server->Values.cend(); ++it) {
            EXPECT_FALSE(it.value().contains(key)) << it.key().toStdString();
            // A key that was merely Base64-encoded would pass the check above, so each value is
            // decoded and searched again. The old and the new keys are both looked for.
            EXPECT_FALSE(QString::fromLatin1(QByteArray::fromBase64(it.value().toLatin1())).contains(key))
                << it.key().toStdString();
            EXPECT_FALSE(capture.Raw().contains(key));
        }
}

// The choices map to modes: server key 1, application key 2, built-in key 3, unchecked 0. A key
// whose edit was not changed stays stored even when another kind is chosen.
INSTANTIATE_TEST_SUITE_P(
    Choices, KeyDialogOk,
    ::testing::Values(
        TOkCase{"server_key_unchanged_keeps_the_stored_key", 1, true, nullptr, nullptr, nullptr, 1, "SRVKEY7890",
                "app-key-&=Zz12"},
        TOkCase{"server_key_changed", 3, true, "rbtSrv", "NEWSRVKEY-42", nullptr, 1, "NEWSRVKEY-42",
                "app-key-&=Zz12"},
        TOkCase{"application_key", 1, true, "rbtApp", nullptr, "fresh-app-key", 2, "SRVKEY7890", "fresh-app-key"},
        TOkCase{"application_to_built_in_keeps_the_application_key", 2, true, "rbtUnAut", nullptr, nullptr, 3,
                "SRVKEY7890", "app-key-&=Zz12"},
        TOkCase{"unchecked_stores_0_and_keeps_both_keys", 2, false, nullptr, nullptr, nullptr, 0, "SRVKEY7890",
                "app-key-&=Zz12"}),
    [](const ::testing::TestParamInfo<TOkCase>& Info) { return std::string(Info.param.Name); });

TEST_F(KeyDialog, CancelStoresNothing)
{
    Store(1);
    // This is a copy by value, so later writes to the server cannot change it, and the comparison
    // below covers every entry.
    const QMap<QString, QString> before = Server->Values;
    const auto dialog = Open();
    // The changes come before the cancel so that there is something that could wrongly be saved.
    dialog->rbtApp->click();
    dialog->edtApp->setText(u("other"));
    EXPECT_FALSE(dialog->ExecuteResult(0));
    EXPECT_EQ(Server->Values, before);
    EXPECT_EQ(Gui->Refreshes, 0);
}

TEST_F(KeyDialog, KeysCountOnlyForTheirServerAndApplication)
{
    Store(2);
    Server->Client = u("Jiná aplikace");
    EXPECT_EQ(ReadApiKey(aksClient), QString());
    // The application's name compares without regard to case.
    Server->Client = u("DISPECINK");
    // QMap tells upper from lower case, so the value is copied to an entry under the new spelling.
    // It was written for "Dispecink" and must still be accepted for "DISPECINK".
    Server->Values[u("DISPECINK\\ApiKey")] = Server->Values.value(u("Dispecink\\ApiKey"));
    EXPECT_EQ(ReadApiKey(aksClient), cAppKey);
    // The application's entry is still in place, yet its key reads as empty too: it is bound to
    // the installation as well as to the application.
    Server->Installation = u("SRV-8");
    EXPECT_EQ(ReadApiKey(aksServer), QString());
    EXPECT_EQ(ReadApiKey(aksClient), QString());
    // Without a provider, reading yields an empty string and does not fail; GetApiKey does the
    // same although mode 2 was stored.
    SetApiKeyServerProvider(nullptr);
    EXPECT_EQ(ReadApiKey(aksServer), QString());
    EXPECT_EQ(ReadApiKey(aksClient), QString());
    EXPECT_EQ(GetApiKey(), QString());
}

TEST_F(KeyDialog, AValueWrittenBeforeEncipheringStillReads)
{
    // An earlier release kept the text encoding of the same content.
    Server->Values[u("SRV-7\\ApiKey")] = QString::fromLatin1(QByteArray("SRV-7|old-key").toBase64());
    EXPECT_EQ(ReadApiKey(aksServer), u("old-key"));
    // Writing the same key again replaces the old form: the decoded entry no longer contains the
    // key, and reading still returns it.
    WriteApiKey(aksServer, u("old-key"));
    EXPECT_FALSE(QByteArray::fromBase64(Server->Values.value(u("SRV-7\\ApiKey")).toLatin1()).contains("old-key"));
    EXPECT_EQ(ReadApiKey(aksServer), u("old-key"));
}

} // namespace streetviewapikeydlgtest
