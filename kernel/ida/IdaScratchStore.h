#pragma once
// A store written only to be packed and thrown away: its durability costs
// a wait for the disk at every checkpoint for nothing.
#include "kernel/ida/IdaIntf.h"

// Makes the store of Database a working copy whose commits and checkpoints
// wait for no disk (a crash of the machine may lose what it held). Outside
// a transaction. False when it is no store file of the embedded engine or
// the store refused: it then stays as durable as before.
bool IdaScratchStore(const IidaDatabasePtr& Database);
