// A police accident entered and changed as its user does it in the running
// program: the program's entry on a fresh data folder, logged in, with the
// application's graphic file active; a point of level 10 placed in it; its
// record created through the level's dialog (identifier, date and time,
// items), opened again, an item changed and saved; the stored row read back
// from the store file through a connection of its own. Then the accident is
// looked up as its user looks it up: picked in the level's record browser
// "Db_NehPol", its coded items shown by the texts of their code books, and
// identified by a click on its point in the map window. An accident recorded
// with its kind, character and collision is stored with the style they make
// and drawn with its identifier as its label; on the program's map window its
// symbol is that of its style in the store's style catalogue, beside it its
// label.
#include "accidents/browsers/BrGrf.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/dialogs/DbNehodaPolDlg.h"
#include "accidents/dialogs/PolItems.h"
#include "accidents/support/AccidentProgram.h"
#include "accidents/support/PointStyleStore.h"
#include "accidents/support/StoredRows.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/IdentModeIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/WizardDecode.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/localisation/LocalizationMgr.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/engine/Engine.h"
#include "support/ImageWindowCanvas.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace dbnehodapolprogramtest {

namespace {

using karbo::test::StoredRow;
using karbo::test::StoreFolder;
using karbo::test::TDrawnCanvas;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The code-book items the accident is entered with: book, code, text.
struct TCodeItem
{
    const char* Book;
    int64_t Code;
    const char* Text;
};
const TCodeItem CodeItems[] = {
    {"p6", 4, "srážka s pevnou překážkou"},
    {"p6", 5, "srážka s chodcem"},
    {"p12", 201, "nevěnoval se řízení vozidla"},
    {"p12", 405, "nepřizpůsobení rychlosti stavu vozovky"},
};

// Accidents recorded through the dialog and looked at on the map: the items
// that make each one's style, the style, and the colour the store's style
// catalogue draws that style's symbol in.
struct TShownCase
{
    const char* Name;
    const char* Id;
    QList<std::pair<const char*, double>> Items;
    const char* Style;
    uint32_t Colour;
    TMapCoordF Where;
};
const TShownCase ShownCases[] = {
    {"collision",
     "KRPA-1/2026",
     {{"DruhNehodyEdi", 3.0}, {"CharakterEdi", 1.0}, {"DruhSrazkyEdi", 2.0}},
     "10\\3\\1\\2",
     0xFFC0208Au,
     TMapCoordF(745000, 1043000)},
    {"pedestrian",
     "KRPA-2/2026",
     {{"DruhNehodyEdi", 5.0}, {"CharakterEdi", 2.0}, {"DruhSrazkyEdi", 1.0}},
     "10\\5\\2\\1",
     0xFF1E78C8u,
     TMapCoordF(745400, 1043000)},
};
// Half the side of each style's square symbol, in pixels.
constexpr float cSymbolHalf = 6;
// The scale the map window shows the accidents at (labels are drawn up to
// 1:10 000).
constexpr double cShownScale = 500;

class DbNehodaPolProgram : public karbo::test::AccidentProgram
{
protected:
    void SetUp() override
    {
        AccidentProgram::SetUp();
        // What the executable registers for the level's record dialog, the
        // shown values of coded columns, the browser of graphic objects with
        // the application's in its place, identification with its tool
        // window, and the kernel's commands.
        TDbNehodaPolDlg::Register();
        FOldExec = TAplikRes::ExecDialog;
        FOldDecoder = SetWizardDecoder(&DecodeStoredValue);
        FOldGrfBrw = FindClassCreator(QStringLiteral("TGrfBrw"));
        TGrfBrw::Register();
        TfrmBrGrf::Register();
        // The names the accident browser is run with, seen on the way in.
        RegisterClassCreator(QStringLiteral("TfrmBrGrf"),
                             [this, run = FindClassCreator(QStringLiteral("TfrmBrGrf"))](QVariantMap& Params) {
                                 BrowserNames << Params.value(QStringLiteral("Name")).toString();
                                 return run(Params);
                             });
        FOldIdent = FindClassCreator(QStringLiteral("TOMIdent"));
        RegisterIdentModeClass();
        RegisterServiceCreator(QStringLiteral("TLocalizationMgr"), [](IMapInterface& Registry) {
            Registry.SetLocalization(std::make_shared<TLocalizationMgr>());
        });
        FOldTwIdent = FindLoginGuiPiece(QStringLiteral("TTWIdent"));
        RegisterLoginGuiPiece(QStringLiteral("TTWIdent"), [] {
            if (TMapGUI* gui = MapGUI())
                gui->RegisterToolWindow<TTWIdent>();
        });
        FOldKernelActions = FindLoginGuiPiece(QStringLiteral("TMapKernelActions"));
        RegisterKernelActions();
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldExec;
        RegisterMaskDlg(TDbNehodaPolDlg::cLevel, nullptr);
        SetWizardDecoder(FOldDecoder);
        RegisterClassCreator(QStringLiteral("TfrmBrGrf"), nullptr);
        RegisterClassCreator(QStringLiteral("TGrfBrw"), FOldGrfBrw);
        RegisterClassCreator(QStringLiteral("TOMIdent"), FOldIdent);
        RegisterLoginGuiPiece(QStringLiteral("TTWIdent"), FOldTwIdent);
        RegisterLoginGuiPiece(QStringLiteral("TMapKernelActions"), FOldKernelActions);
        RegisterServiceCreator(QStringLiteral("TLocalizationMgr"), {});
        AccidentProgram::TearDown();
    }

