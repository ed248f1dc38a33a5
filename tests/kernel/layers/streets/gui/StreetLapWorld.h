/*
 * Builds a store of computed sections and puts a layer manager double over it, so that the section
 * browsers can run offscreen. SetUp fills the section table with one SQL statement, opens the
 * selection tables in memory and hangs them all on the street-network double, from which the
 * browsers get them through Map. Tests steer the run by setting the double's answers before a
 * dialog opens and read its recorded calls afterwards. The remaining helpers read tables and grid
 * rows back as section numbers, which can be compared with lists computed from the same formulas
 * that filled the table.
 */
#pragma once
// The world of the street-section browsers: the certificate world's server,
// rights, messages and stores, with the network's section table "StreetNet_Lap"
// filled with 5 000 sections and the user's selections of sections, streets
// and crossings as in-memory tables of the network's layouts, handed out by
// a street-network layer double that also answers the street and crossing
// pickers and records the record and document dialogs it is asked for. The
// district and cadastre layers answer their pickers; the graphic-file layer
// is only there.
//
// Section i (1 … 5 000) runs from crossing i to crossing i + 1 in street
// 1 + (i - 1) / 50, district 1 + i % 4, cadastre 10 + i % 3, object number i.
#include "CertificateWorld.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/gui/StreetLapDlg.h"

#include <QAbstractItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace streetlap_world {

constexpr int LapCount = 5000;
const QString Session = QStringLiteral("applic");
const QString SelectLapName = QStringLiteral("<StreetLap42>");
const QString SelectStreetName = QStringLiteral("<Street42>");
const QString SelectCrossingName = QStringLiteral("<Crossing42>");

// Whole-number division puts 50 sections in each street: 1 to 50 give street 1, 51 gives 2, 101 to
// 150 give 3 and 5000 gives 100. This and the two functions below repeat the formulas of the
// INSERT in SetUp, so both places must change together.
inline int StreetOf(int Lap) { return 1 + (Lap - 1) / 50; }
// Runs through 1 to 4: section 3 gives district 4 and section 4 gives 1 again.
inline int DistrictOf(int Lap) { return 1 + Lap % 4; }
// Runs through 10 to 12: section 2 gives 12 and section 3 gives 10 again.
inline int CadasterOf(int Lap) { return 10 + Lap % 3; }

// Its public fields are the controls of a test: table pointers to hand out, picker answers, and
// lists of the calls received. The bool arguments of the table getters are ignored, so each caller
// shares the same table object, which is null until SetUp or the test assigns it.
class TLapStn : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    std::shared_ptr<IStreetLapFile> StreetLapFile(bool) override { return Laps; }
    std::shared_ptr<IStreetLapFile> SelectStreetLapFile(bool) override { return SelLaps; }
    std::shared_ptr<IStreetFile> SelectStreetFile(bool) override { return SelStreets; }
    std::shared_ptr<ICrossingFile> SelectCrossingFile(bool) override { return SelCrossings; }
    bool SelectStreet(int32_t& Number) override { return Pick(PickStreet, Number); }
    bool SelectCrossing(int32_t& Number) override { return Pick(PickCrossing, Number); }
    // The call is recorded before OnEdit runs, so the hook already finds it in Edited. The hook
    // lets a test change data as a real edit dialog would, and the result is true whether or not a
    // hook is set.
    bool EditStreetLap(const TStreetLap& Lap, bool Edit) override
    {
        Edited << std::make_pair(Lap, Edit);
        if (OnEdit)
            OnEdit(Lap);
        return true;
    }
    void DocumentsEdit(const TGrfIdt& Idt, bool Edit) override { Documents << std::make_pair(Idt, Edit); }
    int GetBrowserCount() override { return Count; }
    QString StreetName(int32_t Number, const QString& Default) override
    {
        // Only street 3, which holds sections 101 to 150, has a name of its own; any other number
        // comes back with the caller's default text.
        return Number == 3 ? QStringLiteral("Třetí") : Default;
    }

    // An answer of 0 plays a cancelled picker: the result is false and Number keeps its old value.
    // Any other answer is written to Number as the choice. It is static so that the district and
    // cadastre doubles can share the rule.
    static bool Pick(int32_t Answer, int32_t& Number)
    {
        if (Answer == 0)
            return false;
        Number = Answer;
        return true;
    }

    IStreetLapFilePtr Laps;
    IStreetLapFilePtr SelLaps;
    IStreetFilePtr SelStreets;
    ICrossingFilePtr SelCrossings;
    // The pickers start out as cancelled; a test sets a number to have one chosen.
    int32_t PickStreet = 0;
    int32_t PickCrossing = 0;
    int Count = 1;
    std::function<void(const TStreetLap&)> OnEdit;
    QList<std::pair<TStreetLap, bool>> Edited;
    QList<std::pair<TGrfIdt, bool>> Documents;
};

