// The identification frame of the web map service layer writing a service's
// answer to its file in the program's temporary folder and showing it
// without reaching out to the network; and the layer's tools command with
// its right and its enabling.
#include "WmsFixture.h"
#include "WmsTestServer.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/layers/wms/LayerWmsActions.h"
#include "kernel/layers/wms/WmsIdentFrame.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace wmsidentframetest {

using namespace wmsfixture;

// Builds the object the frame is fed with: a line without elements whose application data carry
// the caption, the format and the answer. The tests fill it the way the layer's identification
// does, so the frame can be tried without any request.
std::shared_ptr<TObjLine> answer(const QString& Caption, const QString& Format, const QByteArray& Body)
{
    auto line = NewMapObject<TObjLine>();
    line->SetLayerType(ltWms);
    line->SetAppData(u("Service_Caption"), Caption);
    line->SetAppData(u("Service_InfoFormat"), Format);
    // Base64 carries the raw bytes through a text value unchanged, whatever their encoding:
    // "ID=12" is stored as "SUQ9MTI=".
    line->SetAppData(u("Response"), QString::fromLatin1(Body.toBase64()));
    return line;
}

// A file that cannot be opened gives "<missing>" rather than an empty array, so a comparison tells
// it apart from a file that exists but is empty.
QByteArray fileBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct TFormatCase
{
    const char* Name;
    QString Format;
    QString Extension;
    QByteArray Body;
    QString Shown; // a part of what the view shows
};
// The names of the parameterised tests are made from this output, so a case name must be unique
// and may hold only letters, digits and underscores.
void PrintTo(const TFormatCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WmsIdentFrameFormats : public testing::TestWithParam<TFormatCase>
{
};

// Follows one answer through Update to both of its results, the file and the view. The format
// decides the file's extension, and a format the frame does not know falls back to ".txt".
TEST_P(WmsIdentFrameFormats, TheAnswerIsWrittenToItsFileAndShown)
{
    const TFormatCase& c = GetParam();
    TWmsIdentFrame frame;
    frame.Update(answer(u("Ortofoto"), c.Format, c.Body));
    EXPECT_EQ(QFileInfo(frame.FileName()).fileName(), u("WmsFeatureInfo") + c.Extension);
    EXPECT_EQ(frame.FileName(), TWmsIdentFrame::FeatureInfoFileName(c.Format));
    // The file is compared byte by byte, so a change of encoding or of line ends on the way to the
    // disk would fail here.
    EXPECT_EQ(fileBytes(frame.FileName()), c.Body);
    // The view is asked for its plain text: the HTML case must have lost its markup ("Silnice
    // <b>I/3</b>" reads "Silnice I/3"), while the XML case must still show its tags.
    EXPECT_TRUE(frame.WebBrowser->toPlainText().contains(c.Shown)) << frame.WebBrowser->toPlainText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Types, WmsIdentFrameFormats,
    testing::Values(TFormatCase{"plain", u("text/plain"), u(".txt"), "Budova č. 7", u("Budova č. 7")},
                    TFormatCase{"unknown", u("text/unknown"), u(".txt"), "ID=12", u("ID=12")},
                    TFormatCase{"html", u("text/html"), u(".html"),
                                "<html><body><p>Silnice <b>I/3</b></p></body></html>", u("Silnice I/3")},
                    TFormatCase{"xml", u("text/xml"), u(".xml"), "<a>b</a>", u("<a>b</a>")}),
    testing::PrintToStringParamName());

// Both answers have the same format and so share one file. The second is shorter on purpose: were
// the file overwritten without being cut, the tail of the first would remain and the comparison
// would fail.
TEST(WmsIdentFrame, ALaterAnswerReplacesTheFileAndTheViewFollowsTheFrame)
{
    TWmsIdentFrame frame;
    frame.Update(answer(u("A"), u("text/plain"), "první odpověď, dlouhá"));
    frame.Update(answer(u("B"), u("text/plain"), "druhá"));
    EXPECT_EQ(fileBytes(frame.FileName()), QByteArray("druhá"));
    frame.show();
    frame.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.WebBrowser->geometry(), QRect(8, 22, 390, 290));
    // The inner QFileInfo finds the folder of the file, the outer one reads that folder's
    // permissions. Neither the group nor others may read or write there.
    EXPECT_EQ(QFileInfo(QFileInfo(frame.FileName()).absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

// The page's image points at the test's own server, so an attempt of the view to load it would
// show up among the server's requests. The events are processed first to give such a request its
// chance.
TEST(WmsIdentFrame, APageOfTheServiceReachesNothingOnTheNetwork)
{
    wmstestserver::TWmsTestServer server;
    TWmsIdentFrame frame;
    const QByteArray page = "<html><body><img src=\"" + server.Url(u("img")).toUtf8() +
                            "\"><a href=\"http://127.0.0.1:1/\">odkaz</a><script>alert(1)</script></body></html>";
    frame.Update(answer(u("A"), u("text/html"), page));
    frame.resize(300, 200);
    frame.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.WebBrowser->openLinks());
    EXPECT_FALSE(frame.WebBrowser->openExternalLinks());
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(frame.WebBrowser->isReadOnly());
}

// ---- the tools command -------------------------------------------------------------------------------

class TRightsRecorder : public IRightsReg
{
public:
    // Flattens a registration into one text, "name | description | group", with the parts of the
    // name and of the description joined by backslashes, so that a test can compare it whole.
    void RegisterRight(const QStringList& Name, TSystemGroup Groups, const QStringList& Description) override
    {
        Rights << Name.join(u("\\")) + u(" | ") + Description.join(u("\\")) + u(" | ") + QString::number(Groups);
    }
    QStringList Rights;
};

// Grants just the rights listed in Granted; the list starts empty, so at first nothing is allowed.
class TRightsDouble : public IRightsMgr
{
public:
    bool HasRight(const QString& Name) override { return Granted.contains(Name); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

TEST(WmsActions, TheCommandNeedsItsRightAndNoLongProcess)
{
    TLayerWmsActions module;
    ASSERT_TRUE(module.actWmsConfig);
    EXPECT_EQ(module.actWmsConfig->text(), u("WMS ..."));
    const auto reg = std::make_shared<TRightsRecorder>();
    module.RegisterRights(reg);
    EXPECT_EQ(reg->Rights, QStringList{u("Tools\\WMS\\Config | Nástroje\\WMS\\Konfigurace | 1")});

    const auto rights = std::make_shared<TRightsDouble>();
    // Changing Granted does nothing by itself: RefreshRights has to read the rights again and
    // UpdateActions to carry them over to the action, in this order.
    module.RefreshRights(rights);
    module.UpdateActions();
    EXPECT_FALSE(module.actWmsConfig->isVisible());
    EXPECT_FALSE(module.actWmsConfig->isEnabled());
    rights->Granted = {u("Tools\\WMS\\Config")};
    module.RefreshRights(rights);
    module.UpdateActions();
    EXPECT_TRUE(module.actWmsConfig->isVisible());
    EXPECT_TRUE(module.actWmsConfig->isEnabled());
    // The state belongs to the program, not to the module, so it must be reset below or later
    // tests would run as if a long process were going on.
    SetAppState(asProcess);
    module.UpdateActions();
    EXPECT_FALSE(module.actWmsConfig->isEnabled());
    ResetAppState(asProcess);
    module.UpdateActions();
    EXPECT_TRUE(module.actWmsConfig->isEnabled());
    EXPECT_EQ(TLayerWmsActions::MenuPosition, 3);
}

} // namespace wmsidentframetest
