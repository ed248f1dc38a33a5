// The configuration dialog of the web map services over services of the
// tests' own on 127.0.0.1: opening over stored services that answer, fail
// or offer no supported coordinate system; connecting, editing, the column
// of node levels, closing and saving back into the layer's configuration;
// the connection settings. Every question and value entry is answered
// through the dialogs' seams.
#include "WmsFixture.h"
#include "WmsTestServer.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/wms/WmsConfigDlg.h"
#include "kernel/layers/wms/WmsRequests.h"
#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QSplitter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace wmsconfigdlgtest {

using namespace wmsfixture;
using namespace wmstestserver;

quint16 deadPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

class TCfgMgrDouble : public ICfgMgr
{
public:
    bool EditCfg(uint32_t UserID, const QString& StartFrame) override
    {
        Edited << StartFrame;
        (void)UserID;
        return Changed;
    }
    void SaveConfiguration(bool) override { ++Saves; }
    QStringList Edited;
    bool Changed = false;
    int Saves = 0;
};

class WmsConfigDlg : public testing::Test
{
protected:
    void SetUp() override
    {
        FRandom = TfrmWmsConfig::RandomNumber;
        Map = TMapInterface::Create();
        Map->SetCfg(CfgMgr);
        Cfg = TLayerConfig::Create<TLayerWmsCfg>();
        Cfg->SetProxyConnectionType(pctNone);
        Cfg->SetConnectionTimeout(700);
        TService live;
        live.CRS = {u("EPSG:102067"), u("EPSG:2065")};
        Server.Services[u("live")] = live;
        TService other;
        other.CRS = {u("EPSG:3857")};
        Server.Services[u("other")] = other;
    }
    void TearDown() override
    {
        Dialog.reset();
        TInputEditDlg::OnShownForTest = nullptr;
        TfrmWmsConfig::RandomNumber = FRandom;
        Map.reset();
    }

    // The stored live service: its caption, second CRS, JPEG, HTML, node
    // levels, adjustments and only "budovy" of its levels.
    TWmsServiceCfgPtr StoreLive()
    {
        const TWmsServiceCfgPtr s = Cfg->ServiceAdd();
        s->SetUse(true);
        s->SetName(u("Wms0001"));
        s->SetCaption(u("Moje mapa"));
        s->SetUrl(Server.Url(u("live")));
        s->SetVersion(u("1.3.0"));
        s->SetCRSCode(ct2065);
        s->SetMapFormat(itJpeg);
        s->SetInfoFormat(ttHtml);
        s->SetDrawNodeLevel(true);
        s->SetBrightness(15);
        s->SetContrast(-5);
        s->SetGamma(1.4f);
        s->SetOpacity(200);
        s->SetPassword(u("tajné"));
        for (TWinID w = 0; w < WinIDCount; ++w)
            s->SetDraw(w, w != 2);
        const TWmsLevelPtr top = TWmsLevel::Create();
        top->SetName(u("Mapa"));
        top->SetCaption(u("Celá mapa"));
        const TWmsLevelPtr b = top->AddLevel();
        b->SetName(u("budovy"));
        b->SetCaption(u("Moje budovy"));
        b->SetDraw(1, false);
        s->SetLevels(top);
        return s;
    }
    TWmsServiceCfgPtr StoreDead()
    {
        const TWmsServiceCfgPtr s = Cfg->ServiceAdd();
        s->SetUse(true);
        s->SetName(u("Wms0002"));
        s->SetCaption(u("Mrtvá"));
        s->SetUrl(u("http://127.0.0.1:") + QString::number(deadPort()) + u("/x/wms"));
        s->SetVersion(u("1.1.1"));
        s->SetCRSCode(ct102067);
        const TWmsLevelPtr top = TWmsLevel::Create();
        top->SetName(u("Vše"));
        top->AddLevel()->SetName(u("a"));
        s->SetLevels(top);
        return s;
    }
    TWmsServiceCfgPtr StoreOther()
    {
        const TWmsServiceCfgPtr s = Cfg->ServiceAdd();
        s->SetUse(true);
        s->SetName(u("Wms0003"));
        s->SetCaption(u("Jiná"));
        s->SetUrl(Server.Url(u("other")));
        return s;
    }