// Only the single pick can succeed, through Answer. The multiple picks return false and names fall
// back to the caller's default.
class TDstPicker : public ILayerDst
{
public:
    TLayerType GetLayerType() override { return ltDst; }
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    bool Select(int32_t& Number) override { return TLapStn::Pick(Answer, Number); }
    int32_t Answer = 0;
};

class TCadPicker : public ILayerCad
{
public:
    TLayerType GetLayerType() override { return ltCad; }
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t& Number) override { return TLapStn::Pick(Answer, Number); }
    bool ExistsDataFile() override { return true; }
    int32_t Answer = 0;
};

class TGrfLayer : public ILayerComm
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
};

class TLapLayers : public ILayerMgr
{
public:
    // Hands out the same objects a test reaches through the members, so an answer set on a member
    // counts for the next call made through Map. Layer types outside the four cases get null.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        switch (Layer) {
        case ltGrf: return Grf;
        case ltStn: return Stn;
        case ltDst: return Dst;
        case ltCad: return Cad;
        default: return nullptr;
        }
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<ILayerComm> Grf = std::make_shared<TGrfLayer>();
    std::shared_ptr<TLapStn> Stn = std::make_shared<TLapStn>();
    std::shared_ptr<TDstPicker> Dst = std::make_shared<TDstPicker>();
    std::shared_ptr<TCadPicker> Cad = std::make_shared<TCadPicker>();
};

