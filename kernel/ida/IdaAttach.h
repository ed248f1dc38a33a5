#pragma once
// Reading the tables of one database from the statements of another, so
// that rows go from one store to the other inside SQLite (INSERT ... SELECT)
// instead of through the table layers.
#include "kernel/ida/IdaIntf.h"

// Makes the tables of Source readable, read only, by the queries of Target
// (ExecQuery) as "<Source's name>"."table". Before Target's transaction
// begins: the store attaches nothing inside one. False when either is no
// store file of the embedded engine (a database server keeps its own), when
// both are the same store, or when the store refused.
bool IdaAttachForReading(const IidaDatabasePtr& Target, const IidaDatabasePtr& Source);