    // The code books' items written into the running program's code-book
    // table, as their administration stores them.
    static void PutCodeItems()
    {
        const IDbToolsMgrPtr tools = Map->GetDbTools();
        const ICodeBookMgrPtr books = tools ? tools->GetCodeBook() : nullptr;
        ASSERT_TRUE(books);
        for (const TCodeItem& item : CodeItems) {
            TCodeBookRec rec;
            rec.CodeBookName = QString::fromLatin1(item.Book);
            rec.CodeBookCaption = rec.CodeBookName;
            rec.Code = item.Code;
            rec.Order = int32_t(item.Code);
            rec.Text = u(item.Text);
            rec.Active = true;
            ASSERT_TRUE(books->Write(rec)) << item.Book << " " << item.Code;
        }
    }

    // A point of level 10 with the identifier placed at Where in the active
    // file; null when the file refused it.
    static std::shared_ptr<TObjPoint> PlacePoint(const IGrfFilePtr& File, const TGrfIdt& Idt, const TMapCoordF& Where)
    {
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(Idt);
        point->SetOrigin(Where);
        return File->ObjectInsert(point, false) ? point : nullptr;
    }
    // The point's accident entered through the level's dialog: identifier
    // Id, 4.3.2026 17:45, and the items (by default accident kind 4, one
    // killed, main cause 201). True when the dialog stored it.
    using TItems = QList<std::pair<const char*, double>>;
    static bool EnterAccident(const std::shared_ptr<TObjPoint>& Point,
                              const TItems& Items = {{"DruhNehodyEdi", 4.0},
                                                     {"UsmrcenoEdi", 1.0},
                                                     {"HlavniPricinyEdi", 201.0}},
                              const QString& Id = u("KRPA-1/2026"))
    {
        TAplikRes::ExecDialog = [Items, Id](QDialog& d) {
            auto& dlg = dynamic_cast<TDbNehodaPolDlg&>(d);
            dlg.IdEdi->setText(Id);
            dlg.CasDateEdi->SetDate(EncodeDate(2026, 3, 4));
            dlg.CasTimeEdi->setText(u("17:45:00"));
            for (const auto& [name, value] : Items)
                SetPolItemValue(dlg.findChild<QWidget*>(QString::fromLatin1(name)), value);
            dlg.OKBtn->click();
            return dlg.result();
        };
        TMaskDlgPtr dlg = Point ? MaskDlgForLevel(Point->GetIdt().Level) : nullptr;
        return dlg && dlg->Execute(matCreate, Point, {});
    }

