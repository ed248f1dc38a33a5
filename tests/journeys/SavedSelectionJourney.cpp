// The administrator logs in, makes a graphic file of his own with three
// areas of 25, 100 and 400 m² and selects those of at least 50 m² through
// "Výběr → Výběr podle výměry a délky ...". He stores the selection through
// "Výběr → Uložení výběru ..." under the name "Velke", selects the smallest
// area instead, and takes the stored one back through "Výběr → Nahrání
// výběru ...": the two large areas are the selection again. In "Nástroje →
// Styly → Aktivní maska zobrazení" he makes the stored selection the file's
// draw mask, and switches it off again. With a photograph attached to the
// middle area, "Výběr → Výběr podle vazeb na dokumentaci ..." with "Bez
// dokumentace" selects the two others, and "Výběr → Výběr podle dokumentů
// ..." the middle one.
#include "journeys/Journey.h"

#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjArea.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace savedselectionjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

QSet<int32_t> SelectedNumbers()
{
    QSet<int32_t> out;
    const ILayerGRFPtr layer = GrfLayer();
    if (const ISelectFilePtr s = layer ? layer->SelectFile() : nullptr)
        s->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double) { out.insert(Idt.Number); });
    return out;
}

// The draw mask of the active file's display configuration.
QString ActiveDrawMask()
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    const IGrfFileCfgPtr file = cfg ? cfg->GetActiveFileCfg() : nullptr;
    return file ? file->GetActiveDrawMask() : QStringLiteral("(no file)");
}

// Selects the areas of at least Min m² (Max 0) or at most Max m² through
// the size dialog and confirms the result.
TScript SelectBySize(TJourney& J, QString Min, QString Max, QString Found)
{
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Výběr podle výměry a délky ...")});
    auto shown = J.Window(QStringLiteral("Výběr podle velikosti objektů"));
    QWidget* dialog = co_await shown;
    J.Type(dialog, QStringLiteral("AreaSizeMinEdi"), Min);
    J.Type(dialog, QStringLiteral("AreaSizeMaxEdi"), Max);
    J.Click(dialog, QStringLiteral("OkBtn"));
    auto asked = J.Message(Found);
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    auto gone = J.Gone(QStringLiteral("Výběr podle velikosti objektů"));
    co_await gone;
}

// The file's store with one photograph linked to the area numbered Number,
// as attaching it in the documents browser leaves them; false when the
// tables did not open.
bool AttachPhotograph(int32_t Number)
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return false;
    const QString base = layer->ActiveTableName() + QStringLiteral("_Doc");
    TIdaError error;
    const IDocumentSiteFilePtr site = TDocumentSiteFile::Open(QStringLiteral("applic"), layer->ActiveDatabaseName(),
                                                              base, layer->ActivePassword(), true, error);
    const IDocumentLinkFilePtr links = TDocumentLinkFile::Open(
        QStringLiteral("applic"), layer->ActiveDatabaseName(), base, layer->ActivePassword(), true, error);
    if (!site || !links)
        return false;
    TDocumentSiteRec head;
    head.DocId = 41;
    head.DocType = dtPicture;
    head.SourceName = QStringLiteral("plocha.jpg");
    head.Caption = QStringLiteral("Pohled na plochu");
    head.Size = 1000;
    return site->AddHead(head) && links->AddLink(TGrfIdt::Make(3, 0, 0, Number), TDocumentLink{QString(), 41});
}

// Runs one of the two documentation selections with its OK and confirms
// the result.
TScript SelectByDocumentation(TJourney& J, QString Command, QString Caption, QString Option, QString Found)
{
    J.ChooseMenu({QStringLiteral("Výběr"), Command});
    auto shown = J.Window(Caption);
    QWidget* dialog = co_await shown;
    if (!Option.isEmpty())
        J.Click(dialog, Option);
    J.Click(dialog, QStringLiteral("OkBtn"));
    auto asked = J.Message(Found);
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    auto gone = J.Gone(Caption);
    co_await gone;
}

