#pragma once
// How often the stores of this process have made or renamed a table, each
// counted once the request has ended (whether or not it succeeded): a
// reader that remembers a table as missing asks the store again once the
// count has changed since it asked.
#include <cstdint>

std::uint64_t EngineTablesMade();
// One more; the stores call it after a table was made or renamed.
void NoteEngineTableMade();
