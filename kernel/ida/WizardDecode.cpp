#include "kernel/ida/WizardDecode.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex DecoderLock;
TWizardDecodeProc InstalledDecoder;
// Read without the lock at every field: a change of the decoding or its
// stamp is published by the count of installations, which a stamp of one
// decoding is never taken for one of another by.
std::atomic<bool> DecoderThere{false};
std::atomic<TWizardStampProc> InstalledStamp{nullptr};
std::atomic<uint64_t> Installations{1};

// The thread's copy of the installed decoding and the installation it is of:
// a list asks for a decoding at every field of every row, which then takes
// no lock while the decoding stays.
thread_local TWizardDecodeProc ThreadDecoder;
thread_local uint64_t ThreadDecoderInstallation = 0;

} // namespace

void DecodeWizardValue(const TWizardField& Field, QVariant& Value)
{
    if (const uint64_t installation = Installations.load(); installation != ThreadDecoderInstallation) {
        std::lock_guard guard(DecoderLock);
        ThreadDecoder = InstalledDecoder;
        ThreadDecoderInstallation = Installations.load();
    }
    // A copy, so that a decoding that installs another meanwhile still runs whole.
    if (const TWizardDecodeProc decode = ThreadDecoder)
        decode(Field, Value);
}

TWizardDecodeProc SetWizardDecoder(TWizardDecodeProc Proc)
{
    std::lock_guard guard(DecoderLock);
    std::swap(InstalledDecoder, Proc);
    InstalledStamp.store(nullptr);
    DecoderThere.store(bool(InstalledDecoder));
    Installations.fetch_add(1);
    return Proc;
}

void SetWizardShownStamp(TWizardStampProc Proc)
{
    std::lock_guard guard(DecoderLock);
    InstalledStamp.store(Proc);
    Installations.fetch_add(1);
}

uint64_t WizardShownStamp(const TWizardField& Field)
{
    const uint64_t installation = Installations.load();
    if (!DecoderThere.load())
        return installation;
    const TWizardStampProc stamp = InstalledStamp.load();
    if (!stamp)
        return 0;
    const uint64_t s = stamp(Field);
    if (s == 0)
        return 0;
    const uint64_t mixed = installation * 0x9E3779B97F4A7C15ull + s;
    return mixed == 0 ? 1 : mixed;
}

namespace {

std::atomic<uint64_t> RowsRunCount{0};
thread_local uint64_t CurrentRowsRun = 0;
thread_local uint64_t CurrentRowsBlock = 0;

} // namespace

TRowsRun::TRowsRun() : FOuterRun(CurrentRowsRun), FOuterBlock(CurrentRowsBlock)
{
    CurrentRowsRun = ++RowsRunCount;
    CurrentRowsBlock = ++RowsRunCount;
}

TRowsRun::~TRowsRun()
{
    CurrentRowsRun = FOuterRun;
    CurrentRowsBlock = FOuterBlock;
}

void TRowsRun::NextBlock() { CurrentRowsBlock = ++RowsRunCount; }

uint64_t RowsRunNumber() { return CurrentRowsRun; }

uint64_t RowsRunBlock() { return CurrentRowsBlock; }
