#pragma once
// The two code books the event register relies on with their fixed items:
// the type of a legislative document and the source of financing. A book
// whose first items differ from the fixed ones is rewritten with them; every
// item then gets its position as order and the stamps it lacks.
#include <QString>

#include <array>

class ICodeBookMgr;

extern const std::array<QString, 3> WCESourceFinanceNames;

// False when an item could not be written.
bool WCERequiredCodebooks(ICodeBookMgr& Books);
