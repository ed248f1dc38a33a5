// Small services of the graphic-file layer: the styles file, the style
// operations of the application with the active style theme, the palette of
// a file, the saved selections of the active file, the objects edited just
// now, whether a found object may be identified, and the documents of an
// object. Only StylesFile shows a message; the others answer empty, False
// or 0 when a file cannot be opened.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QHashFunctions>

namespace {

// Serves the layer with lookups that keep no opened file in a member. The style methods hand their
// arguments to FAppInterface, which must be set, together with a theme number read anew on each
// call. Styles and palettes come from graphic files opened by table name in the layer's database.
// The just-edited methods share an array, its fill count and a hash set, which have to change
// together. IsIdent and DocumentsCount combine the file settings and the document table with the
// identifier they are given.
const QString StylesTableName = QStringLiteral("Styles");
// DrawPalette looks the palette up under this kind with the other three parts of the identifier
// zero. FillDefinitions in GrfWork.cpp asks the cache for its palette with the same number written
// out, so the two must stay equal.
constexpr uint8_t PaletteKind = 130;

} // namespace

// Hashes for FJustEditedSet. Two equal identifiers must give equal hashes, so only parts that take
// part in their comparison may be mixed in.
size_t TLayerGRF::TGrfIdtHash::operator()(const TGrfIdt& Idt) const
{
    return qHashMulti(0, Idt.Kind, Idt.Level, Idt.Specif, Idt.Number);
}

IGrfFilePtr TLayerGRF::StylesFile(bool ShowMsg)
{
    const QString database = GrfDatabaseName();
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(database, StylesTableName, QString(), true, error);
    if (!file && ShowMsg)
        MessageOpenError(ActiveFileSubject, ActiveDatabaseName(), ActiveTableName(), error);
    return file;
}

namespace {

// Theme 0 stands for a missing configuration as well as for one that is not an ILayerGRFCfg,
// because the cast of either gives null.
int32_t ActiveStyleTheme(const ILayerConfigPtr& Cfg)
{
    const auto cfg = std::dynamic_pointer_cast<ILayerGRFCfg>(Cfg);
    return cfg ? cfg->GetActiveStyleTheme() : 0;
}

} // namespace

void TLayerGRF::StyleList(QStringList& List, uint8_t Kind)
{
    FAppInterface->StyleList(ActiveStyleTheme(Cfg()), List, Kind);
}

void TLayerGRF::StyleApply(const QString& StyleName, const std::shared_ptr<IMapObject>& Obj)
{
    FAppInterface->StyleApply(ActiveStyleTheme(Cfg()), StyleName, Obj);
}

// The record starts default-constructed and goes back as the application leaves it.
TStyleRec TLayerGRF::StyleFind(const QString& StyleName, uint8_t Kind)
{
    TStyleRec style;
    FAppInterface->StyleFind(ActiveStyleTheme(Cfg()), StyleName, Kind, &style);
    return style;
}

bool TLayerGRF::StyleExists(const QString& StyleName, uint8_t Kind)
{
    return FAppInterface->StyleExists(ActiveStyleTheme(Cfg()), StyleName, Kind);
}

bool TLayerGRF::StyleDefined(const QString& StyleName, uint8_t Kind)
{
    return FAppInterface->StyleDefined(ActiveStyleTheme(Cfg()), StyleName, Kind);
}

// Besides a file that does not open, a std::exception thrown while opening or reading also ends in
// an empty palette, so the caller needs no handler for it.
TPalette TLayerGRF::DrawPalette(const QString& TableName)
{
    ILayerGrfFiles* files = Files();
    try {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(GrfDatabaseName(), TableName,
                                                files ? files->FilePassword(TableName) : QString(), false, error);
        if (!file)
            return {};
        const auto palette = std::dynamic_pointer_cast<IObjPalette>(
            file->ObjectRead(TGrfIdt::Make(PaletteKind, 0, 0, 0)));
        return palette ? palette->GetPalette() : TPalette();
    } catch (const std::exception&) {
        return {};
    }
}

QStringList TLayerGRF::ActiveSavedSele()
{
    QStringList result;
    const QString database = ActiveDatabaseName();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (database.isEmpty() || !ida)
        return result;
    const QString table = ActiveTableName();
    const qsizetype prefix = SavedSelectionPrefix(table).size();
    // The tables found carry the prefix built from the active table's name, and only the rest is
    // listed: with a prefix of 6 characters, a name of 10 gives its last 4.
    for (const QString& saved : SavedSelectionTables(ida->GetDefaultSession(), database, table))
        result << saved.mid(prefix);
    return result;
}

// The array may be longer than its valid part, which ends at FJustEditedCount. It grows from 0 to
// 16, then 32, 64 and so on. An object added twice takes two places in the array but one in the
// set.
void TLayerGRF::JustEditedObjectAdd(const TGrfIdt& Idt)
{
    if (FJustEditedCount >= FJustEditedObject.size())
        FJustEditedObject.resize(std::max<qsizetype>(16, FJustEditedObject.size() * 2));
    FJustEditedObject[FJustEditedCount++] = Idt;
    FJustEditedSet.insert(Idt);
}

void TLayerGRF::JustEditedObjectClear()
{
    FJustEditedObject.clear();
    FJustEditedCount = 0;
    FJustEditedSet.clear();
}

bool TLayerGRF::IsJustEditedObject(const TGrfIdt& Idt) const
{
    return FJustEditedSet.count(Idt) > 0;
}

// The layer, the file, the object's kind and its level must all allow identification in window
// WinID, and the file must be in use. One refusal or a missing configuration is enough for False.
bool TLayerGRF::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerConfigPtr cfg = Cfg();
    ILayerGrfFiles* files = Files();
    if (!cfg || !files || !cfg->GetIdent(WinID))
        return false;
    // A negative index means that the table is not among the layer's files, so it is tested before
    // the index is used.
    const int index = files->GetFileIndex(Info.TableName);
    if (index < 0 || !files->GetFileUse(index))
        return false;
    const IGrfFileCfgPtr fileCfg = files->GetFileCfg(index);
    return fileCfg && fileCfg->GetIdent(WinID) && fileCfg->GetKindIdent(Info.Idt.Kind, WinID) &&
           fileCfg->GetLevelCfg(Info.Idt.Level, WinID, lcIdent);
}

// The documents of table "X" are looked for in "X_Doc", under the password of "X" itself. A
// document table that cannot be attached counts as no documents.
int32_t TLayerGRF::DocumentsCount(const QString& TableName, const TGrfIdt& Idt, uint16_t DocTypes)
{
    ILayerGrfFiles* files = Files();
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Attach(QStringLiteral("applic"), WorkDatabaseName(), TableName + QStringLiteral("_Doc"),
                                  files ? files->FilePassword(TableName) : QString());
    return docs ? docs->CountDocs(Idt, DocTypes, QStringLiteral("*")) : 0;
}
