/*
 * Supplies the water layer with its table of levels, its names and its area objects, and registers
 * the three thematic layer classes. FDataFile is attached and released through the hooks
 * AttachData and ReleaseData, and the name and record lookups in between cope with its absence.
 * Areas are known by their Number: NewArea sets it, AreaNumber reads it, and both object lookups
 * go by it. The selection methods use a separate file from OpenForSelect.
 */
#include "kernel/layers/thematic/LayerWtr.h"

#include "kernel/base/Messages.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/thematic/LayerCnt.h"
#include "kernel/layers/thematic/LayerGrn.h"
#include "kernel/layers/thematic/ThemIdentFrame.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PileElement.h"

const TThemLayerTable& TLayerWtr::WtrLayerTable()
{
    // The inner lists hold the levels of each type, in the order of TWtrLevelType. They must agree
    // with TLayerWtrCfg::LevelType: level 24 gives (24 - 20) mod 3 = 1, the second list.
    static const TThemLayerTable t{ltWtr,
                                   QStringLiteral("Water_Pile"),
                                   QStringLiteral("Water_Obj"),
                                   TWtrFile::TableName,
                                   {{{20, 23}, {21, 24}, {22, 25}}},
                                   WtrFirstLevel,
                                   WtrLastLevel,
                                   {20}};
    return t;
}

TLayerWtr::TLayerWtr() : TLayerThemArea(WtrLayerTable()) {}

ILayerConfigPtr TLayerWtr::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerWtrCfg>();
}

std::shared_ptr<TLayerWtrCfg> TLayerWtr::GetCfg()
{
    return std::dynamic_pointer_cast<TLayerWtrCfg>(Cfg());
}

void TLayerWtr::AttachData()
{
    FDataFile = TWtrFile::Attach(Database(), FTable.DataTable);
}

void TLayerWtr::RegisterIdentFrame()
{
    if (TTWIdent* window = TTWIdent::Find())
        window->SetLayerFrame(ltWtr, IdentFrameClassOf<TWtrIdentFrame>());
}

void TLayerWtr::ReleaseData()
{
    // DataFile hands the same pointer out, so the file is closed explicitly; dropping this
    // reference alone might leave it open.
    if (FDataFile)
        FDataFile->Close();
    FDataFile.reset();
}

bool TLayerWtr::ExistsDataFile()
{
    return FDataFile && FDataFile->GetTableExists();
}

TWaterRec TLayerWtr::GetData(int32_t Number)
{
    TWaterRec rec;
    if (FDataFile)
        FDataFile->GetData(Number, rec);
    return rec;
}

QString TLayerWtr::GetName(int32_t Number, const QString& Default)
{
    TWaterRec rec;
    // Default is returned both without a file and for a number that has no record. A record with
    // an empty name gives the empty name.
    return FDataFile && FDataFile->GetData(Number, rec) ? rec.Name : Default;
}

IGrfObjectPtr TLayerWtr::GetObject(const TGrfIdt& Idt)
{
    // Only the number of the identifier counts; its kind, level and Specif are ignored.
    return GetObject(Idt.Number);
}

int32_t TLayerWtr::AreaNumber(const IGrfObject& Area) const
{
    return Area.GetNumber();
}

IGrfObjectPtr TLayerWtr::NewArea(int32_t Number)
{
    const auto area = NewMapObject<tObjArea>();
    area->SetLayerType(ltWtr);
    // The area is still made without an object file, just with no table set.
    if (FObjFile)
        area->SetTable(FObjFile->GetFullName());
    area->SetNumber(Number);
    area->SetLabelText(0, GetName(Number, QString()));
    return area;
}

IGrfObjectPtr TLayerWtr::ElementObject(const IPileElement& Element)
{
    // Passes through the overload above, so an element leads to its area by number alone, whatever
    // its graphic kind.
    return GetObject(Element.GetIdt());
}

QList<int32_t> TLayerWtr::FindNames(const QString& Text, int MaxCount)
{
    QList<int32_t> numbers;
    if (!FDataFile)
        return numbers;
    const IidaDataSourcePtr source = FDataFile->GetDataSource();
    FDataFile->FindText(Text, TWtrFile::Wizards(), MaxCount, false, [&numbers, &source](void* Rec) {
        // Field 0 is the water number. SelectStart and SelectedNumber rely on the same position,
        // so a change in the order of the fields concerns all three.
        if (source)
            numbers << source->GetTrueValue(Rec, 0).toInt();
    });
    return numbers;
}

IidaFilePtr TLayerWtr::OpenForSelect()
{
    TIdaError error;
    const IWtrFilePtr file = TWtrFile::Open(PileSessionName, Database(), FTable.DataTable, IdaTableChecks(), error);
    // A failed open is reported here, and the null pointer then tells the caller that there is
    // nothing to choose from.
    if (!file)
        MessageOpenTableError(Database(), FTable.DataTable, error);
    return file;
}

void TLayerWtr::SelectStart(const IidaFilePtr& File, int32_t Number, void* Rec)
{
    const auto water = std::dynamic_pointer_cast<IWtrFile>(File);
    const IidaDataSourcePtr source = File->GetDataSource();
    TWaterRec found;
    // An unknown number leaves Rec as it came.
    if (water && water->GetData(Number, found) && source)
        source->SetValue(Rec, 0, found.Number);
}

int32_t TLayerWtr::SelectedNumber(const IidaFilePtr& File, const void* Rec)
{
    const IidaDataSourcePtr source = File->GetDataSource();
    return source ? source->GetTrueValue(Rec, 0).toInt() : 0;
}

void RegisterLayerThematicClasses()
{
    // Each factory makes a new layer object whenever it is called. A new thematic layer needs a
    // line here as well as its own class.
    RegisterLayerClass(ltWtr, [] { return std::make_shared<TLayerWtr>(); });
    RegisterLayerClass(ltGrn, [] { return std::make_shared<TLayerGrn>(); });
    RegisterLayerClass(ltCnt, [] { return std::make_shared<TLayerCnt>(); });
}