TEST(SavedSelectionJourney, ASelectionStoredUnderANameComesBackFromTheMenu)
{
    TJourney j;
    QSet<int32_t> large, small, loaded;
    QString savedTable, mask, maskOff = QStringLiteral("(not asked)");
    bool attached = false;
    QSet<int32_t> undocumented, documented;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("PLOCHY"));
        co_await file;
        {
            // The areas as the area drawing would have stored them.
            const ILayerGRFPtr layer = GrfLayer();
            const IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
            EXPECT_TRUE(active);
            const std::pair<int32_t, double> squares[] = {{1, 5}, {2, 10}, {3, 20}};
            for (const auto& [number, side] : squares) {
                auto area = NewMapObject<tObjArea>();
                area->SetIdt(TGrfIdt::Make(3, 0, 0, number));
                const double y = 1000000 + number * 100, x = 1100000;
                area->ElementAdd({{y, x}, {y, x + side}, {y + side, x + side}, {y + side, x}});
                EXPECT_TRUE(active && active->ObjectInsert(area, false));
            }
        }

        auto selected = SelectBySize(J, QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("Nalezeno 2 objektů"));
        co_await selected;
        large = SelectedNumbers();

        J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Uložení výběru ...")});
        auto nameShown = J.Window(QStringLiteral("Uložit výběr pod jménem"));
        QWidget* nameDialog = co_await nameShown;
        J.Type(nameDialog, QStringLiteral("Edi0"), QStringLiteral("Velke"));
        J.Click(nameDialog, QStringLiteral("OkBtn"));
        auto nameGone = J.Gone(QStringLiteral("Uložit výběr pod jménem"));
        co_await nameGone;
        {
            const ILayerGRFPtr layer = GrfLayer();
            const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
            if (layer && ida && ida->TableExists(ida->GetDefaultSession(), layer->ActiveDatabaseName(),
                                                 QStringLiteral("_SAVE_PLOCHY_Velke")))
                savedTable = QStringLiteral("_SAVE_PLOCHY_Velke");
        }

        auto other = SelectBySize(J, QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("Nalezeno 1 objektů"));
        co_await other;
        small = SelectedNumbers();

        J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Nahrání výběru ...")});
        auto loadShown = J.Window(QStringLiteral("Nahrání uložených výběrů"));
        QWidget* load = co_await loadShown;
        J.Click(load, QStringLiteral("OkBtn"));
        auto asked = J.Message(QStringLiteral("Nalezeno 2 objektů"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto loadGone = J.Gone(QStringLiteral("Nahrání uložených výběrů"));
        co_await loadGone;
        loaded = SelectedNumbers();

        const QStringList masks{QStringLiteral("Nástroje"), QStringLiteral("Styly"),
                                QStringLiteral("Aktivní maska zobrazení")};
        J.ChooseMenu(masks + QStringList{QStringLiteral("Velke")});
        auto masked = J.UntilTrue(QStringLiteral("the draw mask set"), [] { return !ActiveDrawMask().isEmpty(); });
        co_await masked;
        mask = ActiveDrawMask();
        J.ChooseMenu(masks + QStringList{QStringLiteral("vypnuto")});
        auto unmasked = J.UntilTrue(QStringLiteral("the draw mask off"), [] { return ActiveDrawMask().isEmpty(); });
        co_await unmasked;
        maskOff = ActiveDrawMask();

        attached = AttachPhotograph(2);
        auto withoutDocs = SelectByDocumentation(J, QStringLiteral("Výběr podle vazeb na dokumentaci ..."),
                                                 QStringLiteral("Základní výběr podle vazeb na dokumentaci"),
                                                 QStringLiteral("UnexistChk"), QStringLiteral("Nalezeno 2 objektů"));
        co_await withoutDocs;
        undocumented = SelectedNumbers();
        auto withDocs = SelectByDocumentation(J, QStringLiteral("Výběr podle dokumentů ..."),
                                              QStringLiteral("Základní výběr podle připojených dokumentů"), QString(),
                                              QStringLiteral("Nalezeno 1 objektů"));
        co_await withDocs;
        documented = SelectedNumbers();

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* end = co_await questionShown;
        J.Click(end, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(large, (QSet<int32_t>{2, 3}));
    EXPECT_EQ(savedTable, QStringLiteral("_SAVE_PLOCHY_Velke"));
    EXPECT_EQ(small, QSet<int32_t>{1});
    EXPECT_EQ(loaded, (QSet<int32_t>{2, 3}));
    EXPECT_EQ(mask, QStringLiteral("Velke"));
    EXPECT_EQ(maskOff, QString());
    EXPECT_TRUE(attached);
    EXPECT_EQ(undocumented, (QSet<int32_t>{1, 3}));
    EXPECT_EQ(documented, QSet<int32_t>{2});
}

} // namespace savedselectionjourney