    QStringList BrowserNames;

private:
    std::function<int(QDialog&)> FOldExec;
    TWizardDecodeProc FOldDecoder;
    TClassCreator FOldGrfBrw;
    TClassCreator FOldIdent;
    TLoginGuiRegistrar FOldTwIdent;
    TLoginGuiRegistrar FOldKernelActions;
};

TEST_F(DbNehodaPolProgram, AnAccidentIsEnteredChangedAndStored)
{
    const TGrfIdt idt = TGrfIdt::Make(1, 10, 0, 1);
    bool created = false, changed = false, grfObj = false;
    QString shownId, shownDate, title;
    QStringList stored;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        const auto point = PlacePoint(file, idt, TMapCoordF(1000, 2000));
        ASSERT_TRUE(point);
        created = EnterAccident(point);

        // Opened again on its record, one item changed.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto& dlg = dynamic_cast<TDbNehodaPolDlg&>(d);
            shownId = dlg.IdEdi->text();
            shownDate = dlg.CasDateEdi->text() + u(" ") + dlg.CasTimeEdi->text();
            title = dlg.windowTitle();
            SetPolItemValue(dlg.findChild<QWidget*>(u("HlavniPricinyEdi")), 405);
            dlg.OKBtn->click();
            return dlg.result();
        };
        TMaskDlgPtr dlg = MaskDlgForLevel(idt.Level);
        ASSERT_TRUE(dlg);
        changed = dlg->Execute(matEdit, point, {});
        grfObj = static_cast<TDbNehodaPolDlg&>(*dlg).Data().GrfObj;
        dlg.reset();

        stored = StoredRow(StoreFolder(layer->ActiveDatabaseName()), layer->ActiveTableName() + cNehPolSuffix, 1,
                           {u("Id"), u("Cas"), u("DruhNehody"), u("Usmrceno"), u("HlavniPriciny"), u("GrfObj")});
        file->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(created);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(grfObj) << "the point is in the active file";
    EXPECT_EQ(shownId, u("KRPA-1/2026"));
    EXPECT_EQ(shownDate, u("4.3.2026 17:45:00"));
    EXPECT_TRUE(title.startsWith(u("Editace "))) << title.toStdString();
    ASSERT_EQ(stored.size(), 6) << Messages.join(u("\n")).toStdString();
    EXPECT_EQ(stored[0], u("KRPA-1/2026"));
    EXPECT_DOUBLE_EQ(stored[1].toDouble(), EncodeDateTime(2026, 3, 4, 17, 45, 0, 0));
    EXPECT_EQ(stored.mid(2, 3), (QStringList{u("4"), u("1"), u("405")}));
    EXPECT_EQ(stored[5], u("1"));
}