class StreetLapWorld : public CertificateWorld
{
protected:
    // The base set-up has to come first, since the steps after it use World, Map and the rights.
    // The section table is created and filled before Laps is opened on it.
    void SetUp() override
    {
        CertificateWorld::SetUp();
        Map->SetLayers(LapLayers);
        Rights().Granted << QStringLiteral("Tools\\Stn\\DocumentsShow") << QStringLiteral("Tools\\Stn\\DocumentsEdit");
        ASSERT_TRUE(World->Ida->TableCreate(Session, StnDb, StreetLapTableName, QString(), StreetLapFields(),
                                            StreetLapIndices(), TStreetLapFile::TableInfo(7, QStringLiteral("Karbolinex")),
                                            false, QString()))
            << World->Ida->GetLastErrorText().toStdString();
        // The recursive query counts x from 1 to LapCount, so one statement writes all the rows.
        // For x = 101 the row gets street 1 + 100 / 50 = 3, crossings 101 and 102, district 1 + 1
        // = 2 and cadastre 10 + 2 = 12.
        Sql(QStringLiteral("INSERT INTO \"StreetNet_Lap\" (Kind, Level, Specif, Number, StreetNumber, Crossing1, "
                           "Crossing2, District, Cadaster) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                           "FROM c WHERE x < %1) SELECT 2, 30, 4, x, 1 + (x - 1) / 50, x, x + 1, 1 + x % 4, "
                           "10 + x % 3 FROM c")
                .arg(LapCount));
        TIdaError error;
        Stn().Laps = TStreetLapFile::Open(StnDb, StreetLapTableName, error);
        ASSERT_TRUE(Stn().Laps) << IdaErrorToStr(error).toStdString();
        // The three selection tables live in memory and are created by the open itself, so each
        // test starts with nothing selected.
        const TidaTableOpenOptions memory{ooInMemory, ooCanCreate};
        Stn().SelLaps = TStreetLapFile::Open(Session, StnDb, SelectLapName, 7, QStringLiteral("Karbolinex"), memory, error);
        ASSERT_TRUE(Stn().SelLaps) << IdaErrorToStr(error).toStdString();
        Stn().SelStreets = TStreetFile::Open(Session, StnDb, SelectStreetName, 7, QStringLiteral("Karbolinex"), memory, error);
        ASSERT_TRUE(Stn().SelStreets) << IdaErrorToStr(error).toStdString();
        Stn().SelCrossings =
            TCrossingFile::Open(Session, StnDb, SelectCrossingName, 7, QStringLiteral("Karbolinex"), memory, error);
        ASSERT_TRUE(Stn().SelCrossings) << IdaErrorToStr(error).toStdString();
    }
    void TearDown() override
    {
        // Lets go of the layers, and of the tables they hold, before the base takes its world
        // down. Stn() must not be called after this point, as it dereferences LapLayers.
        LapLayers.reset();
        CertificateWorld::TearDown();
    }

    TLapStn& Stn() { return *LapLayers->Stn; }

    // Runs one statement of the test's own in the network's database.
    void Sql(const QString& Statement)
    {
        // A failed statement is reported with its text and the engine's error, but the test goes
        // on, so later failures may only follow from this one.
        EXPECT_TRUE(World->Ida->ExecQuery(Session, StnDb, QString(), Statement, 0))
            << Statement.toStdString() << ": " << World->Ida->GetLastErrorText().toStdString();
    }
    // Puts sections (by their first crossing) into the user's selection.
    void Preselect(const QList<int>& Laps)
    {
        QStringList numbers;
        for (int lap : Laps)
            numbers << QString::number(lap);
        // SELECT * fits only because the selection table has the same columns in the same order as
        // the section table. An empty list is skipped, so no statement with an empty IN list is
        // run.
        if (!numbers.isEmpty())
            Sql(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"StreetNet_Lap\" WHERE Crossing1 IN (%2)")
                    .arg(SelectLapName, numbers.join(u',')));
    }
    // The first crossings of the sections a table holds, in order.
    static QList<int> Keys(const IidaFilePtr& File, const QString& Field = QStringLiteral("Crossing1"))
    {
        QList<int> keys;
        // Works on a duplicate of the data source, so reading the keys does not move the position
        // of the one the file object uses.
        const IidaDataSourcePtr cursor = File->GetDataSource()->Duplicate();
        // The primary index decides the order of the result, so expected lists have to be written
        // in that order.
        cursor->ActivatePrimaryIndex();
        std::vector<char> rec(size_t(cursor->GetRecordSize()), 0);
        // The loop ends at the last record or at the first read that fails; a list that is too
        // short can therefore also mean a read error.
        for (bool more = cursor->First(); more && cursor->RecordRead(rec.data(), false); more = cursor->Next()) {
            keys << cursor->GetTrueValue(rec.data(), Field).toInt();
            // Clears the buffer so that nothing of this record is left when the next one is read
            // into it.
            cursor->RecordNull(rec.data());
        }
        return keys;
    }
    QList<int> Selected() { return Keys(Stn().SelLaps); }
    // The sections 1 … 5 000 for which Pass holds.
    static QList<int> LapsWhere(const std::function<bool(int)>& Pass)
    {
        // Counts from 1 to LapCount inclusive, in rising order. Asking for StreetOf(i) == 3, for
        // example, gives 101 to 150.
        QList<int> laps;
        for (int i = 1; i <= LapCount; ++i)
            if (Pass(i))
                laps << i;
        return laps;
    }
    QStringList Texts() const
    {
        QStringList texts;
        // Keeps the wording only, in the order shown; a test that cares about the kind of message
        // has to look at Shown itself.
        for (const TShown& s : Shown)
            texts << s.Msg;
        return texts;
    }
    // Stores a filter as the browser's current one, as the form keeps it.
    void StoreFilter(const QString& Section, const QString& Filter)
    {
        TTemplateCfg cfg;
        cfg.Make(tacPrivate, QString(), TFilterTree().GetTemplateData(Filter, true));
        TTemplateDlg::SaveCfg(Cfg->Dyn, Section + QStringLiteral("\\Filter"), cfg);
    }

    // The grid's rows and their keys (KeyField: a section's first crossing
    // unless a derived world names another).
    int RowLap(TSelectionBrowserDlg& Form, PVirtualNode Node) const
    {
        // Reads the key from the record the grid holds for the node, not from the table, so it
        // tells what the row was loaded with.
        return Form.IdaBrowser->DataSource()->GetTrueValue(Form.IdaBrowser->Row(Node)->Record.data(), KeyField).toInt();
    }
    PVirtualNode Node(TSelectionBrowserDlg& Form, int Lap) const
    {
        // Searches the direct children of the root and takes the first match. A key that is not
        // among the rows, because a filter hides it for instance, is recorded as a test failure
        // and gives null.
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            if (RowLap(Form, node.get()) == Lap)
                return node.get();
        ADD_FAILURE() << "no row of key " << Lap;
        return nullptr;
    }
    QList<int> RowLaps(TSelectionBrowserDlg& Form) const
    {
        // Follows the order of the grid's rows, so it shows the effect of sorting and filtering,
        // unlike Keys, which reads a table.
        QList<int> laps;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            laps << RowLap(Form, node.get());
        return laps;
    }
    static int MarkColumn(TSelectionBrowserDlg& Form) { return Form.IdaBrowser->Header().MainColumn(); }
    // The rows whose box the grid shows checked, each row's text asked first
    // as a paint asks it.
    QList<int> CheckedRows(TSelectionBrowserDlg& Form) const
    {
        QList<int> laps;
        QAbstractItemModel* model = Form.IdaBrowser->model();
        for (const auto& node : Form.IdaBrowser->RootNode()->Children) {
            const QModelIndex cell = Form.IdaBrowser->IndexOf(node.get(), MarkColumn(Form));
            model->data(cell, Qt::DisplayRole);
            if (model->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked)
                laps << RowLap(Form, node.get());
        }
        return laps;
    }
    // Toggles the row's box as a click on it does.
    void ClickBox(TSelectionBrowserDlg& Form, int Lap, bool Checked) const
    {
        const QModelIndex cell = Form.IdaBrowser->IndexOf(Node(Form, Lap), MarkColumn(Form));
        // Setting data on a model does not look at the item's flags, so they are checked here
        // first; otherwise a box the user could not click would still appear to work. The box is
        // set to Checked, not flipped, so repeating a call asks for the same state.
        EXPECT_TRUE(Form.IdaBrowser->model()->flags(cell).testFlag(Qt::ItemIsUserCheckable));
        Form.IdaBrowser->model()->setData(cell, Checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    void Focus(TSelectionBrowserDlg& Form, int Lap) const { Form.IdaBrowser->SetFocusedNode(Node(Form, Lap)); }
    static QString Panel(TSelectionBrowserDlg& Form, int Index)
    {
        return Form.stbBaseBrowser->Panels().Items(Index)->Text();
    }

    // Used by the helpers that read grid rows. Keys has a default field of its own, so a derived
    // world that changes this one must also pass its field to Keys.
    QString KeyField = QStringLiteral("Crossing1");
    // Made together with the fixture, so the doubles exist before SetUp hands them to Map.
    std::shared_ptr<TLapLayers> LapLayers = std::make_shared<TLapLayers>();
};

} // namespace streetlap_world
using namespace streetlap_world;
