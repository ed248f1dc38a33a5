#pragma once
// Street View's start-up registration: the access log's opener for the
// kernel's browse command, the key dialog, the mode and its window by their
// class names. The executable calls it once before the login.
void RegisterStreetViewPieces();
