#pragma once
// The browser of graphic objects as the program runs it: the stand-in
// application server with the database of graphic files on the embedded
// engine, a logged-in user, the real graphic-file layer over one attached
// file (the active and work file) with its real selection set, an
// application interface that records the actions it is asked about and
// runs, the program's background record counter and a user store.
// Messages are collected instead of shown.
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <type_traits>
#include <functional>
#include <map>
#include <thread>

namespace grfbrwtest {

inline const QString GrfDb = QStringLiteral("GrfData");
inline const QString Tbl = QStringLiteral("Mapa");
inline constexpr uint32_t User = 5;

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The attached files of the layer: the first is the active file.
class TFiles : public ILayerGRFCfg, public ILayerGrfFiles
{
public:
    QStringList Tables;
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    int32_t GetActiveStyleTheme() const override { return 0; }
    int32_t GetActiveLabelTheme() const override { return 0; }
    int GetFileCount() const override { return int(Tables.size()); }
    bool GetFileUse(int) const override { return true; }
    QString GetFileTableName(int Index) const override { return Tables.value(Index); }
    QString GetFilePassword(int) const override { return QString(); }
    IGrfFileCfgPtr GetFileCfg(int) const override { return nullptr; }
    int32_t GetActiveFileIndex() const override { return Tables.isEmpty() ? -1 : 0; }
    int GetFileIndex(const QString& TableName) const override
    {
        for (int i = 0; i < Tables.size(); ++i)
            if (Tables.at(i).compare(TableName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    IGrfFilePtr GetFileReadCache(int) const override { return nullptr; }
    QString FilePassword(const QString&) const override { return QString(); }
    void FileAdd(bool, const QString& TableName, const QString&) override { Tables.append(TableName); }
    void UpdateActiveFile() override {}
    void Deactivate() override {}
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    TLayerGRFPtr Grf;
};

// The application: every action with a name exists unless left out; an
// action is accepted unless a refusal is set for it; every run is recorded
// with the work's first object and may do what the test gives it to do.
class TRecordingApp : public TGrfAppInterface
{
public:
    QSet<int> Missing;
    QHash<int, QString> Refusals;
    QList<int> Asked;
    struct TRun
    {
        TDBAction Action;
        TGrfIdt Idt;
    };
    QList<TRun> Runs;
    std::function<void(TDBAction)> Effect;

    bool ActionExists(TDBAction Action) override
    {
        return !DbActionRec(Action).Name.isEmpty() && !Missing.contains(int(Action));
    }
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        Asked << int(Action);
        LogText = Refusals.value(int(Action));
        return LogText.isEmpty();
    }
    void ActionExecute(TDBAction Action) override
    {
        const ILayerGRFPtr layer = Map->GetLayers()->GetGrf();
        Runs.append({Action, layer ? layer->WorkFirstIdt() : TGrfIdt()});
        if (Effect)
            Effect(Action);
    }
};

// The location search, recording what it is asked to show.
class TSearch : public ILocalizationMgr, public ILocalizationSearch
{
public:
    QList<TGrfIdt> Shown;
    std::shared_ptr<IMapObjects> FindText(TWinID, const QString&) override { return nullptr; }
    void Localize(const std::shared_ptr<IMapObject>& MapObject) override { Shown << MapObject->GetIdt(); }
};

class TUserCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

struct TShown
{
    TAniDialogType Kind;
    QString Text;
};

class GrfBrwWorld : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    GrfBrwWorld() : TStandInWorld(QStringLiteral("Karbolinex"), QString()) { App.AppDbName = GrfDb; }

    void SetUp() override
    {
        FOldMap = Map;
        ASSERT_TRUE(Start({GrfDb}));
        ASSERT_TRUE(LogIn({{User, QStringLiteral("novak")}}, User));
        Install();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        ResetDbActionTable();
        Cache = TGrfCache::Create();
        Map->SetGRFCache(Cache);
        Map->SetCfg(Cfg);
        Map->SetLocalization(Search);
        Files = std::make_shared<TFiles>();
        Layers = std::make_shared<TLayers>();
        Layers->Grf = std::make_shared<TLayerGRF>();
        Layers->Grf->SetCfg(Files);
        Map->SetLayers(Layers);
        AppIntf = std::make_shared<TRecordingApp>();
        Layers->Grf->SetApp(AppIntf);
        TRecordCounter::TServices services;
        services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
        RecordCounterInstall(std::make_shared<TRecordCounter>(services));
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown.append({Kind, Msg});
                return true;
            });
    }
    void TearDown() override
    {
        FPresenter.reset();
        RecordCounterInstall(nullptr);
        CloseAndNil(File);
        AppIntf.reset();
        if (Layers)
            Layers->Grf.reset();
        Layers.reset();
        Files.reset();
        Cache.reset();
        ResetDbActionTable();
        Stop();
        Map = FOldMap;
    }

