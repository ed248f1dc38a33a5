// The administrator imports a shapefile into a new reference file: from
// Nástroje → Referenční soubory ... the table's Soubor → Importovat → ze
// souboru formátu Shapefile ... opens the wizard; the shapefile is typed,
// the parameters page taken as offered, the destination named; "Dokončit"
// runs the import, which reports its count and asks whether to attach the
// file. On Yes the file is attached and its attribute records are in its
// external table. The program ends through the menu.
#include "journeys/Journey.h"
#include "journeys/ShapefileSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ShpTypes.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObject.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <shapefil.h>
#include <gtest/gtest.h>

namespace refshpimportjourney {

using journey::TJourney;
using journey::TScript;

// Two points near the middle of the national grid with their records.
bool WriteBody(const QString& Path)
{
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), SHPT_POINT);
    if (!h)
        return false;
    for (double d : {0.0, 25.0}) {
        const TShpCoord c = MapToShpCoord(TMapCoordF(740000.5 + d, 1045000.25 + d), ctJTSK);
        double x = c.X, y = c.Y;
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
        SHPWriteObject(h, -1, o);
        SHPDestroyObject(o);
    }
    SHPClose(h);
    QString dbf = Path;
    dbf.chop(4);
    const DBFHandle d = DBFCreateEx(QFile::encodeName(dbf + QStringLiteral(".dbf")).constData(), "LDID/87");
    if (!d)
        return false;
    DBFAddField(d, "Nazev", FTString, 20, 0);
    DBFWriteStringAttribute(d, 0, 0, "studna");
    DBFWriteStringAttribute(d, 1, 0, "pramen");
    DBFClose(d);
    return true;
}

TEST(RefShpImportJourney, AShapefileBecomesAnAttachedReferenceFileWithItsRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shp = dir.filePath(QStringLiteral("body.shp"));
    ASSERT_TRUE(WriteBody(shp));
    TJourney j;
    QString count;
    int attached = -1;
    int objects = 0;
    QStringList links;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the reference layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef));
        });
        co_await layerThere;
        const auto layer = std::dynamic_pointer_cast<TLayerRef>(Map->GetLayers()->GetLayer(ltRef));

        auto imported = journey::ImportReferenceShapefile(J, shp, QStringLiteral("body"), &count);
        co_await imported;
        if (const auto cfg = layer->GetCfg())
            attached = cfg->GetFileIndex(QStringLiteral("body"));
        TIdaError error;
        const QString db = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltRef) : QString();
        if (const IGrfFilePtr file = TGrfFile::Open(db, QStringLiteral("body"), QString(), false, error)) {
            file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
                ++objects;
                for (int i = 0; i < O->GetTableExtDbCount(); ++i)
                    links << O->GetTableExtDbLink(i);
            });
            file->Close();
        }

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* end = co_await questionShown;
        J.Click(end, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(count.contains(QStringLiteral("Naimportováno 2 objektů"))) << count.toStdString();
    EXPECT_GE(attached, 0);
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(links, (QStringList{QStringLiteral("body_Dat"), QStringLiteral("body_Dat")}));
}

} // namespace refshpimportjourney
