#pragma once
// The names a point layer's table keeps of the cadastral areas and the
// streets its points lie in (the address points, the lighting devices),
// brought in step with the cadastre layer and the street network before the
// table is browsed (which runs here too): each kind only when its source's data changed since the
// stamp stored in the table, the stamp stored only after a complete read
// whose every name the table took, so that an interrupted or refused one
// runs again next time. Header only: the layers that
// use it link the cadastre's and the street network's tables, the layers'
// base does not. Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/cadaster/CadTables.h"
#include "kernel/layers/streets/StreetFile.h"

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>

namespace pointnames {

// The stamps under which the table keeps the sources' data info, and the
// captions of the reads' progress.
struct TTexts
{
    const QString& CadasterStamp;
    const QString& CadasterProgress;
    const QString& StreetNetStamp;
    const QString& StreetProgress;
};

// The number and the name of the area records a read hands out, laid out by
// Fields.
class TNameFields
{
public:
    TNameFields(const TidaFields& Fields, int Number, int Name)
        : FInfo(IdaMakeFieldsInfo(Fields)), FNumber(Number), FName(Name)
    {
    }
    TNameFields(const TidaFields& Fields, const QString& Number, const QString& Name)
        : TNameFields(Fields, IndexOf(Fields, Number), IndexOf(Fields, Name))
    {
    }
    int32_t NumberOf(const void* Rec) const { return Value(FNumber, Rec).toInt(); }
    QString NameOf(const void* Rec) const { return Value(FName, Rec).toString(); }

private:
    static int IndexOf(const TidaFields& Fields, const QString& Name)
    {
        for (qsizetype i = 0; i < Fields.size(); ++i)
            if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    QVariant Value(int Index, const void* Rec) const
    {
        if (Index < 0 || Index >= FInfo.size())
            return QVariant();
        return GetIdaFieldValue(FInfo[Index].Def, static_cast<const char*>(Rec) + FInfo[Index].LogOffset);
    }

    TidaFieldsInfo FInfo;
    int FNumber;
    int FName;
};

using TEachName = std::function<void(int32_t, const QString&)>;
// Writes one name into the table; false when the table refused it.
using TRename = std::function<bool(int32_t, const QString&)>;

// A rename that says nothing of its outcome is taken as done.
template <class TCall>
bool Renamed(const TCall& Call)
{
    if constexpr (std::is_void_v<decltype(Call())>) {
        Call();
        return true;
    } else {
        return Call();
    }
}

// The table's database's reason for its last refusal; empty when it gave none.
template <class TFile>
QString StoreReason(TFile& File)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(File.GetSessionName()) : nullptr;
    const IidaDatabasePtr db = session ? session->GetDatabase(File.GetDatabaseName()) : nullptr;
    return db ? db->GetLastErrorText() : QString();
}

// One kind of names of File in step: Read hands the source's areas to Each
// and answers the read's result; Rename writes one into the table. The first
// refused rename ends the writing: the table keeps its other names as they
// were and its stamp, so that the next browse runs it again, and the person
// is told once (Caption names the update).
template <class TFile>
void UpdateNames(TFile& File, const QString& Stamp, const QString& Info, const QString& Caption,
                 const std::function<TReadResult(const TEachName&)>& Read, const TRename& Rename)
{
    if (File.GetAppData(Stamp) == Info)
        return;
    QString refused;
    bool failed = false;
    const TReadResult read = Read([&](int32_t Number, const QString& Name) {
        if (!failed && !Rename(Number, Name)) {
            failed = true;
            refused = StoreReason(File);
        }
    });
    if (failed) {
        MessageErrorFmt(QStringLiteral("<B>%s se nezdařila!</B><BR>Tabulka: <I>%s</I><BR>Popis chyby: <I>%s</I><BR>"
                                       "Seznam ukazuje dosavadní názvy; aktualizace proběhne znovu při jeho "
                                       "příštím otevření."),
                        {Caption, File.GetTableName(), refused});
        return;
    }
    if (read == lrOK)
        File.SetAppData(Stamp, Info);
}

// The cadastral areas' names from the cadastre layer and the streets' from
// the street network, each where the layer is there.
template <class TFile>
void UpdateAreaNames(TFile& File, const ILayerMgrPtr& Layers, const TTexts& Texts)
{
    if (const std::shared_ptr<ILayerCad> cad = Layers ? Layers->GetCad() : nullptr) {
        const TAreaTableDef& def = TCadFile::TableDef();
        const TNameFields names(TCadFile::Fields(), def.NumberField, def.NameField);
        UpdateNames(
            File, Texts.CadasterStamp, cad->DataFileInfo(), Texts.CadasterProgress,
            [&](const TEachName& Each) {
                return cad->Read(pmProgress, Texts.CadasterProgress, QString(),
                                 [&](void* Rec) { Each(names.NumberOf(Rec), names.NameOf(Rec)); });
            },
            [&File](int32_t Number, const QString& Name) {
                return Renamed([&] { return File.UpdateCadasterName(Number, Name); });
            });
    }
    if (const std::shared_ptr<ILayerStn> stn = Layers ? Layers->GetStn() : nullptr) {
        const TNameFields names(StreetFields(), QStringLiteral("StreetNumber"), QStringLiteral("Name"));
        UpdateNames(
            File, Texts.StreetNetStamp, stn->DataFileInfo(), Texts.StreetProgress,
            [&](const TEachName& Each) {
                const bool read = stn->ReadStreet(
                    pmProgress, Texts.StreetProgress, [&](void* Rec) { Each(names.NumberOf(Rec), names.NameOf(Rec)); },
                    QString());
                return read ? lrOK : lrAbort;
            },
            [&File](int32_t Number, const QString& Name) {
                return Renamed([&] { return File.UpdateStreetName(Number, Name); });
            });
    }
}

using TBrowseTable = std::function<bool(const IidaDataSourcePtr& Source, void* Rec)>;

// The names of File in step, then Browse on its table (narrowed by Filter
// when given) positioned at the record whose field Index holds Key: the
// chosen record's Index, none when no record was chosen.
template <class TFile>
std::optional<QVariant> BrowseTable(TFile& File, const ILayerMgrPtr& Layers, const TTexts& Texts,
                                    const QString& Index, const QVariant& Key,
                                    const std::function<void(IidaDataSource&)>& Filter, const TBrowseTable& Browse)
{
    UpdateAreaNames(File, Layers, Texts);
    const IidaDataSourcePtr source = File.GetDataSource();
    if (!source)
        return std::nullopt;
    if (Filter)
        Filter(*source);
    TidaRecordBuffer record(source);
    source->SetActiveIndex(Index);
    source->RecordFindF({Key}, record.Data(), false);
    if (!Browse || !Browse(source, record.Data()))
        return std::nullopt;
    return source->GetTrueValue(record.Data(), Index);
}

} // namespace pointnames
