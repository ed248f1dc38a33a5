// What the DGN export writes, the DGN import reads back: texts with the
// Czech letters that Latin 1 lacks travel as windows-1250 bytes (a text
// element has no field that names its encoding) and come back whole
// under the import's default encoding.
#include "DgnImportWorld.h"
#include "kernel/exchange/dgn/export/DgnWriterWorld.h"

namespace dgnexportreadbacktest {

using namespace dgnimportworld;

TEST_F(DgnImport, CzechTextsTheExportWroteComeBackWhole)
{
    RegisterMapCanvasGroup();
    const QString czech = u("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const QString path = Temp.filePath(u("export.dgn"));
    {
        TGrfDrawCfg cfg;
        cfg.Palette = dgnwriterworld::Palette(20);
        cfg.Obj.PointZoom = cfg.Obj.LineZoom = cfg.Obj.HatchZoom = 1;
        tDgnWriter writer(path);
        TLevelLinkRec link;
        link.GrfLevel = {1, u("Jedna")};
        link.DGNLevelNumber = 1;
        writer.SetLevelLinks({link});
        QString error;
        ASSERT_TRUE(writer.WriteFileHdr(error)) << error.toStdString();
        ASSERT_TRUE(writer.WritePalette(cfg.Palette, 0xFFFFFFFF, error)) << error.toStdString();
        ASSERT_TRUE(writer.WriteLevels(error)) << error.toStdString();
        auto text = dgnwriterworld::Made<TObjText>(4, 1, 1);
        text->SetText(czech);
        text->SetOrigin(dgnwriterworld::M(0, 0));
        ASSERT_TRUE(writer.WriteObject(text, cfg, error)) << error.toStdString();
        ASSERT_TRUE(writer.Close());
    }
    // The bytes of the code page, one per letter, as peers' readers take them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains(QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy")));

    const auto c = Controller(path);
    ASSERT_TRUE(c->Preread()) << Progress->Lines.join(u("\n")).toStdString();
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    QStringList texts;
    for (const IGrfObjectPtr& o : Imported())
        if (auto t = std::dynamic_pointer_cast<IObjText>(o))
            texts << t->GetText();
    EXPECT_EQ(texts, QStringList{czech});
}

} // namespace dgnexportreadbacktest