    TfrmWmsConfig& Open()
    {
        Dialog = std::make_unique<TfrmWmsConfig>(Cfg);
        Dialog->BeforeExecute();
        return *Dialog;
    }
    TWmsServiceNodeData* Data(PVirtualNode Node) const { return TfrmWmsConfig::ServiceData(Dialog->trvServices, Node); }
    PVirtualNode Level(PVirtualNode Service, const QString& Tag) const { return Dialog->FindLevelNode(Service, Tag); }
    QString Text(PVirtualNode Node, int Column) const { return Dialog->trvServices->Text(Node, Column); }

    // Answers the "Nová WMS" value entries in turn: each row's text, or the
    // cancel once none are left; records what each entry showed first.
    void AnswerEntries(QList<QStringList> Answers)
    {
        Pending = Answers;
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& D) {
            QStringList shown;
            for (int r = 0; r < D.RowCount(); ++r)
                if (auto* e = qobject_cast<QLineEdit*>(D.RowControl(r)))
                    shown << e->text();
            Shown << shown;
            Titles << D.windowTitle();
            if (Pending.isEmpty()) {
                D.CancelBtn()->click();
                return;
            }
            const QStringList a = Pending.takeFirst();
            for (int r = 0; r < D.RowCount() && r < a.size(); ++r)
                if (auto* e = qobject_cast<QLineEdit*>(D.RowControl(r)))
                    e->setText(a[r]);
            D.OkBtn()->click();
        };
    }

    TWmsTestServer Server;
    std::shared_ptr<TCfgMgrDouble> CfgMgr = std::make_shared<TCfgMgrDouble>();
    TLayerWmsCfgPtr Cfg;
    std::unique_ptr<TfrmWmsConfig> Dialog;
    QList<QStringList> Pending;
    QList<QStringList> Shown;
    QStringList Titles;
    std::function<quint32()> FRandom;
};

// ---- opening -------------------------------------------------------------------------------------

TEST_F(WmsConfigDlg, OpeningAsksEachServiceAndLaysTheStoredConfigurationOver)
{
    StoreLive();
    StoreDead();
    StoreOther();
    TScriptedMessages messages;
    QElapsedTimer timer;
    timer.start();
    Open();
    EXPECT_LT(timer.elapsed(), 3 * Cfg->ConnectionTimeout() + 2000);
    const QList<PVirtualNode> nodes = Dialog->ServiceNodes();
    ASSERT_EQ(nodes.size(), 2) << "the service without a supported coordinate system is dropped";
    EXPECT_EQ(messages.Texts.filter(u("nebude připojena")).size(), 1);

    const PVirtualNode live = nodes[0];
    const TWmsServiceNodeData* d = Data(live);
    ASSERT_TRUE(d);
    EXPECT_FALSE(live->Disabled);
    EXPECT_EQ(live->CheckState, csCheckedNormal);
    EXPECT_EQ(Text(live, TfrmWmsConfig::colCaption), u("Moje mapa"));
    EXPECT_EQ(Text(live, TfrmWmsConfig::colCRS), u("S-JTSK (Ferro) / Krovak (EPSG:2065)"));
    EXPECT_EQ(Text(live, TfrmWmsConfig::colMapFormat), u("Jpeg obrázek"));
    EXPECT_EQ(Text(live, TfrmWmsConfig::colInfoFormat), u("Webová stránka"));
    EXPECT_EQ(Text(live, TfrmWmsConfig::colMaxSize), u("2048x2048 [px]"));
    EXPECT_EQ(d->FPassword, u("tajné"));
    EXPECT_TRUE(d->FDrawNodeLevel);
    EXPECT_EQ(d->FPicture.Brightness, 15);
    EXPECT_EQ(d->FPicture.Contrast, -5);
    EXPECT_FLOAT_EQ(d->FPicture.Gamma, 1.4f);
    EXPECT_EQ(d->FPicture.Opacity, 200);
    EXPECT_FALSE(d->GetDraw(2));
    EXPECT_EQ(Level(live, u("Mapa\\budovy"))->CheckState, csCheckedNormal);
    EXPECT_EQ(Level(live, u("Mapa\\silnice"))->CheckState, csUncheckedNormal) << "not in the configuration";
    EXPECT_EQ(Level(live, u("Mapa"))->CheckState, csMixedNormal);
    const TWmsLevelNodeData* budovy = TfrmWmsConfig::LevelData(Dialog->trvServices, Level(live, u("Mapa\\budovy")));
    EXPECT_EQ(budovy->FCaption, u("Moje budovy"));
    EXPECT_FALSE(budovy->GetDraw(1));

    const PVirtualNode dead = nodes[1];
    EXPECT_TRUE(dead->Disabled);
    EXPECT_EQ(Text(dead, TfrmWmsConfig::colErrorCode), u("Chyba komunikace s http serverem"));
    EXPECT_FALSE(Text(dead, TfrmWmsConfig::colErrorText).isEmpty());
    EXPECT_EQ(Text(dead, TfrmWmsConfig::colCaption), u("Mrtvá"));
}