    // The graphic file Table, attached as the layer's active file and
    // activated, with points of level 1 numbered 1 to Count.
    void MakeFile(int Count, const QString& Table = Tbl)
    {
        TIdaError error;
        File = TGrfFile::Open(GrfDb, Table, QString(), true, error);
        ASSERT_TRUE(File) << IdaErrorToStr(error).toStdString();
        for (int i = 1; i <= Count; ++i)
            Put(TGrfIdt::Make(1, 1, 0, i));
        Files->Tables = {Table};
        Layers->Grf->Activate();
    }
    // A loadable object of kind Idt.Kind stored under Idt.
    void Put(const TGrfIdt& Idt)
    {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Idt.Kind));
        ASSERT_TRUE(obj) << int(Idt.Kind);
        obj->SetIdt(Idt);
        ASSERT_TRUE(File->ObjectInsert(obj, false)) << File->GetLastErrorStr().toStdString();
    }
    // A raw row of any kind (definitions too), outside the object writes.
    void PutRow(const TGrfIdt& Idt)
    {
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        ASSERT_TRUE(table);
        TGrfFileRec r;
        r.Idt = Idt;
        r.Rect = TMapRectI{TMapCoordI(1000, 1000), TMapCoordI(2000, 2000)};
        r.Version = TVersion::Make(1, 4);
        r.Data = NewMemoryIStream(QByteArray(1, char(254)));
        TidaRecordBuffer row(table);
        TGrfFile::RecToRow(*table, r, row.Data());
        ASSERT_TRUE(table->RecordAdd(row.Data())) << table->GetLastErrorText().toStdString();
    }
    ISelectFilePtr Sel() { return Layers->Grf->SelectFile(); }
    QStringList Texts(TAniDialogType Kind) const
    {
        QStringList out;
        for (const TShown& s : Shown)
            if (s.Kind == Kind)
                out << s.Text;
        return out;
    }

    // Runs Body on the browser (of class TForm) once it is up; the browser
    // is closed after.
    template <class TForm = TGrfBrw>
    static void WhileOpen(const std::type_identity_t<std::function<void(TForm&)>>& Body)
    {
        QTimer::singleShot(0, [Body] {
            auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
            if (!form) {
                ADD_FAILURE() << "no modal browser";
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            Body(*form);
            if (form->isVisible())
                form->reject();
        });
    }
    // Browses the work file itself.
    void Browse(bool CanEdit, bool MakeSelect, const std::function<void(TGrfBrw&)>& Body)
    {
        WhileOpen(Body);
        TGrfBrw::Execute(File->GetDataSource(), TGrfFile::WizardFields(), QStringLiteral("GRF"),
                         QStringLiteral("Grafický soubor"), CanEdit, MakeSelect);
    }
    // Lets the event loop run until Done or 20 s; false on the time-out.
    static bool WaitFor(const std::function<bool()>& Done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!Done()) {
            if (timer.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static void Settle() { QCoreApplication::processEvents(); }

    // The identifiers of the rows shown, top down.
    static QList<TGrfIdt> Rows(TGrfBrw& Form)
    {
        QList<TGrfIdt> out;
        const IidaDataSourcePtr s = Form.IdaBrowser->DataSource();
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            out << TGrfFile::RowIdt(*s, Form.IdaBrowser->Row(node.get())->Record.data());
        return out;
    }
    static PVirtualNode Node(TGrfBrw& Form, const TGrfIdt& Idt)
    {
        const IidaDataSourcePtr s = Form.IdaBrowser->DataSource();
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            if (TGrfFile::RowIdt(*s, Form.IdaBrowser->Row(node.get())->Record.data()) == Idt)
                return node.get();
        ADD_FAILURE() << "no row " << GrfIdtToStr(Idt).toStdString();
        return nullptr;
    }
    static void Focus(TGrfBrw& Form, const TGrfIdt& Idt)
    {
        if (PVirtualNode n = Node(Form, Idt))
            Form.IdaBrowser->SetFocusedNode(n);
    }
    // The rows whose box is checked.
    static QList<TGrfIdt> Checked(TGrfBrw& Form)
    {
        QList<TGrfIdt> out;
        const IidaDataSourcePtr s = Form.IdaBrowser->DataSource();
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            if (node->CheckState == csCheckedNormal)
                out << TGrfFile::RowIdt(*s, Form.IdaBrowser->Row(node.get())->Record.data());
        return out;
    }
    // Toggles a row's box as a click does.
    static void ClickBox(TGrfBrw& Form, const TGrfIdt& Idt)
    {
        PVirtualNode n = Node(Form, Idt);
        if (!n)
            return;
        n->CheckState = n->CheckState == csCheckedNormal ? csUncheckedNormal : csCheckedNormal;
        Form.IdaBrowser->OnChecked(Form.IdaBrowser, n);
    }
    // The identifiers of the selection set, sorted.
    QList<TGrfIdt> Selected()
    {
        QList<TGrfIdt> out;
        if (const ISelectFilePtr s = Sel())
            s->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& Idt, double) { out << Idt; });
        std::sort(out.begin(), out.end(), [](const TGrfIdt& A, const TGrfIdt& B) {
            return std::tie(A.Kind, A.Level, A.Specif, A.Number) < std::tie(B.Kind, B.Level, B.Specif, B.Number);
        });
        return out;
    }
    // The header's menu as a right click on the column's caption opens it;
    // closed again at once, its items stay for the test to trigger.
    static void HeaderMenu(TGrfBrw& Form, int Column)
    {
        QHeaderView* h = Form.IdaBrowser->header();
        const QPoint at(h->sectionViewportPosition(Column) + 2, 2);
        ASSERT_EQ(h->logicalIndexAt(at), Column);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, h->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(h->viewport(), &e);
        Form.HeaderMnu->hide();
    }
    // The names of the tool bar's items from the left.
    static QStringList ToolbarNames(TGrfBrw& Form)
    {
        QStringList out;
        // A button stands under its own name.
        for (QAction* a : Form.Toolbar->actions()) {
            const QWidget* w = Form.Toolbar->widgetForAction(a);
            if (w && w->objectName().startsWith(u("Btn")))
                out << w->objectName();
            else
                out << (a->objectName().isEmpty() ? a->text() : a->objectName());
        }
        return out;
    }

    std::shared_ptr<TGrfCache> Cache;
    std::shared_ptr<TFiles> Files;
    std::shared_ptr<TLayers> Layers;
    std::shared_ptr<TRecordingApp> AppIntf;
    std::shared_ptr<TUserCfg> Cfg = std::make_shared<TUserCfg>();
    std::shared_ptr<TSearch> Search = std::make_shared<TSearch>();
    IGrfFilePtr File;
    QList<TShown> Shown;

private:
    IMapInterfacePtr FOldMap;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

inline TGrfIdt P(int32_t Number, uint16_t Level = 1, int32_t Specif = 0)
{
    return TGrfIdt::Make(1, Level, Specif, Number);
}

} // namespace grfbrwtest

// Identifiers print as the program writes them.
inline void PrintTo(const TGrfIdt& Idt, std::ostream* os) { *os << GrfIdtToStr(Idt).toStdString(); }
