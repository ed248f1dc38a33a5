#include "kernel/ida/WizardDecode.h"

#include <mutex>

namespace {

std::mutex DecoderLock;
TWizardDecodeProc InstalledDecoder;

} // namespace

void DecodeWizardValue(const TWizardField& Field, QVariant& Value)
{
    TWizardDecodeProc decode;
    {
        std::lock_guard guard(DecoderLock);
        decode = InstalledDecoder;
    }
    if (decode)
        decode(Field, Value);
}

TWizardDecodeProc SetWizardDecoder(TWizardDecodeProc Proc)
{
    std::lock_guard guard(DecoderLock);
    std::swap(InstalledDecoder, Proc);
    return Proc;
}
