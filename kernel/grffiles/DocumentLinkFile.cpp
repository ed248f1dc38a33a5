#include "kernel/grffiles/DocumentLinkFile.h"

#include <mutex>

namespace {

// The link table while no documents subsystem is installed: it has no
// documents.
class TNoDocumentLinkFile : public IDocumentLinkFile
{
public:
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
};

std::mutex AttachLock;
TDocumentLinkFile::TAttachProc InstalledAttach;

} // namespace

IDocumentLinkFilePtr TDocumentLinkFile::Attach(const QString& SessionName, const QString& DatabaseName,
                                               const QString& TableName, const QString& Password)
{
    TAttachProc attach;
    {
        std::lock_guard guard(AttachLock);
        attach = InstalledAttach;
    }
    IDocumentLinkFilePtr file = attach ? attach(SessionName, DatabaseName, TableName, Password) : nullptr;
    return file ? file : std::make_shared<TNoDocumentLinkFile>();
}

TDocumentLinkFile::TAttachProc TDocumentLinkFile::SetAttach(TAttachProc Proc)
{
    std::lock_guard guard(AttachLock);
    std::swap(InstalledAttach, Proc);
    return Proc;
}