// The entered accident is found where its user looks for it: the level's
// record browser "Db_NehPol", picked by the layer as its record pick does,
// shows its coded items by their code books' texts and gives back its
// record; the identification clicked at its point in the map window lists
// its object.
TEST_F(DbNehodaPolProgram, TheEnteredAccidentIsFoundInItsBrowserAndByIdentification)
{
    const TGrfIdt idt = TGrfIdt::Make(1, 10, 0, 1);
    bool created = false, picked = false, identifying = false;
    QString browserClass, browserName, pickedId;
    TGrfIdt pickedIdt;
    QMap<QString, QString> shown;
    QList<TGrfIdt> identified;
    QString identStatus;
    const bool up = Run([&](TMapMainForm&) {
        PutCodeItems();
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        const TMapCoordF where(745000, 1043000);
        const auto point = PlacePoint(file, idt, where);
        ASSERT_TRUE(point);
        created = EnterAccident(point);

        // The record browser of level 10, its row of the accident chosen.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto* form = dynamic_cast<TfrmBrGrf*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            browserClass = QString::fromLatin1(form->metaObject()->className());
            form->show();
            TidaBrowser* grid = form->IdaBrowser;
            const IidaDataSourcePtr source = grid->DataSource();
            browserName = source->GetName();
            for (const auto& node : grid->RootNode()->Children) {
                if (grid->Text(node.get(), source->FieldIndex(u("Id"))) != u("KRPA-1/2026"))
                    continue;
                for (const char* field : {"DruhNehody", "HlavniPriciny", "Usmrceno"})
                    shown.insert(QString::fromLatin1(field),
                                 grid->Text(node.get(), source->FieldIndex(QString::fromLatin1(field))));
                grid->SetFocusedNode(node.get());
            }
            form->OkBtn->click();
            return form->result();
        };
        const IDbFilePtr db = layer->App()->PrimaryActiveDatabase(idt.Level, false, true);
        ASSERT_TRUE(db);
        TidaRecordBuffer rec(db->GetDataSource());
        picked = layer->SelectDb(idt.Level, rec.Data());
        if (picked) {
            pickedId = rec.Get(u("Id")).toString();
            pickedIdt = db->RowIdt(rec.Data());
        }

        // The point shown in the map window as a search shows what it found;
        // identification started from its tool window, then a click on the
        // point's pixel.
        const IGrfObjectPtr found = file->ObjectReadGrf(idt);
        ASSERT_TRUE(found);
        // A new installation shows the whole country, and a search keeps
        // the scale it finds: the user has zoomed in before.
        if (const IMapWindowPtr first = Map->GetGUI()->GetMapWindows()->GetActiveWindow())
            if (const IMapProjectionPtr pr = first->GetProjection())
                pr->SetProjection(pr->ClientDpi(), where, 500, 0);
        Map->GetLocalization()->Localize(found);
        const IMapWindowPtr window = Map->GetGUI()->GetMapWindows()->GetActiveWindow();
        auto* widget = dynamic_cast<TMapWindow*>(window.get());
        ASSERT_TRUE(widget);
        const TPointF at = window->GetProjection()->TransformR2WF(where);
        const QPoint pixel(qRound(at.X), qRound(at.Y));
        ASSERT_TRUE(widget->rect().contains(pixel)) << pixel.x() << "," << pixel.y();
        const IMapOMDPtr omd = Map->GetOMD();
        TTWIdent* tool = TTWIdent::Find();
        ASSERT_TRUE(tool);
        tool->UpdateControls();
        if (omd->ActiveMode() != omIdent)
            tool->A_Ident->trigger();
        identifying = omd->ActiveMode() == omIdent;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pixel);
        if (const auto mode = std::dynamic_pointer_cast<IOMIdent>(omd->GetRunningMode(omIdent)))
            for (int i = 0; i < mode->ObjCount(); ++i)
                if (const IGrfObjectPtr obj = mode->GetObj(i))
                    identified << obj->GetIdt();
        identStatus = tool->StatusPanel0->text();
        file->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(created);
    EXPECT_EQ(browserClass, u("TfrmBrGrf"));
    EXPECT_EQ(BrowserNames, QStringList{u("Db_NehPol")});
    EXPECT_TRUE(browserName.endsWith(cNehPolSuffix)) << browserName.toStdString();
    EXPECT_EQ(shown.value(u("DruhNehody")), u("srážka s pevnou překážkou"));
    EXPECT_EQ(shown.value(u("HlavniPriciny")), u("nevěnoval se řízení vozidla"));
    EXPECT_EQ(shown.value(u("Usmrceno")), u("1"));
    EXPECT_TRUE(picked);
    EXPECT_EQ(pickedId, u("KRPA-1/2026"));
    EXPECT_TRUE(pickedIdt == idt);
    EXPECT_TRUE(identifying);
    ASSERT_EQ(identified.size(), 1) << identStatus.toStdString();
    EXPECT_TRUE(identified[0] == idt);
    EXPECT_EQ(identStatus, u(" Objektů: 1 "));
}

