#pragma once
// The accident application interface as the login meets it: the thread's
// registry over a real store (the stand-in world's database "Nehody" with
// its code-book table), a server client that answers the application
// variables and the server's address, database tools with the real
// code-book and template managers, a GUI registry double with real action
// lookup, a graphic-file layer double that names the active file "MAPA" of
// that database, and recording creators for the pieces that activation runs
// by class name. Messages are collected instead of shown.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "kernel/app/MapGUI.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/forms/templates/Template.h"
#include "support/StandInWorld.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

namespace accidentapp_world {

inline const QString Db = QStringLiteral("Nehody");
inline const QString Grf = QStringLiteral("MAPA");

// The client as the application asks it: variables and address.
class TVarsAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    QMap<QString, QString> Vars;
    QString Address = QStringLiteral("<dll>");
    QString GetAppvar(const QString& Name) override
    {
        for (auto i = Vars.cbegin(); i != Vars.cend(); ++i)
            if (i.key().compare(Name, Qt::CaseInsensitive) == 0)
                return i.value();
        return QString();
    }
    QString ServerAddress() override { return Address; }
};

class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return CodeBooks; }
    void SetCodeBook(const std::shared_ptr<ICodeBookMgr>& Value) override { CodeBooks = Value; }
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
    std::shared_ptr<ICodeBookMgr> CodeBooks;
    std::shared_ptr<TTemplate> Templates = std::make_shared<TTemplate>();
};

class TGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    IMapActions* GetActions() override { return &Actions; }
    TMapActions Actions;
};

// The layer as the interface asks it: the active and the work file are
// Table of the database Db; SetApp keeps what it is given (the kernel's
// neutral interface for none).
class TLayer : public ILayerGRF
{
public:
    QString Table = Grf;
    IGrfAppInterfacePtr App = std::make_shared<TGrfAppInterface>();
    int ActiveFileAsked = 0;
    IGrfAppInterfacePtr GetApp() override { return App; }
    void SetApp(const IGrfAppInterfacePtr& Value) override
    {
        App = Value ? Value : std::make_shared<TGrfAppInterface>();
    }
    bool IsActiveFile() override { return !Table.isEmpty(); }
    QString ActiveDatabaseName() override { return Table.isEmpty() ? QString() : Db; }
    QString ActiveTableName() override { return Table; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Table; }
    std::shared_ptr<IGrfFile> ActiveFile(bool ShowMsg) override
    {
        (void)ShowMsg;
        ++ActiveFileAsked;
        return nullptr;
    }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == ltGrf ? std::shared_ptr<ILayerComm>(Grf) : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// A piece's creator as it ran: its class name and parameters.
struct TPieceRun
{
    QString ClassName;
    QVariantMap Params;
};

// Every name of the pieces that the application runs by class name.
inline QStringList PieceNames()
{
    namespace p = karbolinex_pieces;
    return {p::TTWQxuLap, p::TOmQxuLap,     p::TKarbolinexActions, p::TTbNehodaRzv,      p::TtbDataInfo,
            p::TfrmBrGrf, p::TfrmCrossTest, p::TfrmExportToShpNeh, QStringLiteral("TLayerPar.FindLotsForSelectedObjects")};
}

class AccidentAppWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        FOldMap = Map;
        FOldBooks = CodeBookThreadMgr;
        World.App.AppDbName = Db;
        ASSERT_TRUE(World.Start({Db}));
        World.Install();
        TIdaError e;
        Tools = std::make_shared<TTools>();
        Tools->CodeBooks = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Tools->CodeBooks) << IdaErrorToStr(e).toStdString();
        CodeBookThreadMgr = Tools->CodeBooks;
        Map->SetDbTools(Tools);
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
    }
    void TearDown() override
    {
        for (const QString& name : PieceNames())
            RegisterClassCreator(name, {});
        // The kernel's entries that an activation without deactivation left.
        RegisterClassCreator(karbolinex_pieces::GrfBrwClass, {});
        RegisterClassCreator(karbolinex_pieces::CrossTestDlgClass, {});
        FPresenter.reset();
        Layers->Grf->App.reset();
        CodeBookThreadMgr = FOldBooks;
        Tools.reset();
        World.Stop();
        Map = FOldMap;
    }

    // Records every piece when it runs (each answers true).
    void RecordPieces()
    {
        for (const QString& name : PieceNames())
            RegisterClassCreator(name, [this, name](QVariantMap& Params) {
                Pieces.append({name, Params});
                return true;
            });
    }
    QStringList PieceRuns() const
    {
        QStringList names;
        for (const TPieceRun& run : Pieces)
            names << run.ClassName;
        return names;
    }

    // The items of a code book written into the real code-book table.
    void PutCodeBook(const QString& Name, const QString& Caption, const QList<QPair<int64_t, QString>>& Items)
    {
        int32_t order = 0;
        for (const auto& [code, text] : Items) {
            TCodeBookRec rec;
            rec.CodeBookName = Name;
            rec.CodeBookCaption = Caption;
            rec.Code = code;
            rec.Order = ++order;
            rec.Text = text;
            rec.Active = true;
            ASSERT_TRUE(Tools->CodeBooks->Write(rec)) << code;
        }
    }

    // The interface as the login makes it: installed in the layer.
    std::shared_ptr<TKarbolinexGrfAppInterface> Install()
    {
        auto app = std::make_shared<TKarbolinexGrfAppInterface>();
        Layers->Grf->SetApp(app);
        return app;
    }

    karbo::test::TStandInWorld<TVarsAsc> World{QStringLiteral("Karbolinex"), Db};
    std::shared_ptr<TTools> Tools;
    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    QList<TPieceRun> Pieces;
    QStringList Shown;

private:
    IMapInterfacePtr FOldMap;
    std::shared_ptr<IReadCodeBookMgr> FOldBooks;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

} // namespace accidentapp_world
