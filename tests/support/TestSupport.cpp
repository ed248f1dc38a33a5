#include "support/TestSupport.h"

#include <stdexcept>

namespace karbo::test {

TempDir::TempDir() : FDir(std::make_unique<QTemporaryDir>())
{
    if (!FDir->isValid())
        throw std::runtime_error("cannot create a temporary folder for a test");
}

} // namespace karbo::test