// The accident recorded through its dialog takes its style from its kind,
// character and collision, and its label from its identifier: the object
// stored in the active file carries them and its drawing in the map shows
// the label.
TEST_F(DbNehodaPolProgram, TheRecordedAccidentIsDrawnWithItsStyleAndLabel)
{
    const TGrfIdt idt = TGrfIdt::Make(1, 10, 0, 1);
    bool created = false, stored = false;
    QString style, label;
    QList<TGrfIdt> drawn;
    QStringList drawnTexts;
    const bool up = Run([&](TMapMainForm&) {
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        const auto point = PlacePoint(file, idt, TMapCoordF(1000, 2000));
        ASSERT_TRUE(point);
        created = EnterAccident(point, {{"DruhNehodyEdi", 3.0}, {"CharakterEdi", 1.0}, {"DruhSrazkyEdi", 2.0}});
        // The object as the layer stores it after the dialog.
        stored = file->ObjectWrite(point, true);
        const IGrfObjectPtr back = file->ObjectReadGrf(idt);
        ASSERT_TRUE(back);
        style = back->GetStyle(0);
        label = back->GetLabelText(0);
        // Drawn as the layer draws its objects, labels shown.
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        TDrawnCanvas canvas(&image);
        TGrfDrawCfg cfg;
        cfg.Obj.LabelCfg = DefaultLabelDisplay;
        back->Draw(canvas, cfg, dmNormal);
        drawn = canvas.Objects;
        drawnTexts = canvas.Texts;
        file->Close();
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(created);
    EXPECT_TRUE(stored);
    EXPECT_EQ(style, u("10\\3\\1\\2"));
    EXPECT_EQ(label, u("KRPA-1/2026"));
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_TRUE(drawn[0] == idt);
    EXPECT_EQ(drawnTexts, QStringList{u("KRPA-1/2026")});
}

// What the map window showed of one accident.
struct TShown
{
    bool Created = false;
    QString Style;
    QString Label;
    // The pixel of the accident's point on the empty map and with the
    // accident drawn.
    uint32_t Empty = 0;
    uint32_t Drawn = 0;
    TGrfIdt Identified;
    // The pixels that only the labels change, where they lie, and how many of
    // them outside the symbol are, with labels off, not as on the empty map.
    int LabelPixels = 0;
    QRect LabelBox;
    int LabelLeftOver = 0;
    QPoint At;
};

// The accidents recorded through the dialog and stored by the layer are seen
// by their user on the program's map window: brought onto each one's place
// and drawn through the window's redraw, its symbol is the one its style
// draws, in that style's colour, where the map was empty before; the
// identification at its pixel names it; its label is drawn beside it and
// goes when the file's labels are switched off.
TEST_F(DbNehodaPolProgram, TheRecordedAccidentIsShownOnTheMapWindowWithItsStyleAndLabel)
{
    QList<TShown> shown(std::size(ShownCases));
    QStringList told;
    const bool up = Run([&](TMapMainForm&) {
        QList<karbo::test::TPointStyle> styles;
        for (const TShownCase& c : ShownCases)
            styles << karbo::test::TPointStyle{u(c.Style), c.Colour};
        karbo::test::PutPointStyles(styles, cSymbolHalf);
        // The catalogue came while the program ran (and its first drawing
        // found no styles table): the administrator empties the cache from
        // the menu, as after any change of definitions behind its back.
        auto* kernelActions = dynamic_cast<TMapKernelActions*>(MapGUI()->FindActionModule(u("MapKernelActions")));
        ASSERT_TRUE(kernelActions);
        kernelActions->A_GrfCacheEmpty->trigger();
        const auto layer = Layer();
        ASSERT_TRUE(layer);
        const IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        const auto files = std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg());
        const IGrfFileCfgPtr fileCfg = files ? files->GetActiveFileCfg() : nullptr;
        ASSERT_TRUE(fileCfg);
        const IMapWindowPtr window = Map->GetGUI()->GetMapWindows()->GetActiveWindow();
        auto* widget = dynamic_cast<TMapWindow*>(window.get());
        ASSERT_TRUE(widget);
        const IMapProjectionPtr pr = window->GetProjection();
        const double dpi = Map->GetPaint()->GetMonitorResolution();
        // The window brought onto the place and drawn again, as a view the
        // user moves to is; what it then shows.
        const auto showAt = [&](const TMapCoordF& Where) {
            pr->SetProjection(dpi, Where, cShownScale, 0);
            widget->RedrawMap();
            return widget->CreateCachedBitmap();
        };

        // Everything said from here on: nothing is expected.
        const qsizetype said = Messages.size();
        QList<QImage> empty;
        for (const TShownCase& c : ShownCases)
            empty << showAt(c.Where);
        for (int i = 0; i < int(std::size(ShownCases)); ++i) {
            const TShownCase& c = ShownCases[i];
            const TGrfIdt idt = TGrfIdt::Make(1, 10, 0, i + 1);
            const auto point = PlacePoint(file, idt, c.Where);
            ASSERT_TRUE(point) << c.Name;
            // Of the work table, as the layer makes a new object.
            point->SetTable(layer->WorkTable());
            shown[i].Created = EnterAccident(point, c.Items, u(c.Id));
            // Its graphics stored as the layer stores an object it edited.
            layer->DatabaseUpdate(dbaGrfEdit, true, point);
            const IGrfObjectPtr back = file->ObjectReadGrf(idt);
            ASSERT_TRUE(back) << c.Name;
            shown[i].Style = back->GetStyle(0);
            shown[i].Label = back->GetLabelText(0);
        }
        for (int i = 0; i < int(std::size(ShownCases)); ++i) {
            const TShownCase& c = ShownCases[i];
            TShown& s = shown[i];
            const QImage on = showAt(c.Where);
            const TPointF at = pr->TransformR2WF(c.Where);
            s.At = QPoint(qRound(at.X), qRound(at.Y));
            ASSERT_TRUE(on.rect().contains(s.At)) << c.Name;
            s.Empty = empty[i].pixel(s.At);
            s.Drawn = on.pixel(s.At);
            s.Identified = window->QuickInfo(c.Where, {ltGrf}).Idt;
            fileCfg->SetLabelDraw(window->GetWinID(), false);
            const QImage off = showAt(c.Where);
            fileCfg->SetLabelDraw(window->GetWinID(), true);
            ASSERT_EQ(off.size(), on.size());
            // The label may cross the symbol: there the symbol stays.
            const int h = int(cSymbolHalf) + 1;
            const QRect symbol(s.At - QPoint(h, h), QSize(2 * h + 1, 2 * h + 1));
            for (int y = 0; y < on.height(); ++y)
                for (int x = 0; x < on.width(); ++x)
                    if (on.pixel(x, y) != off.pixel(x, y)) {
                        ++s.LabelPixels;
                        s.LabelBox |= QRect(x, y, 1, 1);
                        if (!symbol.contains(x, y) && off.pixel(x, y) != empty[i].pixel(x, y))
                            ++s.LabelLeftOver;
                    }
        }
        file->Close();
        told = Messages.mid(said);
    });
    ASSERT_TRUE(up) << Messages.join(u("\n")).toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join(u("\n")).toStdString();
    for (int i = 0; i < int(std::size(ShownCases)); ++i) {
        const TShownCase& c = ShownCases[i];
        const TShown& s = shown[i];
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(s.Created);
        EXPECT_EQ(s.Style, u(c.Style));
        EXPECT_EQ(s.Label, u(c.Id));
        EXPECT_NE(s.Drawn, s.Empty) << "nothing drawn at " << s.At.x() << "," << s.At.y();
        EXPECT_EQ(s.Drawn, c.Colour) << std::hex << s.Drawn;
        EXPECT_TRUE(s.Identified == TGrfIdt::Make(1, 10, 0, i + 1));
        // The label: ink that the labels switch, a line of text at the
        // symbol, over an empty map once they are off.
        EXPECT_GT(s.LabelPixels, 20);
        EXPECT_EQ(s.LabelLeftOver, 0);
        EXPECT_TRUE(QRect(s.At - QPoint(150, 60), QSize(300, 120)).contains(s.LabelBox))
            << s.LabelBox.x() << "," << s.LabelBox.y() << " " << s.LabelBox.width() << "x" << s.LabelBox.height();
        EXPECT_GT(s.LabelBox.width(), 3 * s.LabelBox.height());
    }
}

} // namespace

} // namespace dbnehodapolprogramtest