TEST_F(WmsConfigDlg, AServicesTextsReachTheMessagesAsTextNotMarkUp)
{
    Dialog = std::make_unique<TfrmWmsConfig>(Cfg);
    TService marked;
    marked.Title = u("Mapa &lt;b&gt;tučně&lt;/b&gt;");
    ASSERT_TRUE(Dialog->AddServiceNode(u("Wms0100"), u("http://x/wms"), WmsParseDocument(capabilities(marked)), {}, {}));
    TScriptedMessages messages;
    Dialog->Apply();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(u("Mapa &lt;b&gt;tučně&lt;/b&gt;"))) << messages.Texts[0].toStdString();
}

TEST_F(WmsConfigDlg, ACapabilitiesFileAddsATrialService)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u("caps.xml"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(capabilities(TService{}));
    file.close();
    const auto old = TfrmWmsConfig::ChooseCapabilitiesFile;
    TfrmWmsConfig::ChooseCapabilitiesFile = [name] { return name; };
    Open();
    Dialog->sbtAddCapabilitiesClick();
    TfrmWmsConfig::ChooseCapabilitiesFile = old;
    ASSERT_EQ(Dialog->ServiceNodes().size(), 1);
    EXPECT_EQ(Data(Dialog->ServiceNodes()[0])->FName, u("Pokus"));
    EXPECT_EQ(Data(Dialog->ServiceNodes()[0])->FUrl, u("URL"));
    EXPECT_EQ(Text(Dialog->ServiceNodes()[0], TfrmWmsConfig::colCaption), u("Zkušební mapa"));
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(WmsConfigDlg, ASilentServiceOpensDisabledWithinItsTimeOut)
{
    TService silent;
    silent.StallCapabilities = true;
    Server.Services[u("silent")] = silent;
    Cfg->SetRequestTimeout(1);
    StoreLive();
    const TWmsServiceCfgPtr s = StoreOther();
    s->SetUrl(Server.Url(u("silent")));
    QElapsedTimer timer;
    timer.start();
    Open();
    EXPECT_LT(timer.elapsed(), 2 * Cfg->RequestTimeout() * 1000 + 2000);
    ASSERT_EQ(Dialog->ServiceNodes().size(), 2);
    const PVirtualNode node = Dialog->ServiceNodes()[1];
    EXPECT_TRUE(node->Disabled);
    EXPECT_EQ(Text(node, TfrmWmsConfig::colErrorCode), u("Chyba komunikace s http serverem"));
    EXPECT_EQ(Text(node, TfrmWmsConfig::colErrorText), u("Vypršel časový limit pro zpracování požadavku"));
    EXPECT_EQ(Text(node, TfrmWmsConfig::colCaption), u("Jiná")) << "its stored caption";
}

TEST_F(WmsConfigDlg, ThePlacementKeepsTheLowerTreesHeightAndBothHeaders)
{
    StoreLive();
    Open();
    Dialog->resize(900, 600);
    Dialog->show();
    QCoreApplication::processEvents();
    const QList<int> sizes = Dialog->Splitter->sizes();
    Dialog->Splitter->setSizes({sizes[0] + sizes[1] - 150, 150});
    Dialog->trvServices->Header().Columns().Items(TfrmWmsConfig::colMaxSize)->SetWidth(222);
    Dialog->trvLevels->Header().Columns().Items(1)->SetWidth(111);
    QCoreApplication::processEvents();
    const int height = Dialog->trvLevels->height();
    Dialog->FormStorage.Save(*Dialog);
    Dialog->hide();

    TfrmWmsConfig again(Cfg);
    again.resize(900, 600);
    again.show();
    again.FormStorage.Restore(again);
    QCoreApplication::processEvents();
    EXPECT_EQ(again.trvLevels->height(), height);
    EXPECT_EQ(again.trvServices->Header().Columns().Items(TfrmWmsConfig::colMaxSize)->Width(), 222);
    EXPECT_EQ(again.trvLevels->Header().Columns().Items(1)->Width(), 111);
}

TEST_F(WmsConfigDlg, ANodeWithoutAStoredServiceKeepsItsDefaultsAfterAWarning)
{
    Dialog = std::make_unique<TfrmWmsConfig>(Cfg);
    Dialog->AddServiceNode(u("Wms7777"), Server.Url(u("live")), WmsParseDocument(capabilities(TService{})), {}, {});
    TScriptedMessages messages;
    Dialog->Apply();
    EXPECT_EQ(messages.Texts,
              QStringList{u("Konfigurace WMS \"Zkušební mapa\" nenalezena!<BR>Načítám standardní údaje.")});
}

// ---- connecting ------------------------------------------------------------------------------------

TEST_F(WmsConfigDlg, AConnectedServiceIsStoredWithoutTheQueryOfItsAddress)
{
    Open();
    TfrmWmsConfig::RandomNumber = [] { return 42u; };
    AnswerEntries({{Server.Url(u("live")) + u("?map=x"), u("jan"), u("heslo")}});
    Dialog->sbtAddClick();
    ASSERT_EQ(Dialog->ServiceNodes().size(), 1);
    const PVirtualNode node = Dialog->ServiceNodes()[0];
    EXPECT_EQ(Titles, QStringList{u("Nová WMS")});
    EXPECT_EQ(Data(node)->FUrl, Server.Url(u("live")));
    EXPECT_EQ(Data(node)->FName, u("Wms0042"));
    EXPECT_EQ(Data(node)->FUserName, u("jan"));
    EXPECT_EQ(Dialog->trvServices->FocusedNode(), node);
    // The top level checked checks all levels.
    EXPECT_EQ(Level(node, u("Mapa"))->CheckState, csCheckedNormal);
    EXPECT_EQ(Level(node, u("Mapa\\silnice\\dalnice"))->CheckState, csCheckedNormal);
    EXPECT_EQ(Dialog->CopiedNode(), node);
    EXPECT_EQ(Dialog->trvLevels->RootNodeCount(), 1);
    // The credentials went with the capabilities request.
    ASSERT_FALSE(Server.Requests().isEmpty());
    EXPECT_FALSE(Server.Requests().last().Header("Authorization").isEmpty());
    EXPECT_EQ(Server.Queries(u("live"), u("GetCapabilities")).size(), 1);
}

TEST_F(WmsConfigDlg, AServiceOutsideTheSupportedCoordinateSystemsIsRefused)
{
    Open();
    TScriptedMessages messages;
    AnswerEntries({{Server.Url(u("other"))}});
    Dialog->sbtAddClick();
    EXPECT_TRUE(Dialog->ServiceNodes().isEmpty());
    EXPECT_EQ(messages.Texts, QStringList{u("Připojovaná WMS neposkytuje data v podporovaných souřadných systémech!"
                                            "<BR>Služba nebude připojena.")});
}

// What answers the capabilities request with some other XML is no service:
// the message names the document, and nothing is added.
TEST_F(WmsConfigDlg, AnAnswerThatIsNoCapabilitiesDocumentIsRefusedWithWhatItWas)
{
    TService login;
    login.CapabilitiesBody = "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body>"
                             "<form><input name=\"user\"/></form></body></html>";
    Server.Services[u("proxy")] = login;
    TService ows;
    ows.CapabilitiesBody = "<?xml version=\"1.0\"?><ows:ExceptionReport xmlns:ows=\"http://www.opengis.net/ows/1.1\">"
                           "<ows:Exception exceptionCode=\"NoApplicableCode\"/></ows:ExceptionReport>";
    Server.Services[u("ows")] = ows;
    Open();
    for (const char* service : {"proxy", "ows"}) {
        TScriptedMessages messages;
        AnswerEntries({{Server.Url(u(service))}});
        Dialog->sbtAddClick();
        EXPECT_TRUE(Dialog->ServiceNodes().isEmpty()) << service;
        ASSERT_EQ(messages.Texts.size(), 1) << service;
        EXPECT_TRUE(messages.Texts[0].startsWith(u("Odpověď služby není popis služby WMS (dokument „") +
                                                 (QByteArray(service) == "proxy" ? u("html") : u("ows:ExceptionReport"))))
            << messages.Texts[0].toStdString();
        EXPECT_TRUE(messages.Texts[0].endsWith(u("<BR>Služba nebude připojena."))) << messages.Texts[0].toStdString();
    }
}

TEST_F(WmsConfigDlg, AFailingServiceIsToldAndTheEntryOfferedAgain)
{
    Open();
    TScriptedMessages messages;
    const QString dead = u("http://127.0.0.1:") + QString::number(deadPort()) + u("/x/wms");
    AnswerEntries({{dead, u("jan"), u("h")}});
    Dialog->sbtAddClick();
    EXPECT_TRUE(Dialog->ServiceNodes().isEmpty());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith(
        u("Chyba připojované WMS!<BR>Chybový kód: Chyba komunikace s http serverem<BR>Popis chyby: ")));
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown[1], (QStringList{dead, u("jan"), u("h")})) << "the values entered are offered again";
}

