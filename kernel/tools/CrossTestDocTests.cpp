// The cross test's tests of documentation links: the document searched for
// in the file's own store and its attached stores (a link is redirected to
// where the document lies), the link's store and document existing, and the
// linked graphic object existing. The run opens the stores and rewrites or
// deletes the link.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfRoutines.h"

namespace {

const QString cDeleted = QStringLiteral("smazáno");

TDocumentLinkRec& LinkOf(void* Rec)
{
    return *static_cast<TDocumentLinkRec*>(Rec);
}

} // namespace

TTestResultType TCrossTestDlg::TestDocLinkRepair(const QString&, const IGrfObjectPtr&, void* Rec, QString& ErrorText,
                                                 QString& RepairText)
{
    if (!Rec || !FDocLinkFile)
        return trOk;
    TDocumentLinkRec& link = LinkOf(Rec);
    const int32_t id = int32_t(link.Doc.Id);
    QString found;
    bool inOwn = FDocSiteFile && FDocSiteFile->Exists(id);
    if (!inOwn) {
        bool anywhere = false;
        // The attached stores in the order of the file's table.
        for (int i = 0; FDocLinks && i < FDocLinks->GetLinkCount() && !anywhere; ++i) {
            const QString name = FDocLinks->GetLinkName(i);
            const IDocumentSiteFilePtr site = FDocLinkFile->GetLinkSite(name);
            if (site && site->Exists(id)) {
                found = name;
                anywhere = true;
            }
        }
        if (!anywhere) {
            ErrorText = QStringLiteral("Dokument nenalezen v žádném úložišti");
            return trList;
        }
    }
    if (found.compare(link.Doc.Site, Qt::CaseInsensitive) == 0)
        return trOk;
    link.Doc.Site = found;
    ErrorText = QStringLiteral("Dokument nalezen v úložišti ") +
                (found.isEmpty() ? QStringLiteral("aplikačního souboru") : found);
    RepairText = QStringLiteral("přesměrováno");
    return trRepair;
}

TTestResultType TCrossTestDlg::TestDocLinkExists(const QString&, const IGrfObjectPtr&, void* Rec, QString& ErrorText,
                                                 QString& RepairText)
{
    if (!Rec || !FDocLinkFile)
        return trOk;
    const TDocumentLinkRec& link = LinkOf(Rec);
    const QString site = link.Doc.Site;
    if (!site.isEmpty() && (!FDocLinks || FDocLinks->LinkIndex(site) < 0)) {
        ErrorText = QStringLiteral("Úložiště ") + site + QStringLiteral(" nenalezeno v tabulce připojených úložišť");
        RepairText = cDeleted;
        return trDelete;
    }
    const IDocumentSiteFilePtr store = FDocLinkFile->GetLinkSite(site);
    const TIdaFullName table = FDocLinkFile->GetLinkSiteTableName(site);
    if (store) {
        if (store->Exists(int32_t(link.Doc.Id)))
            return trOk;
        ErrorText = QStringLiteral("Dokument nenalezen v úložišti ") + table.DatabaseName + QStringLiteral("/") +
                    table.TableName;
    } else {
        ErrorText = QStringLiteral("Chyba při otevření úložiště ") + IdaFullNameToStr(table) + QStringLiteral(" - ") +
                    IdaErrorToStr(FDocLinkFile->GetLinkSiteResult(site));
    }
    RepairText = cDeleted;
    return trDelete;
}

TTestResultType TCrossTestDlg::TestDocObject(const QString&, const IGrfObjectPtr&, void* Rec, QString& ErrorText,
                                             QString& RepairText)
{
    if (!Rec || !FGrfFile)
        return trOk;
    const TGrfIdt idt = LinkOf(Rec).Idt;
    // Whether the object is there, not whether this program can build it:
    // an object of a kind unknown here keeps its links.
    if (FGrfFile->ObjectExists(idt))
        return trOk;
    ErrorText = QStringLiteral("neexistuje grafický objekt ") + GrfIdtToStr(idt);
    RepairText = cDeleted;
    return trDelete;
}
