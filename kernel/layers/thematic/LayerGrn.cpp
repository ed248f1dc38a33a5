/*
 * Supplies the green area layer with what the shared area code asks for: its table of levels, its
 * names and its area objects. Names come from FDataFile, a code list that AttachData attaches and
 * ReleaseData closes; without it, name lookups give empty results instead of failing. An area is
 * known by its Specif: NewArea writes the number there, and AreaNumber reads it back. The
 * selection methods work on a file of their own from OpenForSelect, which SelectStart and
 * SelectedNumber then receive as a parameter.
 */
#include "kernel/layers/thematic/LayerGrn.h"

#include "kernel/base/Messages.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/thematic/ThemIdentFrame.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PileElement.h"

namespace {

const QString CodeNameField = QStringLiteral("CodeName");
const QString NumberField = QStringLiteral("Number");
const QString NameField = QStringLiteral("Name");

} // namespace

const TThemLayerTable& TLayerGrn::GrnLayerTable()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays valid. The three inner lists give the levels of each type, here one level
    // apiece: 10, 11 and 12.
    static const TThemLayerTable t{ltGrn,
                                   QStringLiteral("Green_Pile"),
                                   QStringLiteral("Green_Obj"),
                                   QStringLiteral("Green"),
                                   {{{10}, {11}, {12}}},
                                   GrnFirstLevel,
                                   GrnLastLevel,
                                   {10, 11, 12}};
    return t;
}

TLayerGrn::TLayerGrn() : TLayerThemArea(GrnLayerTable()) {}

ILayerConfigPtr TLayerGrn::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerGrnCfg>();
}

std::shared_ptr<TLayerGrnCfg> TLayerGrn::GetCfg()
{
    return std::dynamic_pointer_cast<TLayerGrnCfg>(Cfg());
}

void TLayerGrn::AttachData()
{
    FDataFile = TCodeFile::Attach(ftGrn, Database(), FTable.DataTable, false);
}

void TLayerGrn::RegisterIdentFrame()
{
    // Without an identification window there is nothing to register with, and the call does
    // nothing.
    if (TTWIdent* window = TTWIdent::Find())
        window->SetLayerFrame(ltGrn, IdentFrameClassOf<TGrnIdentFrame>());
}

void TLayerGrn::ReleaseData()
{
    // Close comes first because reset only drops this layer's own reference; another holder of the
    // pointer would otherwise keep the file open.
    if (FDataFile)
        FDataFile->Close();
    FDataFile.reset();
}

bool TLayerGrn::ExistsDataFile()
{
    return FDataFile && FDataFile->GetTableExists();
}

QString TLayerGrn::GetName(int32_t Number, const QString& Default)
{
    (void)Default;
    // CodeName picks the list and Number the entry within it. An empty string is passed on as the
    // default, so callers can tell an unlisted number by the empty name.
    return FDataFile ? FDataFile->Name(CodeName, Number, QString()) : QString();
}

QString TLayerGrn::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    // Only kinds 1 to 9 on a known level are named here; anything else goes to the base class. The
    // level test also protects the LevelTypes index further down.
    if (aIdt.Kind < 1 || aIdt.Kind > 9 || !KnownLevel(aIdt.Level))
        return TLayerThemArea::ObjectName(TableName, aIdt);
    // Exists is asked first, so a listed code whose name is empty gives that empty name and not
    // the caption of its level type.
    if (FDataFile && FDataFile->Exists(CodeName, aIdt.Specif))
        return GetName(aIdt.Specif, QString());
    // An unlisted code is named after its level type: one of the second type reads "Louky, sady,
    // zahrady".
    const auto cfg = GetCfg();
    return cfg ? cfg->Table().LevelTypes[size_t(LevelTypeOf(aIdt.Level))].Caption : QString();
}

IGrfObjectPtr TLayerGrn::GetObject(const TGrfIdt& Idt)
{
    return FObjFile ? FObjFile->ObjectReadGrf(Idt) : nullptr;
}

IGrfObjectPtr TLayerGrn::NewArea(int32_t Number)
{
    const auto area = NewMapObject<tObjArea>();
    area->SetLayerType(ltGrn);
    // The number must go into Specif, since AreaNumber takes it from there.
    area->SetSpecif(Number);
    area->SetLabelText(0, GetName(Number, QString()));
    return area;
}

IGrfObjectPtr TLayerGrn::ElementObject(const IPileElement& Element)
{
    // The element's own kind is that of the pile; the object it was made
    // from is stored under its graphic kind.
    TGrfIdt idt = Element.GetIdt();
    // Zero means that no graphic kind is given, and the pile's kind stays. With pile kind 3 and
    // graphic kind 5 the object is looked up under kind 5.
    if (Element.GetGrfKind() != 0)
        idt.Kind = Element.GetGrfKind();
    return GetObject(idt);
}

QList<int32_t> TLayerGrn::FindNames(const QString& Text, int MaxCount)
{
    QList<int32_t> numbers;
    if (!FDataFile)
        return numbers;
    const IidaDataSourcePtr source = FDataFile->GetDataSource();
    FDataFile->FindText(CodeName, Text, MaxCount, false, [&numbers, &source](void* Rec) {
        // The number is taken out of the record inside the callback, so no record pointer is kept.
        // Without a data source the hits are passed over and the list stays empty.
        if (source)
            numbers << source->GetTrueValue(Rec, NumberField).toInt();
    });
    return numbers;
}

IidaFilePtr TLayerGrn::OpenForSelect()
{
    TIdaError error;
    const ICodeFilePtr file = TCodeFile::Open(ftGrn, Database(), FTable.DataTable, false, error);
    // There are two ways to fail. Without a file, error already holds the reason from Open; with a
    // file but no table, the reason is fetched from the file. Either way the user gets the message
    // and the caller gets null.
    if (!file || !file->GetTableExists()) {
        if (file)
            error = file->GetOpenResult();
        MessageOpenTableError(Database(), FTable.DataTable, error);
        return nullptr;
    }
    return file;
}

TWizardFields TLayerGrn::SelectWizards() const
{
    // The CodeName column is never shown but carries the code of this list, while Number and Name
    // are the visible columns. The field names have to match those that SelectStart and
    // SelectedNumber use.
    return MakeWizardFields({
        TWizardField::Make(CodeNameField, wtUnchanged, QString(), wvNever, QString(), false, CodeName, 0, waDefault,
                           agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(NumberField, wtUnchanged, QString(), wvShow, QStringLiteral("Number"), false, QString(),
                           60, waDefault, agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(NameField, wtUnchanged, QString(), wvShow, QStringLiteral("Name"), true, QString(), 200,
                           waLeftJustify, agList, 0, false, wfStartText, false, QString()),
    });
}

void TLayerGrn::SelectStart(const IidaFilePtr& File, int32_t Number, void* Rec)
{
    const auto codes = std::dynamic_pointer_cast<ICodeFile>(File);
    const IidaDataSourcePtr source = File->GetDataSource();
    TCodeFileRec found;
    // Rec is filled only when the number is found in the list; otherwise it stays as it came. Both
    // fields are set because an entry is looked up by code name and number together.
    if (codes && source && codes->Read(CodeName, Number, found)) {
        source->SetValue(Rec, CodeNameField, CodeName);
        source->SetValue(Rec, NumberField, found.Number);
    }
}

int32_t TLayerGrn::SelectedNumber(const IidaFilePtr& File, const void* Rec)
{
    const IidaDataSourcePtr source = File->GetDataSource();
    // Zero stands for no number when the file has no data source.
    return source ? source->GetTrueValue(Rec, NumberField).toInt() : 0;
}