TEST_F(WmsConfigDlg, WhenEveryNameIsTakenNoNodeIsAdded)
{
    Open();
    TfrmWmsConfig::RandomNumber = [] { return 7u; };
    AnswerEntries({{Server.Url(u("live"))}, {Server.Url(u("live"))}});
    Dialog->sbtAddClick();
    ASSERT_EQ(Dialog->ServiceNodes().size(), 1);
    TScriptedMessages messages;
    Dialog->sbtAddClick();
    EXPECT_EQ(Dialog->ServiceNodes().size(), 1);
    EXPECT_EQ(messages.Texts.size(), 1);
}

// ---- editing ---------------------------------------------------------------------------------------

struct TEditCase
{
    const char* Name;
    int Column;
    // The capabilities of the service, and whether the column is editable.
    std::function<TService()> Service;
    bool Editable;
};
void PrintTo(const TEditCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WmsConfigEditing : public WmsConfigDlg, public testing::WithParamInterface<TEditCase>
{
};

TEST_P(WmsConfigEditing, OnlyCellsWithAChoiceAreEdited)
{
    const TEditCase& c = GetParam();
    Dialog = std::make_unique<TfrmWmsConfig>(Cfg);
    const PVirtualNode node =
        Dialog->AddServiceNode(u("Wms0001"), u("http://x/wms"), WmsParseDocument(capabilities(c.Service())), {}, {});
    ASSERT_TRUE(node);
    EXPECT_EQ(Dialog->trvServicesEditing(node, c.Column), c.Editable);
    EXPECT_FALSE(Dialog->trvServicesEditing(Dialog->LayersNode(node), c.Column)) << "only service nodes";
}

TService twoCrs()
{
    TService s;
    s.CRS = {u("EPSG:102067"), u("EPSG:2065")};
    return s;
}
TService notQueryable()
{
    TService s;
    s.Queryable = false;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WmsConfigEditing,
    testing::Values(TEditCase{"caption", TfrmWmsConfig::colCaption, [] { return TService{}; }, true},
                    TEditCase{"crs_one", TfrmWmsConfig::colCRS, [] { return TService{}; }, false},
                    TEditCase{"crs_two", TfrmWmsConfig::colCRS, twoCrs, true},
                    TEditCase{"map_format_two", TfrmWmsConfig::colMapFormat, [] { return TService{}; }, true},
                    TEditCase{"info_format_queryable", TfrmWmsConfig::colInfoFormat, [] { return TService{}; }, true},
                    TEditCase{"info_format_not_queryable", TfrmWmsConfig::colInfoFormat, notQueryable, false},
                    TEditCase{"max_size", TfrmWmsConfig::colMaxSize, [] { return TService{}; }, false},
                    TEditCase{"url", TfrmWmsConfig::colUrl, [] { return TService{}; }, false}),
    testing::PrintToStringParamName());

TEST_F(WmsConfigDlg, ADisabledServiceIsNotEdited)
{
    StoreDead();
    Open();
    ASSERT_EQ(Dialog->ServiceNodes().size(), 1);
    EXPECT_FALSE(Dialog->trvServicesEditing(Dialog->ServiceNodes()[0], TfrmWmsConfig::colCaption));
}

TEST_F(WmsConfigDlg, LevelEditsAndChecksReachBothTrees)
{
    StoreLive();
    Open();
    const PVirtualNode live = Dialog->ServiceNodes()[0];
    Dialog->trvServices->SetFocusedNode(live);
    ASSERT_EQ(Dialog->CopiedNode(), live);
    const PVirtualNode top = Dialog->trvLevels->GetFirst();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->ChildCount(), 2);
    EXPECT_EQ(top->CheckState, csMixedNormal);
    const PVirtualNode roads = top->Children[1].get();
    EXPECT_EQ(Dialog->trvLevels->Text(roads, 0), u("Silnice"));
    EXPECT_TRUE(Dialog->trvLevelsEditing(roads, 0));
    EXPECT_TRUE(Dialog->trvLevelsEditing(roads, 1));
    EXPECT_FALSE(Dialog->trvLevelsEditing(roads, 2));
    Dialog->StoreLevelEdit(roads, 0, u("Cesty"));
    Dialog->StoreLevelEdit(roads, 1, u("Všechny cesty"));
    const auto* original = TfrmWmsConfig::LevelData(Dialog->trvServices, Level(live, u("Mapa\\silnice")));
    EXPECT_EQ(original->FCaption, u("Cesty"));
    EXPECT_EQ(original->FValue.toString(), u("Všechny cesty"));
    EXPECT_EQ(Dialog->trvLevels->Text(roads, 0), u("Cesty"));
    // Checking in the lower tree checks the level and what lies below it above.
    Dialog->trvLevels->SetCheckState(roads, csCheckedNormal);
    EXPECT_EQ(Level(live, u("Mapa\\silnice"))->CheckState, csCheckedNormal);
    EXPECT_EQ(Level(live, u("Mapa\\silnice\\dalnice"))->CheckState, csCheckedNormal);
    EXPECT_EQ(Level(live, u("Mapa"))->CheckState, csCheckedNormal);
    // A real in-place edit of the caption goes through the tree's editor.
    ASSERT_TRUE(Dialog->trvServices->EditNode(live, TfrmWmsConfig::colCaption));
    EXPECT_FALSE(Dialog->trvServices->EditNode(live, TfrmWmsConfig::colMaxSize));
}

