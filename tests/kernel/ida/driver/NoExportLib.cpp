// A library that is no driver: it exports neither GetIdaVersion nor GetIdaSession.
extern "C" int SomethingElse() { return 1; }
