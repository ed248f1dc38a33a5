#pragma once
// The official papers on which a street section's data rest: decisions on
// its category and class ("rozhodnutí") and approvals for use ("kolaudace").
// The papers form one code book of certificates; a section refers to them
// through ordered lists of their identifiers. Shared by the three tables and
// the dialogs that show them.
#include "kernel/base/Set.h"

#include <QString>
#include <cstdint>

// Which decision on a section a decree list holds.
enum TDecreeType : uint8_t { dtCategory = 0, dtClass = 1 };
using TDecreeTypes = TSet<TDecreeType, 2>;

// The kind of a certificate of the code book.
enum TCertificateType : uint8_t { ctDecree = 0, ctApproval = 1 };
using TCertificateTypes = TSet<TCertificateType, 2>;

// The type's name in the singular ("rozhodnutí", "kolaudace").
QString CertificateTypeName(TCertificateType Type);
// The type's name in the plural genitive, as it follows "číselník "
// ("rozhodnutí", "kolaudací").
QString CertificateTypeNames(TCertificateType Type);