// ---- the column of node levels -----------------------------------------------------------------------

TEST_F(WmsConfigDlg, TheNodeLevelColumnTogglesOnlyWhereItIsAvailable)
{
    StoreLive();
    StoreDead();
    Open();
    Dialog->resize(1200, 500);
    Dialog->show();
    const PVirtualNode live = Dialog->ServiceNodes()[0];
    const PVirtualNode dead = Dialog->ServiceNodes()[1];
    // "silnice" is a named level with a sub-level.
    EXPECT_TRUE(Data(live)->FEnabledDrawNodeLevel);
    EXPECT_EQ(Dialog->DrawNodeLevelImage(live), 0 + 4);
    EXPECT_EQ(Dialog->DrawNodeLevelImage(dead), 3);
    QWidget* viewport = Dialog->trvServices->viewport();
    const auto click = [&](PVirtualNode Node) {
        const QPoint at = Dialog->trvServices->GetDisplayRect(Node, TfrmWmsConfig::colDrawNodeLevel).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        if (Node == live) {
            EXPECT_EQ(Dialog->DrawNodeLevelImage(Node), 2 + (Data(Node)->FDrawNodeLevel ? 4 : 0)) << "pressed";
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };
    click(live);
    EXPECT_FALSE(Data(live)->FDrawNodeLevel);
    EXPECT_EQ(Dialog->DrawNodeLevelImage(live), 0);
    click(dead);
    EXPECT_FALSE(Data(dead)->FDrawNodeLevel);
    // Pressed over one node, released over another: nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {},
                      Dialog->trvServices->GetDisplayRect(live, TfrmWmsConfig::colDrawNodeLevel).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {},
                        Dialog->trvServices->GetDisplayRect(dead, TfrmWmsConfig::colDrawNodeLevel).center());
    EXPECT_FALSE(Data(live)->FDrawNodeLevel);
    click(live);
    EXPECT_TRUE(Data(live)->FDrawNodeLevel);
    const QString report = Dialog->ReportLines().join(u("\n"));
    EXPECT_TRUE(report.contains(u("<h1>WMS</h1>")));
    EXPECT_TRUE(report.contains(QRegularExpression(u(">\\s*Ano<")))) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression(u(">\\s*Ne<"))));
    EXPECT_EQ(Text(live, TfrmWmsConfig::colDrawNodeLevel), QString()) << "an image outside the report";
}

