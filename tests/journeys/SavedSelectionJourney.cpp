// The administrator logs in, makes a graphic file of his own and draws on a
// level of his own three areas of 25, 100 and 400 m²; he selects those of
// at least 50 m² through "Výběr → Výběr podle výměry a délky ...". He stores
// the selection through "Výběr → Uložení výběru ..." under the name
// "Velke", selects the smallest area instead, and takes the stored one back
// through "Výběr → Nahrání výběru ...": the two large areas are the
// selection again. In "Nástroje → Styly → Aktivní maska zobrazení" he makes
// the stored selection the file's draw mask, and switches it off again.
// With a web address linked to the middle area, picked in the map, in
// "Objekt → Editace dokumentace", "Výběr → Výběr podle vazeb na dokumentaci
// ..." with "Bez dokumentace" selects the two others, and "Výběr → Výběr
// podle dokumentů ..." the middle one.
#include "journeys/Journey.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/display/MapWindow.h"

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
    int links = -1;
    double viewSpan = 0;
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
        // The squares of 5, 10 and 20 m drawn by hand on a level of his own,
        // at 1 : 1 000, side by side across the view.
        auto levelAdded = journey::AddLevelByHand(J, 100, QStringLiteral("Místní data\\Plochy"));
        co_await levelAdded;
        auto chosen = journey::ChooseLevelAndKind(J, QStringLiteral("PLOCHY"), QStringLiteral("Místní data"), 100,
                                                  QStringLiteral("Plochy"), 3);
        co_await chosen;
        auto zoomed = journey::ZoomInAt(J, TJourney::ActiveMapWindow()->GetProjection()->Center(), 1000);
        co_await zoomed;
        const TMapRectF view = TJourney::ActiveMapWindow()->GetProjection()->Rect();
        viewSpan = std::min(std::abs(view.P2.X - view.P1.X), std::abs(view.P2.Y - view.P1.Y));
        TMapCoordF middle;
        for (const auto& [at, side] : {std::pair{0.15, 5.0}, std::pair{0.35, 10.0}, std::pair{0.6, 20.0}}) {
            const double y = view.P1.Y + at * (view.P2.Y - view.P1.Y), x = (view.P1.X + view.P2.X) / 2;
            auto drawn = journey::DrawByHand(J, {{y, x}, {y, x + side}, {y + side, x + side}, {y + side, x}});
            co_await drawn;
            if (side == 10.0)
                middle = TMapCoordF(y + side / 2, x + side / 2);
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

        // A web address linked to the middle square, picked in the map.
        auto selecting = journey::ChooseSelectionMode(J);
        co_await selecting;
        J.MapClick(middle);
        auto picked = J.UntilTrue(QStringLiteral("the middle square to be picked"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->WorkCount() == 1;
        });
        co_await picked;
        auto linked = journey::LinkWebAddress(J, QStringLiteral("www.example.cz/plocha"), {}, links);
        co_await linked;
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
    EXPECT_GT(viewSpan, 60.0);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(undocumented, (QSet<int32_t>{1, 3}));
    EXPECT_EQ(documented, QSet<int32_t>{2});
}

} // namespace savedselectionjourney