// ---- closing and saving ------------------------------------------------------------------------------

TEST_F(WmsConfigDlg, OkWithAServiceWithoutLevelsAsks)
{
    StoreLive();
    Open();
    const PVirtualNode live = Dialog->ServiceNodes()[0];
    Dialog->trvServices->SetCheckState(Level(live, u("Mapa")), csUncheckedNormal);
    TScriptedMessages messages;
    messages.Script = {'N'};
    EXPECT_FALSE(Dialog->FormCloseQuery());
    EXPECT_EQ(messages.Texts, QStringList{u("WMS \"Moje mapa\" nemá nastavenou žádnou vrstvu pro zobrazení.<BR>"
                                            "Chcete tuto WMS vypnout?")});
    EXPECT_EQ(Dialog->trvServices->FocusedNode(), live);
    EXPECT_EQ(live->CheckState, csCheckedNormal);
    messages.Script = {'Y'};
    EXPECT_TRUE(Dialog->FormCloseQuery());
    EXPECT_EQ(live->CheckState, csUncheckedNormal);
}

TEST_F(WmsConfigDlg, SavingRebuildsTheServicesFromTheTree)
{
    StoreLive();
    const TWmsServiceCfgPtr dead = StoreDead();
    Cfg->SetServiceOrder(0, {1, 0});
    Open();
    const PVirtualNode live = Dialog->ServiceNodes()[0];
    Dialog->trvServices->SetCheckState(Level(live, u("Mapa\\silnice\\dalnice")), csCheckedNormal);
    Dialog->StoreServiceEdit(live, TfrmWmsConfig::colCRS, u("EPSG:102067"));
    Dialog->StoreServiceEdit(live, TfrmWmsConfig::colMapFormat, u("image/png"));
    Dialog->StoreServiceEdit(live, TfrmWmsConfig::colInfoFormat, u("text/plain"));
    Dialog->Save();
    EXPECT_EQ(CfgMgr->Saves, 1) << "stored with the user's configuration";
    ASSERT_EQ(Cfg->ServiceCount(), 2);
    EXPECT_EQ(Cfg->GetServices(1), dead) << "a failed service's stored object is kept whole";
    EXPECT_EQ(Cfg->GetServices(1)->Levels()->ChildCount(), 1);
    const TWmsServiceCfgPtr s = Cfg->GetServices(0);
    EXPECT_EQ(s->Name(), u("Wms0001"));
    EXPECT_EQ(s->Caption(), u("Moje mapa"));
    EXPECT_EQ(s->Password(), u("tajné"));
    EXPECT_EQ(s->CRSCode(), ct102067);
    EXPECT_EQ(s->MapFormat(), itPng);
    EXPECT_EQ(s->InfoFormat(), ttPlain);
    EXPECT_EQ(s->MaxWidth(), 2048);
    EXPECT_TRUE(s->DrawNodeLevel());
    EXPECT_EQ(s->Brightness(), 15);
    EXPECT_FALSE(s->GetDraw(2));
    ASSERT_TRUE(s->Levels());
    EXPECT_EQ(s->Levels()->Caption(), u("Celá mapa"));
    // "budovy" and the partly checked "silnice" with its "dalnice".
    ASSERT_EQ(s->Levels()->ChildCount(), 2);
    EXPECT_EQ(s->Levels()->GetChildLevel(0)->Caption(), u("Moje budovy"));
    EXPECT_FALSE(s->Levels()->GetChildLevel(0)->GetDraw(1));
    EXPECT_EQ(s->Levels()->GetChildLevel(1)->Name(), u("silnice"));
    EXPECT_EQ(s->Levels()->GetChildLevel(1)->ChildCount(), 1);
    EXPECT_EQ(Cfg->GetServiceOrder(0), (QList<int32_t>{1, 0})) << "the orders are left as stored";

    // Stored and read back, the configuration is what the tree showed.
    const auto store = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(store, Section);
    const TLayerWmsCfgPtr again = TLayerConfig::Create<TLayerWmsCfg>();
    again->LoadConfiguration(store, Section);
    ASSERT_EQ(again->ServiceCount(), 2);
    const TWmsServiceCfgPtr r = again->GetServices(0);
    EXPECT_EQ(r->CRSCode(), ct102067);
    EXPECT_EQ(r->Password(), u("tajné"));
    EXPECT_EQ(r->Levels()->FindByTag(u("Mapa\\silnice\\dalnice"))->Name(), u("dalnice"));
    EXPECT_FALSE(r->Levels()->FindByTag(u("Mapa\\nic")));
}

TEST_F(WmsConfigDlg, DisconnectingDropsTheServiceOnSaving)
{
    StoreLive();
    Open();
    Dialog->trvServices->SetFocusedNode(Dialog->ServiceNodes()[0]);
    EXPECT_TRUE(Dialog->sbtDelete->isEnabled());
    Dialog->sbtDeleteClick();
    EXPECT_TRUE(Dialog->ServiceNodes().isEmpty());
    EXPECT_EQ(Dialog->trvLevels->RootNodeCount(), 0);
    Dialog->Save();
    EXPECT_EQ(Cfg->ServiceCount(), 0);
}

TEST_F(WmsConfigDlg, TheConnectionSettingsOpenOnlyAfterSaving)
{
    StoreLive();
    Open();
    TScriptedMessages messages;
    messages.Script = {'N'};
    Dialog->sbtCfgClick();
    EXPECT_TRUE(CfgMgr->Edited.isEmpty());
    EXPECT_EQ(CfgMgr->Saves, 0);
    EXPECT_EQ(messages.Texts, QStringList{u("Před otevřením konfigurace připojení musíte uložit nastavení WMS.<BR> "
                                            "Chcete nastavení uložit nyní?")});
    messages.Script = {'Y'};
    CfgMgr->Changed = true;
    const int asked = int(Server.Queries(u("live"), u("GetCapabilities")).size());
    Dialog->sbtCfgClick();
    EXPECT_EQ(CfgMgr->Edited, QStringList{u("Layers\\WMS\\Connection")});
    EXPECT_EQ(CfgMgr->Saves, 1);
    EXPECT_EQ(Server.Queries(u("live"), u("GetCapabilities")).size(), asked + 1) << "built again after the change";
    ASSERT_EQ(Dialog->ServiceNodes().size(), 1);
    EXPECT_EQ(Text(Dialog->ServiceNodes()[0], TfrmWmsConfig::colCaption), u("Moje mapa"));
}

TEST_F(WmsConfigDlg, TheFormHasItsControlsAndHiddenColumns)
{
    Open();
    EXPECT_EQ(Dialog->windowTitle(), u("WMS"));
    EXPECT_EQ(Dialog->sbtAdd->text(), u("Připojit ..."));
    EXPECT_EQ(Dialog->sbtCancel->text(), u("Návrat"));
    EXPECT_FALSE(Dialog->sbtShowCapabilities->isVisibleTo(Dialog.get()));
    EXPECT_FALSE(Dialog->sbtDelete->isEnabled());
    auto& columns = Dialog->trvServices->Header().Columns();
    ASSERT_EQ(columns.Count(), TfrmWmsConfig::ColumnCount);
    for (int c : {1, 2, 3, 9, 10})
        EXPECT_FALSE(columns.Items(c)->Options().Contains(coVisible)) << c;
    EXPECT_TRUE(columns.Items(8)->Options().Contains(coVisible));
    EXPECT_EQ(columns.Items(8)->Text(), u("Kreslení uzlových vrstev"));
}

} // namespace wmsconfigdlgtest
